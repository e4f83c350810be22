/*
 * Checks automatic header connection. A zone with rows of strips is drawn with ZonaDisegnata, and
 * a menu command picks the series mode (D, B or coupled B). One click on a strip then lays
 * straight pipes between facing connections of consecutive strips on that strip's line. The
 * parametrized test maps every laid row back to its strips and fields, and checks their order
 * along the line. It also checks the layer and kind given by LayerDiTestata, the end points and
 * the node fields, and for B series that the joined ends alternate. The D-series fixture covers a
 * repeated click, a strip of the wrong series, skipped pairs, a failure, invalidation of the
 * calculation and the page limit.
 */
#include "StrisceTubiFixture.h"

#include "pipes/ComandiCollegamenti.h"

#include <QHash>
#include <QRectF>
#include <algorithm>

namespace
{

using Serie = pipes::CollegamentoAutomatico::Serie;

// tipo, orientamento, nLinee and valoreY fill the Riga the zone is drawn with. zona and sottozone
// go to ZonaDisegnata.
struct CasoTestata {
    const char* nome;
    Serie serie;
    const char* voce;
    int tipo;
    const char* orientamento;
    double nLinee;
    int valoreY;
    QRectF zona;
    std::vector<std::pair<double, double>> sottozone;
    int clic;        // row index of the strip clicked
    int testate;     // headers expected
    qint16 modoDopo; // mode after the click
};

void PrintTo(const CasoTestata& c, std::ostream* os)
{
    *os << c.nome;
}

class Testate : public StrisceTubiFixture, public testing::WithParamInterface<CasoTestata>
{
protected:
    // The position of each strip along the lines, as the header connection
    // walks them: line by line, in series order (then the row order), for
    // coupled pairs in row order.
    static QHash<QString, int> Posizioni(const std::vector<StrisciaDisegnata>& strisce, Serie serie)
    {
        std::vector<int> ordine(strisce.size());
        for (size_t i = 0; i < ordine.size(); ++i)
            ordine[i] = int(i);
        std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) {
            const auto& sa = strisce[size_t(a)];
            const auto& sb = strisce[size_t(b)];
            if (sa.numero != sb.numero)
                return sa.numero < sb.numero;
            return serie != Serie::BAbbinati && sa.progressivo < sb.progressivo;
        });
        QHash<QString, int> r;
        for (size_t pos = 0; pos < ordine.size(); ++pos)
            r.insert(strisce[size_t(ordine[pos])].id, int(pos));
        return r;
    }
};

} // namespace

TEST_P(Testate, OneClickJoinsEveryFacingPairOfTheClickedLine)
{
    const CasoTestata& c = GetParam();
    Riga r;
    r.tipo = c.tipo;
    r.orientamento = QString::fromLatin1(c.orientamento);
    r.nLinee = c.nLinee;
    r.valoreY = c.valoreY;
    const QRectF& z = c.zona;
    // The zone must draw without any message, or the failure shows the messages.
    const qint32 calid = ZonaDisegnata(z.left(), z.top(), z.right(), z.bottom(), r, c.sottozone);
    ASSERT_TRUE(Mostrati().isEmpty()) << Mostrati().join('\n').toStdString();
    const auto strisce = Strisce(calid);
    ASSERT_GT(int(strisce.size()), c.clic);
    const auto& cliccata = strisce[size_t(c.clic)];

    T().Comando(QString::fromLatin1(c.voce));
    // Each series command enters the mode CollegamentoAutomatico::Modo gives for that series.
    // After the click, D keeps 47 and coupled keeps 49, while B returns to 0.
    EXPECT_EQ(Modo(), pipes::CollegamentoAutomatico::Modo(c.serie));
    Clic(cliccata.x, cliccata.y);
    EXPECT_TRUE(Mostrati().isEmpty()) << Mostrati().join('\n').toStdString();
    EXPECT_EQ(Modo(), c.modoDopo);

    // Where each connection is: its strip and its field.
    QHash<QString, std::pair<int, int>> attacchi;
    for (size_t i = 0; i < strisce.size(); ++i)
        for (int k = 1; k <= 4; ++k)
            if (!strisce[i].attacchi[k].isEmpty())
                attacchi.insert(strisce[i].attacchi[k], {int(i), k});
    const QHash<QString, int> posizione = Posizioni(strisce, c.serie);

    const auto righe = RigheTubi();
    ASSERT_EQ(int(righe.size()), c.testate);
    std::vector<std::pair<int, int>> campiPerPosizione; // (position, field) of B headers
    for (const auto& t : righe) {
        SCOPED_TRACE(t.id.toStdString());
        // Both ends must be connections of the drawn strips, or the lookups below are meaningless.
        ASSERT_TRUE(attacchi.contains(t.nodoI) && attacchi.contains(t.nodoF));
        const auto [i, k1] = attacchi.value(t.nodoI);
        const auto [j, k2] = attacchi.value(t.nodoF);
        // Two consecutive strips of the clicked line.
        EXPECT_EQ(strisce[size_t(i)].numero, cliccata.numero);
        EXPECT_EQ(strisce[size_t(j)].numero, cliccata.numero);
        // The end strip comes right after the start strip in Posizioni's order.
        EXPECT_EQ(posizione.value(strisce[size_t(j)].id),
                  posizione.value(strisce[size_t(i)].id) + 1);
        // D series joins field 3 to field 1 or field 4 to field 2 of the next strip; the other
        // series join equal fields.
        if (c.serie == Serie::D)
            EXPECT_TRUE((k1 == 3 && k2 == 1) || (k1 == 4 && k2 == 2)) << k1 << "-" << k2;
        else
            EXPECT_EQ(k1, k2);
        campiPerPosizione.push_back({posizione.value(strisce[size_t(i)].id), k1});
        // One straight pipe between the two connections of one code.
        const QString codice = Codice(t.nodoI);
        EXPECT_EQ(Codice(t.nodoF), codice);
        QString layer;
        qint16 tipologia = 0;
        ASSERT_TRUE(pipes::LayerDiTestata(codice, layer, tipologia)) << codice.toStdString();
        EXPECT_EQ(t.tipologia, tipologia);
        EXPECT_EQ(LayerDi(t.id), layer);
        // The pipe is a single segment from one connection point to the other, with both nodes in
        // DBCCalid and kind 0.
        EXPECT_EQ(QPointF(t.x1, t.y1), Punto(t.nodoI));
        EXPECT_EQ(QPointF(t.x2, t.y2), Punto(t.nodoF));
        EXPECT_EQ(t.dbI, "DBCCalid");
        EXPECT_EQ(t.dbF, "DBCCalid");
        EXPECT_EQ(t.tipoI, 0);
        EXPECT_EQ(t.tipoF, 0);
    }
    if (c.serie == Serie::B) {
        // Consecutive strips of a B series are joined at alternate ends.
        std::sort(campiPerPosizione.begin(), campiPerPosizione.end());
        for (size_t h = 1; h < campiPerPosizione.size(); ++h)
            EXPECT_EQ(campiPerPosizione[h].second, 3 - campiPerPosizione[h - 1].second);
    }
    EXPECT_EQ(Discordanze(), "");
}

// clic is the index of the strip clicked among those drawn, and testate is how many pipe rows the
// click must lay.
INSTANTIATE_TEST_SUITE_P(PerSerieEOrientamento, Testate,
                         testing::Values(CasoTestata{"DSeriesVerticalThreeSubZones",
                                                     Serie::D,
                                                     "mnCollegaAutoDSerie",
                                                     3,
                                                     "Verticale - Attacco inferiore",
                                                     1,
                                                     1,
                                                     QRectF(0, 0, 200, 1500),
                                                     {{4, 3}, {5, 4}, {6, 5}},
                                                     1,
                                                     4,
                                                     47},
                                         CasoTestata{"DSeriesHorizontalTwoLinesSecondLine",
                                                     Serie::D,
                                                     "mnCollegaAutoDSerie",
                                                     3,
                                                     "Orizzontale - Attacco sinistro",
                                                     2,
                                                     1,
                                                     QRectF(0, 0, 1000, 300),
                                                     {{4, 3}, {6, 5}},
                                                     3,
                                                     2,
                                                     47},
                                         CasoTestata{"BSeriesVerticalFourLines",
                                                     Serie::B,
                                                     "mnCollegaAutoBSerie",
                                                     4,
                                                     "Verticale - Attacco inferiore",
                                                     4,
                                                     1,
                                                     QRectF(0, 0, 500, 800),
                                                     {},
                                                     2,
                                                     3,
                                                     0},
                                         CasoTestata{"BSeriesHorizontalThreeLines",
                                                     Serie::B,
                                                     "mnCollegaAutoBSerie",
                                                     4,
                                                     "Orizzontale - Attacco destro",
                                                     3,
                                                     1,
                                                     QRectF(0, 0, 800, 400),
                                                     {},
                                                     0,
                                                     2,
                                                     0},
                                         CasoTestata{"CoupledVerticalSecondPair",
                                                     Serie::BAbbinati,
                                                     "mnCollegaAutoBAbbinati",
                                                     2,
                                                     "Verticale - Attacco superiore",
                                                     2,
                                                     2,
                                                     QRectF(0, 0, 500, 800),
                                                     {},
                                                     3,
                                                     1,
                                                     49},
                                         CasoTestata{"CoupledHorizontalFirstPair",
                                                     Serie::BAbbinati,
                                                     "mnCollegaAutoBAbbinati",
                                                     2,
                                                     "Orizzontale - Attacco sinistro",
                                                     2,
                                                     2,
                                                     QRectF(0, 0, 800, 500),
                                                     {},
                                                     0,
                                                     1,
                                                     49}),
                         [](const testing::TestParamInfo<CasoTestata>& i) {
                             return std::string(i.param.nome);
                         });

namespace
{

// One D-series line of three strips (three sub-zones), nothing connected.
class TestateDSerie : public StrisceTubiFixture
{
protected:
    // One vertical D-series line; the three sub-zones give three strips.
    void SetUp() override
    {
        StrisceTubiFixture::SetUp();
        Riga r;
        r.tipo = 3;
        r.orientamento = VertInferiore;
        calid = ZonaDisegnata(0, 0, 200, 1500, r, {{4, 3}, {5, 4}, {6, 5}});
        strisce = Strisce(calid);
        ASSERT_EQ(strisce.size(), 3u);
        ASSERT_TRUE(Mostrati().isEmpty());
    }
    // Starts the command, clicks strip number striscia and returns how many pipe rows the click
    // added.
    int ClicSu(const char* voce, size_t striscia)
    {
        T().Comando(QString::fromLatin1(voce));
        const size_t prima = RigheTubi().size();
        Clic(strisce[striscia].x, strisce[striscia].y);
        return int(RigheTubi().size() - prima);
    }

    qint32 calid = 0;
    std::vector<StrisciaDisegnata> strisce;
};

} // namespace

TEST_F(TestateDSerie, ASecondClickOnTheSameLineLaysNothingAndTheModeStays)
{
    // Three strips give two gaps, each joined by two headers.
    EXPECT_EQ(ClicSu("mnCollegaAutoDSerie", 0), 4);
    // A click on the line's last strip finds every pair already joined.
    Clic(strisce[2].x, strisce[2].y);
    EXPECT_EQ(RigheTubi().size(), 4u);
    EXPECT_EQ(Modo(), 47);
    EXPECT_TRUE(Mostrati().isEmpty());
}

TEST_F(TestateDSerie, AStripOfAnotherSeriesIsRefusedAndTheModeStays)
{
    struct Caso {
        const char* voce;
        qint16 modo;
        int messaggio;
    };
    // A D strip is refused in B mode with message 680 and in coupled mode with 681. The box has
    // title 70 and an exclamation icon, and the command stays in its mode.
    for (const Caso& c :
         {Caso{"mnCollegaAutoBSerie", 48, 680}, Caso{"mnCollegaAutoBAbbinati", 49, 681}}) {
        SCOPED_TRACE(c.voce);
        Box().Azzera();
        Box().Prevedi(platform::rOK);
        EXPECT_EQ(ClicSu(c.voce, 1), 0);
        ASSERT_EQ(Box().Messaggi().size(), 1);
        EXPECT_EQ(Box().Messaggi()[0].testo, Testo(c.messaggio));
        EXPECT_EQ(Box().Messaggi()[0].titolo, Testo(70));
        EXPECT_EQ(Box().Messaggi()[0].icona, platform::Icona::Esclamazione);
        EXPECT_EQ(Modo(), c.modo);
    }
    EXPECT_EQ(Conta("DatiTubi"), 0);
}

TEST_F(TestateDSerie, AConnectionAlreadyReachedOrWithoutAnIdSkipsOnlyItsPair)
{
    // A hand-drawn run on connection 3 of the first strip; connection 4 of
    // the second strip has lost its id.
    const QPointF a = Punto(strisce[0].attacchi[3]);
    // The hand-drawn pipe ends on connection 3 with kind 8, so that connection counts as already
    // reached.
    Tubo("ANDATA_DSERIE", 5, {{a.x() - 100, a.y()}, a}, Libero(),
         {strisce[0].attacchi[3], "DBCCalid", 8, 0, {}, 0, 0});
    {
        db::Database d(FileLavoro());
        d.Execute("UPDATE LunghezzeStriscie SET id_graficoAttacco4 = NULL WHERE id_graficoStriscia "
                  "= ?",
                  {strisce[1].id});
    }
    Box().Prevedi(platform::rOK);
    // Of the four pairs, strip 0 field 3 to strip 1 field 1 and strip 1 field 4 to strip 2 field 2
    // are skipped; two are laid.
    EXPECT_EQ(ClicSu("mnCollegaAutoDSerie", 0), 2);
    // The filter leaves out the hand-drawn pipe, whose free start has kind 1.
    for (const auto& t : RigheTubi("TipoNodoI = 0")) {
        EXPECT_NE(t.nodoI, strisce[0].attacchi[3]);
        EXPECT_NE(t.nodoI, strisce[1].attacchi[4]);
    }
    EXPECT_EQ(Discordanze(), "");
    // The free connections of the two pairs left are named: the flow and
    // the return of the line's strips.
    ASSERT_EQ(Mostrati().size(), 1);
    EXPECT_TRUE(Mostrati()[0].startsWith(Testo(909).section("%1", 0, 0)));
    EXPECT_TRUE(Mostrati()[0].contains(" (" + Testo(293) + ")") &&
                Mostrati()[0].contains(" (" + Testo(294) + ")"))
        << Mostrati()[0].toStdString();
}

TEST_F(TestateDSerie, AFailureIsReportedAndLeavesNoHeaderOfTheClick)
{
    {
        db::Database d(FileLavoro());
        d.Execute("INSERT INTO DatiTubiCalcolo (ID_Tratto) VALUES (1)");
    }
    // The work file is set to fail through GuastoDopo(2).
    GuastoDopo(2);
    Box().Prevedi(platform::rIgnora);
    // The click adds no pipe row: none of its headers remains after the failure.
    EXPECT_EQ(ClicSu("mnCollegaAutoDSerie", 0), 0);
    ASSERT_EQ(Box().Messaggi().size(), 1);
    EXPECT_TRUE(Box().Messaggi()[0].testo.contains("disk full"))
        << Box().Messaggi()[0].testo.toStdString();
    EXPECT_EQ(Conta("DatiTubi"), 0);
    EXPECT_TRUE(LineeTubi().isEmpty());
    EXPECT_EQ(Conta("DatiTubiCalcolo"), 1) << "nothing changed, nothing invalidated";
    EXPECT_EQ(Modo(), 47);
}

TEST_F(TestateDSerie, LaidHeadersInvalidateTheCalculation)
{
    {
        db::Database d(FileLavoro());
        d.Execute("INSERT INTO DatiTubiCalcolo (ID_Tratto) VALUES (1)");
        d.Execute("INSERT INTO DatiAnalisiReti (QualeRete, ID_Tratto) VALUES (2, 1)");
    }
    // Clicking the last strip lays the same four headers as clicking the first.
    EXPECT_EQ(ClicSu("mnCollegaAutoDSerie", 2), 4);
    // Laying headers empties both the calculation and the network-analysis rows.
    EXPECT_EQ(Conta("DatiTubiCalcolo"), 0);
    EXPECT_EQ(Conta("DatiAnalisiReti"), 0);
}

TEST_F(TestateDSerie, TheCommandsWorkOnlyOnThePipePage)
{
    // Page 1 is not the pipe page, so the command does not enter its mode.
    p->sdOptions_BtnClick(1);
    T().Comando("mnCollegaAutoDSerie");
    EXPECT_EQ(Modo(), 0);
    // A mode left over from the pipe page does nothing on another page.
    p->sdOptions_BtnClick(qint16(project::mProgetto::IndicePagina(project::Pagina::DisegnoTubi)));
    T().Comando("mnCollegaAutoDSerie");
    // The page is changed directly, so the mode entered on the pipe page is still set when Clic
    // runs.
    p->PaginaCorrente = project::Pagina::DisegnoZone;
    T().Collegamenti().Automatico().Clic(Serie::D, strisce[0].x, strisce[0].y);
    EXPECT_EQ(Conta("DatiTubi"), 0);
}
