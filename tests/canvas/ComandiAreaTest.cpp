/*
 * Drives the drawing-area command through its scripted dialog: free areas, raster and vector
 * plans, refused sides, the question before a drawing is emptied, and the plan name kept across
 * reopenings. The fixture helpers write small plan files under the temporary folder, then queue
 * answers. File() queues an answer for a file choice and ImpostaArea queues a dialog script before
 * it runs the menu command. The command consumes these queued answers in order, so every answer
 * must be queued before the step that asks for it. Stored values are checked both on the live
 * project and in DatiGenerali.
 */
#include "ComandiFixture.h"

#include "canvas/ComandiArea.h"
#include "canvas/mPassiGrigliaESnap.h"
#include "canvas/mSettaAreaDisegno.h"
#include "project/DatabaseGraficiProgetto.h"

#include <QComboBox>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <cmath>

namespace
{

class Area : public ComandiFixture
{
protected:
    // Ends with a slash so a file name can be appended directly; every plan file in these tests
    // lives here.
    QString Piani() const { return testsupport::CartellaTemporanea() + "/piani/"; }
    // A solid yellow BMP, 40 by 20 by default; mkpath first because the folder may not exist yet,
    // and the full path is returned so it can be handed to File().
    QString Raster(const QString& nome, int w = 40, int h = 20)
    {
        QDir().mkpath(Piani());
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::yellow);
        EXPECT_TRUE(img.save(Piani() + nome, "BMP"));
        return Piani() + nome;
    }
    // Only the header of a 24-bit BMP of w x h pixels: enough to read its size.
    QString IntestazioneBmp(const QString& nome, qint32 w, qint32 h)
    {
        QDir().mkpath(Piani());
        QByteArray b;
        QDataStream s(&b, QIODevice::WriteOnly);
        s.setByteOrder(QDataStream::LittleEndian);
        // Declared pixel bytes at three per pixel with no row padding; for 12000 a side this is
        // 432,000,000, which still fits in 32 bits.
        const quint32 dati = quint32(w) * 3 * quint32(h);
        s.writeRawData("BM", 2);
        // File header in little-endian order: total size, a reserved zero, and pixel data starting
        // at 54, which is the 14-byte file header plus the 40-byte info header.
        s << quint32(54 + dati) << quint32(0) << quint32(54);
        s << quint32(40) << w << h << quint16(1) << quint16(24) << quint32(0) << dati
          << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
        // Only one zeroed row follows, so the file stays tiny while its header claims the full
        // image.
        b.append(QByteArray(w * 3, '\0'));
        QFile f(Piani() + nome);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
        return Piani() + nome;
    }
    // A plan of two lines spanning (x0, y0) to (x1, y1).
    QString Vettoriale(const QString& nome, double x0, double y0, double x1, double y1)
    {
        QDir().mkpath(Piani());
        // A minimal DXF entities section written as group-code and value pairs, one item per line.
        QStringList g{"0", "SECTION", "2", "ENTITIES"};
        auto linea = [&](double a, double b, double c, double d) {
            // Each LINE sits on layer MURI, with its start under codes 10 and 20 and its end under
            // 11 and 21, written with three decimals.
            g << "0"
              << "LINE"
              << "8"
              << "MURI"
              << "10" << QString::number(a, 'f', 3) << "20" << QString::number(b, 'f', 3) << "11"
              << QString::number(c, 'f', 3) << "21" << QString::number(d, 'f', 3);
        };
        // The bottom edge and then the right edge: together they span the whole box, so (100,200)
        // to (140,230) gives extents of 40 by 30.
        linea(x0, y0, x1, y0);
        linea(x1, y0, x1, y1);
        g << "0"
          << "ENDSEC"
          << "0"
          << "EOF";
        QFile f(Piani() + nome);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(g.join('\n').toUtf8() + '\n');
        return Piani() + nome;
    }
    // The area dialog worked by `lavora`, then OK.
    void ImpostaArea(std::function<void(canvas::mSettaAreaDisegno&)> lavora)
    {
        // The lambda is captured by value because the script runs later, when the command opens
        // its modal dialog, after this call has returned.
        Dialogo<canvas::mSettaAreaDisegno>([lavora](canvas::mSettaAreaDisegno& d) {
            lavora(d);
            d.cmdOK_Click();
        });
        C().Comando("mnSettaAreaDisegno");
    }
    static void Lati(canvas::mSettaAreaDisegno& d, const QString& x, const QString& y)
    {
        d.txtLatoX()->setText(x);
        d.txtLatoY()->setText(y);
    }
    // Calls the combo's handler itself after setting the index, so the dialog reacts to the unit
    // at once.
    static void Unita(canvas::mSettaAreaDisegno& d, int indice)
    {
        d.cmbUnita()->setCurrentIndex(indice);
        d.cmbUnita_Click();
    }
    QVariant Generale(const char* campo)
    {
        return Valore(QString("SELECT %1 FROM DatiGenerali").arg(campo));
    }
    // Drops the project and opens the window again, so every value that follows comes back from
    // storage.
    void Riapri()
    {
        p.reset();
        ApriFinestra(true);
    }
};

// Unit index 2 stores 100 units per metre. "3000,5" shows that a comma is read as the decimal
// point. The border check picks the right edge, from (5000,0) to (5000,3000.5).
TEST_F(Area, AnEmptyDrawingTakesTheNewAreaWithoutAQuestion)
{
    ImpostaArea([](canvas::mSettaAreaDisegno& d) {
        EXPECT_TRUE(d.optAreaLibera()->isChecked());
        Unita(d, 2);
        Lati(d, "5000", "3000,5");
    });
    EXPECT_EQ(p->Unita, 100);
    EXPECT_EQ(p->DimensioneDisegnoH, 5000);
    EXPECT_EQ(p->DimensioneDisegnoV, 3000.5);
    EXPECT_EQ(Generale("DimensioneDisegnoH").toDouble(), 5000);
    EXPECT_EQ(Generale("Unita").toDouble(), 100);
    EXPECT_EQ(Generale("OpzioneSfondo").toInt(), 1);
    EXPECT_NE(Generale("AreaDimensionata").toInt(), 0);
    // The border round the new area, under one id.
    const QStringList bordo =
        Records(p->NomeDBGraficoMAIN, p->IDLineaBordo.trimmed(), {"VX1", "VY1", "VX2", "VY2"});
    EXPECT_TRUE(bordo.contains("5000,0,5000,3000.5")) << bordo.join(';').toStdString();
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty());
}

// The first OK changes nothing, so no answer is queued. The No pass leaves the earlier side of 100
// and both entity kinds. The Yes pass leaves two messages in all, the No question and the Yes
// question.
TEST_F(Area, OkAsksBeforeEmptyingADrawingAndDoesNothingWhenNothingChanged)
{
    DisegnaLocale({{0, 0}, {80, 0}, {80, 60}, {0, 60}});
    ASSERT_TRUE(DisegnaZona(10, 10, 40, 40));
    // Unchanged: no question, nothing lost.
    ImpostaArea([](canvas::mSettaAreaDisegno&) {});
    EXPECT_EQ(Conta("DatiZone"), 1);
    // Changed, answered No.
    testsupport::Messaggi().Prevedi(platform::rNo);
    ImpostaArea([](canvas::mSettaAreaDisegno& d) { Lati(d, "150", "100"); });
    EXPECT_EQ(Conta("DatiZone"), 1);
    EXPECT_EQ(p->DimensioneDisegnoH, 100);
    EXPECT_FALSE(EntitaMain("4").isEmpty());
    // Yes: the drawing starts afresh.
    testsupport::Messaggi().Prevedi(platform::rSi);
    ImpostaArea([](canvas::mSettaAreaDisegno& d) { Lati(d, "150", "100"); });
    EXPECT_EQ(testsupport::Messaggi().Messaggi().size(), 2);
    EXPECT_EQ(Conta("DatiZone"), 0);
    EXPECT_EQ(Conta("DatiCalidorane"), 0);
    EXPECT_TRUE(EntitaMain("4").isEmpty());
    EXPECT_TRUE(EntitaMain("1").isEmpty());
    EXPECT_EQ(p->DimensioneDisegnoH, 150);
    EXPECT_EQ(Generale("LocaleDisegnato").toInt(), 0);
}

// Messages 379 and 380 split refusals: empty, zero, negative and non-numeric text get 379, and so
// does "1e9", so exponent notation is not taken as a number. Values above 1000 m get 380. "5000"
// passes with unit index 3.
TEST_F(Area, BadSidesAreRefusedWithTheirMessage)
{
    const struct {
        const char* x;
        const char* y;
        int unita;
        int messaggio; // 0: accepted
    } casi[] = {{"", "10", 0, 379},       {"0", "10", 0, 379},   {"-5", "10", 0, 379},
                {"abc", "10", 0, 379},    {"1e9", "10", 0, 379}, {"1000000000", "10", 0, 380},
                {"1000.1", "10", 0, 380}, {"5000", "10", 3, 0},  {"1000", "1000", 0, 0}};
    for (const auto& c : casi) {
        canvas::mSettaAreaDisegno d;
        // Set before Form_Load, so the load fills the controls from these values.
        d.SetUnita(1);
        d.SetOpzioneSfondo(1);
        d.Form_Load();
        Unita(d, c.unita);
        Lati(d, c.x, c.y);
        // Each refusal shows one message box, so it needs one scripted answer.
        if (c.messaggio)
            testsupport::Messaggi().Prevedi(platform::rOK);
        const int prima = testsupport::Messaggi().Messaggi().size();
        d.cmdOK_Click();
        EXPECT_EQ(d.ChiusoConOK(), c.messaggio == 0) << c.x;
        if (c.messaggio) {
            ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), prima + 1) << c.x;
            // The reason, the box with what was typed, and the values it takes.
            const QStringList righe = testsupport::Messaggi().Messaggi().last().testo.split('\n');
            ASSERT_EQ(righe.size(), 3) << c.x;
            EXPECT_EQ(righe[0], Testo(c.messaggio)) << c.x;
            EXPECT_EQ(righe[1], Testo(900) + " " + Testo(377) + " \"" + QString(c.x) + "\"") << c.x;
            // The range line always names metres and the 1000 limit.
            EXPECT_EQ(righe[2], Testo(901) + " > 0 ... 1000 m") << c.x;
        }
    }
}

// The file choice is titled with text 381. The live project keeps the absolute path, while storage
// keeps it relative as "../piani/pianta.bmp". A raster area starts at 0.
TEST_F(Area, ARasterPlanIsStretchedOverTheAreaAndStoredRelative)
{
    const QString piano = Raster("pianta.bmp");
    File(piano);
    ImpostaArea([](canvas::mSettaAreaDisegno& d) {
        d.optRaster()->click();
        Lati(d, "80", "40");
    });
    EXPECT_EQ(titoliFile.value(0), Testo(381));
    EXPECT_EQ(p->OpzioneSfondo, 2);
    EXPECT_EQ(p->NomeFileSfondo, piano);
    EXPECT_EQ(Generale("OpzioneSfondo").toInt(), 2);
    EXPECT_EQ(Generale("NomeFileSfondo").toString(), "../piani/pianta.bmp");
    EXPECT_EQ(p->StartX, 0);
    EXPECT_EQ(p->DimensioneDisegnoH, 80);
    EXPECT_FALSE(p->DBC().StatoDellaVista().raster.isNull());
    // Opened again, the stored name leads to the same plan.
    Riapri();
    EXPECT_EQ(p->NomeFileSfondo, piano);
    EXPECT_TRUE(titoliFile.size() == 1) << "a plan that is there is not asked for";
}

// The sides come from the plan's extents, shown to one decimal and locked, and its lower-left
// corner becomes the area's start. The grid's first node is at that corner, while the snap Y node
// lands on a whole multiple of the snap step in units.
TEST_F(Area, AVectorPlanGivesTheAreaItsExtentsAndTheGridItsCorner)
{
    const QString piano = Vettoriale("piano.dxf", 100, 200, 140, 230);
    File(piano);
    ImpostaArea([](canvas::mSettaAreaDisegno& d) {
        d.optVett()->click();
        EXPECT_EQ(d.txtLatoX()->text(), "40,0");
        EXPECT_EQ(d.txtLatoY()->text(), "30,0");
        EXPECT_FALSE(d.txtLatoX()->isEnabled());
        EXPECT_EQ(d.StartAreaX(), 100);
    });
    EXPECT_EQ(p->OpzioneSfondo, 3);
    EXPECT_EQ(p->DimensioneDisegnoH, 40);
    EXPECT_EQ(p->DimensioneDisegnoV, 30);
    EXPECT_EQ(p->StartX, 100);
    EXPECT_EQ(p->StartY, 200);
    EXPECT_EQ(p->PosizioneXNodo, 0) << "no node forced: the lattice runs through the origin";
    EXPECT_EQ(p->PrimoNodoGrigliaX, 100);
    EXPECT_EQ(std::fmod(p->PrimoNodoSnapY, p->PassoVSnap * p->Unita), 0) << "a node of the lattice";
    EXPECT_EQ(Generale("StartX").toDouble(), 100);
    EXPECT_EQ(Generale("DimensioneDisegnoV").toDouble(), 30);
}

// Read in metres, the 40,000-unit side is over 1000, so the first OK is refused with message 380.
// Unit index 3 then stores 1000 units per metre and a side of 40000 units.
TEST_F(Area, AVectorPlanInMillimetresIsMeasuredInTheChosenUnit)
{
    // 40 m by 30 m drawn in millimetres at site coordinates.
    const QString piano = Vettoriale("sito.dxf", 500000, 4000000, 540000, 4030000);
    File(piano);
    testsupport::Messaggi().Prevedi(platform::rOK);
    Dialogo<canvas::mSettaAreaDisegno>([](canvas::mSettaAreaDisegno& d) {
        d.optVett()->click();
        d.cmdOK_Click(); // in metres: 40,000 m a side
        EXPECT_FALSE(d.ChiusoConOK());
        Unita(d, 3);
        d.cmdOK_Click();
        EXPECT_TRUE(d.ChiusoConOK());
    });
    C().Comando("mnSettaAreaDisegno");
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().value(0).testo.startsWith(Testo(380) + "\n"));
    EXPECT_EQ(p->Unita, 1000);
    EXPECT_EQ(p->DimensioneDisegnoH, 40000);
    EXPECT_EQ(p->StartX, 500000);
    EXPECT_EQ(p->PosizioneXNodo, 0);
}

// Walls on whole metres, the plan's extents 0.4 m before them (a dimension
// line, a hatch): the snap lattice keeps to the walls.
TEST_F(Area, APlanDrawnOnWholeStepsSnapsOntoItsWalls)
{
    // The extents start 0.4 before the walls. After AllineaOrigineGriglia with 1-metre snap steps,
    // (120.3, 210.4) snaps to (120, 210) rather than to the 0.6 offsets that a lattice starting at
    // 99.6 would give.
    const QString piano = Vettoriale("muri.dxf", 99.6, 199.6, 140, 230);
    File(piano);
    ImpostaArea([](canvas::mSettaAreaDisegno& d) { d.optVett()->click(); });
    EXPECT_EQ(p->StartX, 99.6);
    p->StatoSnap = true;
    p->PassoHSnap = p->PassoVSnap = 1;
    project::AllineaOrigineGriglia(*p);
    double x = 120.3, y = 210.4;
    C().Aggancia(x, y);
    EXPECT_DOUBLE_EQ(x, 120);
    EXPECT_DOUBLE_EQ(y, 210);

    // A node the designer forces is kept by a new plan file.
    p->PosizioneXNodo = 0.5;
    // Choosing the plan file again must not reset a node that was forced beforehand.
    File(piano);
    ImpostaArea([](canvas::mSettaAreaDisegno& d) { d.optVett()->click(); });
    EXPECT_EQ(p->PosizioneXNodo, 0.5);
}

// A cancelled choice (empty name, no message), an unreadable DXF and a DWG copy of it each drop
// the dialog back to the free area. In each case the background option is 1, the name is empty and
// a start of 5 is cleared to 0.
TEST_F(Area, AFailedPlanChoiceFallsBackToNoBackground)
{
    const QString illeggibile = Piani() + "rotto.dxf";
    QDir().mkpath(Piani());
    {
        QFile f(illeggibile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a drawing");
    }
    const QString dwg = Piani() + "piano.dwg";
    QFile::copy(illeggibile, dwg);
    const struct {
        const char* caso;
        QString file;
        void (QRadioButton::*nulla)();
        bool messaggio;
    } casi[] = {{"cancelled", "", nullptr, false},
                {"unreadable", illeggibile, nullptr, true},
                {"dwg", dwg, nullptr, true}};
    for (const auto& c : casi) {
        File(c.file);
        if (c.messaggio)
            testsupport::Messaggi().Prevedi(platform::rOK);
        canvas::mSettaAreaDisegno d;
        d.SetUnita(1);
        d.SetOpzioneSfondo(1);
        d.SetStartAreaX(5);
        d.Form_Load();
        d.optVett()->click();
        EXPECT_TRUE(d.optAreaLibera()->isChecked()) << c.caso;
        EXPECT_EQ(d.OpzioneSfondo(), 1) << c.caso;
        EXPECT_TRUE(d.NomeFileSfondo().isEmpty()) << c.caso;
        EXPECT_EQ(d.StartAreaX(), 0) << c.caso;
    }
    // A raster too large for the drawing is refused at once, with its size
    // when the image library reads it at all.
    const struct {
        qint32 lato;
        const char* atteso;
    } grandi[] = {{12000, "12000"}, {20000, ""}};
    // 12000 a side gets a message that contains its size. 20000 gets text 524 exactly, since the
    // image library does not read that header. Each message gets its scripted OK, so none is
    // unexpected.
    for (const auto& g : grandi) {
        File(IntestazioneBmp(QString("grande%1.bmp").arg(g.lato), g.lato, g.lato));
        testsupport::Messaggi().Prevedi(platform::rOK);
        canvas::mSettaAreaDisegno d;
        d.Form_Load();
        d.optRaster()->click();
        EXPECT_EQ(d.OpzioneSfondo(), 1) << g.lato;
        EXPECT_TRUE(d.NomeFileSfondo().isEmpty()) << g.lato;
        const QString testo = testsupport::Messaggi().Messaggi().last().testo;
        EXPECT_TRUE(*g.atteso ? testo.contains(g.atteso) : testo == Testo(524))
            << testo.toStdString();
    }
    EXPECT_TRUE(testsupport::Messaggi().Inattesi().isEmpty());
}

// Unit index 2 is 100 units per metre, but the forced node stays in metres. With 2-metre steps,
// 2.5 leaves 0.5 m, which becomes 50 units for the first grid line.
TEST_F(Area, AChangeOfUnitKeepsTheForcedNodeInMetres)
{
    p->PosizioneXNodo = 2.5;
    p->PosizioneYNodo = 1.5;
    ImpostaArea([](canvas::mSettaAreaDisegno& d) {
        Unita(d, 2);
        Lati(d, "10000", "8000");
    });
    EXPECT_EQ(p->Unita, 100);
    EXPECT_EQ(p->PosizioneXNodo, 2.5);
    EXPECT_EQ(p->PosizioneYNodo, 1.5);
    // Steps of 2 m through 2.5 m: the first line at 0.5 m.
    EXPECT_EQ(p->PrimoNodoGrigliaX, 50);
}

TEST_F(Area, AMissingPlanCancelledAtOpeningKeepsTheDrawingAndThePlanName)
{
    const QString piano = Raster("sparito.bmp");
    File(piano);
    ImpostaArea([](canvas::mSettaAreaDisegno& d) {
        d.optRaster()->click();
        Lati(d, "100", "100");
    });
    DisegnaLocale({{0, 0}, {80, 0}, {80, 60}, {0, 60}});
    ASSERT_TRUE(DisegnaZona(10, 10, 40, 40));
    const QStringList disegno = EntitaMain();
    // Keeps the plan's bytes before it is deleted, so it can be restored as it was.
    const QByteArray immagine = [&] {
        QFile f(piano);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    ASSERT_TRUE(QFile::remove(piano));

    // The reopening asks for the missing plan, so this cancels that second file choice.
    File(""); // the choice of the missing plan is cancelled
    Riapri();
    // The second title asks for the plan by its file name. Storage, the option and the drawing are
    // all untouched.
    EXPECT_EQ(titoliFile.value(1), Testo(994).arg("sparito.bmp")) << "it names the plan";
    EXPECT_EQ(Generale("OpzioneSfondo").toInt(), 2);
    EXPECT_EQ(Generale("NomeFileSfondo").toString(), "../piani/sparito.bmp");
    EXPECT_NE(Generale("AreaDimensionata").toInt(), 0);
    EXPECT_EQ(EntitaMain(), disegno);

    // Put back: the next opening shows it without a question.
    QFile f(piano);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(immagine);
    f.close();
    // With the file back, no file choice is made (the count stays 2) and the absolute path is
    // resolved again.
    Riapri();
    EXPECT_EQ(titoliFile.size(), 2);
    EXPECT_EQ(p->NomeFileSfondo, piano);
    EXPECT_EQ(EntitaMain(), disegno);
    EXPECT_EQ(Conta("DatiZone"), 1);
    EXPECT_TRUE(testsupport::Messaggi().Inattesi().isEmpty());
}

TEST_F(Area, AnotherFileOfTheSamePlanKeepsTheDrawing)
{
    const QString piano = Raster("primo.bmp");
    File(piano);
    ImpostaArea([](canvas::mSettaAreaDisegno& d) {
        d.optRaster()->click();
        Lati(d, "100", "100");
    });
    DisegnaLocale({{0, 0}, {80, 0}, {80, 60}, {0, 60}});
    ASSERT_TRUE(DisegnaZona(10, 10, 40, 40));
    ASSERT_TRUE(QFile::remove(piano));
    File(""); // cancelled at opening
    Riapri();
    const QStringList disegno = EntitaMain();

    // Attached again through the area dialog, same sides and unit: no
    // question, the drawing stays and the new file is stored.
    const QString copia = Raster("copia.bmp");
    File(copia);
    ImpostaArea([](canvas::mSettaAreaDisegno& d) {
        d.optRaster()->click();
        Lati(d, "100", "100");
    });
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty());
    EXPECT_EQ(EntitaMain(), disegno);
    EXPECT_EQ(Conta("DatiZone"), 1);
    EXPECT_EQ(Generale("NomeFileSfondo").toString(), "../piani/copia.bmp");
    EXPECT_EQ(p->NomeFileSfondo, copia);

    // Other sides: the drawing would be made anew, so it asks (No keeps it).
    File(copia);
    // Enter takes the box's default answer, and the drawing stays as it was.
    testsupport::Messaggi().Prevedi(platform::ScriptedResponder::Invio);
    ImpostaArea([](canvas::mSettaAreaDisegno& d) {
        d.optRaster()->click();
        Lati(d, "120", "100");
    });
    ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
    EXPECT_EQ(testsupport::Messaggi().Messaggi()[0].testo, Testo(922));
    EXPECT_EQ(EntitaMain(), disegno);
}

// A plan picked at reopening in place of the missing one is stored relative, and the raster option
// is kept.
TEST_F(Area, AMissingPlanChosenAgainAtOpeningIsStored)
{
    const QString piano = Raster("vecchio.bmp");
    File(piano);
    ImpostaArea([](canvas::mSettaAreaDisegno& d) {
        d.optRaster()->click();
        Lati(d, "100", "100");
    });
    ASSERT_TRUE(QFile::remove(piano));
    const QString nuovo = Raster("nuovo.bmp");
    File(nuovo);
    Riapri();
    EXPECT_EQ(p->NomeFileSfondo, nuovo);
    EXPECT_EQ(Generale("NomeFileSfondo").toString(), "../piani/nuovo.bmp");
    EXPECT_EQ(Generale("OpzioneSfondo").toInt(), 2);
}

// The command flips both the project flag and the checked state of the menu action.
TEST_F(Area, TheBackgroundIsShownAndHidden)
{
    EXPECT_TRUE(p->MostraSfondo);
    C().Comando("mnMostraSfondo");
    EXPECT_FALSE(p->MostraSfondo);
    EXPECT_FALSE(p->azione("mnMostraSfondo")->isChecked());
    C().Comando("mnMostraSfondo");
    EXPECT_TRUE(p->MostraSfondo);
    EXPECT_TRUE(p->azione("mnMostraSfondo")->isChecked());
}

TEST_F(Area, APlanThatCannotBeLaidIsReportedOnceNotAtEveryRedraw)
{
    const QString piano = Raster("guasto.bmp");
    File(piano);
    ImpostaArea([](canvas::mSettaAreaDisegno& d) {
        d.optRaster()->click();
        Lati(d, "100", "100");
    });
    {
        QFile f(piano);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file keeps a BMP-like start, but the rest is no image.
        f.write("BM not an image any more");
    }
    // One answer only: a second message on a later redraw would be counted as unexpected.
    testsupport::Messaggi().Prevedi(platform::rOK);
    for (int i = 0; i < 3; ++i)
        EXPECT_NO_THROW(p->RidisegnaTutto());
    ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
    EXPECT_TRUE(testsupport::Messaggi().Messaggi()[0].testo.contains("guasto.bmp"));
    EXPECT_TRUE(testsupport::Messaggi().Inattesi().isEmpty());
}

// The canvas's own refusals and questions are in the user's language.
TEST_F(Area, TheCommandsOwnMessagesFollowTheLanguage)
{
    DisegnaLocale({{0, 0}, {80, 0}, {80, 60}, {0, 60}});
    const QString dwg = Piani() + "piano.dwg";
    QDir().mkpath(Piani());
    {
        QFile f(dwg);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("AC1015");
    }
    // Steps of 1 in a 1000 by 1000 area, then one box edited and OK pressed.
    auto passi = [](const char* casella, const char* testo) {
        canvas::mPassiGrigliaESnap d;
        d.SetArea(1000, 1000);
        d.SetPassoHGrid(1);
        d.SetPassoVGrid(1);
        d.SetPassoHSnap(1);
        d.SetPassoVSnap(1);
        d.Form_Load();
        d.Casella(casella)->setText(testo);
        d.cmdOK_Click();
    };
    const struct {
        const char* caso;
        std::function<void()> provoca;
    } casi[] = {
        {"dwg plan",
         [&] {
             File(dwg);
             canvas::mSettaAreaDisegno d;
             d.Form_Load();
             d.optVett()->click();
         }},
        {"raster too large",
         [&] {
             File(IntestazioneBmp("grande.bmp", 12000, 12000));
             canvas::mSettaAreaDisegno d;
             d.Form_Load();
             d.optRaster()->click();
         }},
        {"area question",
         [&] { ImpostaArea([](canvas::mSettaAreaDisegno& d) { Lati(d, "150", "100"); }); }},
        {"step not a number", [&] { passi("txtPassoVSnap", "abc"); }},
        {"step of zero", [&] { passi("txtPassoHGrid", "0"); }},
        {"step too fine", [&] { passi("txtPassoVGrid", "0.01"); }},
    };
    for (const auto& c : casi) {
        QStringList testi;
        for (int lingua : {1000, 2000}) {
            app::IMPOSTAZIONI.LINGUA = lingua;
            testsupport::Messaggi().Prevedi(
                c.caso == QLatin1String("area question") ? platform::rNo : platform::rOK);
            const qsizetype prima = testsupport::Messaggi().Messaggi().size();
            c.provoca();
            ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), prima + 1) << c.caso;
            testi << testsupport::Messaggi().Messaggi().last().testo;
        }
        EXPECT_FALSE(testi[1].isEmpty()) << c.caso;
        EXPECT_NE(testi[1], testi[0]) << c.caso << ": the French text is the English one";
    }
    app::IMPOSTAZIONI.LINGUA = 0;
    EXPECT_EQ(Conta("DatiZone"), 0);
    EXPECT_FALSE(EntitaMain("1").isEmpty()) << "the question answered No keeps the drawing";
}

// A main drawing that cannot be read may hold anything: the area command
// asks before it makes it anew, and No leaves the file as it was.
TEST_F(Area, ADrawingThatCannotBeReadIsNotEmptiedWithoutAsking)
{
    DisegnaLocale({{0, 0}, {80, 0}, {80, 60}, {0, 60}});
    const QString file = p->NomeDBGraficoMAIN + ".dbf";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("damaged");
    }
    testsupport::Messaggi().Prevedi(platform::rNo);
    ImpostaArea([](canvas::mSettaAreaDisegno& d) { Lati(d, "150", "100"); });
    EXPECT_EQ(testsupport::Messaggi().RisposteNonUsate(), 0) << "no question was asked";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("damaged"));
    EXPECT_EQ(p->DimensioneDisegnoH, 100);
}

} // namespace

// Each unreadable plan gets its own message, filled with the path in native separators. The byte
// array is built with an explicit length of 22 so its embedded NUL bytes are kept. After each
// refusal the dialog falls back to the free area.
TEST_F(Area, AVectorPlanThatCannotBeReadIsRefusedWithItsRealCause)
{
    QDir().mkpath(Piani());
    auto scrivi = [&](const QString& nome, const QByteArray& dati) {
        QFile f(Piani() + nome);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dati);
        return Piani() + nome;
    };
    const struct {
        QString file;
        int messaggio;
    } casi[] = {
        {scrivi("binario.dxf", QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22) + "0000"), 941},
        {scrivi("testo.dxf", "not a drawing at all\n"), 942},
    };
    for (const auto& c : casi) {
        File(c.file);
        testsupport::Messaggi().Prevedi(platform::rOK);
        canvas::mSettaAreaDisegno d;
        d.SetUnita(1);
        d.SetOpzioneSfondo(1);
        d.Form_Load();
        d.optVett()->click();
        ASSERT_FALSE(testsupport::Messaggi().Messaggi().isEmpty());
        EXPECT_EQ(testsupport::Messaggi().Messaggi().last().testo,
                  Testo(c.messaggio).arg(QDir::toNativeSeparators(c.file)));
        EXPECT_TRUE(d.optAreaLibera()->isChecked());
    }
}
