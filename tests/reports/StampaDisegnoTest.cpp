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
#include "reports/drawing/FilePdf.h"
#include "reports/drawing/SalvaDisegno.h"
#include "reports/mStampe.h"
#include "ui/buttonbar/sdBar.h"

#include <QFileDialog>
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
        reports::ImpostaVerificaStampante(nullptr);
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
        bool valida = true; // the printer can still print after the dialog
    };
    const Caso casi[] = {
        {"esc", false, true, 0, {{0, 0, Qt::Key_Escape}}, true, {}, 0},
        {"right", false, true, 0, {{0, 0}, {0, 0, -2}}, true, {}, 0},
        {"flat", false, true, 0, {{0, 30}, {100, 30}}, true, {Testo(935)}, 0},
        {"scale 0", true, false, 0, {}, true, {Testo(957)}, 0},
        {"scale inf", true, false, INFINITY, {}, true, {Testo(957)}, 0},
        {"printer cancelled", true, true, 0, {}, false, {}, 1},
        {"printer gone", true, true, 0, {}, true, {Testo(845)}, 1, false},
        // 100 x 100 m at 1:1; A4 less 10 mm margins is 190 x 277 mm either way
        // round: 100 000 / 190 = 526, and the first common scale above is 1:750.
        {"too large",
         true,
         false,
         1,
         {},
         true,
         {Testo(551) + "\n" + Testo(848).arg(750).arg("A4 " + Testo(849).section('|', 0, 0))},
         1},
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
        reports::ImpostaVerificaStampante(c.valida ? reports::VerificaStampante{}
                                                   : [](const QPrinter&) { return false; });
        reports::StampaDisegno(*p, o);
        reports::ImpostaVerificaStampante(nullptr);
        EXPECT_EQ(Testi(), c.messaggi) << c.nome;
        EXPECT_EQ(sceltePrinter, c.scelte) << c.nome;
        EXPECT_FALSE(QFile::exists(pdf)) << c.nome;
        EXPECT_EQ(p->StatoGriglia, griglia) << c.nome;
        EXPECT_EQ(Prompt(), QString()) << c.nome;
        EXPECT_EQ(p->DBC().Stato().db, nullptr) << c.nome;
    }
}

TEST_F(StampaDisegno, APdfThatDoesNotFitOnTheDiskIsRemovedAndNotCalledPrinted)
{
    // A note on the drawing: its letters are embedded in the page.
    {
        engine::DrawingEngine& dbc = p->DBC();
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(p->NomeDBGraficoMAIN);
        dbc.DbcLayerCorrente("VESTIZIONE");
        dbc.DbcAggiungiTesto("", 5, 55, "L", 2, 0, 0, "Centrale termica: 0123456789");
        dbc.DbcSelezionaDatabase("");
    }
    p->RidisegnaTutto();
    // The whole page printed first: how large it is.
    reports::OpzioniStampaDisegno o;
    testsupport::Messaggi().Prevedi(platform::rOK);
    reports::StampaDisegno(*p, o);
    ASSERT_EQ(Testi(), QStringList{Testo(552)});
    const qint64 intero = QFileInfo(pdf).size();
    ASSERT_GT(intero, 1000);
    ASSERT_TRUE(reports::PdfIntero(pdf));
    // Cut short, or with every byte but the last few: never whole.
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray tutto = f.readAll();
        for (const qint64 n : {qint64(0), qint64(1024), intero / 2, intero - 8}) {
            const QString corto = cartella + QStringLiteral("corto%1.pdf").arg(n);
            QFile c(corto);
            ASSERT_TRUE(c.open(QIODevice::WriteOnly));
            c.write(tutto.left(n));
            c.close();
            EXPECT_FALSE(reports::PdfIntero(corto)) << n;
        }
    }
    // An older print under the name stays as it was; room for none of the
    // page, for half of it, or for all but its last kilobyte: the print
    // fails, says why, and leaves no file.
    for (const qint64 spazio : {qint64(0), intero / 2, intero - 1024}) {
        testsupport::Messaggi().Azzera();
        QFile::remove(pdf);
        ASSERT_TRUE(QFile::copy(cartella + "corto0.pdf", pdf));
        bool errore = false;
        try {
            reports::StampaSuFile::SimulaDiscoPieno(spazio);
            reports::StampaDisegno(*p, o);
        } catch (const platform::Errore& e) {
            errore = true;
            EXPECT_TRUE(e.Descrizione().contains("stampa.pdf")) << e.Descrizione().toStdString();
        }
        EXPECT_TRUE(errore) << spazio;
        EXPECT_TRUE(Testi().isEmpty()) << spazio << " " << Testi().join('|').toStdString();
        EXPECT_EQ(QFileInfo(pdf).size(), 0) << "the older file is left alone";
        EXPECT_TRUE(QDir(cartella).entryList({".stampa*"}, QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_EQ(p->DBC().Stato().db, nullptr);
    }
}

// Dashes along the row y of a page rendered at `dpi` between x0 and x1
// (pixels): the mean distance from one dash's start to the next, in mm.
double PeriodoTratteggio(const QImage& pagina, int dpi, int y, int x0, int x1)
{
    std::vector<int> inizi;
    bool scuro = false;
    for (int x = x0; x <= x1; ++x) {
        const bool s = testsupport::Scuro(pagina, x, y, 0) < 128 ||
                       testsupport::Scuro(pagina, x, y - 1, 0) < 128 ||
                       testsupport::Scuro(pagina, x, y + 1, 0) < 128;
        if (s && !scuro)
            inizi.push_back(x);
        scuro = s;
    }
    if (inizi.size() < 3)
        return 0;
    return double(inizi.back() - inizi.front()) / double(inizi.size() - 1) * 25.4 / dpi;
}

TEST_F(StampaDisegno, LineTypesAndPensHaveTheSameSizeOnPaperAtAnyResolution)
{
    // A dashed supply pipe across the outline, 1 m long at 1:10: 100 mm on paper.
    p->Unita = 100;
    {
        engine::DrawingEngine& dbc = p->DBC();
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(p->NomeDBGraficoMAIN);
        dbc.DbcLayerCorrente("ANDATA");
        dbc.DbcAggiungiLinea("", 0, 30, 100, 30);
        dbc.DbcSelezionaDatabase("");
    }
    p->RidisegnaTutto();
    constexpr int dpi = 400;
    auto pixel = [&](double mm) { return int(std::lround((10 + mm) * dpi / 25.4)); };
    std::vector<double> periodi;
    for (const int risoluzione : {300, 1200}) {
        testsupport::Messaggi().Azzera();
        reports::ImpostaSceltaStampante([&](QPrinter& s, QWidget*) {
            s.setOutputFormat(QPrinter::PdfFormat);
            s.setOutputFileName(pdf);
            s.setResolution(risoluzione);
            s.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                        QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
            return true;
        });
        reports::OpzioniStampaDisegno o;
        o.tutto = false;
        o.adattato = false;
        o.scala = 10;
        o.penna = 1;
        RispondiPick({{0, 60}, {100, 0}});
        testsupport::Messaggi().Prevedi(platform::rOK);
        reports::StampaDisegno(*p, o);
        ASSERT_EQ(Testi(), QStringList{Testo(552)}) << risoluzione;
        const QImage pagina = testsupport::PaginaPdf(pdf, dpi);
        ASSERT_FALSE(pagina.isNull());
        // The window 100 x 60 mm centred on the 538 x 785 point printable area;
        // the pipe 30 mm below its top, measured right of the zone (x 55 to 95 mm).
        const double l = std::nearbyint(538 / 2.0 - 100 / kMmPerPunto / 2) * kMmPerPunto;
        const double t = std::nearbyint(785 / 2.0 - 60 / kMmPerPunto / 2) * kMmPerPunto;
        const int y = pixel(t + 30);
        // Dash 4, gap 2 pixels of a 96 dpi screen: a period of 6 / 96 inch.
        const double periodo = PeriodoTratteggio(pagina, dpi, y, pixel(l + 55), pixel(l + 95));
        EXPECT_NEAR(periodo, 6 / 96.0 * 25.4, 0.15) << risoluzione;
        periodi.push_back(periodo);
        // The pen is at least 0.18 mm wide: the most dark rows across the pipe
        // along one period of it.
        int righe = 0;
        for (int x = pixel(l + 60); x <= pixel(l + 62); ++x) {
            int n = 0;
            for (int dy = -20; dy <= 20; ++dy)
                n += testsupport::Scuro(pagina, x, y + dy, 0) < 128;
            righe = std::max(righe, n);
        }
        EXPECT_GE(righe * 25.4 / dpi, 0.18) << risoluzione;
        EXPECT_LE(righe * 25.4 / dpi, 0.5) << risoluzione;
    }
    ASSERT_EQ(periodi.size(), 2u);
    EXPECT_NEAR(periodi[0], periodi[1], 0.1);
}

TEST_F(StampaDisegno, ThePrinterProposesTheOrientationThatFits)
{
    // Table: the portion picked, the orientation proposed.
    struct Caso {
        QPointF a, b;
        QPageLayout::Orientation verso;
    };
    for (const Caso& c : {Caso{{0, 60}, {100, 0}, QPageLayout::Landscape},
                          Caso{{0, 60}, {40, 0}, QPageLayout::Portrait}}) {
        QPageLayout::Orientation proposto = QPageLayout::Portrait;
        reports::ImpostaSceltaStampante([&](QPrinter& s, QWidget*) {
            proposto = s.pageLayout().orientation();
            s.setOutputFormat(QPrinter::PdfFormat);
            s.setOutputFileName(pdf);
            return true;
        });
        testsupport::Messaggi().Azzera();
        reports::OpzioniStampaDisegno o;
        o.tutto = false;
        RispondiPick({{c.a.x(), c.a.y()}, {c.b.x(), c.b.y()}});
        testsupport::Messaggi().Prevedi(platform::rOK);
        reports::StampaDisegno(*p, o);
        EXPECT_EQ(Testi(), QStringList{Testo(552)});
        EXPECT_EQ(proposto, c.verso) << c.b.x();
    }
}

TEST_F(StampaDisegno, PicturesAreWrittenInTheFormatsTheHelpNames)
{
    const QImage vista = p->DBC().Vista()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    using T = reports::TipoFileDisegno;
    struct Caso {
        QString nome;
        T tipo;
        QString scritto;
        const char* formato;
    };
    for (const Caso& c : {Caso{"vista.png", T::Dxf, "vista.png", "PNG"},
                          Caso{"vista2", T::Png, "vista2.png", "PNG"},
                          Caso{"vista3.JPEG", T::Bitmap, "vista3.JPEG", "JPG"},
                          Caso{"vista4", T::Jpeg, "vista4.jpg", "JPG"}}) {
        testsupport::Messaggi().Azzera();
        testsupport::Messaggi().Prevedi(platform::rOK);
        reports::SalvaFileDisegno(*p, {cartella + c.nome, c.tipo});
        ASSERT_EQ(Testi().size(), 1);
        EXPECT_TRUE(Testi().front().endsWith(Testo(489))) << Testi().front().toStdString();
        const QImage scritta(cartella + c.scritto, c.formato);
        ASSERT_FALSE(scritta.isNull()) << c.scritto.toStdString();
        EXPECT_EQ(scritta.size(), vista.size());
    }
    // The save dialog offers them, after DXF and bitmap.
    reports::ImpostaSceltaFileDisegno(nullptr);
    QStringList filtri;
    QTimer::singleShot(200, [&] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            filtri = d->nameFilters();
            d->reject();
        }
    });
    testsupport::Messaggi().Azzera();
    reports::SalvaDisegno(*p, p.get());
    EXPECT_EQ(filtri, (QStringList{Testo(491), Testo(490), Testo(846), Testo(847)}));
    EXPECT_TRUE(Testi().isEmpty());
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

    // The next print of the session proposes the scale typed.
    QString scala;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<reports::mStampe*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        scala = d->txtScala->text();
        emit d->tlbOpzioni->BtnClick(0, QString());
    });
    p->StampaRelazioni();
    EXPECT_EQ(scala, "50");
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
        testsupport::SvuotaPoolQt();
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

namespace
{

// TMPDIR set to a folder of the test's own while the object lives.
class TemporaneaDelTest
{
public:
    explicit TemporaneaDelTest(const QString& nome)
        : percorso_(testsupport::CartellaTemporanea() + "/" + nome), prima_(qgetenv("TMPDIR"))
    {
        QDir().mkpath(percorso_);
        qputenv("TMPDIR", percorso_.toUtf8());
    }
    ~TemporaneaDelTest()
    {
        if (prima_.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", prima_);
    }
    const QString& Percorso() const { return percorso_; }
    QStringList Voci() const
    {
        return QDir(percorso_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private:
    QString percorso_;
    QByteArray prima_;
};

} // namespace

// A print or an export killed before its file took its name leaves it
// behind, the export also its working folder: the next print or export
// into the same folder removes them.
TEST_F(StampaDisegno, WhatAKilledPrintOrExportLeftTheNextOneRemoves)
{
    p->DBC().SalvaTutto();
    const TemporaneaDelTest temporanea("tmp-uccisi");
    const QString dxf = cartella + "esportato.dxf";
    struct Caso {
        QString nome;
        std::function<void()> esegui;
        int messaggio; // told when done
    };
    const Caso casi[] = {
        {"stampa.pdf", [&] { reports::StampaDisegno(*p, reports::OpzioniStampaDisegno{}); }, 552},
        {"esportato.dxf",
         [&] {
             reports::SalvaFileDisegno(*p, {dxf, reports::TipoFileDisegno::Dxf});
         },
         489},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome.toStdString());
        const QStringList filtro{"." + c.nome + ".*"};
        bool lasciato = false;
        for (int n = 1; n <= 300 && !lasciato; ++n) {
            QCoreApplication::processEvents();
            while (p->DBC().CompletaResa())
                QCoreApplication::processEvents();
            testsupport::SvuotaPoolQt();
            const pid_t figlio = fork();
            if (figlio == 0) {
                engine::ScritturaFile::SimulaArresto(n);
                c.esegui();
                ::_exit(0);
            }
            int stato = 0;
            ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
            if (!WIFSIGNALED(stato))
                break;
            lasciato = !QDir(cartella).entryList(filtro, QDir::Files | QDir::Hidden).isEmpty();
        }
        ASSERT_TRUE(lasciato);
        const bool esportazione = c.nome.endsWith(".dxf");
        EXPECT_EQ(!temporanea.Voci().isEmpty(), esportazione)
            << temporanea.Voci().join(' ').toStdString();

        testsupport::Messaggi().Azzera();
        testsupport::Messaggi().Prevedi(platform::rOK);
        c.esegui();
        ASSERT_EQ(Testi().size(), 1);
        EXPECT_TRUE(Testi().front().contains(Testo(c.messaggio))) << Testi().front().toStdString();
        EXPECT_TRUE(QFile::exists(cartella + c.nome));
        EXPECT_EQ(QDir(cartella).entryList(filtro, QDir::Files | QDir::Hidden), QStringList());
        EXPECT_EQ(temporanea.Voci(), QStringList());
    }
}

// The export's working copy on a full disk: the box says the disk is full
// and names the temporary folder; nothing is left there nor at the target.
TEST_F(StampaDisegno, AFullTemporaryFolderIsToldAsSuchNamingIt)
{
    p->DBC().SalvaTutto();
    const TemporaneaDelTest temporanea("tmp-pieno");
    const QString file = cartella + "pieno.dxf";
    testsupport::Messaggi().Prevedi(platform::rOK);
    engine::ScritturaFile::SimulaGuasto(1, ENOSPC, true);
    reports::SalvaFileDisegno(*p, {file, reports::TipoFileDisegno::Dxf});
    engine::ScritturaFile::SimulaGuasto(0, 0);
    ASSERT_EQ(Testi().size(), 1);
    const QString detto = Testi().front();
    EXPECT_TRUE(detto.contains(app::TestoCausa(platform::codici::DiscoPieno, {})))
        << detto.toStdString();
    EXPECT_FALSE(detto.contains(app::TestoCausa(platform::codici::PermessoNegato, {})))
        << detto.toStdString();
    EXPECT_TRUE(detto.contains(file)) << detto.toStdString();
    EXPECT_TRUE(detto.contains(Testo(1200).arg(temporanea.Percorso()))) << detto.toStdString();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(temporanea.Voci(), QStringList());
}
