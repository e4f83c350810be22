/*
 * Tests the graphic-database helpers against a real drawing engine: zone and annotation
 * rectangles, polygon vertex readers, room closing, scratch clearing and grid drawing. SetUp
 * builds three databases in a temporary folder: a main one with six layers, a scratch one with a
 * LINEA layer for rubber-band lines, and a grid one. Every fixture helper selects a database with
 * DbcPrepara and DbcSelezionaDatabase, acts or reads, then deselects it with an empty name, so
 * tests start each step with nothing selected. Readers walk one section from a DbcCerca key while
 * SECTION still matches, so results come in key order. Many tests also check whether the helper
 * under test leaves a database selected.
 */
#include "graphicdb/modLGestioneDatabaseGrafico.h"
#include "TestSupport.h"
#include "app/modGenerale.h"
#include "engine/DrawingEngine.h"
#include "engine/StatoVista.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <tuple>
#include <utility>
#include <vector>

using namespace graphicdb;

namespace
{

using Punto = std::pair<double, double>;

class Primitive : public testing::Test
{
protected:
    // Layer ids follow creation order, and the tests rely on that. In the main database ZONA is 4,
    // LOCALE 1 and VESTIZIONE 5, matching the "|4|", "|1|" and "|5|" they expect. In the scratch
    // database LINEA is 1.
    void SetUp() override
    {
        main = testsupport::CartellaTemporanea() + "/DBCMain";
        app = testsupport::CartellaTemporanea() + "/DBCAppoggio";
        grid = testsupport::CartellaTemporanea() + "/DBCGrid";
        // DbcPrepara(1) comes before each create or select. Each database is deselected with an
        // empty name before the next one is built.
        dbc.DbcPrepara(1);
        dbc.DbcCreaDatabase(main, 50);
        for (const char* l : {"0", "LOCALE", "MODIFICA", "PILASTRO", "ZONA", "VESTIZIONE"})
            dbc.DbcCreaLayer(l, 7, 0);
        dbc.DbcSelezionaDatabase("");
        dbc.DbcPrepara(1);
        dbc.DbcCreaDatabase(app, 50);
        dbc.DbcCreaLayer("0", 7, 0);
        dbc.DbcCreaLayer("LINEA", 7, 0);
        dbc.DbcSelezionaDatabase("");
        dbc.DbcPrepara(1);
        dbc.DbcCreaDatabase(grid, 50);
        dbc.DbcCreaLayer("0", 7, 0);
        dbc.DbcSelezionaDatabase("");
    }

    // A polygon drawn directly on a layer; returns its id.
    QString Poligono(const QString& nomeDB, const QString& layer, std::vector<Punto> vertici)
    {
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(nomeDB);
        dbc.DbcLayerCorrente(layer);
        // No id is passed, so the polygon's id is read back with DbcIDCorrente right after it is
        // started and before any vertex is added.
        dbc.DbcIniziaPoligono("", 7, "");
        const QString id = dbc.DbcIDCorrente();
        for (auto [x, y] : vertici)
            dbc.DbcAggiungiVertice(x, y);
        dbc.DbcSelezionaDatabase("");
        return id;
    }

    // Four lines keyed a to d on LINEA in the scratch database make the rubber-band rectangle that
    // the helpers under test are expected to remove.
    void RettangoloElastico()
    {
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(app);
        dbc.DbcLayerCorrente("LINEA");
        for (const char* k : {"a", "b", "c", "d"})
            dbc.DbcAggiungiLinea(k, 0, 0, 1, 1);
        dbc.DbcSelezionaDatabase("");
    }

    // Records of a section: "id|layer|descr" (fields trimmed).
    QStringList Sezione(const QString& nomeDB, const QString& sezione)
    {
        QStringList r;
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(nomeDB);
        // Iteration starts at the section's first key and stops at the end of the records or when
        // SECTION changes, so only that section's records are returned.
        for (dbc.DbcCerca(sezione); !dbc.DbcFineRecord() && dbc.DbcLeggiCampo("SECTION") == sezione;
             dbc.DbcAvanza(1))
            r << dbc.DbcLeggiCampo("ID").trimmed() + "|" + dbc.DbcLeggiCampo("LAYER").trimmed() +
                     "|" + dbc.DbcLeggiCampo("DESCR").trimmed();
        dbc.DbcSelezionaDatabase("");
        return r;
    }

    std::vector<Punto> Vertici(const QString& nomeDB, const QString& id)
    {
        std::vector<Punto> v;
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(nomeDB);
        // Vertex records are keyed by "P" plus the polygon id. Comparing the trimmed ID stops at
        // the next polygon, even one whose id only begins with the same characters.
        for (dbc.DbcCerca("P" + id); !dbc.DbcFineRecord() && dbc.DbcLeggiCampo("SECTION") == "P" &&
                                     dbc.DbcLeggiCampo("ID").trimmed() == id.trimmed();
             dbc.DbcAvanza(1))
            v.emplace_back(app::ValoreNumerico(dbc.DbcLeggiCampo("VX1")),
                           app::ValoreNumerico(dbc.DbcLeggiCampo("VY1")));
        dbc.DbcSelezionaDatabase("");
        return v;
    }

    // Lines of a database: (x1, y1, x2, y2).
    std::vector<std::vector<double>> Linee(const QString& nomeDB)
    {
        std::vector<std::vector<double>> l;
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(nomeDB);
        for (dbc.DbcCerca("E"); !dbc.DbcFineRecord() && dbc.DbcLeggiCampo("SECTION") == "E";
             dbc.DbcAvanza(1))
            if (dbc.DbcLeggiCampo("DESCR").startsWith("LINE"))
                l.push_back({app::ValoreNumerico(dbc.DbcLeggiCampo("VX1")),
                             app::ValoreNumerico(dbc.DbcLeggiCampo("VY1")),
                             app::ValoreNumerico(dbc.DbcLeggiCampo("VX2")),
                             app::ValoreNumerico(dbc.DbcLeggiCampo("VY2"))});
        dbc.DbcSelezionaDatabase("");
        std::sort(l.begin(), l.end()); // key order is not drawing order
        return l;
    }

    engine::DrawingEngine dbc;
    QString main, app, grid;
};

// Drops the key and id of each vertex so lists compare as plain coordinate pairs.
std::vector<Punto> Punti(const ListaVertici& v)
{
    std::vector<Punto> p;
    for (const auto& x : v)
        p.emplace_back(x.X, x.Y);
    return p;
}

} // namespace

TEST_F(Primitive, CancellaEntitaDeletesTheEntityAndKeepsTheDatabaseSelected)
{
    RettangoloElastico();
    EXPECT_TRUE(CancellaEntita(dbc, app, "b"));
    // The scratch database stays selected after a successful delete.
    EXPECT_NE(dbc.Stato().db, nullptr);
    // Deleting the same key again, or an unknown key, reports false.
    EXPECT_FALSE(CancellaEntita(dbc, app, "b"));
    EXPECT_FALSE(CancellaEntita(dbc, app, "x"));
    // The rubber band's XOR image goes with its record.
    dbc.DbcPrepara(1);
    dbc.DbcSelezionaDatabase(app);
    dbc.DbcDisegnaXor("c", -256);
    dbc.DbcDisegnaXor("d", -256);
    // Two images are checked first, so the drop to one can only come from CancellaEntitaElastica.
    ASSERT_EQ(dbc.StatoDellaVista().immagini.size(), 2u);
    EXPECT_TRUE(CancellaEntitaElastica(dbc, app, "c"));
    EXPECT_EQ(dbc.StatoDellaVista().immagini.size(), 1u);
    dbc.DbcSelezionaDatabase("");
    // Only a and d remain on layer 1 (LINEA), because b and c were deleted.
    EXPECT_EQ(Sezione(app, "E"), QStringList({"a|1|LINE", "d|1|LINE"}));
}

TEST_F(Primitive, ZoneRectangleVerticesAndTheirReading)
{
    RettangoloElastico();
    const QString id = DisegnaZona(dbc, main, app, 0, 0, 5, 3);
    ASSERT_FALSE(id.trimmed().isEmpty());
    // The rubber rectangle is gone, the polygon lies on ZONA (id 4).
    EXPECT_TRUE(Sezione(app, "E").isEmpty());
    // The zone is the only E entity in main and lies on layer 4, which is ZONA.
    EXPECT_EQ(Sezione(main, "E"), QStringList({id.trimmed() + "|4|POLYGON   1"}));
    dbc.DbcPrepara(1);
    dbc.DbcSelezionaDatabase(main);
    dbc.DbcCerca("E" + id);
    EXPECT_EQ(dbc.DbcLeggiCampo("ELINE").trimmed(), "256");
    dbc.DbcSelezionaDatabase("");

    const ListaVertici v = LeggiVerticiPoligoni(dbc, main);
    ASSERT_EQ(v.size(), 4);
    // The last four arguments are opposite corners, and vertices come out as (x1,y1), (x1,y2),
    // (x2,y2), (x2,y1).
    EXPECT_EQ(Punti(v), (std::vector<Punto>{{0, 0}, {0, 3}, {5, 3}, {5, 0}}));
    for (const auto& x : v) {
        // Chiave is the 1-based zone number as text, the same for all four corners.
        EXPECT_EQ(x.Chiave, "1");
        EXPECT_EQ(x.IDPoligono.trimmed(), id.trimmed());
    }
    EXPECT_EQ(dbc.Stato().db, nullptr); // released
}

TEST_F(Primitive, SeveralZonesFourSlotsEachAndShortPolygonsLeaveZeros)
{
    const QString z1 = DisegnaZona(dbc, main, app, 0, 0, 5, 3);
    Poligono(main, "LOCALE", {{-1, -1}, {20, -1}, {20, 20}});
    // Corners (10,10) and (6,4) give (10,10), (10,4), (6,4), (6,10), in the same corner order as
    // the first zone.
    const QString z2 = DisegnaZona(dbc, main, app, 10, 10, 6, 4);
    const QString corto = Poligono(main, "ZONA", {{1, 2}, {3, 4}});
    const QString lungo = Poligono(main, "ZONA", {{1, 1}, {1, 2}, {2, 2}, {2, 1}, {9, 9}});

    // Each ZONA polygon fills exactly four slots. The LOCALE polygon is skipped, the two-vertex
    // polygon is padded with (0,0), and the five-vertex one is cut after four, so (9,9) never
    // appears.
    const ListaVertici v = LeggiVerticiPoligoni(dbc, main);
    ASSERT_EQ(v.size(), 16);
    EXPECT_EQ(Punti(v), (std::vector<Punto>{{0, 0},
                                            {0, 3},
                                            {5, 3},
                                            {5, 0}, //
                                            {10, 10},
                                            {10, 4},
                                            {6, 4},
                                            {6, 10}, //
                                            {1, 2},
                                            {3, 4},
                                            {0, 0},
                                            {0, 0}, //
                                            {1, 1},
                                            {1, 2},
                                            {2, 2},
                                            {2, 1}}));
    const QStringList ids{z1, z2, corto, lungo};
    // Slot i belongs to zone i/4. For i = 9, Chiave is "3" and the id is that of the short
    // polygon.
    for (int i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i].Chiave, QString::number(i / 4 + 1));
        EXPECT_EQ(v[i].IDPoligono.trimmed(), ids[i / 4].trimmed());
    }
}

TEST_F(Primitive, NoZoneGivesOneEmptyElement)
{
    Poligono(main, "LOCALE", {{0, 0}, {1, 0}, {1, 1}});
    // With no polygon on ZONA the reader still returns one element, with an empty id and
    // coordinates (0,0).
    const ListaVertici v = LeggiVerticiPoligoni(dbc, main);
    ASSERT_EQ(v.size(), 1);
    EXPECT_TRUE(v[0].IDPoligono.isEmpty());
    EXPECT_EQ(v[0].X, 0);
    EXPECT_EQ(v[0].Y, 0);
}

TEST_F(Primitive, OutlineIsTheFirstPolygonOfLayerOne)
{
    // Nothing is returned before any LOCALE polygon exists. Afterwards only the first one drawn is
    // returned, and its Chiave holds the polygon id rather than a zone number.
    EXPECT_TRUE(LeggiPoligoniLayer(dbc, main).isEmpty());
    // The zone drawn first on ZONA shows that a polygon on another layer is not picked.
    DisegnaZona(dbc, main, app, 0, 0, 5, 3);
    const QString id = Poligono(main, "LOCALE", {{0, 0}, {10, 0}, {10, 8}, {0, 8}});
    Poligono(main, "LOCALE", {{50, 50}, {60, 50}, {60, 60}});
    const ListaVertici v = LeggiPoligoniLayer(dbc, main);
    EXPECT_EQ(Punti(v), (std::vector<Punto>{{0, 0}, {10, 0}, {10, 8}, {0, 8}}));
    for (const auto& x : v)
        EXPECT_EQ(x.Chiave.trimmed(), id.trimmed());
    EXPECT_EQ(dbc.Stato().db, nullptr);
}

TEST_F(Primitive, PolygonVerticesDoNotReachPolygonsWhoseIdBeginsTheSame)
{
    // Ids are given in sequence: make polygons until one has id "1"
    // followed by one whose id begins with "1".
    QString uno, dodici;
    std::vector<QString> tutti;
    for (int i = 0; i < 14; ++i)
        tutti.push_back(
            Poligono(main, "ZONA",
                     {{double(i), 0}, {double(i), 1}, {double(i) + 1, 1}, {double(i) + 1, 0}}));
    for (const QString& id : tutti) {
        if (id.trimmed() == "1")
            uno = id;
        if (id.trimmed() == "12")
            dodici = id;
    }
    if (uno.isEmpty() || dodici.isEmpty()) {
        // Ids of another form: use the first and any id that extends it.
        uno = tutti.front();
        for (const QString& id : tutti)
            if (id != uno && id.trimmed().startsWith(uno.trimmed()))
                dodici = id;
    }
    ASSERT_FALSE(dodici.isEmpty());

    // The list is sized to 8. Slot 0 keeps an empty Chiave, slots 1 to 4 get the four vertices,
    // and slots 5 to 7 stay empty, so no vertex of the longer id leaks in.
    ListaVertici v(8);
    LeggiVerticiPoligono(dbc, main, uno, v);
    // i is the loop index that drew uno, so its square runs from (i,0) to (i+1,1).
    const int i = int(std::find(tutti.begin(), tutti.end(), uno) - tutti.begin());
    EXPECT_EQ(v[0].Chiave, "");
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(v[k].Chiave, uno);
    EXPECT_EQ(Punti(v).at(1), Punto(i, 0));
    EXPECT_EQ(Punti(v).at(3), Punto(i + 1, 1));
    for (int k = 5; k < 8; ++k)
        EXPECT_TRUE(v[k].Chiave.isEmpty()) << k;

    // The zone reader keeps the two apart as well.
    const ListaVertici z = LeggiVerticiPoligoni(dbc, main);
    // Fourteen four-vertex zones give 56 slots, with no polygon's vertices counted under another
    // id.
    ASSERT_EQ(z.size(), 4 * 14);
}

TEST_F(Primitive, PolygonVerticesStayWithinTheCallersList)
{
    const QString id = Poligono(main, "ZONA", {{1, 1}, {1, 2}, {2, 2}, {2, 1}});
    // With three slots the reader leaves slot 0 as (0,0), fills only slots 1 and 2 and never grows
    // the list. An unknown id leaves every Chiave empty.
    ListaVertici v(3);
    LeggiVerticiPoligono(dbc, main, id, v);
    ASSERT_EQ(v.size(), 3);
    EXPECT_EQ(Punti(v), (std::vector<Punto>{{0, 0}, {1, 1}, {1, 2}}));

    ListaVertici vuota(5);
    LeggiVerticiPoligono(dbc, main, "nessuno", vuota);
    for (const auto& x : vuota)
        EXPECT_TRUE(x.Chiave.isEmpty());
}

// One ChiudiLocale case: the clicked points, the end y of a rubber line drawn from the last point
// to x 3, and the vertices expected on the stored polygon.
struct CasoChiusura {
    std::vector<Punto> punti;
    double yFine; // NaN: no rubber line
    std::vector<Punto> attesi;
};

// Lets gtest name a failing case by its last point and rubber-line end.
void PrintTo(const CasoChiusura& c, std::ostream* os)
{
    *os << "last (" << c.punti.back().first << ", " << c.punti.back().second << "), yEnd "
        << c.yFine;
}

class ChiusuraLocale : public Primitive, public testing::WithParamInterface<CasoChiusura>
{
};

TEST_P(ChiusuraLocale, SquaresTheLastPointToTheFirst)
{
    const CasoChiusura& c = GetParam();
    if (!std::isnan(c.yFine)) {
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(app);
        // The rubber line runs from the last clicked point to (3, yFine), marking where the cursor
        // was.
        dbc.DbcAggiungiLinea("a", c.punti.back().first, c.punti.back().second, 3, c.yFine);
        dbc.DbcSelezionaDatabase("");
    }
    ListaVertici punti;
    for (auto [x, y] : c.punti)
        punti.append(VerticePoligono{QString(), x, y, QString()});
    ChiudiLocale(dbc, main, app, punti);
    ASSERT_NE(dbc.Stato().db, nullptr); // left selected for the caller
    dbc.DbcSelezionaDatabase("");

    const QStringList e = Sezione(main, "E");
    ASSERT_EQ(e.size(), 1);
    // The closed room is stored on LOCALE, which is layer 1.
    EXPECT_TRUE(e[0].endsWith("|1|POLYGON   7")) << e[0].toStdString();
    EXPECT_EQ(Vertici(main, e[0].section('|', 0, 0)), c.attesi);
    // The rubber line is gone from the scratch database.
    EXPECT_TRUE(Sezione(app, "E").isEmpty());
}

// In the corner cases, a rubber line ending at y 7 after (8,7) adds (0,7). A line ending at y 6,
// or no line at all, adds (8,0) after (8,7). In the 0.5 case, (8,0.5) is kept and (0,0.5) is
// added.
INSTANTIATE_TEST_SUITE_P(
    Casi, ChiusuraLocale,
    testing::Values(
        // x within 0.5: the last point is moved onto the first x.
        CasoChiusura{
            {{10, 0}, {20, 0}, {20, 7}, {10.3, 7}}, 7, {{10, 0}, {20, 0}, {20, 7}, {10, 7}}},
        // Both differ: a corner towards where the cursor was.
        CasoChiusura{{{0, 0}, {8, 0}, {8, 7}}, 7, {{0, 0}, {8, 0}, {8, 7}, {0, 7}}},
        CasoChiusura{{{0, 0}, {0, 3}, {8, 7}}, 6, {{0, 0}, {0, 3}, {8, 7}, {8, 0}}},
        CasoChiusura{{{0, 0}, {0, 3}, {8, 7}}, std::nan(""), {{0, 0}, {0, 3}, {8, 7}, {8, 0}}},
        // y within the tolerance: onto the first y; exactly 0.5 away differs.
        CasoChiusura{{{0, 0}, {0, 5}, {8, 5}, {8, 0.4}}, 0, {{0, 0}, {0, 5}, {8, 5}, {8, 0}}},
        CasoChiusura{{{0, 0}, {0, 5}, {8, 5}, {8, 0.5}},
                     0.5,
                     {{0, 0}, {0, 5}, {8, 5}, {8, 0.5}, {0, 0.5}}}));

TEST_F(Primitive, ClosingWithNoPointsOnlyDropsTheRubberLine)
{
    RettangoloElastico();
    // With no points nothing is stored in main, and one of the four rubber lines is removed,
    // leaving three.
    ChiudiLocale(dbc, main, app, {});
    EXPECT_TRUE(Sezione(main, "E").isEmpty());
    EXPECT_EQ(Sezione(app, "E").size(), 3);
}

TEST_F(Primitive, AnnotationRectangleOnVestizione)
{
    RettangoloElastico();
    // Corners (2,3) and (-4,7) give vertices in the same order as a zone. The polygon lands on
    // VESTIZIONE (layer 5) and the rubber rectangle is cleared.
    DisegnaRettangoloVestizione(dbc, main, app, 2, 3, -4, 7);
    EXPECT_TRUE(Sezione(app, "E").isEmpty());
    const QStringList e = Sezione(main, "E");
    ASSERT_EQ(e.size(), 1);
    EXPECT_TRUE(e[0].endsWith("|5|POLYGON   7"));
    EXPECT_EQ(Vertici(main, e[0].section('|', 0, 0)),
              (std::vector<Punto>{{2, 3}, {2, 7}, {-4, 7}, {-4, 3}}));
    EXPECT_EQ(dbc.Stato().db, nullptr);
}

TEST_F(Primitive, SvuotaDisegnoAppoggioKeepsOtherBlocksAndVertices)
{
    RettangoloElastico();
    dbc.DbcPrepara(1);
    dbc.DbcSelezionaDatabase(app);
    dbc.DbcIniziaBlocco("ALTRO");
    dbc.DbcAggiungiLinea("", 0, 0, 1, 1);
    dbc.DbcChiudiBlocco();
    dbc.DbcIniziaBlocco("PILASTRO");
    dbc.DbcAggiungiLinea("", 0, 0, 1, 1);
    dbc.DbcAggiungiLinea("", 1, 1, 2, 2);
    dbc.DbcChiudiBlocco();
    dbc.DbcInserisciBlocco("", "PILASTRO", 5, 5, 1, 1, 0, "");
    dbc.DbcSelezionaDatabase("");
    const QString poligono = Poligono(app, "0", {{0, 0}, {1, 0}, {1, 1}});
    // Section B holds three records before clearing, one per line drawn inside the two blocks.
    ASSERT_EQ(Sezione(app, "B").size(), 3);

    // Clearing removes every E entity and the PILASTRO block. The remaining B record shares its id
    // with ALTRO's N record, and the polygon's vertex records stay.
    SvuotaDisegnoAppoggio(dbc, app);
    EXPECT_TRUE(Sezione(app, "E").isEmpty());
    const QStringList n = Sezione(app, "N");
    ASSERT_EQ(n.size(), 1);
    EXPECT_TRUE(n[0].endsWith("|ALTRO"));
    const QStringList b = Sezione(app, "B");
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(b[0].section('|', 0, 0), n[0].section('|', 0, 0));
    EXPECT_EQ(Vertici(app, poligono).size(), 3u);
    EXPECT_EQ(dbc.Stato().db, nullptr);

    // An empty scratch database stays empty.
    SvuotaDisegnoAppoggio(dbc, app);
    // Block ALTRO survives a second clearing as well.
    EXPECT_EQ(Sezione(app, "N").size(), 1);
}

TEST_F(Primitive, GridLinesReachTheFarBorder)
{
    // An area of 10 by 5 from (0,0) with steps 2 and 1 at Unita 1 gives rows every 1 from y 0 to 5
    // and columns every 2 from x 0 to 10, so lines lie on both far borders.
    DisegnaGriglia(dbc, grid, 0, 0, 0, 0, 10, 5, 2, 1, 1);
    std::vector<std::vector<double>> attese;
    for (int y = 0; y <= 5; ++y)
        attese.push_back({0, double(y), 10, double(y)});
    for (int x = 0; x <= 10; x += 2)
        attese.push_back({double(x), 0, double(x), 5});
    std::sort(attese.begin(), attese.end());
    EXPECT_EQ(Linee(grid), attese);
    EXPECT_EQ(dbc.Stato().db, nullptr);
}

TEST_F(Primitive, GridFromAnOffsetNodeInDrawingUnits)
{
    // Unita 100, steps 0.5 and 1 m, first node (30, 20), area 200 x 300 from (-10, 0).
    DisegnaGriglia(dbc, grid, 30, 20, -10, 0, 200, 300, 0.5, 1, 100);
    const auto l = Linee(grid);
    std::vector<double> ys, xs;
    for (const auto& r : l)
        (r[1] == r[3] ? ys : xs).push_back(r[1] == r[3] ? r[1] : r[0]);
    // Lines start at the node and stop at the last node inside the area. The y values go 20 by 100
    // to 220, since 320 passes 300. The x values go 30 by 50 to 180, since 230 passes -10 + 200 =
    // 190.
    EXPECT_EQ(ys, (std::vector<double>{20, 120, 220}));
    EXPECT_EQ(xs, (std::vector<double>{30, 80, 130, 180}));
}

TEST_F(Primitive, GridWithDecimalStepsKeepsTheLastLine)
{
    // Ten steps of 0.1 m reach 1 exactly.
    DisegnaGriglia(dbc, grid, 0, 0, 0, 0, 1, 1, 0.1, 0.1, 1);
    // Eleven rows and eleven columns give 22 lines, so summed 0.1 steps must not lose the line at
    // 1.
    EXPECT_EQ(Linee(grid).size(), 22u);
}

TEST_F(Primitive, GridWithoutAPositiveStepDrawsNothing)
{
    // A zero, negative or NaN step, or a zero Unita, draws no line. All four calls write to the
    // same database, which must stay empty.
    for (auto [h, v, u] :
         {std::tuple{0.0, 1.0, 1.0}, {1.0, -1.0, 1.0}, {1.0, 1.0, 0.0}, {std::nan(""), 1.0, 1.0}})
        DisegnaGriglia(dbc, grid, 0, 0, 0, 0, 10, 5, h, v, u);
    EXPECT_TRUE(Linee(grid).empty());
}

TEST_F(Primitive, GridLinesAreCappedWhateverTheStep)
{
    // 0.01 m over 1000 m would be 100,001 lines a direction.
    DisegnaGriglia(dbc, grid, 0, 0, 0, 0, 1000, 1000, 0.01, 0.01, 1);
    // The count is fixed at 20,000, however many lines the step would give.
    EXPECT_EQ(Linee(grid).size(), 20000u);
}
