/*
 * Tests for zone deletion on two adjacent zones that split the building's lower half at x = 40.
 * SetUp puts strips on CALID layers named after each zone's graphic id, starts a pipe at the left
 * strip's connection and adds rows for the strip, the pipe and a network analysis. The tests pick
 * a point to choose a zone, then check the graphic stores through Esiste and EsisteLayer and the
 * tables through counts. Picks are answered by the fixture's timer while the command's modal pick
 * waits.
 */
#include "CanvasFixture.h"

#include "graphicdb/RecordGrafici.h"

namespace
{

// Two zones side by side; the left one has a drawn strip whose first
// connection starts a pipe, and the network has been calculated.
class CancellaZona : public CanvasFixture
{
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        DisegnaLocale({{0, 0}, {100, 0}, {100, 60}, {0, 60}});
        ASSERT_TRUE(DisegnaZona(0, 0, 40, 30));
        ASSERT_TRUE(DisegnaZona(40, 0, 100, 30));
        // Zones are looked up by their Zona number; the first drawn is 1.
        idA = IdZona(1);
        idB = IdZona(2);

        engine::DrawingEngine& dbc = p->DBC();
        graphicdb::ApriDatabase(dbc, p->NomeDBGraficoCALID);
        // Strips go on the CALID layer whose name is the zone's graphic id. That is how
        // EsisteLayer(idA) can detect the layer's removal.
        dbc.DbcLayerCorrente(idA);
        dbc.DbcAggiungiLinea("", 5, 5, 35, 5); // the strip
        striscia = dbc.DbcIDCorrente().trimmed();
        dbc.DbcAggiungiLinea("", 5, 5, 5, 6); // its connection
        attacco = dbc.DbcIDCorrente().trimmed();
        dbc.DbcLayerCorrente(idB);
        dbc.DbcAggiungiLinea("", 45, 5, 95, 5); // a strip of the other zone
        strisciaB = dbc.DbcIDCorrente().trimmed();
        graphicdb::ApriDatabase(dbc, p->NomeDBGraficoMAIN);
        dbc.DbcLayerCorrente("ANDATA");
        dbc.DbcAggiungiLinea("", 5, 6, 5, 50);
        tubo = dbc.DbcIDCorrente().trimmed();
        graphicdb::RilasciaDatabase(dbc);

        db::Database d(FileLavoro());
        const QVariant calid =
            d.Valore("SELECT ID FROM DatiCalidorane WHERE id_grafico = ?", {idA});
        d.Execute("INSERT INTO LunghezzeStriscie (ID_Calidorane, id_graficoStriscia, "
                  "id_graficoAttacco1) VALUES (?, ?, ?)",
                  {calid, striscia, attacco});
        // The pipe's start node is the strip connection in DBCCalid; its end node has id '-1' with
        // database '*'.
        d.Execute("INSERT INTO DatiTubi (id_grafico, OrdineSegmento, id_graficoNodoI, "
                  "DBGraficoNodoI, id_graficoNodoF, DBGraficoNodoF) VALUES (?, 1, ?, "
                  "'DBCCalid', '-1', '*')",
                  {tubo, attacco});
        d.Execute("INSERT INTO DatiTubiCalcolo (id_grafico) VALUES (?)", {tubo});
        // One analysis row, so the test can see that the deletion clears it.
        d.Execute("INSERT INTO DatiAnalisiReti DEFAULT VALUES");
    }
    QString IdZona(int n)
    {
        return Valore("SELECT id_grafico FROM DatiZone WHERE Zona = ?", {n}).toString();
    }
    // Opens the named graphic database, searches for an exact id and releases the database before
    // returning.
    bool Esiste(const QString& nomeDB, const QString& id)
    {
        engine::DrawingEngine& dbc = p->DBC();
        graphicdb::ApriDatabase(dbc, nomeDB);
        const bool r = graphicdb::CercaEntitaEsatta(dbc, id);
        graphicdb::RilasciaDatabase(dbc);
        return r;
    }
    bool EsisteLayer(const QString& nome)
    {
        engine::DrawingEngine& dbc = p->DBC();
        graphicdb::ApriDatabase(dbc, p->NomeDBGraficoCALID);
        // The layer exists when a lookup by name returns a non-empty id.
        const bool r = !graphicdb::IdLayerPerNome(dbc, nome).isEmpty();
        graphicdb::RilasciaDatabase(dbc);
        return r;
    }
    // Everything the deletion may touch, to compare before and after.
    QStringList Istantanea()
    {
        QStringList r;
        for (const char* t : {"DatiZone", "DatiCalidorane", "LunghezzeStriscie", "DatiTubi",
                              "DatiTubiCalcolo", "DatiAnalisiReti"})
            r << QString("%1:%2").arg(t).arg(Conta(t));
        r << EntitaMain() << EntitaDi(p->NomeDBGraficoCALID);
        return r;
    }

    QString idA, idB, striscia, attacco, strisciaB, tubo;
};

TEST_F(CancellaZona, TheZoneGoesWithItsRowsItsLayerItsStripsAndThePipesOnThem)
{
    // 20,15 lies inside the left zone (0–40 by 0–30).
    RispondiPick({{20, 15}});
    testsupport::Messaggi().Prevedi(platform::rSi);
    C().Comando("mnCancellaZona");

    ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
    EXPECT_EQ(testsupport::Messaggi().Messaggi()[0].testo, Testo(329));
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Prompt(), "");
    EXPECT_FALSE(Esiste(p->NomeDBGraficoMAIN, idA));
    EXPECT_TRUE(Esiste(p->NomeDBGraficoMAIN, idB));
    EXPECT_FALSE(Esiste(p->NomeDBGraficoMAIN, tubo));
    EXPECT_FALSE(EsisteLayer(idA));
    EXPECT_TRUE(EsisteLayer(idB));
    EXPECT_FALSE(Esiste(p->NomeDBGraficoCALID, striscia));
    EXPECT_FALSE(Esiste(p->NomeDBGraficoCALID, attacco));
    EXPECT_TRUE(Esiste(p->NomeDBGraficoCALID, strisciaB));
    // The remaining zone is renumbered 1 but keeps its description "Z-2".
    EXPECT_EQ(Valore("SELECT Zona || '|' || Descrizione FROM DatiZone").toString(), "1|Z-2");
    EXPECT_EQ(Conta("DatiCalidorane"), 1);
    EXPECT_EQ(Conta("LunghezzeStriscie"), 0);
    EXPECT_EQ(Conta("DatiTubi"), 0);
    EXPECT_EQ(Conta("DatiTubiCalcolo"), 0);
    EXPECT_EQ(Conta("DatiAnalisiReti"), 0);
    EXPECT_TRUE(p->azione("mnCancellaZona")->isEnabled());
    // StatoBtn3 stays 1 while at least one zone remains.
    EXPECT_EQ(Valore("SELECT StatoBtn3 FROM DatiGenerali").toInt(), 1);
}

TEST_F(CancellaZona, DeletingTheLastZoneDisablesItsPagesAndTheCommand)
{
    // 20 falls in the left zone and 70 in the right one, so both are deleted in turn.
    for (double x : {20.0, 70.0}) {
        RispondiPick({{x, 15}});
        testsupport::Messaggi().Prevedi(platform::rSi);
        C().Comando("mnCancellaZona");
    }
    EXPECT_EQ(Conta("DatiZone"), 0);
    EXPECT_FALSE(p->azione("mnCancellaZona")->isEnabled());
    EXPECT_EQ(Valore("SELECT StatoBtn3 + StatoBtn4 + StatoBtn8 FROM DatiGenerali").toInt(), 0);
}

// Ways the command ends with nothing deleted.
TEST_F(CancellaZona, NothingChangesWithoutAConfirmedZone)
{
    // Each case gives the pick answer, the Yes/No reply expected (0 when no question should
    // appear) and a label for failure output.
    const struct {
        Risposta pick;
        int risposta; // 0: no question expected
        const char* caso;
    } casi[] = {
        {{20, 15}, platform::rNo, "answer No"},
        {{0, 0, Qt::Key_Escape}, 0, "Esc"},
        {{20, 15, -2}, 0, "right button"},
        {{40, 15}, 0, "on the border of two zones"},
        {{50, 50}, 0, "in no zone"},
    };
    for (const auto& c : casi) {
        const QStringList prima = Istantanea();
        // Each case starts with an empty message log, so that counts and unexpected messages refer
        // to this case alone.
        testsupport::Messaggi().Azzera();
        RispondiPick({c.pick});
        if (c.risposta)
            testsupport::Messaggi().Prevedi(c.risposta);
        C().Comando("mnCancellaZona");
        EXPECT_EQ(Istantanea(), prima) << c.caso;
        EXPECT_EQ(testsupport::Messaggi().Messaggi().size(), c.risposta ? 1 : 0) << c.caso;
        // No message box appeared without a queued reply.
        EXPECT_TRUE(testsupport::Messaggi().Inattesi().isEmpty()) << c.caso;
        EXPECT_EQ(Modo(), 0) << c.caso;
        EXPECT_EQ(Prompt(), "") << c.caso;
        // The command must unlock the other commands however it ends.
        EXPECT_TRUE(p->azione("mnZone")->isEnabled()) << c.caso << ": commands unlocked";
    }
}

TEST_F(CancellaZona, TheCommandsAreLockedWhileThePickWaits)
{
    bool bloccati = false;
    // Fires inside the modal pick that Comando starts. It records whether the commands are locked,
    // then sends Esc so that Comando returns.
    QTimer::singleShot(0, [&] {
        bloccati = !p->azione("mnZone")->isEnabled() && !p->azione("mnLocale")->isEnabled();
        QKeyEvent k(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(V(), &k);
    });
    C().Comando("mnCancellaZona");
    EXPECT_TRUE(bloccati);
    EXPECT_TRUE(p->azione("mnZone")->isEnabled());
}

TEST_F(CancellaZona, APickEndedByClosingTheWindowEndsTheCommandCleanly)
{
    const QStringList prima = Istantanea();
    // Closing the window while the pick waits must end the command without leaving a mode, a
    // prompt or changes.
    QTimer::singleShot(0, [&] { p->close(); });
    C().Comando("mnCancellaZona");
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Prompt(), "");
    EXPECT_EQ(Istantanea(), prima);
}

} // namespace
