#include "reports/drawing/StampaDisegno.h"
#include "CanvasFixture.h"
#include "PaginaPdf.h"
#include "app/GestioneErrori.h"
#include "engine/RiferimentoDxf.h"
#include "engine/ScritturaFile.h"
#include "engine/UscitaDisegno.h"
#include "project/RegistroEstensioni.h"
#include "reports/StampeProgetto.h"
#include "reports/drawing/EsportaDXF.h"
#include "reports/drawing/SalvaDisegno.h"
#include "reports/mStampe.h"
#include "ui/buttonbar/sdBar.h"

#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QThreadPool>
#include <cerrno>
#include <cmath>
#include <sys/wait.h>
#include <unistd.h>

// The drawing print and the drawing files of a project window with its
// outline and one zone drawn on the canvas.
namespace
{

constexpr double kMmPerPunto = 25.4 / 72;

class StampaDisegno : public CanvasFixture
{
protected:
    void SetUp() override
    {
        reports::InstallaStampe(); // the window's Print command opens the print dialog
        CanvasFixture::SetUp();
        DisegnaLocale({{0, 0}, {100, 0}, {100, 60}, {0, 60}});
        ASSERT_TRUE(DisegnaZona(10, 10, 50, 40));
        testsupport::Messaggi().Azzera();
        pdf = cartella + "stampa.pdf";
        // A4 portrait, margins of 10 mm: the printable area is 190 x 277 mm.
        reports::ImpostaSceltaStampante([this](QPrinter& s, QWidget*) {
            ++sceltePrinter;
            s.setOutputFormat(QPrinter::PdfFormat);
            s.setOutputFileName(pdf);
            s.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                        QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
            return accetta;
        });
    }
    void TearDown() override
    {
        reports::ImpostaSceltaStampante(nullptr);
        reports::ImpostaSceltaFileDisegno(nullptr);
        CanvasFixture::TearDown();
        project::DisinstallaEstensione<project::EstensioneStampe>();
    }
    QStringList Testi() const
    {
        QStringList r;
        for (const auto& m : testsupport::Messaggi().Messaggi())
            r << m.testo;
        return r;
    }
    // Pixel (ten a millimetre) of a point of paper given in millimetres from
    // the printable area's corner.
    static QPoint Carta(double xMm, double yMm)
    {
        return QPoint(int(std::lround((10 + xMm) * 10)), int(std::lround((10 + yMm) * 10)));
    }

    QString pdf;
    bool accetta = true;
    int sceltePrinter = 0;
};

TEST_F(StampaDisegno, TheWholeAreaFittedFillsThePageWidth)
{
    p->StatoGriglia = true;
    const QString stile = p->StileZoneCorrente;
    reports::OpzioniStampaDisegno o;
    testsupport::Messaggi().Prevedi(platform::rOK);
    reports::StampaDisegno(*p, o);
    EXPECT_EQ(Testi(), QStringList{Testo(552)});
    const QImage pagina = testsupport::PaginaPdf(pdf, 254);
    ASSERT_FALSE(pagina.isNull());
    // The 100 x 100 area on 538 x 785 printable points: 538 points wide,
    // centred from the top at (785 - 538) / 2.
    const double lato = 538 * kMmPerPunto,
                 alto = std::nearbyint(785 / 2.0 - 538 / 2.0) * kMmPerPunto;
    auto punto = [&](double x, double y) {
        return Carta(x / 100 * lato, alto + (100 - y) / 100 * lato);
    };
    for (const QPointF& v : {QPointF(50, 0), QPointF(100, 30), QPointF(50, 60), QPointF(0, 30)})
        EXPECT_LT(testsupport::Scuro(pagina, punto(v.x(), v.y()).x(), punto(v.x(), v.y()).y(), 10),
                  160)
            << v.x() << "," << v.y();
    // The window is given back its grid and zone style.
    EXPECT_TRUE(p->StatoGriglia);
    EXPECT_EQ(p->StileZoneCorrente, stile);
    EXPECT_EQ(p->DBC().Stato().db, nullptr);
}

TEST_F(StampaDisegno, APortionAtScaleLandsToTheMillimetreWithEachPen)
{
    // Table: scale, pen, whether the outline prints dark.
    struct Caso {
        double scala;
        qint16 penna;
        bool scuro;
    };
    p->Unita = 100; // the 100 x 60 outline is 1 m x 0.6 m
    int r1 = 0, g1 = 0, b1 = 0;
    p->DBC().DbcLeggiPalette(1, r1, g1, b1);
    for (const Caso c : {Caso{50, 3, true}, Caso{100, 1, true}, Caso{100, 2, false}}) {
        testsupport::Messaggi().Azzera();
        QFile::remove(pdf);
        reports::OpzioniStampaDisegno o;
        o.tutto = false;
        o.adattato = false;
        o.scala = c.scala;
        o.penna = c.penna;
        RispondiPick({{0, 60}, {100, 0}});
        testsupport::Messaggi().Prevedi(platform::rOK);
        reports::StampaDisegno(*p, o);
        EXPECT_EQ(Testi(), QStringList{Testo(552)}) << c.scala;
        EXPECT_EQ(Prompt(), QString());
        const QImage pagina = testsupport::PaginaPdf(pdf, 254);
        ASSERT_FALSE(pagina.isNull());
        // 1 m x 0.6 m at 1:scala, centred.
        const double u = p->Unita;
        const double mmW = 100 / u * 1000 / c.scala, mmH = 60 / u * 1000 / c.scala;
        const double l = (std::nearbyint(538 / 2.0 - mmW / kMmPerPunto / 2)) * kMmPerPunto;
        const double t = (std::nearbyint(785 / 2.0 - mmH / kMmPerPunto / 2)) * kMmPerPunto;
        const QPoint sinistra = Carta(l, t + mmH / 2), destra = Carta(l + mmW, t + mmH / 2);
        const int a = testsupport::Scuro(pagina, sinistra.x(), sinistra.y(), 10);
        const int b = testsupport::Scuro(pagina, destra.x(), destra.y(), 10);
        EXPECT_EQ(a < 160, c.scuro) << c.scala << " pen " << c.penna << " grey " << a;
        EXPECT_EQ(b < 160, c.scuro) << c.scala << " pen " << c.penna << " grey " << b;
        int r = 0, g = 0, bl = 0;
        p->DBC().DbcLeggiPalette(1, r, g, bl);
        EXPECT_EQ(QColor(r, g, bl), QColor(r1, g1, b1)) << "the palette is given back";
    }
}

TEST_F(StampaDisegno, RefusalsAndCancelsChangeNothing)
{
    const bool griglia = p->StatoGriglia;
    struct Caso {
        const char* nome;
        bool tutto, adattato;
        double scala;
        std::vector<Risposta> pick;
        bool accetta;
        QStringList messaggi;
        int scelte;
    };
    const Caso casi[] = {
        {"esc", false, true, 0, {{0, 0, Qt::Key_Escape}}, true, {}, 0},
        {"right", false, true, 0, {{0, 0}, {0, 0, -2}}, true, {}, 0},
        {"flat", false, true, 0, {{0, 30}, {100, 30}}, true, {Testo(935)}, 0},
        {"scale 0", true, false, 0, {}, true, {Testo(957)}, 0},
        {"scale inf", true, false, INFINITY, {}, true, {Testo(957)}, 0},
        {"printer cancelled", true, true, 0, {}, false, {}, 1},
        {"too large", true, false, 1, {}, true, {Testo(551)}, 1},
    };
    for (const Caso& c : casi) {
        testsupport::Messaggi().Azzera();
        sceltePrinter = 0;
        accetta = c.accetta;
        QFile::remove(pdf);
        reports::OpzioniStampaDisegno o;
        o.tutto = c.tutto;
        o.adattato = c.adattato;
        o.scala = c.scala;
        if (!c.pick.empty()) {
            risposte.insert(risposte.end(), c.pick.begin(), c.pick.end());
            RispondiPick({});
        }
        for (qsizetype i = 0; i < c.messaggi.size(); ++i)
            testsupport::Messaggi().Prevedi(platform::rOK);
        reports::StampaDisegno(*p, o);
        EXPECT_EQ(Testi(), c.messaggi) << c.nome;
        EXPECT_EQ(sceltePrinter, c.scelte) << c.nome;
        EXPECT_FALSE(QFile::exists(pdf)) << c.nome;
        EXPECT_EQ(p->StatoGriglia, griglia) << c.nome;
        EXPECT_EQ(Prompt(), QString()) << c.nome;
        EXPECT_EQ(p->DBC().Stato().db, nullptr) << c.nome;
    }
}

TEST_F(StampaDisegno, ThePrinterDialogRunsModallyAndItsCancelPrintsNothing)
{
    reports::ImpostaSceltaStampante(nullptr);
    bool visto = false;
    QTimer::singleShot(200, [&] {
        if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            visto = true;
            d->reject();
        }
    });
    reports::StampaDisegno(*p, reports::OpzioniStampaDisegno{});
    EXPECT_TRUE(visto);
    EXPECT_TRUE(Testi().isEmpty());
}

TEST_F(StampaDisegno, TheBitmapIsTheViewAndTheSuffixDecidesWithoutCase)
{
    const QImage vista = p->DBC().Vista()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    struct Caso {
        QString nome;
        reports::TipoFileDisegno tipo;
        QString scritto; // "" when nothing is written
        int messaggio;   // 489 saved, else the refusal
    };
    using T = reports::TipoFileDisegno;
    const Caso casi[] = {
        {"vista.bmp", T::Dxf, "vista.bmp", 489},  {"VISTA2.BMP", T::Dxf, "VISTA2.BMP", 489},
        {"vista3", T::Bitmap, "vista3.bmp", 489}, {"pianta.txt", T::Bitmap, "", 936},
        {"manca/vista.bmp", T::Bitmap, "", 937},
    };
    for (const Caso& c : casi) {
        testsupport::Messaggi().Azzera();
        testsupport::Messaggi().Prevedi(platform::rOK);
        reports::SalvaFileDisegno(*p, {cartella + c.nome, c.tipo});
        ASSERT_EQ(Testi().size(), 1) << c.nome.toStdString();
        for (const QString& pezzo : Testo(c.messaggio).split(QRegularExpression("%\\d")))
            EXPECT_TRUE(Testi().front().contains(pezzo.trimmed())) << Testi().front().toStdString();
        if (c.scritto.isEmpty()) {
            EXPECT_FALSE(QFile::exists(cartella + c.nome));
            EXPECT_TRUE(
                QDir(cartella).entryList({"pianta*", ".*"}, QDir::Files | QDir::Hidden).isEmpty());
            continue;
        }
        const QImage scritta(cartella + c.scritto, "BMP");
        ASSERT_FALSE(scritta.isNull()) << c.scritto.toStdString();
        // The same pixels as the view shows (texts may differ by their smoothing).
        const QImage b = scritta.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(b.size(), vista.size());
        int diversi = 0, disegnati = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) {
                diversi += b.pixel(x, y) != vista.pixel(x, y);
                disegnati += vista.pixel(x, y) != qRgb(255, 255, 255);
            }
        EXPECT_GT(disegnati, 100);
        EXPECT_LT(diversi, b.width() * b.height() / 200) << c.nome.toStdString();
    }
    EXPECT_FALSE(QFile::exists(cartella + "pianta.txt"));
}

TEST_F(StampaDisegno, TheDxfHoldsTheDrawingAndTheCopyIsRemoved)
{
    // A vector background made by the engine itself: one square 200 x 200.
    const QString piano = cartella + "piano.dxf";
    {
        engine::DrawingEngine dbc;
        dbc.DbcPrepara(1);
        dbc.DbcCreaDatabase(cartella + "PIANO", 50);
        dbc.DbcCreaLayer("0", 7, 0);
        dbc.DbcCreaLayer("MY WALLS", 5, 0);
        dbc.DbcLayerCorrente("MY WALLS");
        dbc.DbcIniziaPoligono("", 7, "");
        for (const QPointF& v : {QPointF(-50, -50), QPointF(150, -50), QPointF(150, 150)})
            dbc.DbcAggiungiVertice(v.x(), v.y());
        engine::UscitaDisegno(dbc).DbcEsportaDXF(piano);
        dbc.DbcSelezionaDatabase("");
    }
    const QStringList prima = EntitaMain();
    p->OpzioneSfondo = 3;
    p->NomeFileSfondo = piano;
    // Table: answer to the background question, the layers and the extent.
    struct Caso {
        int risposta;
        QStringList layers;
        double sinistra;
    };
    for (const Caso& c :
         {Caso{platform::rNo, {}, 0}, Caso{platform::rSi, {"MY_WALLS", "CALIDORANE"}, -50}}) {
        testsupport::Messaggi().Azzera();
        testsupport::Messaggi().Prevedi(c.risposta);
        testsupport::Messaggi().Prevedi(platform::rOK);
        const QString file = cartella + QStringLiteral("disegno%1.dxf").arg(c.risposta);
        reports::SalvaFileDisegno(*p, {file, reports::TipoFileDisegno::Dxf});
        ASSERT_EQ(Testi().size(), 2);
        EXPECT_EQ(Testi().front(), Testo(756));
        EXPECT_TRUE(Testi().back().endsWith(Testo(489)));
        EXPECT_FALSE(QFile::exists(cartella + "DXF.dbf"));
        EXPECT_FALSE(QFile::exists(cartella + "DXF.ndx"));
        const auto letto = engine::LeggiPianoDxf(file).lista;
        QStringList nomi;
        for (const auto& l : letto->layers)
            nomi << l.nome;
        for (const QString& l : c.layers)
            EXPECT_TRUE(nomi.contains(l))
                << l.toStdString() << " in " << nomi.join(',').toStdString();
        if (c.risposta == platform::rSi) {
            EXPECT_NEAR(letto->estensione.left(), -50, 1e-6);
            EXPECT_NEAR(letto->estensione.right(), 150, 1e-6);
        } else {
            EXPECT_GE(letto->estensione.left(), -1e-6);
            EXPECT_LE(letto->estensione.right(), 100 + 1e-6);
            EXPECT_FALSE(nomi.contains("MY_WALLS"));
        }
    }
    // The project's own drawing is untouched.
    EXPECT_EQ(EntitaMain(), prima);
}

// The print dialog opened from the window's Print command: its Save button
// writes the view as a bitmap while the dialog stays open, its Drawing
// button closes it and prints the drawing at 1:50.
TEST_F(StampaDisegno, ThePrintDialogsButtonsSaveAndPrintTheDrawing)
{
    p->Unita = 100;
    const QString bitmap = cartella + "dal dialogo.bmp";
    reports::ImpostaSceltaFileDisegno([&](const QString&, const QString&) {
        return reports::FileDisegno{bitmap, reports::TipoFileDisegno::Bitmap};
    });
    testsupport::Messaggi().Prevedi(platform::rOK);
    testsupport::Messaggi().Prevedi(platform::rOK);
    bool visto = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<reports::mStampe*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        visto = true;
        emit d->tlbOpzioni->BtnClick(3, QString());
        EXPECT_TRUE(d->isVisible()) << "the dialog stays open after a save";
        d->optScala->click();
        d->txtScala->setText("50");
        emit d->tlbOpzioni->BtnClick(2, QString());
        if (d->isVisible())
            d->reject();
    });
    p->StampaRelazioni();
    EXPECT_TRUE(visto);
    ASSERT_EQ(Testi().size(), 2);
    EXPECT_TRUE(Testi().front().endsWith(Testo(489))) << Testi().front().toStdString();
    EXPECT_EQ(Testi().back(), Testo(552));
    EXPECT_FALSE(QImage(bitmap, "BMP").isNull());
    EXPECT_EQ(sceltePrinter, 1);
    // The whole area, 1 m x 1 m at 1:50: 20 mm, its left side at the centre less 10 mm.
    const QImage pagina = testsupport::PaginaPdf(pdf, 254);
    ASSERT_FALSE(pagina.isNull());
    const double l = std::nearbyint(538 / 2.0 - 10 / kMmPerPunto) * kMmPerPunto;
    const double t = std::nearbyint(785 / 2.0 - 10 / kMmPerPunto) * kMmPerPunto;
    const QPoint lato = Carta(l, t + 20 - 3); // the outline's left side, 0.3 m up
    EXPECT_LT(testsupport::Scuro(pagina, lato.x(), lato.y(), 10), 160);
    EXPECT_EQ(p->DBC().Stato().db, nullptr);
}

} // namespace

// The disk filling up at any write of the bitmap or of the DXF file: the
// box says so (error 61) naming the file, and nothing is left of it.
TEST_F(StampaDisegno, AFullDiskIsToldAsSuchNamingTheFile)
{
    const QString discoPieno = app::TestoCausa(platform::codici::DiscoPieno, {});
    for (const QString nome : {"vista.bmp", "disegno.dxf"}) {
        const QString file = cartella + nome;
        int detti = 0;
        for (int n = 1; n <= 100; ++n) {
            SCOPED_TRACE(nome.toStdString() + ", write " + std::to_string(n));
            testsupport::Messaggi().Azzera();
            testsupport::Messaggi().Prevedi(platform::rOK);
            engine::ScritturaFile::SimulaGuasto(n, ENOSPC);
            reports::SalvaFileDisegno(*p, {file, reports::TipoFileDisegno::Bitmap});
            const bool guasto = engine::ScritturaFile::GuastoAvvenuto();
            engine::ScritturaFile::SimulaGuasto(0, 0);
            ASSERT_EQ(Testi().size(), 1);
            if (Testi().front().endsWith(Testo(489))) {
                // Saved: the failure, if any, was in removing a working file.
                EXPECT_TRUE(QFile::exists(file));
                QFile::remove(file);
                if (!guasto)
                    break;
                continue;
            }
            EXPECT_TRUE(guasto);
            EXPECT_TRUE(Testi().front().contains(discoPieno)) << Testi().front().toStdString();
            EXPECT_TRUE(Testi().front().contains(file)) << Testi().front().toStdString();
            // The target is never partial: absent, or whole when the failure
            // came after it was written.
            if (QFile f(file); f.open(QIODevice::ReadOnly)) {
                EXPECT_TRUE(nome.endsWith(".dxf") && f.readAll().trimmed().endsWith("EOF"));
                f.close();
                f.remove();
            }
            EXPECT_TRUE(
                QDir(cartella).entryList({"." + nome + "*"}, QDir::Files | QDir::Hidden).isEmpty());
            ++detti;
        }
        EXPECT_GT(detti, 0);
        QFile::remove(file);
    }
}

// The DXF export killed at any of its file operations leaves no working
// file in the project folder.
TEST_F(StampaDisegno, AnExportCutShortLeavesNothingInTheProjectFolder)
{
    p->DBC().SalvaTutto(); // the project's own drawing has nothing left to write
    const QStringList prima = QDir(cartella).entryList(QDir::Files | QDir::Hidden);
    // Working files of killed runs go under the test's own folder.
    const QString temporanea = testsupport::CartellaTemporanea() + "/tmp";
    QDir().mkpath(temporanea);
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporanea.toUtf8());
    int uccisi = 0;
    for (int n = 1; n <= 300; ++n) {
        QCoreApplication::processEvents();
        while (p->DBC().CompletaResa())
            QCoreApplication::processEvents();
        QThreadPool::globalInstance()->waitForDone();
        const pid_t figlio = fork();
        if (figlio == 0) {
            engine::ScritturaFile::SimulaArresto(n);
            reports::SalvaFileDisegno(*p,
                                      {cartella + "esportato.dxf", reports::TipoFileDisegno::Dxf});
            ::_exit(0);
        }
        int stato = 0;
        ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
        // The target and its own partial file aside.
        QStringList dopo = QDir(cartella).entryList(QDir::Files | QDir::Hidden);
        dopo.removeIf([](const QString& f) {
            return f.startsWith(".esportato.dxf.") || f == "esportato.dxf";
        });
        EXPECT_EQ(dopo, prima) << "killed at operation " << n;
        if (!WIFSIGNALED(stato))
            break;
        ++uccisi;
    }
    EXPECT_GT(uccisi, 3);
    if (tmpdir.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmpdir);
}
