#include "TubiFixture.h"

#include "pipes/CollegamentoMultiplo.h"

#include <cmath>

namespace
{

using pipes::NodoTubo;

struct CasoCodice {
    qint16 tipoNodo;
    const char* codice;
    int tipologia; // 0: not joined
    const char* layer;
};

class Codici : public testing::TestWithParam<CasoCodice>
{
};

} // namespace

TEST_P(Codici, TheCodeDecidesWhetherAndHowABranchJoinsThePickedPipe)
{
    const CasoCodice& c = GetParam();
    qint16 tipologia = 0;
    QString layer;
    EXPECT_EQ(pipes::DiramazionePerCodice(c.tipoNodo, c.codice, tipologia, layer),
              c.tipologia != 0);
    if (c.tipologia) {
        EXPECT_EQ(tipologia, c.tipologia);
        EXPECT_EQ(layer, c.layer);
    }
}

INSTANTIATE_TEST_SUITE_P(
    PerTuboECodice, Codici,
    testing::Values(CasoCodice{5, "AR", 1, "ANDATARITORNO"},
                    CasoCodice{5, "USPAR", 1, "ANDATARITORNO"}, CasoCodice{5, "A", 2, "ANDATA"},
                    CasoCodice{5, "USPA", 2, "ANDATA"}, CasoCodice{5, "R", 3, "RITORNO"},
                    CasoCodice{5, "USPR", 3, "RITORNO"}, CasoCodice{5, "DSA", 0, ""},
                    CasoCodice{5, "", 0, ""}, CasoCodice{6, "A", 2, "ANDATA"},
                    CasoCodice{6, "USPA", 2, "ANDATA"}, CasoCodice{6, "R", 0, ""},
                    CasoCodice{6, "USPAR", 0, ""}, CasoCodice{7, "R", 3, "RITORNO"},
                    CasoCodice{7, "USPR", 3, "RITORNO"}, CasoCodice{7, "A", 0, ""},
                    CasoCodice{7, "AR", 0, ""}, CasoCodice{4, "A", 0, ""}));

namespace
{

struct CasoPiede {
    const char* nome;
    double x0, y0, x1, y1; // picked segment
    double x, y;           // connection
    bool sulTubo;
};

class Piedi : public testing::TestWithParam<CasoPiede>
{
};

} // namespace

TEST_P(Piedi, AConnectionIsJoinedOnlyWhenItsFootLiesOnThePickedSegment)
{
    const CasoPiede& c = GetParam();
    const pipes::TuboScelto t{"1", "ANDATA", 6, c.x0, c.y0, c.x1, c.y1};
    double fx = 0, fy = 0;
    EXPECT_EQ(pipes::PiedeSulTubo(t, c.x, c.y, 100, fx, fy), c.sulTubo);
    if (c.sulTubo) {
        // The foot is on the segment and the branch perpendicular to it.
        EXPECT_NEAR((fx - c.x0) * (c.y1 - c.y0) - (fy - c.y0) * (c.x1 - c.x0), 0, 1e-6);
        EXPECT_NEAR((c.x - fx) * (c.x1 - c.x0) + (c.y - fy) * (c.y1 - c.y0), 0, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Piedi,
    testing::Values(CasoPiede{"Inside", 0, 0, 1000, 0, 400, 195, true},
                    CasoPiede{"AbreastOfTheEnd", 0, 0, 1000, 0, 1000, 195, true},
                    CasoPiede{"ALittleBeyondTheEnd", 0, 0, 1000, 0, 1000.5, 195, false},
                    CasoPiede{"BeforeTheStart", 0, 0, 1000, 0, -1, -300, false},
                    CasoPiede{"VerticalSegment", 0, 0, 0, 1000, 300, 1000, true},
                    CasoPiede{"Diagonal", 0, 0, 1000, 1000, 0, 1000, true},
                    CasoPiede{"DiagonalBeyond", 0, 0, 1000, 1000, 1500, 1000, false},
                    CasoPiede{"ZeroLength", 500, 500, 500, 500, 500, 700, false}),
    [](const testing::TestParamInfo<CasoPiede>& i) { return std::string(i.param.nome); });

namespace
{

// A supply-and-return main along y = 0 from the plant-room side to a free
// end, with a row of strips above it: supply connection "A" at each
// strip's lower end, return "R" at its upper end.
class Multiplo : public TubiFixture
{
protected:
    void SetUp() override
    {
        TubiFixture::SetUp();
        principale = Tubo("ANDATARITORNO", 1, {{0, 0}, {3000, 0}},
                          {"C1", "DBCMain", 4, 0, {}, 0, 0}, Libero());
        for (double x : {500.0, 1500.0, 2500.0})
            strisce.push_back(NuovaStriscia(x, 500, "A", "R"));
    }
    // The command, the pick at (xp, yp) and the area.
    void Collega(double xp, double yp, double x1, double y1, double x2, double y2)
    {
        T().Comando("mnCollegamentoMultiplo");
        EXPECT_EQ(Modo(), 41);
        EXPECT_EQ(Prompt(), Testo(685));
        Clic(xp, yp);
        if (Modo() != 42)
            return;
        EXPECT_EQ(Prompt(), Testo(674));
        Area(x1, y1, x2, y2);
    }
    void Area(double x1, double y1, double x2, double y2)
    {
        Clic(x1, y1);
        EXPECT_EQ(Modo(), 43);
        EXPECT_EQ(Prompt(), Testo(676));
        Muovi(x2, y2);
        Clic(x2, y2);
        EXPECT_EQ(Temporanee("fe") + Temporanee("ff") + Temporanee("a"), 0);
    }
    // The pipe rows that end at a strip connection: "code:x,y-x,y" by number.
    QStringList Rami()
    {
        QStringList r;
        db::Database d(FileLavoro());
        db::Recordset rs(d, "SELECT * FROM DatiTubi WHERE DBGraficoNodoF = 'DBCCalid' ORDER BY "
                            "OrdineTubo");
        for (; !rs.EOF_(); rs.MoveNext())
            r << QStringLiteral("%1:%2,%3-%4,%5|%6|%7")
                     .arg(Campo(p->NomeDBGraficoCALID, rs["id_graficoNodoF"].Testo(), "TEXT"))
                     .arg(rs["VX1"].Reale())
                     .arg(rs["VY1"].Reale())
                     .arg(rs["VX2"].Reale())
                     .arg(rs["VY2"].Reale())
                     .arg(rs["Tipologia"].Intero())
                     .arg(rs["Lunghezza"].Reale());
        return r;
    }
    // The pieces of the main: the pipes on ANDATARITORNO, "x1,y1-x2,y2".
    QStringList PezziPrincipale()
    {
        QStringList r;
        db::Database d(FileLavoro());
        db::Recordset rs(d, "SELECT * FROM DatiTubi WHERE Tipologia = 1 ORDER BY VX1");
        for (; !rs.EOF_(); rs.MoveNext())
            r << QStringLiteral("%1,%2-%3,%4")
                     .arg(rs["VX1"].Reale())
                     .arg(rs["VY1"].Reale())
                     .arg(rs["VX2"].Reale())
                     .arg(rs["VY2"].Reale());
        return r;
    }

    QString principale;
    std::vector<Striscia> strisce;
};

} // namespace

TEST_F(Multiplo, ARowOfStripsIsJoinedByTeesAndTheMainCutAtEach)
{
    {
        db::Database d(FileLavoro());
        d.Execute("INSERT INTO DatiTubiCalcolo (ID_Tratto) VALUES (1)");
    }
    Collega(1000, 0, 200, 100, 2800, 900);
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Prompt(), "");
    EXPECT_TRUE(Mostrati().isEmpty()) << Mostrati().join('\n').toStdString();
    // Joined from the segment's end: the strip at 2500 first, its "A" then
    // its "R" from one tee; supply branches on ANDATA, return on RITORNO.
    EXPECT_EQ(Rami(), (QStringList{"A:2500,0-2500,195|2|195", "R:2500,0-2500,805|3|805",
                                   "A:1500,0-1500,195|2|195", "R:1500,0-1500,805|3|805",
                                   "A:500,0-500,195|2|195", "R:500,0-500,805|3|805"}));
    EXPECT_EQ(PezziPrincipale(),
              (QStringList{"0,0-500,0", "500,0-1500,0", "1500,0-2500,0", "2500,0-3000,0"}));
    // The main's own ends stay on its outer pieces.
    const auto nodoDelPezzo = [&](double x1) {
        return Nodi(Valore("SELECT id_grafico FROM DatiTubi WHERE Tipologia = 1 AND VX1 = ?", {x1})
                        .toString());
    };
    EXPECT_TRUE(nodoDelPezzo(0).startsWith("C1|DBCMain|4>"));
    EXPECT_TRUE(nodoDelPezzo(2500).endsWith(">-1|*|1"));
    for (double x : {0.0, 500.0, 1500.0})
        EXPECT_TRUE(nodoDelPezzo(x).endsWith("|DBCMain|0")) << x;
    // Every branch starts on the main (node code 5) and ends at a strip
    // connection (3).
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM DatiTubi WHERE DBGraficoNodoF = 'DBCCalid' AND "
                     "TipoNodoI = 5 AND DBGraficoNodoI = 'DBCMain' AND TipoNodoF = 3")
                  .toInt(),
              6);
    EXPECT_EQ(Discordanze(), "");
    EXPECT_EQ(Conta("DatiTubiCalcolo"), 0) << "the calculation is invalidated";
}

TEST_F(Multiplo, ASupplyPipeTakesOnlyTheSupplyConnections)
{
    Tubo("ANDATA", 2, {{0, -1000}, {3000, -1000}}, Libero(), Libero());
    Collega(1000, -1000, 200, -1100, 2800, 900);
    EXPECT_EQ(Rami(), (QStringList{"A:2500,-1000-2500,195|2|1195", "A:1500,-1000-1500,195|2|1195",
                                   "A:500,-1000-500,195|2|1195"}));
    EXPECT_EQ(Discordanze(), "");
}

TEST_F(Multiplo, AConnectionBeyondThePickedSegmentIsNotJoined)
{
    // An L-shaped return pipe: its first segment ends at x 2000.
    Tubo("RITORNO", 3, {{0, 1200}, {2000, 1200}, {2000, 2000}}, Libero(), Libero());
    {
        db::Database d(FileLavoro());
        d.Execute("UPDATE LunghezzeStriscie SET NumeroStrisciaSuDisegno = '7' WHERE "
                  "id_graficoStriscia = ?",
                  {strisce[2].id});
    }
    Box().Prevedi(platform::rOK);
    Collega(1000, 1200, 200, 100, 2800, 900);
    EXPECT_EQ(Rami(), (QStringList{"R:1500,1200-1500,805|3|395", "R:500,1200-500,805|3|395"}));
    EXPECT_EQ(Discordanze(), "");
    // The return the segment does not reach is named; the supplies, which
    // a return pipe never takes, are not.
    ASSERT_EQ(Box().Messaggi().size(), 1);
    EXPECT_EQ(Box().Messaggi()[0].testo,
              Testo(908).arg(Testo(910).arg("7") + " (" + Testo(294) + ")"));
    EXPECT_EQ(Modo(), 0);
}

TEST_F(Multiplo, AConnectionAbreastOfThePipesEndAttachesThereWithoutAZeroLengthPiece)
{
    NuovaStriscia(3000, 500, "A", "");
    Collega(1000, 0, 2900, 100, 3100, 900);
    EXPECT_EQ(Rami(), QStringList{"A:3000,0-3000,195|2|195"});
    EXPECT_EQ(PezziPrincipale(), QStringList{"0,0-3000,0"});
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM DatiTubi WHERE Lunghezza = 0").toInt(), 0);
    EXPECT_EQ(Discordanze(), "");
}

TEST_F(Multiplo, AnAreaWithNothingToJoinAsksForAnotherOnTheSamePipe)
{
    Box().Prevedi(platform::rOK);
    Collega(1000, 0, 200, 1000, 400, 1100); // above every strip
    ASSERT_EQ(Box().Messaggi().size(), 1);
    EXPECT_EQ(Box().Messaggi()[0].testo, Testo(677));
    EXPECT_EQ(Box().Messaggi()[0].titolo, Testo(70));
    EXPECT_EQ(Modo(), 42);
    EXPECT_EQ(Prompt(), Testo(676));
    // An area inside one strip, touching none of its edges, takes nothing.
    Box().Prevedi(platform::rOK);
    Area(490, 300, 510, 700);
    EXPECT_EQ(Box().Messaggi().size(), 2);
    EXPECT_EQ(Modo(), 42);
    // An area crossing the strip's lower edge takes it.
    Area(450, 100, 550, 250);
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Rami().size(), 2);
}

TEST_F(Multiplo, ConnectionsWithPipesAlreadyAreLeftAlone)
{
    Collega(1000, 0, 200, 100, 800, 900);
    ASSERT_EQ(Rami().size(), 2);
    Box().Prevedi(platform::rOK);
    Collega(1000, 0, 200, 100, 800, 900);
    EXPECT_EQ(Box().Messaggi().size(), 1);
    EXPECT_EQ(Rami().size(), 2);
}

TEST_F(Multiplo, HeaderPipesAndEmptyPlacesCannotBePicked)
{
    Tubo("B_DSERIE", 7, {{0, -500}, {3000, -500}}, Libero(), Libero());
    for (const QPointF& punto : {QPointF(1000, -500), QPointF(1000, -300)}) {
        Box().Prevedi(platform::rOK);
        T().Comando("mnCollegamentoMultiplo");
        Clic(punto.x(), punto.y());
        EXPECT_EQ(Modo(), 41);
        EXPECT_EQ(Box().Messaggi().last().testo, Testo(675));
    }
}

TEST_F(Multiplo, ARightClickAfterThePickEndsTheCommand)
{
    T().Comando("mnCollegamentoMultiplo");
    Clic(1000, 0);
    ASSERT_EQ(Modo(), 42);
    EXPECT_EQ(Temporanee("fe"), 2);
    EXPECT_EQ(Temporanee("ff"), 2);
    Destro(1000, 500);
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Prompt(), "");
    EXPECT_EQ(Temporanee("fe") + Temporanee("ff"), 0);
    EXPECT_EQ(Tubi(), QStringList{principale});
}

TEST_F(Multiplo, AFailureHalfWayIsReportedAndNothingIsHalfJoined)
{
    const QStringList prima = LineeTubi();
    GuastoDopo(5);
    Box().Prevedi(platform::rIgnora);
    Collega(1000, 0, 200, 100, 2800, 900);
    // The cause, once, and the command ends.
    ASSERT_EQ(Box().Messaggi().size(), 1);
    EXPECT_TRUE(Box().Messaggi()[0].testo.contains("disk full"));
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Tubi(), QStringList{principale});
    EXPECT_EQ(Segmenti(principale), QStringList{"0,0-3000,0"});
    EXPECT_EQ(LineeTubi(), prima);
    // The same pipe is joined once the disk has room again.
    {
        db::Database d(FileLavoro());
        d.Execute("DROP TRIGGER guasto");
    }
    Collega(1000, 0, 200, 100, 2800, 900);
    EXPECT_EQ(Rami().size(), 6);
    EXPECT_EQ(Discordanze(), "");
}

TEST_F(Multiplo, ADoorUnitsConnectionsAreJoinedAsUnitNodes)
{
    // A door unit below the main, its supply and return connections above it.
    engine::DrawingEngine& dbc = p->DBC();
    dbc.DbcPrepara(1);
    dbc.DbcSelezionaDatabase(p->NomeDBGraficoCALID);
    dbc.DbcLayerCorrente("0");
    dbc.DbcInserisciBlocco("", "AEROTERMOSB", 1000, -500, U, U, 0, "");
    const QString unita = dbc.DbcIDCorrente().trimmed();
    dbc.DbcSelezionaDatabase(QString());
    const QString a = Attacco(980, -400, "USPA"), r = Attacco(1020, -400, "USPR");
    {
        db::Database d(FileLavoro());
        d.Execute("INSERT INTO DatiUSP (ID_Zona, id_graficoUSP, id_graficoAttacco1, "
                  "id_graficoAttacco2) VALUES (1, ?, ?, ?)",
                  {unita, a, r});
    }
    Collega(2000, 0, 900, -300, 1100, -600);
    EXPECT_EQ(Rami(), (QStringList{"USPR:1020,0-1020,-400|3|400", "USPA:980,0-980,-400|2|400"}));
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM DatiTubi WHERE TipoNodoF = 11").toInt(), 2);
    EXPECT_EQ(Discordanze(), "");
}

// The picked main changed under the command (its line moved after the
// pick): no branch is stored on a main it could not cut; the failure is
// reported and everything stays as it was.
TEST_F(Multiplo, ABranchIsNeverStoredOnAMainThatWasNotCut)
{
    T().Comando("mnCollegamentoMultiplo");
    Clic(1000, 0);
    ASSERT_EQ(Modo(), 42);
    engine::DrawingEngine& dbc = p->DBC();
    dbc.DbcPrepara(1);
    dbc.DbcSelezionaDatabase(p->NomeDBGraficoMAIN);
    dbc.DbcCerca("E" + principale);
    ASSERT_FALSE(dbc.DbcFineRecord());
    dbc.DbcScriviCampo("VX1", "10");
    dbc.DbcAggiorna();
    dbc.DbcSelezionaDatabase(QString());
    const QStringList prima = LineeTubi();
    Box().Prevedi(platform::rIgnora);
    Area(200, 100, 2800, 900);
    ASSERT_EQ(Box().Messaggi().size(), 1) << Mostrati().join('\n').toStdString();
    EXPECT_EQ(Modo(), 0);
    EXPECT_TRUE(Rami().isEmpty()) << Rami().join(' ').toStdString();
    EXPECT_EQ(Tubi(), QStringList{principale});
    EXPECT_EQ(LineeTubi(), prima);
}
