#include "StrisceFixture.h"

#include <QRectF>

using namespace provastrisce;

namespace
{

// A connection expected at a point with its code and colour.
struct AttaccoAtteso {
    double x, y;
    const char* codice;
    int colore;
};

// No connection in that place.
constexpr AttaccoAtteso X{0, 0, "", 0};

// One drawn strip, in slot order: centre and scales of its reference, its
// four connections, label point and number (the model code follows it),
// the row's strip number, progressive and length.
struct StrisciaAttesa {
    double cx, cy, sx, sy;
    AttaccoAtteso a1, a2, a3, a4;
    double lx, ly;
    const char* etichetta;
    int numero;
    int progressivo;
    double lunghezza;

    std::array<AttaccoAtteso, 4> Attacchi() const { return {a1, a2, a3, a4}; }
};

struct CasoLayout {
    const char* nome;
    double unita; // drawing units per metre
    RigaStriscia riga;
    QRectF zona; // drawing units
    std::vector<std::pair<double, double>> sottozone;
    bool ingresso;
    const char* codice;
    int colore;
    std::vector<StrisciaAttesa> strisce;
};

// Worked by hand: a connection sits 0.05 m beyond a strip's end, a
// same-side or series pair 0.05 m inside its long sides; labels 0.15 m
// beyond the strip's long side. Each case: name, drawing units per metre,
// strip row; zone, sub-zones, inlet answer, start code and colour; then
// per strip its centre and scales, connections 1 and 2; connections 3
// and 4, label point and number, strip number, progressive, length.
// clang-format off
std::vector<CasoLayout> Casi()
{
    return {
    // Same side, vertical, inlet at the bottom end (B); supply on the left.
    {"D_vertical_endB", 100, {0, VertInferiore, 2, 1, 6, 0.5, 1},
        {0, 0, 300, 1000}, {}, true, "0", 0, {
        {50, 500, 50, 600, {30, 195, "A", 6}, {70, 195, "R", 4},
            X, X, 10, 500, "1,1", 1, 1, 6},
        {150, 500, 50, 600, {130, 195, "A", 6}, {170, 195, "R", 4},
            X, X, 110, 500, "1,2", 2, 1, 6}}},
    // Double lines of the same side: every line its own strip number.
    {"D_vertical_doubleLines", 100, {0, VertInferiore, 2, 2, 6, 0.5, 1},
        {0, 0, 400, 1000}, {}, true, "0", 0, {
        {50, 500, 50, 600, {30, 195, "A", 6}, {70, 195, "R", 4},
            X, X, 10, 500, "1,1", 1, 1, 6},
        {150, 500, 50, 600, {130, 195, "A", 6}, {170, 195, "R", 4},
            X, X, 110, 500, "1,2", 2, 1, 6},
        {250, 500, 50, 600, {230, 195, "A", 6}, {270, 195, "R", 4},
            X, X, 210, 500, "1,3", 3, 1, 6},
        {350, 500, 50, 600, {330, 195, "A", 6}, {370, 195, "R", 4},
            X, X, 310, 500, "1,4", 4, 1, 6}}},
    // Same side, horizontal, connections at the left end (A); supply on top.
    {"D_horizontal_endA_supplyHigh", 100, {0, OrizzSinistro, 1, 1, 5.25, 0.5, 1},
        {0, 0, 1000, 300}, {}, false, "0", 0, {
        {500, 50, 525, 50, {232.5, 30, "R", 4}, {232.5, 70, "A", 6},
            X, X, 500, 90, "1,1", 1, 1, 5.3}}},
    // The same side at the top end in millimetres, supply on the right.
    {"D_vertical_endA_mm", 1000, {0, VertSuperiore, 1, 1, 6, 0.5, 1},
        {0, 0, 3000, 10000}, {}, false, "0", 0, {
        {500, 5000, 500, 6000, {300, 8050, "R", 4}, {700, 8050, "A", 6},
            X, X, 100, 5000, "1,1", 1, 1, 6}}},
    // Opposite sides, vertical, side code 4: supply at the top.
    {"B_vertical_top", 100, {1, VertSuperiore, 2, 1, 6, 0.3, 1},
        {0, 0, 200, 800}, {}, true, "0", 0, {
        {50, 400, 30, 600, {50, 705, "A", 6}, {50, 95, "R", 4},
            X, X, 20, 400, "1,1", 1, 1, 6},
        {150, 400, 30, 600, {150, 705, "A", 6}, {150, 95, "R", 4},
            X, X, 120, 400, "1,2", 2, 1, 6}}},
    // Opposite sides, horizontal, side code 8, in metres: supply on the right.
    {"B_horizontal_right_m", 1, {1, OrizzDestro, 2, 1, 6, 0.3, 1},
        {0, 0, 10, 3}, {}, false, "0", 0, {
        {5, 0.5, 6, 0.3, {1.95, 0.5, "R", 4}, {8.05, 0.5, "A", 6},
            X, X, 5, 0.8, "1,1", 1, 1, 6},
        {5, 1.5, 6, 0.3, {1.95, 1.5, "R", 4}, {8.05, 1.5, "A", 6},
            X, X, 5, 1.8, "1,2", 2, 1, 6}}},
    // Coupled pair, horizontal, side code 8, started with a flow header.
    {"Bcoupled_horizontal_right_flowFirst", 100, {2, OrizzDestro, 2, 1, 6, 0.3, 1},
        {0, 0, 800, 400}, {}, false, "R", 4, {
        {400, 50, 600, 30, {95, 50, "ABB", 8}, {705, 50, "A", 6},
            X, X, 400, 80, "1,1", 1, 1, 6},
        {400, 150, 600, 30, {95, 150, "ABB", 8}, {705, 150, "R", 4},
            X, X, 400, 180, "1,2", 1, 1, 6}}},
    // Coupled, an odd number of lines, side code 4, started with a return
    // header: the last line has a strip number of its own.
    {"Bcoupled_vertical_top_odd", 100, {2, VertSuperiore, 3, 1, 6, 0.3, 1},
        {0, 0, 300, 1000}, {}, false, "A", 6, {
        {50, 500, 30, 600, {50, 805, "R", 4}, {50, 195, "ABB", 8},
            X, X, 20, 500, "1,1", 1, 1, 6},
        {150, 500, 30, 600, {150, 805, "A", 6}, {150, 195, "ABB", 8},
            X, X, 120, 500, "1,2", 1, 1, 6},
        {250, 500, 30, 600, {250, 805, "R", 4}, {250, 195, "ABB", 8},
            X, X, 220, 500, "1,3", 2, 1, 6}}},
    // B series of three lines entering at the bottom with the flow.
    {"Bseries_three_lines", 100, {4, VertInferiore, 3, 1, 6, 0.3, 1},
        {0, 0, 300, 1000}, {}, false, "R", 4, {
        {50, 500, 30, 600, {50, 805, "BSE", 10}, {50, 195, "A", 6},
            X, X, 20, 500, "1,1", 1, 1, 6},
        {150, 500, 30, 600, {150, 805, "BSE", 10}, {150, 195, "BSE", 10},
            X, X, 120, 500, "1,2", 1, 2, 6},
        {250, 500, 30, 600, {250, 805, "R", 4}, {250, 195, "BSE", 10},
            X, X, 220, 500, "1,3", 1, 3, 6}}},
    // A single-line B series is a closed circuit: in and out, no series link.
    {"Bseries_one_line_returnFirst", 100, {4, OrizzSinistro, 1, 1, 6, 0.3, 1},
        {0, 0, 1000, 200}, {}, false, "A", 6, {
        {500, 50, 600, 30, {195, 50, "R", 4}, {805, 50, "A", 6},
            X, X, 500, 80, "1,1", 1, 1, 6}}},
    // Double lines: the exit is on the last of all four lines.
    {"Bseries_double_lines", 100, {4, VertInferiore, 2, 2, 6, 0.3, 1},
        {0, 0, 400, 1000}, {}, false, "R", 4, {
        {50, 500, 30, 600, {50, 805, "BSE", 10}, {50, 195, "A", 6},
            X, X, 20, 500, "1,1", 1, 1, 6},
        {150, 500, 30, 600, {150, 805, "BSE", 10}, {150, 195, "BSE", 10},
            X, X, 120, 500, "1,2", 1, 2, 6},
        {250, 500, 30, 600, {250, 805, "BSE", 10}, {250, 195, "BSE", 10},
            X, X, 220, 500, "1,3", 1, 3, 6},
        {350, 500, 30, 600, {350, 805, "BSE", 10}, {350, 195, "R", 4},
            X, X, 320, 500, "1,4", 1, 4, 6}}},
    // D series fed from the bottom: sub-zones of 4 m and 6 m, strips of 3 and 5.
    {"Dseries_vertical_fedBottom", 100, {3, VertInferiore, 1, 1, 8, 0.3, 1},
        {0, 0, 100, 1000}, {{4, 3}, {6, 5}}, true, "0", 0, {
        {50, 200, 30, 300, {40, 45, "A", 6}, {60, 45, "R", 4},
            {40, 355, "DSA", 13}, {60, 355, "DSR", 11}, 20, 200, "1,1", 1, 0, 3},
        {50, 700, 30, 500, {40, 445, "DSA", 13}, {60, 445, "DSR", 11},
            X, X, 20, 700, "1,2", 1, 1, 5}}},
    // The same fed from the top: same places, the chain reversed.
    {"Dseries_vertical_fedTop", 100, {3, VertSuperiore, 1, 1, 8, 0.3, 1},
        {0, 0, 100, 1000}, {{4, 3}, {6, 5}}, true, "0", 0, {
        {50, 700, 30, 500, {40, 955, "A", 6}, {60, 955, "R", 4},
            {40, 445, "DSA", 13}, {60, 445, "DSR", 11}, 20, 700, "1,1", 1, 0, 5},
        {50, 200, 30, 300, {40, 355, "DSA", 13}, {60, 355, "DSR", 11},
            X, X, 20, 200, "1,2", 1, 1, 3}}},
    // Horizontal D series fed from the right, return at the bottom.
    {"Dseries_horizontal_fedRight_supplyHigh", 100, {3, OrizzDestro, 1, 1, 8, 0.3, 1},
        {0, 0, 1000, 100}, {{4, 3}, {6, 5}}, false, "0", 0, {
        {700, 50, 500, 30, {955, 40, "R", 4}, {955, 60, "A", 6},
            {445, 40, "DSR", 11}, {445, 60, "DSA", 13}, 700, 80, "1,1", 1, 0, 5},
        {200, 50, 300, 30, {355, 40, "DSR", 11}, {355, 60, "DSA", 13},
            X, X, 200, 80, "1,2", 1, 1, 3}}},
    // Horizontal D series fed from the left, in decimetres.
    {"Dseries_horizontal_fedLeft_dm", 10, {3, OrizzSinistro, 1, 1, 8, 0.3, 1},
        {0, 0, 100, 10}, {{4, 3}, {6, 5}}, true, "0", 0, {
        {20, 5, 30, 3, {4.5, 4, "A", 6}, {4.5, 6, "R", 4},
            {35.5, 4, "DSA", 13}, {35.5, 6, "DSR", 11}, 20, 8, "1,1", 1, 0, 3},
        {70, 5, 50, 3, {44.5, 4, "DSA", 13}, {44.5, 6, "DSR", 11},
            X, X, 70, 8, "1,2", 1, 1, 5}}},
    // Two D-series lines: strip numbers count lines, labels run on.
    {"Dseries_two_lines", 100, {3, VertInferiore, 2, 1, 8, 0.3, 1},
        {0, 0, 200, 1000}, {{4, 3}, {6, 5}}, true, "0", 0, {
        {50, 200, 30, 300, {40, 45, "A", 6}, {60, 45, "R", 4},
            {40, 355, "DSA", 13}, {60, 355, "DSR", 11}, 20, 200, "1,1", 1, 0, 3},
        {50, 700, 30, 500, {40, 445, "DSA", 13}, {60, 445, "DSR", 11},
            X, X, 20, 700, "1,2", 1, 1, 5},
        {150, 200, 30, 300, {140, 45, "A", 6}, {160, 45, "R", 4},
            {140, 355, "DSA", 13}, {160, 355, "DSR", 11}, 120, 200, "1,3", 2, 0, 3},
        {150, 700, 30, 500, {140, 445, "DSA", 13}, {160, 445, "DSR", 11},
            X, X, 120, 700, "1,4", 2, 1, 5}}},
    };
}
// clang-format on

void PrintTo(const CasoLayout& c, std::ostream* os)
{
    *os << c.nome;
}

class Layout : public StrisceFixture, public testing::WithParamInterface<CasoLayout>
{
protected:
    // The case's zone, strip row and sub-zones, drawn; the zone's id.
    qint32 Disegna(const CasoLayout& caso, int numeroZona, QString* idZona, qint32& calid)
    {
        const QRectF& z = caso.zona;
        const qint32 zona = Zona(numeroZona, z.left(), z.top(), z.right(), z.bottom(), idZona);
        calid = Striscia(zona, caso.riga);
        Sottozone(zona, caso.sottozone);
        bool risposta = caso.ingresso;
        Strisce().DisegnaStrisce(calid, caso.unita, risposta, QString::fromLatin1(caso.codice),
                                 qint16(caso.colore));
        return zona;
    }
};

const char* CampiAttacco[] = {"id_graficoAttacco1", "id_graficoAttacco2", "id_graficoAttacco3",
                              "id_graficoAttacco4"};

} // namespace

TEST_P(Layout, StripsConnectionsLabelsAndRowsLieWhereWorkedOut)
{
    const CasoLayout& caso = GetParam();
    // A millimetre in drawing units.
    const double mm = caso.unita / 1000;
    QString idZona;
    qint32 calid = 0;
    const qint32 zona = Disegna(caso, 1, &idZona, calid);
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty());

    const QString layer = IdLayerZona(idZona);
    ASSERT_FALSE(layer.isEmpty());
    db::Database d(File());
    db::Recordset rs(d,
                     QStringLiteral("SELECT * FROM LunghezzeStriscie WHERE ID_Calidorane = ? "
                                    "ORDER BY ID"),
                     {calid});
    ASSERT_EQ(rs.RecordCount(), int(caso.strisce.size()));
    int entitaAttese = 0;
    for (const StrisciaAttesa& a : caso.strisce) {
        const QString etichetta = QString::fromLatin1(a.etichetta) + QStringLiteral(" (KV3)");
        SCOPED_TRACE(etichetta.toStdString());
        const Entita s = Calid(rs["id_graficoStriscia"].Testo());
        ASSERT_TRUE(s.trovata);
        EXPECT_EQ(s.layer, layer);
        EXPECT_NEAR(s.x, a.cx, mm);
        EXPECT_NEAR(s.y, a.cy, mm);
        EXPECT_NEAR(s.vx2, a.sx, mm);
        EXPECT_NEAR(s.vy2, a.sy, mm);
        EXPECT_EQ(s.rad, 0);
        ++entitaAttese;
        const std::array<AttaccoAtteso, 4> attacchi = a.Attacchi();
        for (int k = 0; k < 4; ++k) {
            const AttaccoAtteso& atteso = attacchi[size_t(k)];
            const QString id = rs[CampiAttacco[k]].Testo().trimmed();
            if (QString::fromLatin1(atteso.codice).isEmpty()) {
                EXPECT_TRUE(id.isEmpty()) << CampiAttacco[k];
                continue;
            }
            const Entita e = Calid(id);
            ASSERT_TRUE(e.trovata) << CampiAttacco[k];
            EXPECT_EQ(e.text, QString::fromLatin1(atteso.codice)) << CampiAttacco[k];
            EXPECT_EQ(e.ecolor, QString::number(atteso.colore)) << CampiAttacco[k];
            EXPECT_NEAR(e.x, atteso.x, mm) << CampiAttacco[k];
            EXPECT_NEAR(e.y, atteso.y, mm) << CampiAttacco[k];
            EXPECT_NEAR(e.vx2, caso.unita, 1e-9);
            EXPECT_NEAR(e.vy2, caso.unita, 1e-9);
            EXPECT_EQ(e.layer, layer);
            ++entitaAttese;
        }
        const Entita t = Calid(rs["id_graficoTesto"].Testo());
        ASSERT_TRUE(t.trovata);
        EXPECT_EQ(t.text, etichetta);
        EXPECT_NEAR(t.x, a.lx, mm);
        EXPECT_NEAR(t.y, a.ly, mm);
        EXPECT_NEAR(t.vx2, caso.riga.orientamento.startsWith("Vert") ? 90 : 0.1, 1e-9);
        ++entitaAttese;

        EXPECT_EQ(rs["NumeroStrisciaSuDisegno"].Testo(), QString::fromLatin1(a.etichetta));
        EXPECT_EQ(rs["NumeroStriscia"].Intero(), a.numero);
        EXPECT_EQ(rs["Progr_DSerie"].Intero(), a.progressivo);
        EXPECT_DOUBLE_EQ(rs["Lunghezza"].Reale(), a.lunghezza);
        EXPECT_EQ(rs["Tipo"].Intero(), caso.riga.tipo);
        EXPECT_EQ(rs["ID_Zona"].Intero(), zona);
        EXPECT_EQ(rs["id_graficoZona"].Testo(), idZona);
        EXPECT_DOUBLE_EQ(rs["LarghezzaStriscia"].Reale(), caso.riga.larghezza);
        if (caso.riga.tipo < 3) {
            EXPECT_DOUBLE_EQ(rs["DPStriscia"].Reale(), caso.riga.dpLinea);
            EXPECT_DOUBLE_EQ(rs["ResaStriscia"].Reale(),
                             caso.riga.resa / double(caso.strisce.size()));
        }
        rs.MoveNext();
    }
    // Nothing else on the zone's layer.
    int sulLayer = 0;
    for (const QString& e : Elenco(progetto->NomeDBGraficoCALID))
        sulLayer += e.section('|', 1, 1) == layer;
    EXPECT_EQ(sulLayer, entitaAttese);
}

TEST_P(Layout, OrientationAndSideCodesAreStoredAsNumbers)
{
    const CasoLayout& caso = GetParam();
    qint32 calid = 0;
    Disegna(caso, 2, nullptr, calid);
    const QString o = caso.riga.orientamento;
    const int orientamento = o.startsWith("Vert") ? 2 : 1;
    const int verso = (o == VertSuperiore || o == OrizzSinistro) ? 4 : 8;
    db::Database d(File());
    EXPECT_EQ(d.Valore("SELECT count(*) FROM LunghezzeStriscie WHERE Orientamento = ? AND "
                       "Verso = ? AND ID_Calidorane = ?",
                       {orientamento, verso, calid})
                  .toInt(),
              int(caso.strisce.size()));
    // Labels carry the zone number.
    EXPECT_EQ(d.Valore("SELECT count(*) FROM LunghezzeStriscie WHERE NumeroStrisciaSuDisegno "
                       "LIKE '2,%'")
                  .toInt(),
              int(caso.strisce.size()));
}

INSTANTIATE_TEST_SUITE_P(Strisce, Layout, testing::ValuesIn(Casi()),
                         [](const testing::TestParamInfo<CasoLayout>& i) {
                             return std::string(i.param.nome);
                         });

TEST_F(StrisceFixture, TheZoneBoxTakesEveryVertexOfThePolygon)
{
    // An L-shaped zone of six vertices: its box runs 0..400 x 0..1000.
    graphicdb::ApriDatabase(Dbc(), progetto->NomeDBGraficoMAIN);
    Dbc().DbcLayerCorrente("ZONA");
    Dbc().DbcIniziaPoligono("", 1, "");
    const QString id = Dbc().DbcIDCorrente().trimmed();
    // The first four vertices alone would give a box 0..400 x 0..500.
    for (auto [x, y] : {std::pair{0.0, 0.0},
                        {400.0, 0.0},
                        {400.0, 500.0},
                        {200.0, 500.0},
                        {200.0, 1000.0},
                        {0.0, 1000.0}})
        Dbc().DbcAggiungiVertice(x, y);
    graphicdb::RilasciaDatabase(Dbc());
    qint32 zona;
    {
        db::Database d(File());
        d.Execute("INSERT INTO DatiZone (Zona, id_grafico) VALUES (1, ?)", {id});
        zona = d.Valore("SELECT max(ID) FROM DatiZone").toInt();
    }
    const qint32 calid = Striscia(zona, {1, VertInferiore, 1, 1, 6, 0.3, 1});
    Disegna(calid);
    db::Database d(File());
    const Entita s = Calid(d.Valore("SELECT id_graficoStriscia FROM LunghezzeStriscie").toString());
    ASSERT_TRUE(s.trovata);
    EXPECT_NEAR(s.x, 50, 0.1);
    EXPECT_NEAR(s.y, 500, 0.1);
}

TEST_F(StrisceFixture, TheEngineDrawsNothingForAnUnknownOrientation)
{
    strips::ParametriStrisce p;
    p.NomeDBMain = progetto->NomeDBGraficoMAIN;
    p.NomeDBCalid = progetto->NomeDBGraficoCALID;
    p.IDGraficoZona = "77";
    p.LunghezzaLinea = 6;
    p.NumeroLinee = 3;
    p.CodiceOrientamento = -1;
    p.CodiceVerso = 8;
    p.Interasse = 1;
    p.Larghezza = 0.3;
    p.UnitaDisegno = U;
    const QStringList prima = Elenco(progetto->NomeDBGraficoCALID);
    strips::StrisceDisegnate s;
    strips::DisegnaStrisceZona(Dbc(), p, strips::BoxZona{0, 0, 300, 1000}, s);
    ASSERT_EQ(s.Numero(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(s.IDStriscia[i].isEmpty());
        EXPECT_EQ(s.ProgressiviDSerie[i], 1);
        EXPECT_EQ(s.NumeriStriscia[i], 0);
    }
    EXPECT_EQ(Elenco(progetto->NomeDBGraficoCALID), prima);
}
