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

// One drawn strip, in slot order: centre and scales of its reference, its
// four connections (code "" = none), label point and text, the row's
// strip number, progressive and length.
struct StrisciaAttesa {
    double cx, cy, sx, sy;
    std::array<AttaccoAtteso, 4> attacchi;
    double lx, ly;
    const char* etichetta;
    int numero;
    int progressivo;
    double lunghezza;
};

constexpr AttaccoAtteso Nessuno{0, 0, "", 0};

struct CasoLayout {
    const char* nome;
    RigaStriscia riga;
    QRectF zona; // drawing units
    std::vector<std::pair<double, double>> sottozone;
    bool ingresso;
    const char* codice;
    int colore;
    std::vector<StrisciaAttesa> strisce;
};

// Worked by hand with U = 100: a connection sits 0.05 m beyond a strip's
// end (5 units), a same-side or series pair 0.05 m inside its long sides;
// labels 0.15 m beyond the strip's long side.
std::vector<CasoLayout> Casi()
{
    std::vector<CasoLayout> c;
    // Same side, vertical, inlet at the bottom end (B); supply on the left.
    c.push_back({"D_vertical_endB",
                 {0, VertInferiore, 2, 1, 6, 0.5, 1},
                 QRectF(0, 0, 300, 1000),
                 {},
                 true,
                 "0",
                 0,
                 {{50,
                   500,
                   50,
                   600,
                   {{{30, 195, "A", 6}, {70, 195, "R", 4}, Nessuno, Nessuno}},
                   10,
                   500,
                   "1,1 (KV3)",
                   1,
                   1,
                   6},
                  {150,
                   500,
                   50,
                   600,
                   {{{130, 195, "A", 6}, {170, 195, "R", 4}, Nessuno, Nessuno}},
                   110,
                   500,
                   "1,2 (KV3)",
                   2,
                   1,
                   6}}});
    // Same side, horizontal, connections at the left end (A); supply on top.
    c.push_back({"D_horizontal_endA_supplyHigh",
                 {0, OrizzSinistro, 1, 1, 5.25, 0.5, 1},
                 QRectF(0, 0, 1000, 300),
                 {},
                 false,
                 "0",
                 0,
                 {{500,
                   50,
                   525,
                   50,
                   {{{232.5, 30, "R", 4}, {232.5, 70, "A", 6}, Nessuno, Nessuno}},
                   500,
                   90,
                   "1,1 (KV3)",
                   1,
                   1,
                   5.3}}});
    // Opposite sides, vertical, side code 4: supply at the top.
    c.push_back({"B_vertical_top",
                 {1, VertSuperiore, 2, 1, 6, 0.3, 1},
                 QRectF(0, 0, 200, 800),
                 {},
                 true,
                 "0",
                 0,
                 {{50,
                   400,
                   30,
                   600,
                   {{{50, 705, "A", 6}, {50, 95, "R", 4}, Nessuno, Nessuno}},
                   20,
                   400,
                   "1,1 (KV3)",
                   1,
                   1,
                   6},
                  {150,
                   400,
                   30,
                   600,
                   {{{150, 705, "A", 6}, {150, 95, "R", 4}, Nessuno, Nessuno}},
                   120,
                   400,
                   "1,2 (KV3)",
                   2,
                   1,
                   6}}});
    // Coupled pair, horizontal, side code 8, started with a flow header.
    c.push_back({"Bcoupled_horizontal_right_flowFirst",
                 {2, OrizzDestro, 2, 1, 6, 0.3, 1},
                 QRectF(0, 0, 800, 400),
                 {},
                 false,
                 "R",
                 4,
                 {{400,
                   50,
                   600,
                   30,
                   {{{95, 50, "ABB", 8}, {705, 50, "A", 6}, Nessuno, Nessuno}},
                   400,
                   80,
                   "1,1 (KV3)",
                   1,
                   1,
                   6},
                  {400,
                   150,
                   600,
                   30,
                   {{{95, 150, "ABB", 8}, {705, 150, "R", 4}, Nessuno, Nessuno}},
                   400,
                   180,
                   "1,2 (KV3)",
                   1,
                   1,
                   6}}});
    // B series of three lines entering at the bottom with the flow.
    c.push_back({"Bseries_three_lines",
                 {4, VertInferiore, 3, 1, 6, 0.3, 1},
                 QRectF(0, 0, 300, 1000),
                 {},
                 false,
                 "R",
                 4,
                 {{50,
                   500,
                   30,
                   600,
                   {{{50, 805, "BSE", 10}, {50, 195, "A", 6}, Nessuno, Nessuno}},
                   20,
                   500,
                   "1,1 (KV3)",
                   1,
                   1,
                   6},
                  {150,
                   500,
                   30,
                   600,
                   {{{150, 805, "BSE", 10}, {150, 195, "BSE", 10}, Nessuno, Nessuno}},
                   120,
                   500,
                   "1,2 (KV3)",
                   1,
                   2,
                   6},
                  {250,
                   500,
                   30,
                   600,
                   {{{250, 805, "R", 4}, {250, 195, "BSE", 10}, Nessuno, Nessuno}},
                   220,
                   500,
                   "1,3 (KV3)",
                   1,
                   3,
                   6}}});
    // A single-line B series is a closed circuit: in and out, no series link.
    c.push_back({"Bseries_one_line_returnFirst",
                 {4, OrizzSinistro, 1, 1, 6, 0.3, 1},
                 QRectF(0, 0, 1000, 200),
                 {},
                 false,
                 "A",
                 6,
                 {{500,
                   50,
                   600,
                   30,
                   {{{195, 50, "R", 4}, {805, 50, "A", 6}, Nessuno, Nessuno}},
                   500,
                   80,
                   "1,1 (KV3)",
                   1,
                   1,
                   6}}});
    // Double lines: the exit is on the last of all four lines.
    c.push_back({"Bseries_double_lines",
                 {4, VertInferiore, 2, 2, 6, 0.3, 1},
                 QRectF(0, 0, 400, 1000),
                 {},
                 false,
                 "R",
                 4,
                 {{50,
                   500,
                   30,
                   600,
                   {{{50, 805, "BSE", 10}, {50, 195, "A", 6}, Nessuno, Nessuno}},
                   20,
                   500,
                   "1,1 (KV3)",
                   1,
                   1,
                   6},
                  {150,
                   500,
                   30,
                   600,
                   {{{150, 805, "BSE", 10}, {150, 195, "BSE", 10}, Nessuno, Nessuno}},
                   120,
                   500,
                   "1,2 (KV3)",
                   1,
                   2,
                   6},
                  {250,
                   500,
                   30,
                   600,
                   {{{250, 805, "BSE", 10}, {250, 195, "BSE", 10}, Nessuno, Nessuno}},
                   220,
                   500,
                   "1,3 (KV3)",
                   1,
                   3,
                   6},
                  {350,
                   500,
                   30,
                   600,
                   {{{350, 805, "BSE", 10}, {350, 195, "R", 4}, Nessuno, Nessuno}},
                   320,
                   500,
                   "1,4 (KV3)",
                   1,
                   4,
                   6}}});
    // D series fed from the bottom: sub-zones of 4 m and 6 m, strips of 3 and 5.
    c.push_back(
        {"Dseries_vertical_fedBottom",
         {3, VertInferiore, 1, 1, 8, 0.3, 1},
         QRectF(0, 0, 100, 1000),
         {{4, 3}, {6, 5}},
         true,
         "0",
         0,
         {{50,
           200,
           30,
           300,
           {{{40, 45, "A", 6}, {60, 45, "R", 4}, {40, 355, "DSA", 13}, {60, 355, "DSR", 11}}},
           20,
           200,
           "1,1 (KV3)",
           1,
           0,
           3},
          {50,
           700,
           30,
           500,
           {{{40, 445, "DSA", 13}, {60, 445, "DSR", 11}, Nessuno, Nessuno}},
           20,
           700,
           "1,2 (KV3)",
           1,
           1,
           5}}});
    // The same fed from the top: same places, the chain reversed.
    c.push_back(
        {"Dseries_vertical_fedTop",
         {3, VertSuperiore, 1, 1, 8, 0.3, 1},
         QRectF(0, 0, 100, 1000),
         {{4, 3}, {6, 5}},
         true,
         "0",
         0,
         {{50,
           700,
           30,
           500,
           {{{40, 955, "A", 6}, {60, 955, "R", 4}, {40, 445, "DSA", 13}, {60, 445, "DSR", 11}}},
           20,
           700,
           "1,1 (KV3)",
           1,
           0,
           5},
          {50,
           200,
           30,
           300,
           {{{40, 355, "DSA", 13}, {60, 355, "DSR", 11}, Nessuno, Nessuno}},
           20,
           200,
           "1,2 (KV3)",
           1,
           1,
           3}}});
    // Horizontal D series fed from the right, return at the bottom.
    c.push_back(
        {"Dseries_horizontal_fedRight_supplyHigh",
         {3, OrizzDestro, 1, 1, 8, 0.3, 1},
         QRectF(0, 0, 1000, 100),
         {{4, 3}, {6, 5}},
         false,
         "0",
         0,
         {{700,
           50,
           500,
           30,
           {{{955, 40, "R", 4}, {955, 60, "A", 6}, {445, 40, "DSR", 11}, {445, 60, "DSA", 13}}},
           700,
           80,
           "1,1 (KV3)",
           1,
           0,
           5},
          {200,
           50,
           300,
           30,
           {{{355, 40, "DSR", 11}, {355, 60, "DSA", 13}, Nessuno, Nessuno}},
           200,
           80,
           "1,2 (KV3)",
           1,
           1,
           3}}});
    // Two D-series lines: strip numbers count lines, labels run on.
    c.push_back(
        {"Dseries_two_lines",
         {3, VertInferiore, 2, 1, 8, 0.3, 1},
         QRectF(0, 0, 200, 1000),
         {{4, 3}, {6, 5}},
         true,
         "0",
         0,
         {{50,
           200,
           30,
           300,
           {{{40, 45, "A", 6}, {60, 45, "R", 4}, {40, 355, "DSA", 13}, {60, 355, "DSR", 11}}},
           20,
           200,
           "1,1 (KV3)",
           1,
           0,
           3},
          {50,
           700,
           30,
           500,
           {{{40, 445, "DSA", 13}, {60, 445, "DSR", 11}, Nessuno, Nessuno}},
           20,
           700,
           "1,2 (KV3)",
           1,
           1,
           5},
          {150,
           200,
           30,
           300,
           {{{140, 45, "A", 6}, {160, 45, "R", 4}, {140, 355, "DSA", 13}, {160, 355, "DSR", 11}}},
           120,
           200,
           "1,3 (KV3)",
           2,
           0,
           3},
          {150,
           700,
           30,
           500,
           {{{140, 445, "DSA", 13}, {160, 445, "DSR", 11}, Nessuno, Nessuno}},
           120,
           700,
           "1,4 (KV3)",
           2,
           1,
           5}}});
    return c;
}

void PrintTo(const CasoLayout& c, std::ostream* os)
{
    *os << c.nome;
}

class Layout : public StrisceFixture, public testing::WithParamInterface<CasoLayout>
{
};

const char* CampiAttacco[] = {"id_graficoAttacco1", "id_graficoAttacco2", "id_graficoAttacco3",
                              "id_graficoAttacco4"};

} // namespace

TEST_P(Layout, StripsConnectionsLabelsAndRowsLieWhereWorkedOut)
{
    const CasoLayout& caso = GetParam();
    QString idZona;
    const QRectF& z = caso.zona;
    const qint32 zona = Zona(1, z.left(), z.top(), z.right(), z.bottom(), &idZona);
    const qint32 calid = Striscia(zona, caso.riga);
    if (!caso.sottozone.empty()) {
        db::Database d(File());
        int k = 1;
        for (const auto& [lunghezza, lc] : caso.sottozone)
            d.Execute(QStringLiteral("INSERT INTO DatiSottozone (IDZona, Progressivo, Lunghezza, "
                                     "LunghezzaCalid) VALUES (?, ?, ?, ?)"),
                      {zona, k++, lunghezza, lc});
    }
    Disegna(calid, caso.ingresso, QString::fromLatin1(caso.codice), qint16(caso.colore));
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
    const QString vicino = QStringLiteral("%1 %2");
    for (const StrisciaAttesa& a : caso.strisce) {
        SCOPED_TRACE(a.etichetta);
        const Entita s = Calid(rs["id_graficoStriscia"].Testo());
        ASSERT_TRUE(s.trovata);
        EXPECT_EQ(s.layer, layer);
        EXPECT_NEAR(s.x, a.cx, 0.1);
        EXPECT_NEAR(s.y, a.cy, 0.1);
        EXPECT_NEAR(s.vx2, a.sx, 0.1);
        EXPECT_NEAR(s.vy2, a.sy, 0.1);
        ++entitaAttese;
        for (int k = 0; k < 4; ++k) {
            const AttaccoAtteso& atteso = a.attacchi[size_t(k)];
            const QString id = rs[CampiAttacco[k]].Testo().trimmed();
            if (QString::fromLatin1(atteso.codice).isEmpty()) {
                EXPECT_TRUE(id.isEmpty()) << CampiAttacco[k];
                continue;
            }
            const Entita e = Calid(id);
            ASSERT_TRUE(e.trovata) << CampiAttacco[k];
            EXPECT_EQ(e.text, QString::fromLatin1(atteso.codice)) << CampiAttacco[k];
            EXPECT_EQ(e.ecolor, QString::number(atteso.colore)) << CampiAttacco[k];
            EXPECT_NEAR(e.x, atteso.x, 0.1) << CampiAttacco[k];
            EXPECT_NEAR(e.y, atteso.y, 0.1) << CampiAttacco[k];
            EXPECT_NEAR(e.vx2, U, 1e-9);
            EXPECT_EQ(e.layer, layer);
            ++entitaAttese;
        }
        const Entita t = Calid(rs["id_graficoTesto"].Testo());
        ASSERT_TRUE(t.trovata);
        EXPECT_EQ(t.text, QString::fromLatin1(a.etichetta));
        EXPECT_NEAR(t.x, a.lx, 0.1);
        EXPECT_NEAR(t.y, a.ly, 0.1);
        EXPECT_NEAR(t.vx2, caso.riga.orientamento.startsWith("Vert") ? 90 : 0.1, 1e-9);
        ++entitaAttese;

        EXPECT_EQ(rs["NumeroStrisciaSuDisegno"].Testo() + " (KV3)",
                  QString::fromLatin1(a.etichetta));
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
    const QRectF& z = caso.zona;
    const qint32 zona = Zona(2, z.left(), z.top(), z.right(), z.bottom());
    const qint32 calid = Striscia(zona, caso.riga);
    Sottozone(zona, {});
    {
        db::Database d(File());
        int k = 1;
        for (const auto& [lunghezza, lc] : caso.sottozone)
            d.Execute(QStringLiteral("INSERT INTO DatiSottozone (IDZona, Progressivo, Lunghezza, "
                                     "LunghezzaCalid) VALUES (?, ?, ?, ?)"),
                      {zona, k++, lunghezza, lc});
    }
    Disegna(calid, caso.ingresso, QString::fromLatin1(caso.codice), qint16(caso.colore));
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
