/*
 * Tests changing the type of a door unit and deleting it from the popup menu. SetUp places one KVA
 * 10-2 unit at (300, 400) and keeps its record in u. Tubi hangs pipes on that unit's connections.
 * Answers to message boxes are queued with Box().Prevedi before the popup that asks. Refused,
 * cancelled or failed commands are checked by comparing an Istantanea taken before with one taken
 * after. Triggers created through Valore make a table's rows fail, so the tests can reach the
 * failure paths.
 */
#include "AerotermiFixture.h"

#include "units/ModificheUSP.h"

using namespace provausp;

namespace
{

class ModificheUSPTest : public AerotermiFixture
{
protected:
    // Clearing aperte after the insert means each test counts only the choice dialogs that its own
    // commands open.
    void SetUp() override
    {
        AerotermiFixture::SetUp();
        Inserisci("KVA 10-2", {{300, 400}});
        ASSERT_EQ(Unita().size(), 1u);
        u = Unita()[0];
        aperte.clear();
    }
    // A supply pipe from the unit's supply connection and a return pipe
    // from its return connection, down to free points; a second supply
    // pipe at the supply connection when asked.
    QStringList Tubi(bool secondo = false)
    {
        QStringList t;
        // The nodes a and r stand for the unit's supply and return connections as pipe ends;
        // Libero() gives the free end at the other side.
        const pipes::NodoTubo a{u.mandata, pipes::DBCalid, pipes::TipoNodo::USP, 0, {}, 0, 0};
        const pipes::NodoTubo r{u.ritorno, pipes::DBCalid, pipes::TipoNodo::USP, 0, {}, 0, 0};
        // The pipes start at the connection points, which for a unit at (300, 400) at angle 0 are
        // (325, 345) for supply and (275, 345) for return.
        t << Tubo("ANDATA", 2, {{325, 345}, {325, 100}}, a, Libero());
        t << Tubo("RITORNO", 3, {{275, 345}, {275, 100}}, r, Libero());
        // This pipe ends at the supply connection instead of starting there, so that connection
        // carries two pipes.
        if (secondo)
            t << Tubo("ANDATA", 2, {{500, 100}, {500, 345}, {325, 345}}, Libero(), a);
        return t;
    }
    // The unit placed by SetUp; the last test reloads it after placing a new unit.
    struct Unita u;
};

} // namespace

TEST_F(ModificheUSPTest, ChangeTypeRecalculatesAndKeepsNumberPlaceAndDrawing)
{
    // The CALID drawing's entities are captured here so the test can show afterwards that the
    // change left them unchanged.
    const QString entita = EntitaDi(p->NomeDBGraficoCALID).join(QLatin1Char(10));
    // The answer picks model KVA 08-2 with material 2 and confirms; material 2 is what tipoTubi
    // reads back below.
    Rispondi({{"KVA 08-2", 2, true}});
    Popup(300, 400, "mnCambiaTipoAerotermo");
    ASSERT_EQ(aperte.size(), 1u);
    // Opened on the unit's model and material, with OK and Cancel.
    EXPECT_EQ(aperte[0].modello, "KVA 10-2");
    EXPECT_EQ(aperte[0].materiale, 1);
    EXPECT_EQ(aperte[0].ok, Testo(6));
    const auto v = Unita();
    ASSERT_EQ(v.size(), 1u);
    // These are the worked-example figures of CalcoloUSPTest for model 9 with 80/20 water and the
    // zone at 15.
    EXPECT_EQ(v[0].modello, 9);
    EXPECT_EQ(v[0].nome, "KVA 08-2");
    EXPECT_EQ(v[0].tipoTubi, 2);
    EXPECT_EQ(v[0].portata, 346);
    EXPECT_EQ(v[0].dp, 1859);
    EXPECT_EQ(v[0].resa, 8051);
    EXPECT_DOUBLE_EQ(v[0].contH2O, 1.9);
    EXPECT_DOUBLE_EQ(v[0].aria, 1900);
    // The pointers to members compare the ids of block, connections, label and zone, plus the
    // drawn number, all of which must survive the change.
    for (auto campo : {&Unita::usp, &Unita::mandata, &Unita::ritorno, &Unita::testo, &Unita::zona,
                       &Unita::numeroSuDisegno})
        EXPECT_EQ(v[0].*campo, u.*campo);
    EXPECT_EQ(v[0].numero, u.numero);
    EXPECT_EQ(v[0].IDZona, u.IDZona);
    EXPECT_EQ(CampoCalid(u.testo, "TEXT"), "1,1S - (KVA 08-2)");
    EXPECT_EQ(EntitaDi(p->NomeDBGraficoCALID).join(QLatin1Char(10)), entita);
    EXPECT_EQ(p->IDUSPSelezionato, u.usp.trimmed());
    EXPECT_TRUE(Box().Messaggi().isEmpty());
}

TEST_F(ModificheUSPTest, ChangeTypeThatWouldCarryNoWaterChangesNothing)
{
    // The zone now as warm as the water's mean: the new model gives no flow.
    Valore("UPDATE DatiZone SET Temperatura = 69.99");
    const QString prima = Istantanea();
    Rispondi({{"KVA 30-3", 1, true}});
    Box().Prevedi(platform::rOK);
    Popup(300, 400, "mnCambiaTipoAerotermo");
    ASSERT_EQ(Box().Messaggi().size(), 1);
    EXPECT_EQ(Box().Messaggi()[0].testo, Testo(738));
    EXPECT_EQ(Istantanea(), prima);
}

TEST_F(ModificheUSPTest, ChangeTypeCancelledOrWithoutZoneTemperatureChangesNothing)
{
    const QString prima = Istantanea();
    // The false answer cancels the dialog.
    Rispondi({{"KVA 30-3", 2, false}});
    Popup(300, 400, "mnCambiaTipoAerotermo");
    EXPECT_EQ(aperte.size(), 1u);
    // With a zone temperature of 0 the command stops before opening the choice.
    Valore("UPDATE DatiZone SET Temperatura = 0");
    Popup(300, 400, "mnCambiaTipoAerotermo");
    EXPECT_EQ(aperte.size(), 1u); // not opened
    EXPECT_EQ(Istantanea(), prima);
    EXPECT_TRUE(Box().Messaggi().isEmpty());
}

TEST_F(ModificheUSPTest, DeleteTakesEveryPipeAtBothConnectionsAndTheCalculation)
{
    const QStringList tubi = Tubi(true);
    // There are three pipes, and the three-point second supply pipe accounts for two of the four
    // rows.
    ASSERT_EQ(Conta("DatiTubi"), 1 + 1 + 2);
    // Rows of a previous calculation are seeded so the test can show that the delete clears them.
    Valore("INSERT INTO DatiTubiCalcolo (TipoDiRete) VALUES (2)");
    Valore("INSERT INTO DatiAnalisiReti (QualeRete) VALUES (0)");
    Box().Prevedi(platform::rSi);
    Popup(300, 400, "mnCancellaAerotermo");
    ASSERT_EQ(Box().Messaggi().size(), 1);
    const auto& domanda = Box().Messaggi()[0];
    EXPECT_EQ(domanda.testo, Testo(740));
    EXPECT_EQ(domanda.titolo, Testo(70));
    EXPECT_EQ(domanda.icona, platform::Icona::Domanda);
    EXPECT_EQ(domanda.pulsanti, platform::Pulsanti::SiNo);
    EXPECT_EQ(domanda.pulsantePredefinito, 2); // No

    EXPECT_TRUE(Unita().empty());
    EXPECT_EQ(Conta("DatiTubi"), 0);
    for (const QString& t : tubi)
        EXPECT_TRUE(Linee(p->NomeDBGraficoMAIN, t).isEmpty()) << t.toStdString();
    // Each of the four ids must read back an empty DESCR once the unit is gone.
    for (const QString& id : {u.usp, u.mandata, u.ritorno, u.testo})
        EXPECT_EQ(CampoCalid(id.trimmed(), "DESCR"), "") << id.toStdString();
    EXPECT_EQ(Conta("DatiTubiCalcolo"), 0);
    EXPECT_EQ(Conta("DatiAnalisiReti"), 0);
}

TEST_F(ModificheUSPTest, DeleteWithoutPipesOrAnsweredNo)
{
    // No: nothing goes, the unit is shown normal again.
    const QString prima = Istantanea();
    Box().Prevedi(platform::rNo);
    Popup(300, 400, "mnCancellaAerotermo");
    EXPECT_EQ(Istantanea(), prima);
    // Yes on a unit without pipes: the pipes of others stay.
    Inserisci("KVA 10-2", {{1500, 400}});
    const auto altra = Unita()[1];
    const pipes::NodoTubo a{altra.mandata, pipes::DBCalid, pipes::TipoNodo::USP, 0, {}, 0, 0};
    const QString tubo = Tubo("ANDATA", 2, {{1525, 345}, {1525, 100}}, a, Libero());
    Box().Prevedi(platform::rSi);
    // This deletes the pipe-less unit at (300, 400); the other unit and its pipe must stay.
    Popup(300, 400, "mnCancellaAerotermo");
    ASSERT_EQ(Unita().size(), 1u);
    EXPECT_EQ(Unita()[0].usp, altra.usp);
    EXPECT_EQ(Linee(p->NomeDBGraficoMAIN, tubo).size(), 1);
    EXPECT_EQ(Conta("DatiTubi"), 1);
}

TEST_F(ModificheUSPTest, AFailedDeleteLeavesUnitAndPipes)
{
    Tubi();
    const QString prima = Istantanea();
    // The rows fail after the drawing was changed.
    Valore("CREATE TRIGGER rifiuta BEFORE DELETE ON DatiTubi BEGIN SELECT RAISE(ABORT, 'no'); "
           "END");
    Box().Prevedi(platform::rSi);
    // The first answer is Yes to the question and the second is Ignore to the error; the equal
    // snapshot shows that the drawing edits were undone.
    Box().Prevedi(platform::rIgnora);
    Popup(300, 400, "mnCancellaAerotermo");
    ASSERT_EQ(Box().Messaggi().size(), 2);
    EXPECT_EQ(Istantanea(), prima);
}

TEST_F(ModificheUSPTest, AFailedChangeOfTypeLeavesRowAndLabel)
{
    const QString prima = Istantanea();
    // Every DatiUSP update aborts, so the recalculated row cannot be written.
    Valore("CREATE TRIGGER rifiuta BEFORE UPDATE ON DatiUSP BEGIN SELECT RAISE(ABORT, 'no'); END");
    Rispondi({{"KVA 08-2", 2, true}});
    Box().Prevedi(platform::rIgnora);
    Popup(300, 400, "mnCambiaTipoAerotermo");
    ASSERT_EQ(Box().Messaggi().size(), 1);
    EXPECT_EQ(Istantanea(), prima);
    // The label keeps the old model's name.
    EXPECT_EQ(CampoCalid(u.testo, "TEXT"), "1,1S - (KVA 10-2)");
}

// A unit without pipes was in no network: deleting it keeps the
// calculation, its networks, pump figures and balancing table; with its
// pipes it takes them all.
TEST_F(ModificheUSPTest, DeleteWithoutPipesKeepsTheCalculation)
{
    // Seeds the calculation tables, the balancing table and the pump figures.
    const auto calcolo = [this] {
        Valore("INSERT INTO DatiTubiCalcolo (TipoDiRete) VALUES (2)");
        Valore("INSERT INTO DatiAnalisiReti (QualeRete) VALUES (0)");
        Valore("INSERT INTO StampaDPBilanciamento (Tratto_andata, Portata, DPBil) VALUES "
               "('1 - 2', 120, 80)");
        Valore("UPDATE DatiGenerali SET PortataPompa = 240, PrevalenzaPompa_A = 900, "
               "PrevalenzaPompa_R = 300");
    };
    // The three row counts and the pump figures are joined into one string, with 'null' shown for
    // any NULL column.
    const auto stato = [this] {
        return QStringList{QString::number(Conta("DatiTubiCalcolo")),
                           QString::number(Conta("DatiAnalisiReti")),
                           QString::number(Conta("StampaDPBilanciamento")),
                           Valore("SELECT COALESCE(PortataPompa, 'null') || ' ' || "
                                  "COALESCE(PrevalenzaPompa_A, 'null') || ' ' || "
                                  "COALESCE(PrevalenzaPompa_R, 'null') FROM DatiGenerali")
                               .toString()}
            .join('|');
    };
    calcolo();
    Box().Prevedi(platform::rSi);
    Popup(300, 400, "mnCancellaAerotermo");
    EXPECT_TRUE(Unita().empty());
    EXPECT_EQ(stato(), "1|1|1|240.0 900.0 300.0");

    // The unit is placed again in the same spot and u is reloaded, so that Tubi attaches to the
    // new connections.
    Inserisci("KVA 10-2", {{300, 400}});
    ASSERT_EQ(Unita().size(), 1u);
    u = Unita()[0];
    Tubi();
    Box().Prevedi(platform::rSi);
    Popup(300, 400, "mnCancellaAerotermo");
    EXPECT_TRUE(Unita().empty());
    EXPECT_EQ(stato(), "0|0|0|null null null");
}
