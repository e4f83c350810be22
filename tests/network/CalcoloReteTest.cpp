#include "CalcoloFixture.h"
#include "DiscoPieno.h"

#include "network/RisultatiTratti.h"
#include "network/ValoriTerminali.h"

#include <cmath>

using network::TrattoRete;

namespace
{

// The linear drop of formula 1 (steel), daPa/m.
double PerditaAcciaio(double q, double d)
{
    return 501 * std::pow(q, 1.87) * std::pow(d, -5.01);
}

struct Atteso {
    qint32 id;
    double portata, velocita, dpBil, dpTubo, dpCalid, dpValle;
    const char* dn;
};

} // namespace

class CalcoloRete : public CalcoloFixture
{
protected:
    void Verifica(const Atteso& a, const QString& testo)
    {
        const std::string caso = testo.toStdString() + " ";
        EXPECT_DOUBLE_EQ(Campo(a.id, "Portata").toDouble(), a.portata) << caso << a.id;
        EXPECT_DOUBLE_EQ(Campo(a.id, "Velocita").toDouble(), a.velocita) << caso << a.id;
        EXPECT_DOUBLE_EQ(Campo(a.id, "DPBil").toDouble(), a.dpBil) << caso << a.id;
        EXPECT_DOUBLE_EQ(Campo(a.id, "DPTubo").toDouble(), a.dpTubo) << caso << a.id;
        EXPECT_DOUBLE_EQ(Campo(a.id, "DPCalid").toDouble(), a.dpCalid) << caso << a.id;
        EXPECT_DOUBLE_EQ(Campo(a.id, "DPValle").toDouble(), a.dpValle) << caso << a.id;
        EXPECT_EQ(Campo(a.id, "DNTubo").toString(), QString::fromLatin1(a.dn)) << caso << a.id;
    }
};

// One strip (or door unit) fed by one supply pipe of 10 m and one return
// pipe of 12 m, for each connection type. 95.5 kg/h needs 12.6 mm (DN 10):
// 7.755 daPa/m; the unit's 412 kg/h needs 21.7 mm (DN 20). The return
// terminal of a strip of type 0 or 1 does not count the terminal's drop
// again; a door unit's counts it on both sides.
TEST_F(CalcoloRete, UnCircuitoPerTipoDiAttacco)
{
    struct Caso {
        int tipo;
        double dpAndata, dpRitorno; // terminal drops at the two ends
        double portata, diametro;
        bool ritornoConta;
        const char* dn;
    };
    const Caso casi[] = {
        {0, 310, 310, 95.5, 12.6, false, "DN 10"}, {1, 310, 310, 95.5, 12.6, false, "DN 10"},
        {2, 310, 290, 95.5, 12.6, true, "DN 10"},  {3, 410, 0, 95.5, 12.6, true, "DN 10"},
        {4, 410, 0, 95.5, 12.6, true, "DN 10"},    {1000, 850, 850, 412, 21.7, true, "DN 20"},
    };
    for (const Caso& c : casi) {
        SetUp();
        const QString nome = QStringLiteral("type %1: ").arg(c.tipo);
        if (c.tipo == 1000)
            Unita("A", "R", 412, 850);
        else if (c.tipo == 2)
            Striscia(2, 95.5, {{"A", "L1", "", "", 310}, {"L2", "R", "", "", 290}});
        else if (c.tipo >= 3)
            Striscia(c.tipo, 95.5, {{"A", "R", "", "", 200}, {"X1", "X2", "", "", 210}});
        else
            Striscia(c.tipo, 95.5, {{"A", "R", "", "", 310}});
        Tratto(*reti[0], 1, 2, 10, qint16(c.tipo), "A");
        Tratto(*reti[1], 2, 3, 12, qint16(c.tipo), "R");
        const network::RisultatoCalcolo r = Calcola();
        ASSERT_TRUE(r.andataBilanciata && r.ritornoBilanciato) << nome.toStdString();
        const double j = PerditaAcciaio(c.portata, c.diametro);
        const double v = network::Arrotonda(c.portata * 0.36 / (c.diametro * c.diametro), 2);
        const double valleRitorno = j * 12 + (c.ritornoConta ? c.dpRitorno : 0);
        Verifica({1, c.portata, v, 0, std::round(j * 10), c.dpAndata,
                  std::round(j * 10 + c.dpAndata), c.dn},
                 nome);
        Verifica({2, c.portata, v, 0, std::round(j * 12), c.ritornoConta ? c.dpRitorno : 0,
                  std::round(valleRitorno), c.dn},
                 nome);
        EXPECT_NEAR(Generale("PortataPompa").toDouble(), c.portata, 1e-9) << nome.toStdString();
        EXPECT_NEAR(Generale("PrevalenzaPompa_A").toDouble(), j * 10 + c.dpAndata, 1e-9);
        EXPECT_NEAR(Generale("PrevalenzaPompa_R").toDouble(), valleRitorno, 1e-9);
    }
}

// A tee feeding a type-1 strip (100 kg/h, 500 daPa) and a door unit
// (412 kg/h, 850 daPa), 10 m of main (512 kg/h: 27.3 mm) and 5 m to each
// terminal on both sides. Branch pipes: strip 42.26 (12.6 mm), unit 39.17
// (21.7 mm), main 37.24 daPa. Supply: strip 542.26, unit 889.17, the strip
// balanced by 346.91. Return: the strip's own drop is on its supply side
// (42.26), the unit's counts on both (889.17): the strip is balanced by
// 846.91, the return head is 37.24 + 889.17 = 926.41, the pump head
// 926.41 + 926.41 = 1852.83, the circuit's balancing 347 + 847 = 1194.
TEST_F(CalcoloRete, UnitaDiPortaSulRitorno)
{
    Striscia(1, 100, {{"A1", "R1", "", "", 500}});
    Unita("UA", "UR", 412, 850);
    for (int lato : {0, 1}) {
        const qint16 rete = qint16(lato + 2);
        TrattoRete& radice = Tratto(*reti[size_t(lato)], 10 * rete, rete, 10);
        Tratto(radice.Figli(), 10 * rete + 1, rete, 5, 1, lato ? "R1" : "A1");
        Tratto(radice.Figli(), 10 * rete + 2, rete, 5, 1000, lato ? "UR" : "UA");
    }
    const network::RisultatoCalcolo r = Calcola();
    ASSERT_TRUE(r.andataBilanciata && r.ritornoBilanciato);
    const double striscia = PerditaAcciaio(100, 12.6) * 5, unita = PerditaAcciaio(412, 21.7) * 5,
                 radice = PerditaAcciaio(512, 27.3) * 10;
    EXPECT_NEAR(striscia, 42.26, 0.01);
    EXPECT_NEAR(unita, 39.17, 0.01);
    EXPECT_NEAR(radice, 37.24, 0.01);
    // The unit's return row carries its drop.
    EXPECT_DOUBLE_EQ(Campo(32, "DPCalid").toDouble(), 850);
    EXPECT_DOUBLE_EQ(Campo(32, "DPValle").toDouble(), 889);
    EXPECT_DOUBLE_EQ(Campo(32, "DPBil").toDouble(), 0);
    EXPECT_DOUBLE_EQ(Campo(31, "DPBil").toDouble(), 847);
    EXPECT_DOUBLE_EQ(Campo(31, "DPCalid").toDouble(), 0);
    EXPECT_DOUBLE_EQ(Campo(30, "DPValle").toDouble(), 926);
    EXPECT_NEAR(Generale("PrevalenzaPompa_R").toDouble(), 926.41, 0.01);
    EXPECT_NEAR(Generale("PrevalenzaPompa_A").toDouble(), 926.41, 0.01);
    EXPECT_NEAR(Generale("PrevalenzaPompa_A").toDouble() + Generale("PrevalenzaPompa_R").toDouble(),
                1852.83, 0.01);
    // The strip's circuit in the balancing table: 347 + 847.
    db::Recordset tabella(*d, QStringLiteral("SELECT Tratto_andata, Portata, DPBil FROM "
                                             "StampaDPBilanciamento"));
    ASSERT_EQ(tabella.RecordCount(), 1);
    EXPECT_EQ(tabella.ValoreRiga(0, 0).toString(), Campo(21, "Nodi").toString());
    EXPECT_DOUBLE_EQ(tabella.ValoreRiga(0, 1).toDouble(), 100);
    EXPECT_DOUBLE_EQ(tabella.ValoreRiga(0, 2).toDouble(), 1194);
}

// Worked by hand: a 20 m main of 250 kg/h (21.7 mm) to two strips, 5 m
// of 100 kg/h (12.6 mm) to a strip of 300 daPa and 30 m of 150 kg/h
// (16.1 mm) to one of 200 daPa. Branches 342.26 and 358.51 daPa: the
// lighter one is balanced by 16.25 daPa; the head is 61.57 + 358.51.
TEST_F(CalcoloRete, DueRamiDiseguali)
{
    Striscia(1, 100, {{"A1", "R1", "", "", 300}});
    Striscia(1, 150, {{"A2", "R2", "", "", 200}});
    TrattoRete& radice = Tratto(*reti[0], 1, 2, 20);
    Tratto(radice.Figli(), 2, 2, 5, 1, "A1");
    Tratto(radice.Figli(), 3, 2, 30, 1, "A2");
    const network::RisultatoCalcolo r = Calcola();
    ASSERT_TRUE(r.andataBilanciata);
    Verifica({1, 250, 0.19, 0, 62, 0, 420, "DN 20"}, "root");
    Verifica({2, 100, 0.23, 16, 42, 300, 359, "DN 10"}, "lighter");
    Verifica({3, 150, 0.21, 0, 159, 200, 359, "DN 15"}, "heavier");
    EXPECT_NEAR(Generale("PrevalenzaPompa_A").toDouble(), 420.0759, 1e-4);
    EXPECT_DOUBLE_EQ(Generale("PortataPompa").toDouble(), 250);
    EXPECT_NEAR(reti[0]->Item(1).TrattiAValle->Item(1).DPBilanciamento, 16.2462, 1e-4);
}

// Two pipes leave the plant room: P, 5 m to a strip of 600 daPa
// (42.26 + 600 = 642.26), and Q, the two-strip tee above (420.08). Q is
// the lighter root: 222.19 more at both its strips (lighter 16.25 +
// 222.19 = 238.43, heavier 222.19), so Q carries 580.69 below it and
// 61.57 + 580.69 = 642.26 in all, as P does; the pump head is 642.26.
// Drawn in either order, the rows are the same.
TEST_F(CalcoloRete, DueRadiciInOgniOrdine)
{
    QStringList righe[2];
    for (int ordine : {0, 1}) {
        SetUp();
        Striscia(1, 100, {{"A1", "R1", "", "", 300}});
        Striscia(1, 150, {{"A2", "R2", "", "", 200}});
        Striscia(1, 100, {{"AP", "RP", "", "", 600}});
        const auto radiceP = [this] { Tratto(*reti[0], 4, 2, 5, 1, "AP"); };
        if (ordine == 1)
            radiceP();
        TrattoRete& q = Tratto(*reti[0], 1, 2, 20);
        Tratto(q.Figli(), 2, 2, 5, 1, "A1");
        Tratto(q.Figli(), 3, 2, 30, 1, "A2");
        if (ordine == 0)
            radiceP();
        const network::RisultatoCalcolo r = Calcola();
        ASSERT_TRUE(r.andataBilanciata);
        const std::string caso = ordine ? "P first" : "Q first";
        EXPECT_NEAR(q.DPAValle, 580.69, 0.01) << caso;
        Verifica({1, 250, 0.19, 0, 62, 0, 642, "DN 20"}, QString::fromStdString(caso));
        Verifica({2, 100, 0.23, 238, 42, 300, 581, "DN 10"}, QString::fromStdString(caso));
        Verifica({3, 150, 0.21, 222, 159, 200, 581, "DN 15"}, QString::fromStdString(caso));
        Verifica({4, 100, 0.23, 0, 42, 600, 642, "DN 10"}, QString::fromStdString(caso));
        EXPECT_NEAR(Generale("PrevalenzaPompa_A").toDouble(), 642.26, 0.01) << caso;
        db::Recordset rs(*d, QStringLiteral("SELECT * FROM DatiTubiCalcolo ORDER BY ID_Tratto"));
        for (int i = 0; i < rs.RecordCount(); ++i) {
            QStringList riga;
            for (int c = 0; c < rs.FieldCount(); ++c)
                riga << rs.ValoreRiga(i, c).toString();
            righe[ordine] << riga.join(QLatin1Char('|'));
        }
    }
    EXPECT_EQ(righe[0], righe[1]);
}

// The link pipes of paired strips, of a D series and of a B series are
// sized (95.5 kg/h in 12.6 mm: 7.755 daPa/m) and their drop lands on the
// return terminal where the pair or chain leaves.
TEST_F(CalcoloRete, LegamiSulRitorno)
{
    const double j = PerditaAcciaio(95.5, 12.6);
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        double lunghezzaLegami;
        double dpAndata, dpRitorno;
        qint16 tipo;
    };
    const Caso casi[] = {
        {"paired",
         [this] {
             Striscia(2, 95.5, {{"A", "PB1", "", "", 310}, {"PB2", "R", "", "", 290}});
             Tratto(*reti[2], 3, 4, 2, 2, "PB2", "PB1");
         },
         2, 310, 290, 2},
        {"D series",
         [this] {
             codici = {{"A", "A"}, {"R", "R"}};
             Striscia(3, 95.5, {{"A", "R", "D1H3", "D1H4", 200}, {"", "", "D2H3", "D2H4", 210}});
             Tratto(*reti[3], 3, 5, 3, 3, "D1H3", "D2H3");
             Tratto(*reti[3], 4, 6, 4, 3, "D1H4", "D2H4");
         },
         7, 410, 0, 3},
        {"B series",
         [this] {
             codici = {{"A", "A"},      {"B1L", "BSE"}, {"B2L1", "BSE"},
                       {"B2L2", "BSE"}, {"B3L", "BSE"}, {"R", "R"}};
             Striscia(4, 95.5,
                      {{"A", "B1L", "", "", 100},
                       {"B2L1", "B2L2", "", "", 110},
                       {"B3L", "R", "", "", 120}});
             Tratto(*reti[4], 3, 7, 2, 4, "B2L2", "B1L");
             Tratto(*reti[4], 4, 7, 5, 4, "B3L", "B2L1");
         },
         7, 330, 0, 4},
    };
    for (const Caso& c : casi) {
        SetUp();
        c.prepara();
        Tratto(*reti[0], 1, 2, 10, c.tipo, "A");
        Tratto(*reti[1], 2, 3, 12, c.tipo, "R");
        ASSERT_TRUE(Calcola().ritornoBilanciato) << c.nome;
        const double legami = j * c.lunghezzaLegami;
        EXPECT_NEAR(reti[1]->Item(1).DPAbbinamento, legami, 1e-9) << c.nome;
        Verifica({2, 95.5, 0.22, 0, 93, std::round(c.dpRitorno + legami),
                  std::round(j * 12 + c.dpRitorno + legami), "DN 10"},
                 c.nome);
        Verifica({1, 95.5, 0.22, 0, 78, c.dpAndata, std::round(j * 10 + c.dpAndata), "DN 10"},
                 c.nome);
        EXPECT_NEAR(Generale("PrevalenzaPompa_R").toDouble(), j * 12 + c.dpRitorno + legami, 1e-9)
            << c.nome;
        // A link row counts its own pipe only.
        EXPECT_DOUBLE_EQ(Campo(3, "DPCalid").toDouble(), 0) << c.nome;
        EXPECT_DOUBLE_EQ(Campo(3, "Portata").toDouble(), 95.5) << c.nome;
    }
}

// A strip that is not sized carries no flow: the supply is not balanced,
// it names the segment, keeps no half-balanced values and clears its pump
// head; the return still balances and gives the pump flow.
TEST_F(CalcoloRete, TerminaleSenzaPortata)
{
    Striscia(1, 95.5, {{"A", "R", "", "", 310}});
    Tratto(*reti[0], 1, 2, 10, 1, "A");
    Tratto(*reti[1], 2, 3, 12, 1, "R");
    Calcola();
    EXPECT_DOUBLE_EQ(Campo(1, "DPTubo").toDouble(), 78);
    d->Execute(QStringLiteral("UPDATE DatiCalidorane SET PortataLinea = NULL"));
    // The return side reads another strip row of flow.
    Striscia(1, 95.5, {{"Z", "R2", "", "", 310}});
    reti[1]->Item(1).IDGraficoNodoEstremo = "R2";
    d->Execute(QStringLiteral("UPDATE DatiTubiCalcolo SET IDEstremo = 'R2' WHERE ID_Tratto = 2"));
    const network::RisultatoCalcolo r = Calcola();
    EXPECT_FALSE(r.andataBilanciata);
    EXPECT_TRUE(r.ritornoBilanciato);
    EXPECT_EQ(r.fallimentoAndata.tratto, &reti[0]->Item(1));
    EXPECT_EQ(r.fallimentoAndata.esito, network::EsitoPerdite::PortataNulla);
    EXPECT_DOUBLE_EQ(Campo(1, "DPTubo").toDouble(), 0);
    EXPECT_EQ(Campo(1, "DNTubo").toString(), QString());
    EXPECT_DOUBLE_EQ(reti[0]->Item(1).DPTubo, 0);
    EXPECT_TRUE(Generale("PrevalenzaPompa_A").isNull());
    EXPECT_NEAR(Generale("PrevalenzaPompa_R").toDouble(), PerditaAcciaio(95.5, 12.6) * 12, 1e-9);
    EXPECT_DOUBLE_EQ(Generale("PortataPompa").toDouble(), 95.5);
}

// Recalculate keeps a pipe imposed by hand; the grid's length correction
// of a supply segment counts, that of a D-series link does not.
TEST_F(CalcoloRete, TuboImpostoECorrezioni)
{
    codici = {{"A", "A"}, {"R", "R"}};
    Striscia(3, 95.5, {{"A", "R", "D1H3", "D1H4", 200}, {"", "", "D2H3", "D2H4", 210}});
    Tratto(*reti[0], 1, 2, 10, 3, "A");
    Tratto(*reti[1], 2, 3, 12, 3, "R");
    Tratto(*reti[3], 3, 5, 3, 3, "D1H3", "D2H3");
    Calcola();
    ASSERT_TRUE(reti[0]->SalvaCodiceTubo(1, 13));
    d->Execute(QStringLiteral("UPDATE DatiTubiCalcolo SET CorrLunghezza = 5 WHERE ID_Tratto IN "
                              "(1, 3)"));
    Calcola(false);
    EXPECT_EQ(Campo(1, "DNTubo").toString(), "DN 25");
    EXPECT_EQ(Campo(1, "TuboImposto").toInt(), 1);
    EXPECT_DOUBLE_EQ(Campo(1, "DPTubo").toDouble(), std::round(PerditaAcciaio(95.5, 27.3) * 15));
    EXPECT_DOUBLE_EQ(Campo(3, "DPTubo").toDouble(), std::round(PerditaAcciaio(95.5, 12.6) * 3));
    // Calculate sizes it again.
    Calcola(true);
    EXPECT_EQ(Campo(1, "DNTubo").toString(), "DN 10");
}

// A pipe imposed by hand is named by the catalogue the calculation reads
// (the language of the session) also when its tree cannot be balanced:
// the name its network was stored with in another language is not
// written back over the one a language change gave the grid.
TEST_F(CalcoloRete, ImposedPipeKeepsTheCatalogueNameWhenItsTreeFails)
{
    Striscia(1, 95.5, {{"A", "R", "", "", 310}});
    Tratto(*reti[0], 1, 2, 10, 1, "A");
    Tratto(*reti[1], 2, 3, 12, 1, "R");
    Calcola();
    ASSERT_TRUE(reti[0]->SalvaCodiceTubo(1, 13));
    Calcola(false);
    const QString nome = Campo(1, "NomeTubo").toString();
    ASSERT_EQ(nome, Acciaio().Tubo(13)->nome);
    reti[0]->Item(1).NomeTubo = QStringLiteral("Acciaio DN 25");
    d->Execute(QStringLiteral("UPDATE DatiCalidorane SET PortataLinea = NULL"));
    const network::RisultatoCalcolo r = Calcola(false);
    ASSERT_FALSE(r.andataBilanciata);
    EXPECT_EQ(Campo(1, "TuboImposto").toInt(), 1);
    EXPECT_EQ(Campo(1, "NomeTubo").toString(), nome);
    EXPECT_EQ(reti[0]->Item(1).NomeTubo, nome);
}

// Every terminal row gets the flow and drop of what is at its own end:
// two strips (100 kg/h 300 daPa at A1/R1, 60 kg/h 200 daPa at A2/R2) and a
// door unit (412 kg/h 850 daPa). A row no tree holds still gets its
// strip's values; a door unit at the end of a paired-strip link row gets
// none; the segments in memory take the same values.
TEST_F(CalcoloRete, TerminaliNelleRigheGiuste)
{
    Striscia(1, 100, {{"A1", "R1", "", "", 300}});
    Striscia(1, 60, {{"A2", "R2", "", "", 200}});
    Unita("UA", "UR", 412, 850);
    d->Execute(
        QStringLiteral("INSERT INTO DatiTubiCalcolo (ID_Tratto, TipoDiRete, TipoEstremo, "
                       "IDEstremo, Portata) VALUES (99, 2, 1, ' A2 ', -1), (98, 4, 1000, 'UA', "
                       "-1)"));
    for (int lato : {0, 1}) {
        const qint16 rete = qint16(lato + 2);
        TrattoRete& radice = Tratto(*reti[size_t(lato)], 10 * rete, rete, 10);
        Tratto(radice.Figli(), 10 * rete + 3, rete, 5, 1000, lato ? "UR" : "UA");
        Tratto(radice.Figli(), 10 * rete + 2, rete, 5, 1, lato ? "R2" : "A2");
        Tratto(radice.Figli(), 10 * rete + 1, rete, 5, 1, lato ? "R1" : "A1");
    }
    Calcola();
    struct Riga {
        qint32 id;
        double portata, dpCalid;
    };
    // A type-1 strip's drop counts on its supply row only; the unit's on
    // both.
    const Riga righe[] = {{21, 100, 300}, {22, 60, 200},  {23, 412, 850}, {31, 100, 0},
                          {32, 60, 0},    {33, 412, 850}, {99, 60, 200}};
    for (const Riga& r : righe) {
        EXPECT_DOUBLE_EQ(Campo(r.id, "Portata").toDouble(), r.portata) << r.id;
        EXPECT_DOUBLE_EQ(Campo(r.id, "DPCalid").toDouble(), r.dpCalid) << r.id;
    }
    EXPECT_DOUBLE_EQ(Campo(98, "Portata").toDouble(), -1);
    EXPECT_DOUBLE_EQ(Campo(20, "Portata").toDouble(), 572);
    const TrattoRete& radice = reti[0]->Item(1);
    EXPECT_DOUBLE_EQ(radice.TrattiAValle->Item(1).DPTerminale, 850);
    EXPECT_DOUBLE_EQ(radice.TrattiAValle->Item(2).DPTerminale, 200);
    EXPECT_DOUBLE_EQ(radice.TrattiAValle->Item(3).DPTerminale, 300);
    EXPECT_DOUBLE_EQ(radice.TrattiAValle->Item(3).PortataAValle, 100);
}

// Calculate's writes with the disk full: SQLite cannot make its journal and
// says "unable to open database file"; the designer is told the disk is full.
TEST_F(CalcoloRete, AFullDiskIsToldAsTheFullDisk)
{
    Tratto(*reti[0], 1, 2, 20).PortataAValle = 95.5; // a result its row has not
    Tratto(*reti[0], 2, 2, 10, 0, "A");
    const QStringList righe = testsupport::SuDiscoPieno(File(), [&](const QString& copia) {
        db::Database c(copia);
        using testsupport::RigaErrore;
        return QStringList{RigaErrore("segments", [&] { network::Salvadati(c, *reti[0]); }),
                           RigaErrore("terminals", [&] {
                               network::ScriviTerminali(c, {{2, 95.5, 300, false}});
                           })};
    });
    if (righe.isEmpty())
        GTEST_SKIP() << "no right to mount a small file system here";
    testsupport::DiscoPienoInOgniRiga(righe, 2);
}
