// The kept image of the drawing after writes, zooms and pans: whatever part
// was painted again, the picture is the one a fresh engine paints whole.
#include "TestSupport.h"
#include "engine/DrawingEngine.h"
#include "engine/GiornaleRipristino.h"
#include "engine/ListaVisualizzazione.h"
#include "engine/ModificaGrafica.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>

using namespace engine;

namespace
{

// Pixel size of every view and image in these tests.
const QSize kDimensione(320, 240);
// Created with colour 1+k. MURI, at index 1, is the only layer created with 2 as the third
// argument.
const char* const kLayer[] = {"0", "MURI", "TESTI", "ZONE", "BLOCCHI"};

QString Nome(const QString& base)
{
    return testsupport::CartellaTemporanea() + "/" + base;
}

// Ids of a few entities the cases change.
struct Ids {
    // Entity ids as returned by DbcIDCorrente. Records are looked up by prefixing "E" or "P".
    QString linea, testo, poligono, cerchio, blocco;
};

// A drawing of a few hundred entities of every kind, partly outside the view.
Ids CreaDisegno(DrawingEngine& dbc)
{
    // The fixed seed makes every engine build the same 400 entities with coordinates in 0..200.
    // The views used later (20..120 by 20..100, or 0..200 by 0..150) leave some entities outside.
    Ids ids;
    dbc.DbcCreaDatabase(Nome("DBCMain"), 50);
    for (int k = 0; k < 5; ++k)
        dbc.DbcCreaLayer(kLayer[k], 1 + k, k == 1 ? 2 : 0);
    // Block PIL is two lines and a circle around its origin; case 4 inserts it.
    dbc.DbcIniziaBlocco("PIL");
    dbc.DbcAggiungiLinea("", -2, -2, 2, -2);
    dbc.DbcAggiungiLinea("", 2, -2, 2, 2);
    dbc.DbcAggiungiCerchio("", 0, 0, 1.5);
    dbc.DbcChiudiBlocco();
    dbc.DbcCreaStileTesto("LARGO", "DejaVu Sans", 700, 0, 1.6);
    std::mt19937 rnd(5);
    std::uniform_real_distribution<double> u(0, 200);
    for (int i = 0; i < 400; ++i) {
        const double x = u(rnd), y = u(rnd);
        // The cases change entities in the middle of the view.
        const bool inVista = x > 30 && x < 100 && y > 30 && y < 90;
        // Keeps the first id of each kind, then replaces it with every later one inside the middle
        // rectangle, so the last in-view entity wins. If none falls there, the first one stays.
        auto nota = [&](QString& id) {
            if (inVista || id.isEmpty())
                id = dbc.DbcIDCorrente();
        };
        // i%6 cycles through line, text, polygon, circle, block reference and point. Points record
        // no id.
        switch (i % 6) {
        case 0:
            dbc.DbcLayerCorrente("MURI");
            dbc.DbcAggiungiLinea("", x, y, x + 15, y + 4);
            nota(ids.linea);
            break;
        case 1:
            dbc.DbcLayerCorrente("TESTI");
            // LARGO and "C" go to texts with i%4==1, for example i=1 or i=13. i=7 gives 7%4=3, so
            // the default style and "L".
            dbc.DbcStileCorrente(i % 4 == 1 ? "LARGO" : "");
            dbc.DbcAggiungiTesto("", x, y, i % 4 == 1 ? "C" : "L", 3 + i % 5, 0, i % 7 * 20,
                                 QStringLiteral("Vano %1 WM").arg(i));
            nota(ids.testo);
            break;
        case 2:
            dbc.DbcLayerCorrente("ZONE");
            // Polygons at i=2, 14, … get 1; those at i=8, 20, … get 7.
            dbc.DbcIniziaPoligono("", i % 4 == 2 ? 1 : 7, "");
            dbc.DbcAggiungiVertice(x, y);
            dbc.DbcAggiungiVertice(x + 12, y);
            dbc.DbcAggiungiVertice(x + 6, y + 9);
            nota(ids.poligono);
            break;
        case 3:
            dbc.DbcLayerCorrente("0");
            dbc.DbcAggiungiCerchio("", x, y, 2 + i % 3);
            nota(ids.cerchio);
            break;
        case 4:
            dbc.DbcLayerCorrente("BLOCCHI");
            dbc.DbcInserisciBlocco("", "PIL", x, y, 1.5, 1.5, i % 5 * 15, "");
            nota(ids.blocco);
            break;
        default:
            dbc.DbcLayerCorrente("MURI");
            dbc.DbcAggiungiPunto("", x, y);
            break;
        }
    }
    // Writes the drawing to its files so another engine (DaCapo) can read it.
    dbc.SalvaTutto();
    return ids;
}

// A redraw in the program's manner: one pass per visible layer.
void Ridisegna(DrawingEngine& dbc, const QStringList& nascosti)
{
    // Hides every layer, then shows and regenerates the visible ones one at a time, so each layer
    // gets its own pass.
    dbc.DbcModoVista(2);
    dbc.DbcSelezionaDatabase(Nome("DBCMain"));
    for (const char* l : kLayer)
        dbc.DbcNascondiLayer(l);
    for (const char* l : kLayer)
        if (!nascosti.contains(l)) {
            dbc.DbcMostraLayer(l);
            dbc.DbcRigenera();
        }
}

// With usaCopia false the engine paints the scene whole. This is the reference the kept image is
// compared to.
QImage Dipingi(DrawingEngine& dbc, bool usaCopia)
{
    QImage img(kDimensione, QImage::Format_RGB32);
    QPainter p(&img);
    dbc.DisegnaScena(p, kDimensione, usaCopia);
    return img;
}

QImage Subito(DrawingEngine& dbc)
{
    QImage img(kDimensione, QImage::Format_RGB32);
    QPainter p(&img);
    dbc.DisegnaScenaSubito(p, kDimensione);
    return img;
}

// The same drawing read from its files by another engine, painted whole.
QImage DaCapo(DrawingEngine& dbc, const QStringList& nascosti, const QStringList& evidenziati)
{
    // Saved first so the other engine reads every write. It gets the same hidden layers,
    // highlights and view rectangle; w and h are not used.
    dbc.SalvaTutto();
    DrawingEngine altro;
    altro.NotaDimensione(kDimensione);
    Ridisegna(altro, nascosti);
    for (const QString& id : evidenziati)
        altro.DbcEvidenzia(id, 1);
    double x1, y1, x2, y2, w, h;
    dbc.DbcLeggiVista(x1, y1, x2, y2, w, h);
    altro.DbcImpostaVista(x1, y1, x2, y2);
    return Dipingi(altro, false);
}

::testing::AssertionResult Uguali(const QImage& a, const QImage& b)
{
    // Both images are scanned over a's size. The message gives the count of differing pixels and
    // the first one in row order; the post-increment makes only the first difference set primo.
    if (a == b)
        return ::testing::AssertionSuccess();
    int diversi = 0;
    QPoint primo(-1, -1);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && diversi++ == 0)
                primo = QPoint(x, y);
    return ::testing::AssertionFailure()
           << diversi << " pixels differ, the first at " << primo.x() << "," << primo.y();
}

struct Scrittura {
    const char* nome;
    // When true, the repainted region must be smaller than the whole view.
    bool inParte; // the kept image is painted again in part only
    // Changes the drawing; may list layers to hide and entities to highlight.
    std::function<void(DrawingEngine&, const Ids&, QStringList& nascosti, QStringList& evidenziati)>
        esegui;
};

void PrintTo(const Scrittura& s, std::ostream* os)
{
    *os << s.nome;
}

// Finds the record by key, asserts it exists, then writes the field into the found record. A
// failed ASSERT returns only from this helper.
void Scrivi(DrawingEngine& dbc, const QString& chiave, const QString& campo, const QString& valore)
{
    dbc.DbcCerca(chiave);
    ASSERT_TRUE(dbc.DbcTrovato()) << chiave.toStdString();
    dbc.DbcScriviCampo(campo, valore);
}

const Scrittura kScritture[] = {
    {"AddLine", true,
     [](DrawingEngine& dbc, const Ids&, QStringList&, QStringList&) {
         dbc.DbcLayerCorrente("MURI");
         dbc.DbcAggiungiLinea("", 55, 50, 80, 70);
     }},
    {"AddTextOverOthers", true,
     [](DrawingEngine& dbc, const Ids&, QStringList&, QStringList&) {
         dbc.DbcLayerCorrente("TESTI");
         dbc.DbcStileCorrente("LARGO");
         dbc.DbcAggiungiTesto("", 70, 70, "C", 3, 0, 30, "Nuovo W");
     }},
    {"MoveLine", true,
     [](DrawingEngine& dbc, const Ids& ids, QStringList&, QStringList&) {
         Scrivi(dbc, "E" + ids.linea, "VX1", " 60");
         Scrivi(dbc, "E" + ids.linea, "VY1", " 65");
     }},
    {"LongerText", false,
     [](DrawingEngine& dbc, const Ids& ids, QStringList&, QStringList&) {
         Scrivi(dbc, "E" + ids.testo, "VX1", " 50");
         Scrivi(dbc, "E" + ids.testo, "VY1", " 70");
         Scrivi(dbc, "E" + ids.testo, "TEXT", "WWWWWW");
         Scrivi(dbc, "E" + ids.testo, "RAD", " 3");
     }},
    {"MoveVertexOfFilledPolygon", true,
     [](DrawingEngine& dbc, const Ids& ids, QStringList&, QStringList&) {
         Scrivi(dbc, "E" + ids.poligono, "ELINE", " 1");
         Scrivi(dbc, "P" + ids.poligono, "VX1", " 80");
         Scrivi(dbc, "P" + ids.poligono, "VY1", " 80");
     }},
    {"RecolourAndDeleteCircle", true,
     [](DrawingEngine& dbc, const Ids& ids, QStringList&, QStringList&) {
         Scrivi(dbc, "E" + ids.cerchio, "ECOLOR", "5");
         dbc.DbcCerca("E" + ids.cerchio);
         dbc.DbcCancellaRecord();
     }},
    {"MoveBlockReference", true,
     [](DrawingEngine& dbc, const Ids& ids, QStringList&, QStringList&) {
         Scrivi(dbc, "E" + ids.blocco, "VX1", " 75");
         Scrivi(dbc, "E" + ids.blocco, "VY1", " 75");
     }},
    {"EntityToAnotherLayer", true,
     [](DrawingEngine& dbc, const Ids& ids, QStringList&, QStringList&) {
         dbc.DbcCerca("E" + ids.poligono);
         // This lookup moves the current record to the block. Scrivi searches for the polygon
         // again before writing, so the search just above does not decide which record is changed.
         const QString layerBlocchi = [&] {
             dbc.DbcCerca("E" + ids.blocco);
             return dbc.DbcLeggiCampo("LAYER");
         }();
         Scrivi(dbc, "E" + ids.poligono, "LAYER", layerBlocchi);
     }},
    {"ManyWrites", false,
     [](DrawingEngine& dbc, const Ids&, QStringList&, QStringList&) {
         // Keys E1, E4, …, E58: twenty records, each moved to x = 30+i.
         for (int i = 1; i <= 60; i += 3)
             Scrivi(dbc, "E" + QString::number(i), "VX1", QStringLiteral(" %1").arg(30 + i));
     }},
    {"FarOutsideTheView", true,
     [](DrawingEngine& dbc, const Ids&, QStringList&, QStringList&) {
         dbc.DbcLayerCorrente("MURI");
         dbc.DbcAggiungiLinea("", 5000, 5000, 5100, 5100);
     }},
    {"RedrawWithTheSameLayers", true,
     [](DrawingEngine& dbc, const Ids& ids, QStringList&, QStringList&) {
         Scrivi(dbc, "E" + ids.linea, "VX2", " 95");
         // A full redraw after a write must still match a fresh engine.
         Ridisegna(dbc, {});
     }},
    {"LayerHidden", false,
     [](DrawingEngine& dbc, const Ids&, QStringList& nascosti, QStringList&) {
         // TESTI is hidden both here and in the DaCapo reference.
         nascosti << "TESTI";
         Ridisegna(dbc, nascosti);
     }},
    {"Highlight", true,
     [](DrawingEngine& dbc, const Ids& ids, QStringList&, QStringList& evidenziati) {
         dbc.DbcSelezionaDatabase(Nome("DBCMain"));
         evidenziati << ids.blocco;
         // The highlight is also listed so the reference engine highlights the same entity.
         dbc.DbcEvidenzia(ids.blocco, 1);
     }},
};

class RitoccoVista : public testing::TestWithParam<Scrittura>
{
protected:
    // Every case starts from the same saved drawing, all layers drawn, and the view 20..120 by
    // 20..100.
    void SetUp() override
    {
        dbc.DbcPrepara(1);
        ids = CreaDisegno(dbc);
        dbc.NotaDimensione(kDimensione);
        Ridisegna(dbc, {});
        dbc.DbcImpostaVista(20, 20, 120, 100);
    }
    DrawingEngine dbc;
    Ids ids;
};

} // namespace

TEST_P(RitoccoVista, KeptImageAfterAWriteIsTheWholeRepaint)
{
    // Before any change, the kept image must already equal a fresh engine's paint.
    const QImage prima = Dipingi(dbc, true);
    ASSERT_TRUE(Uguali(prima, DaCapo(dbc, {}, {})));
    QStringList nascosti, evidenziati;
    dbc.DbcPrepara(1);
    dbc.DbcSelezionaDatabase(Nome("DBCMain"));
    GetParam().esegui(dbc, ids, nascosti, evidenziati);
    // After DbcAggiorna, PortaVistaAlPasso returns the region it repainted. Every pixel that
    // differs from before must lie inside it.
    dbc.DbcAggiorna();
    // The view shows again the pixels the engine names: every one that changed.
    const QRegion mostrare = dbc.PortaVistaAlPasso(kDimensione);
    const QImage dopo = Dipingi(dbc, true);
    int cambiati = 0, fuori = 0;
    for (int y = 0; y < prima.height(); ++y)
        for (int x = 0; x < prima.width(); ++x)
            if (prima.pixel(x, y) != dopo.pixel(x, y)) {
                ++cambiati;
                fuori += mostrare.contains(QPoint(x, y)) ? 0 : 1;
            }
    EXPECT_EQ(fuori, 0) << "of " << cambiati << " changed pixels";
    if (GetParam().inParte)
        EXPECT_NE(mostrare, QRegion(QRect(QPoint(0, 0), kDimensione)));
    // The kept image must match a fresh engine, the engine's whole paint, and the view's own
    // paint.
    EXPECT_TRUE(Uguali(dopo, DaCapo(dbc, nascosti, evidenziati)));
    EXPECT_TRUE(Uguali(dopo, Dipingi(dbc, false)));
    // The view's own paint shows the same.
    EXPECT_TRUE(Uguali(Subito(dbc), dopo));
}

// Each instance is named after its write.
INSTANTIATE_TEST_SUITE_P(Vista, RitoccoVista, testing::ValuesIn(kScritture),
                         [](const auto& info) { return std::string(info.param.nome); });

namespace
{

// A write while a few entities are highlighted, and whether it touches one.
struct ScritturaEvidenziata {
    const char* nome;
    // Whether the write changes a highlighted entity, and so must make the highlight shapes be
    // read again.
    bool tocca;
    std::function<void(DrawingEngine&, const Ids&)> esegui;
};

void PrintTo(const ScritturaEvidenziata& s, std::ostream* os)
{
    *os << s.nome;
}

const ScritturaEvidenziata kScrittureEvidenziate[] = {
    {"HighlightedLineMoved", true,
     [](DrawingEngine& dbc, const Ids& ids) {
         Scrivi(dbc, "E" + ids.linea, "VX1", " 60");
         Scrivi(dbc, "E" + ids.linea, "VY1", " 65");
     }},
    {"AddedUnderAHighlightedId", true,
     [](DrawingEngine& dbc, const Ids& ids) {
         dbc.DbcLayerCorrente("MURI");
         QString id = ids.linea;
         // Adds a new line under the id of a line that is already highlighted.
         dbc.DbcAggiungiLinea(id, 40, 40, 90, 80);
     }},
    {"HighlightedCircleDeleted", true,
     [](DrawingEngine& dbc, const Ids& ids) {
         dbc.DbcCerca("E" + ids.cerchio);
         dbc.DbcCancellaRecord();
     }},
    {"VertexOfHighlightedPolygonMoved", true,
     [](DrawingEngine& dbc, const Ids& ids) {
         Scrivi(dbc, "P" + ids.poligono, "VX1", " 80");
         Scrivi(dbc, "P" + ids.poligono, "VY1", " 80");
     }},
    {"OtherTextChanged", false,
     [](DrawingEngine& dbc, const Ids& ids) {
         Scrivi(dbc, "E" + ids.testo, "TEXT", "WWWWWW");
         Scrivi(dbc, "E" + ids.testo, "VX1", " 50");
     }},
    {"OtherTextsDeletedAndAdded", false,
     [](DrawingEngine& dbc, const Ids& ids) {
         dbc.DbcCerca("E" + ids.testo);
         dbc.DbcCancellaRecord();
         dbc.DbcLayerCorrente("TESTI");
         for (int i = 0; i < 5; ++i)
             dbc.DbcAggiungiTesto("", 40 + 8 * i, 60, "L", 3, 0, 0, QString::number(i + 1));
     }},
};

class EvidenziatiDopoScrittura : public testing::TestWithParam<ScritturaEvidenziata>
{
protected:
    void SetUp() override
    {
        dbc.DbcPrepara(1);
        ids = CreaDisegno(dbc);
        dbc.NotaDimensione(kDimensione);
        Ridisegna(dbc, {});
        dbc.DbcImpostaVista(20, 20, 120, 100);
        // Line, circle, polygon and block are highlighted; the text is not.
        evidenziati = {ids.linea, ids.cerchio, ids.poligono, ids.blocco};
        for (const QString& id : evidenziati)
            dbc.DbcEvidenzia(id, 1);
    }
    // The serie of each highlight list. A changed value means its shapes were read again.
    std::vector<uint64_t> Serie() const
    {
        std::vector<uint64_t> s;
        for (const auto& l : dbc.ListeEvidenziate())
            s.push_back(l->serie);
        return s;
    }
    DrawingEngine dbc;
    Ids ids;
    QStringList evidenziati;
};

} // namespace

// The highlights' shapes are kept from paint to paint and read again only
// when a write touched a highlighted entity; either way the picture is the
// one a fresh engine paints.
TEST_P(EvidenziatiDopoScrittura, PaintedAsAFreshEngineAndReadAgainOnlyWhenTouched)
{
    const QImage prima = Dipingi(dbc, true);
    ASSERT_TRUE(Uguali(prima, DaCapo(dbc, {}, evidenziati)));
    const std::vector<uint64_t> seriePrima = Serie();
    // All four highlights share one list.
    ASSERT_EQ(seriePrima.size(), 1u);
    EXPECT_EQ(Serie(), seriePrima); // a second paint reads nothing again

    dbc.DbcPrepara(1);
    dbc.DbcSelezionaDatabase(Nome("DBCMain"));
    GetParam().esegui(dbc, ids);
    dbc.DbcAggiorna();
    dbc.PortaVistaAlPasso(kDimensione);
    const QImage dopo = Dipingi(dbc, true);
    EXPECT_TRUE(Uguali(dopo, DaCapo(dbc, {}, evidenziati)));
    EXPECT_TRUE(Uguali(Subito(dbc), dopo));
    // The serie changes exactly when the write touched a highlighted entity.
    EXPECT_EQ(Serie() != seriePrima, GetParam().tocca);
}

INSTANTIATE_TEST_SUITE_P(Vista, EvidenziatiDopoScrittura, testing::ValuesIn(kScrittureEvidenziate),
                         [](const auto& info) { return std::string(info.param.nome); });

// A change undone (its database read again from its files) leaves the view,
// highlights included, as before it.
TEST(EvidenziatiAnnullati, UndoneChangeLeavesTheViewAsBefore)
{
    // A decision callback that always answers false. It is reset to nullptr at the end of the
    // test.
    GiornaleRipristino::ImpostaDecisione([](const QString&, uint64_t) { return false; });
    DrawingEngine dbc;
    dbc.DbcPrepara(1);
    const Ids ids = CreaDisegno(dbc);
    dbc.NotaDimensione(kDimensione);
    Ridisegna(dbc, {});
    dbc.DbcImpostaVista(20, 20, 120, 100);
    const QStringList evidenziati = {ids.linea, ids.cerchio};
    for (const QString& id : evidenziati)
        dbc.DbcEvidenzia(id, 1);
    const QImage prima = Dipingi(dbc, true);
    {
        // The writes below happen inside a ModificaGrafica and are undone by Annulla before it
        // leaves scope.
        ModificaGrafica modifica;
        dbc.DbcSelezionaDatabase(Nome("DBCMain"));
        Scrivi(dbc, "E" + ids.linea, "VX1", " 60");
        dbc.DbcCerca("E" + ids.cerchio);
        dbc.DbcCancellaRecord();
        dbc.DbcLayerCorrente("TESTI");
        dbc.DbcAggiungiTesto("", 50, 50, "L", 4, 0, 0, "12");
        dbc.DbcAggiorna();
        dbc.PortaVistaAlPasso(kDimensione);
        const QImage durante = Dipingi(dbc, true);
        ASSERT_FALSE(Uguali(durante, prima));
        EXPECT_TRUE(Uguali(durante, DaCapo(dbc, {}, evidenziati)));
        modifica.Annulla();
    }
    // After undoing, the repainted view must equal both the image from before the change and a
    // fresh engine's paint, highlights included.
    dbc.PortaVistaAlPasso(kDimensione);
    const QImage dopo = Dipingi(dbc, true);
    EXPECT_TRUE(Uguali(dopo, prima));
    EXPECT_TRUE(Uguali(dopo, DaCapo(dbc, {}, evidenziati)));
    GiornaleRipristino::ImpostaDecisione(nullptr);
}

TEST(RitoccoVistaMovimento, ZoomAndPanShowTheKeptImageFirstThenTheSharpOne)
{
    DrawingEngine dbc;
    dbc.DbcPrepara(1);
    CreaDisegno(dbc);
    dbc.NotaDimensione(kDimensione);
    Ridisegna(dbc, {});
    dbc.DbcImpostaVista(0, 0, 200, 150);
    ASSERT_TRUE(Uguali(Subito(dbc), DaCapo(dbc, {}, {})));
    const std::vector<std::pair<const char*, std::function<void()>>> passi = {
        {"zoom in", [&] { dbc.DbcZoom(1); }},
        {"pan right", [&] { dbc.DbcImpostaVista(80, 30, 180, 105); }},
        {"pan down", [&] { dbc.DbcImpostaVista(80, 17.5, 180, 92.5); }},
        {"zoom out", [&] { dbc.DbcZoom(-1); }},
    };
    // How many pixels of each quarter of the view are not white.
    auto quarti = [](const QImage& img) {
        // Quarter index is (row half)*2 plus (column half). For example, pixel (200,50) in 320x240
        // gives 0*2+1 = quarter 1.
        std::array<int, 4> n{};
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != qRgb(255, 255, 255))
                    ++n[size_t((y * 2 / img.height()) * 2 + x * 2 / img.width())];
        return n;
    };
    for (const auto& [nome, passo] : passi) {
        passo();
        // The kept image, moved, stands in over the whole view; the sharp one
        // is on its way.
        const QImage moved = Subito(dbc);
        // True because a sharp image is pending. After it is painted, a second call returns false.
        EXPECT_TRUE(dbc.CompletaResa()) << nome;
        const QImage sharp = Subito(dbc);
        const auto prima = quarti(moved), nitida = quarti(sharp);
        // When KV_SCHERMATE names a folder, both images of each step are saved there.
        if (const QString cartella = qEnvironmentVariable("KV_SCHERMATE"); !cartella.isEmpty()) {
            moved.save(cartella + "/" + nome + " moved.png");
            sharp.save(cartella + "/" + nome + " sharp.png");
        }
        for (size_t q = 0; q < 4; ++q)
            EXPECT_EQ(prima[q] > 0, nitida[q] > 0) << nome << ", quarter " << q;
        EXPECT_TRUE(Uguali(Subito(dbc), DaCapo(dbc, {}, {}))) << nome;
        EXPECT_FALSE(dbc.CompletaResa()) << nome;
    }
    // Back to the view shown before its sharp image is ready: the drawing
    // itself, not the moved image that stood in.
    dbc.DbcImpostaVista(40, 30, 140, 105);
    Subito(dbc);
    dbc.CompletaResa();
    dbc.DbcZoom(1);
    Subito(dbc);
    dbc.DbcImpostaVista(40, 30, 140, 105);
    EXPECT_TRUE(Uguali(Subito(dbc), DaCapo(dbc, {}, {})));
    EXPECT_FALSE(dbc.CompletaResa());
    // A write while the sharp image is on its way: it is not lost.
    dbc.DbcZoom(1);
    Subito(dbc);
    dbc.DbcSelezionaDatabase(Nome("DBCMain"));
    dbc.DbcLayerCorrente("MURI");
    dbc.DbcAggiungiLinea("", 90, 40, 150, 100);
    dbc.DbcAggiorna();
    Subito(dbc);
    dbc.CompletaResa();
    EXPECT_TRUE(Uguali(Subito(dbc), DaCapo(dbc, {}, {})));
}

// The image standing in while the sharp one is painted: the kept one at half
// its width and height in 16 bits a pixel, as a smooth scaling and a
// conversion give it, drawn where its drawing now stands.
TEST(RitoccoVistaMovimento, TheStandInIsTheKeptImageAtHalfSizeMoved)
{
    DrawingEngine dbc;
    dbc.DbcPrepara(1);
    CreaDisegno(dbc);
    dbc.NotaDimensione(kDimensione);
    Ridisegna(dbc, {});
    dbc.DbcImpostaVista(0, 0, 200, 150);
    QImage tenuta = Subito(dbc);
    QTransform prima = dbc.StatoDellaVista().Trasformazione(kDimensione);
    const std::vector<std::pair<const char*, std::function<void()>>> passi = {
        {"zoom in", [&] { dbc.DbcZoom(1); }},
        {"pan right", [&] { dbc.DbcImpostaVista(83.3, 30, 183.3, 105); }},
        {"zoom out", [&] { dbc.DbcZoom(-1); }},
    };
    for (const auto& [nome, passo] : passi) {
        passo();
        const QTransform dopo = dbc.StatoDellaVista().Trasformazione(kDimensione);
        QImage attesa(kDimensione, QImage::Format_RGB32);
        {
            QPainter p(&attesa);
            p.fillRect(attesa.rect(), Qt::white);
            // Maps old view pixels to where the same drawing points now fall. The kept image,
            // scaled to 160x120 and converted to RGB16, is drawn over the whole view rectangle
            // through this transform on white.
            p.setTransform(prima.inverted() * dopo);
            p.drawImage(
                QRectF(QPointF(0, 0), QSizeF(kDimensione)),
                tenuta.scaled(kDimensione / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_RGB16));
        }
        EXPECT_TRUE(Uguali(Subito(dbc), attesa)) << nome;
        dbc.CompletaResa();
        tenuta = Subito(dbc);
        prima = dopo;
    }
}

TEST(RitoccoVistaGriglia, AreaSearchForPaintingMeetsTextsBeyondTheirBox)
{
    // A fine grid (many short lines) and one text: its glyphs may reach well
    // beyond its estimated box, into cells its box does not touch.
    ListaVisualizzazione l;
    // 400 short lines on a 20 by 20 grid at 5-unit spacing (0..95), with records 2..401. The text,
    // record 1, uses testi[0].
    for (int i = 0; i < 400; ++i) {
        Primitiva p;
        p.record = uint32_t(i + 2);
        p.a = QPointF(i % 20 * 5, i / 20 * 5);
        p.b = p.a + QPointF(1, 1);
        l.primitive.push_back(p);
    }
    Primitiva t;
    t.tipo = Primitiva::Testo;
    t.record = 1;
    t.a = QPointF(10, 50);
    t.r = 2;
    t.testo = 0;
    l.testi.push_back("Testo lungo");
    l.primitive.push_back(t);
    l.Completa();
    const int testo = int(l.primitive.size()) - 1;
    const QRectF box = l.Box(l.primitive.back());
    // Past the box by more than a cell, under the painted text.
    const QRectF ingombro = l.IngombroDi(l.primitive.back());
    // A 0.5 square starting one unit inside the right edge of the painted extent. The ASSERT lines
    // require it to be more than 5 units past the box.
    const QRectF oltre(ingombro.right() - 1, 50, 0.5, 0.5);
    ASSERT_GT(oltre.left(), box.right() + 5);
    ASSERT_TRUE(ingombro.intersects(oltre));
    auto trovato = [&](const QRectF& r, bool perDipingere) {
        bool si = false;
        auto f = [&](int i) { si = si || i == testo; };
        if (perDipingere)
            l.DaDipingereIn(r, f);
        else
            l.InRettangolo(r, f);
        return si;
    };
    // DaDipingereIn goes by the painted extent, so it must find the text. InRettangolo goes by the
    // box, so it must miss it there but find it at the box centre.
    EXPECT_TRUE(trovato(oltre, true));
    // Searches go by the box.
    EXPECT_FALSE(trovato(oltre, false));
    EXPECT_TRUE(trovato(QRectF(box.center(), QSizeF(0.1, 0.1)), false));
}

TEST(RitoccoVistaGriglia, ShapesOfABlockReferenceShareThePaintedExtentOfItsText)
{
    ListaVisualizzazione l;
    Primitiva linea;
    linea.record = 3;
    linea.daBlocco = true;
    linea.a = QPointF(0, 0);
    linea.b = QPointF(2, 1);
    // Line, text and the second line share record 3 and daBlocco, as shapes of one block
    // reference.
    Primitiva testo = linea;
    testo.tipo = Primitiva::Testo;
    testo.r = 1;
    testo.testo = 0;
    l.testi.push_back("Una scritta lunga");
    Primitiva sola = linea; // a line of its own, after the reference
    sola.record = 4;
    sola.daBlocco = false;
    sola.a = QPointF(50, 50);
    sola.b = QPointF(60, 55);
    l.primitive = {linea, testo, linea, sola};
    for (int volta = 0; volta < 2; ++volta) {
        // Run twice to check that building again gives the same extents.
        l.Completa(); // made again, the same
        const QRectF ingombro = l.IngombroDi(l.primitive[0]);
        for (int i = 0; i < 3; ++i) {
            // All three shapes of the reference share one painted extent and one box. The overall
            // Ingombro is that extent joined with the separate line's box.
            EXPECT_EQ(l.IngombroDi(l.primitive[size_t(i)]), ingombro) << i;
            EXPECT_EQ(l.Box(l.primitive[size_t(i)]), l.Box(l.primitive[0])) << i;
        }
        EXPECT_TRUE(ingombro.contains(l.Box(l.primitive[0])));
        // The text's glyphs reach beyond the box of the reference.
        EXPECT_GT(ingombro.right(), l.Box(l.primitive[0]).right());
        // A line paints within its box.
        EXPECT_EQ(l.IngombroDi(l.primitive[3]), l.Box(l.primitive[3]));
        EXPECT_EQ(l.Ingombro(), ingombro | l.Box(l.primitive[3]));
    }
}

TEST(RitoccoVistaGriglia, SearchesAfterWritesFindWhatAScanOfEveryShapeFinds)
{
    DrawingEngine dbc;
    dbc.DbcPrepara(1);
    CreaDisegno(dbc);
    dbc.DbcSelezionaDatabase(Nome("DBCMain"));
    const auto db = dbc.Stato().db;
    // The list of the open database. Equality after the writes shows the same list was changed in
    // place rather than rebuilt.
    const auto prima = dbc.Lista(db);
    // Many lines into a few cells, past the room those cells were made with,
    // then some of them and some older shapes deleted.
    dbc.DbcLayerCorrente("MURI");
    std::vector<QString> nuove;
    for (int k = 0; k < 60; ++k) {
        // 60 lines packed near (50,50), 0.02 apart. Deleting every third (k=0,3,…,57) removes 20,
        // and three older entities are deleted too.
        dbc.DbcAggiungiLinea("", 50 + k * 0.02, 50, 50.5 + k * 0.02, 50.5 + k * 0.01);
        nuove.push_back(dbc.DbcIDCorrente());
    }
    for (size_t k = 0; k < nuove.size(); k += 3) {
        dbc.DbcCerca("E" + nuove[k]);
        ASSERT_TRUE(dbc.DbcTrovato());
        dbc.DbcCancellaRecord();
    }
    for (const char* id : {"E10", "E50", "E90"}) {
        dbc.DbcCerca(id);
        ASSERT_TRUE(dbc.DbcTrovato()) << id;
        dbc.DbcCancellaRecord();
    }
    const auto l = dbc.Lista(db);
    ASSERT_EQ(l, prima); // changed in place, not read again
    // Edges that touch count as meeting.
    auto incontra = [](const QRectF& b, const QRectF& q) {
        return b.left() <= q.right() && b.right() >= q.left() && b.top() <= q.bottom() &&
               b.bottom() >= q.top();
    };
    // Two zones inside the packed cluster, then a 10 by 12 grid of 17x11 rectangles: x from -10 in
    // steps of 23 up to 197, y in steps of 19 up to 199, 122 zones in all.
    std::vector<QRectF> zone{QRectF(49.9, 49.9, 1, 1), QRectF(51, 50.2, 0.1, 0.1)};
    for (double x = -10; x < 210; x += 23)
        for (double y = -10; y < 210; y += 19)
            zone.emplace_back(x, y, 17, 11);
    for (const QRectF& q : zone)
        for (bool dipinto : {false, true}) {
            std::set<int> trovati, attesi;
            auto f = [&](int i) { trovati.insert(i); };
            if (dipinto)
                l->DaDipingereIn(q, f);
            else
                l->InRettangolo(q, f);
            for (int i = 0; i < int(l->primitive.size()); ++i) {
                const Primitiva& p = l->primitive[size_t(i)];
                if (!p.morto && incontra(dipinto ? l->IngombroDi(p) : l->Box(p), q))
                    attesi.insert(i);
            }
            // Deleted shapes a search reports are dropped before comparing, since the expected set
            // from the full scan excludes them.
            std::erase_if(trovati, [&](int i) { return l->primitive[size_t(i)].morto; });
            EXPECT_EQ(trovati, attesi) << q.x() << "," << q.y() << (dipinto ? " painted" : "");
        }
}

// Screens of other scales (device pixels a pixel): the sharp image after a
// zoom or a pan, painted in bands, is the fresh paint of the same view, every
// row of it.
class ScalaSchermo : public testing::TestWithParam<qreal>
{
};

TEST_P(ScalaSchermo, TheSharpImageIsTheFreshPaint)
{
    const qreal dpr = GetParam();
    const auto immagine = [dpr] {
        // Filled magenta so any device pixel left unpainted shows up as a difference.
        QImage img(kDimensione * dpr, QImage::Format_RGB32);
        img.fill(Qt::magenta);
        img.setDevicePixelRatio(dpr);
        return img;
    };
    DrawingEngine dbc;
    dbc.DbcPrepara(1);
    CreaDisegno(dbc);
    dbc.NotaDimensione(kDimensione);
    Ridisegna(dbc, {});
    dbc.DbcImpostaVista(0, 0, 200, 150);
    const auto subito = [&] {
        QImage img = immagine();
        QPainter p(&img);
        dbc.DisegnaScenaSubito(p, kDimensione);
        return img;
    };
    const auto fresca = [&] {
        QImage img = immagine();
        QPainter p(&img);
        dbc.DisegnaScena(p, kDimensione, false);
        return img;
    };
    subito();
    const std::vector<std::pair<const char*, std::function<void()>>> passi = {
        {"zoom in", [&] { dbc.DbcZoom(1); }},
        {"pan right", [&] { dbc.DbcImpostaVista(80, 30, 180, 105); }},
        {"zoom out", [&] { dbc.DbcZoom(-1); }},
    };
    for (const auto& [nome, passo] : passi) {
        passo();
        subito();
        dbc.CompletaResa();
        EXPECT_TRUE(Uguali(subito(), fresca())) << nome;
    }
}

// Fractional and whole device pixel ratios.
INSTANTIATE_TEST_SUITE_P(Vista, ScalaSchermo, testing::Values(1.25, 1.5, 1.75, 2.0, 3.0));
