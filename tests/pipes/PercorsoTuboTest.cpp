/*
 * Drives pipe runs on the pipe page as a user would. A toolbar button starts a run: 1 for a
 * supply-and-return pair, 2 for supply, 3 for return. Punta clicks pick the start node, then the
 * end node, then any corners, and Termina or Annulla closes the run from its popup. Each test
 * reads the stored pipes back as segment strings and as node strings of the form
 * start|database|type>end|database|type, and checks the page's mode, prompt and leftover scratch
 * entities. Later tests break the work database or close the window mid-run; the last one calls
 * TrattiDiChiusura directly.
 */
#include "TubiFixture.h"

namespace
{

// Two strips with a supply connection below and a return connection
// above; runs are drawn with the mouse on the pipe page.
class PercorsoTubo : public TubiFixture
{
protected:
    // Strip 1's supply connection ends up at (1000,695) and its return connection at (1000,1305);
    // the tests click near these points and expect the run to snap to them.
    void PreparaStrisce() override
    {
        striscia1 = NuovaStriscia(1000, 1000, "A", "R");
        striscia2 = NuovaStriscia(1600, 1000, "A", "R");
    }
    // "End input" from the run's popup.
    void Termina(double x, double y)
    {
        Scegli("mnTerminaIns");
        Destro(x, y);
    }
    void Annulla(double x, double y)
    {
        Scegli("mnAnnullaIns");
        Destro(x, y);
    }
    // The pipe stored last (pipes divided for it take their numbers first).
    QString Ultimo() { return Tubi().isEmpty() ? QString() : Tubi().last(); }

    // Filled by PreparaStrisce; the node checks use attacco1 as the supply connection and attacco2
    // as the return connection.
    Striscia striscia1, striscia2;
};

TEST_F(PercorsoTubo, SupplyAndReturnRunsFromThePlantRoomToStripsWithCorners)
{
    // With the plant room at the origin, its connection sits at (0,110), so the click at (3,113)
    // below starts the first segment there.
    PosizionaCentrale(0, 0);
    const QString centrale = Centrale();
    ASSERT_FALSE(centrale.isEmpty());

    // Supply and return from the plant room to a free point.
    T().tlbFunzioniTubi_BtnClick(1, QString());
    // The pair command waits for its start node in mode 22, for its end node in mode 23 and for
    // corners in mode 24, each with its own numbered prompt.
    EXPECT_EQ(Modo(), 22);
    EXPECT_EQ(Prompt(), Testo(348));
    Punta(3, 113);
    EXPECT_EQ(Modo(), 23);
    EXPECT_EQ(Prompt(), Testo(281));
    Punta(0, 2000);
    EXPECT_EQ(Modo(), 24);
    EXPECT_EQ(Prompt(), Testo(283));
    Termina(0, 2000);
    EXPECT_EQ(Modo(), 0);
    ASSERT_EQ(Tubi().size(), 1);
    const QString coppia = Tubi().first();
    EXPECT_EQ(Segmenti(coppia), QStringList({"0,110-0,2000"}));
    // The start is the plant room (type 4); the end -1|*|1 is the free point where the run
    // stopped.
    EXPECT_EQ(Nodi(coppia), centrale + "|DBCMain|4>-1|*|1");
    EXPECT_EQ(Valore("SELECT Tipologia FROM DatiTubi").toInt(), 1);
    EXPECT_EQ(Discordanze(), "");

    // A calculation made now must go with the next change of the pipes.
    {
        db::Database d(FileLavoro());
        d.Execute("INSERT INTO DatiTubiCalcolo (ID_Tratto, id_grafico) VALUES (1, ?)", {coppia});
    }

    // Supply from a point on that pipe to the first strip, two corners.
    T().tlbFunzioniTubi_BtnClick(2, QString());
    // (4,1500) falls on the pair pipe and snaps to the tee at (0,1500), and (1003,697) picks strip
    // 1's supply connection as the end node. The next two clicks are corners, so the legs run tee,
    // corner, corner, connection.
    Punta(4, 1500);
    Punta(1003, 697);
    Punta(500, 1500);
    Punta(500, 695);
    Termina(500, 695);
    const QString mandata = Ultimo();
    ASSERT_FALSE(mandata.isEmpty());
    EXPECT_EQ(Segmenti(mandata),
              QStringList({"0,1500-500,1500", "500,1500-500,695", "500,695-1000,695"}));
    EXPECT_EQ(Valore("SELECT Tipologia FROM DatiTubi WHERE id_grafico = ?", {mandata}).toInt(), 2);
    // The pair pipe is divided at the tee now, into two pipes meeting there.
    ASSERT_EQ(Tubi().size(), 3);
    QStringList pezzi = Tubi();
    pezzi.removeAll(mandata);
    EXPECT_FALSE(pezzi.contains(coppia));
    EXPECT_EQ(Segmenti(pezzi[0]), QStringList({"0,110-0,1500"}));
    EXPECT_EQ(Segmenti(pezzi[1]), QStringList({"0,1500-0,2000"}));
    // The inner ends of the two pieces are type 0 junctions that name each other. Both pieces end
    // at the tee, so the supply's start may name either piece.
    EXPECT_EQ(Nodi(pezzi[0]), centrale + "|DBCMain|4>" + pezzi[1] + "|DBCMain|0");
    const QString nodoMandata = Nodi(mandata);
    EXPECT_TRUE(nodoMandata.startsWith(pezzi[0] + "|DBCMain|5>") ||
                nodoMandata.startsWith(pezzi[1] + "|DBCMain|5>"))
        << nodoMandata.toStdString();
    EXPECT_TRUE(nodoMandata.endsWith(">" + striscia1.attacco1 + "|DBCCalid|3"));
    EXPECT_EQ(Conta("DatiTubiCalcolo"), 0);
    EXPECT_EQ(Discordanze(), "");

    // Return from the first strip to the pair pipe, closed vertical first.
    p->StatoORTHO = true;
    T().tlbFunzioniTubi_BtnClick(3, QString());
    // Starts at strip 1's return connection (1000,1305) and ends on the lower piece at (0,1800).
    // With ORTHO on, the pointer left at (1000,1600) makes the closing legs go vertical first.
    Punta(1002, 1303);
    Punta(2, 1800);
    Muovi(1000, 1600);
    Termina(1000, 1600);
    const QString ritorno = Ultimo();
    ASSERT_FALSE(ritorno.isEmpty());
    EXPECT_EQ(Segmenti(ritorno), QStringList({"1000,1305-1000,1800", "1000,1800-0,1800"}));
    EXPECT_EQ(Valore("SELECT Tipologia FROM DatiTubi WHERE id_grafico = ?", {ritorno}).toInt(), 3);
    EXPECT_TRUE(Nodi(ritorno).startsWith(striscia1.attacco2 + "|DBCCalid|3>"));
    // Five pipes: the return adds one, and the piece 0,1500-0,2000 is split again at (0,1800).
    EXPECT_EQ(Tubi().size(), 5);
    EXPECT_EQ(Discordanze(), "");
    // Every scratch entity of the runs is gone.
    for (const char* k : {"tubo", "a", "b", "e"})
        EXPECT_EQ(Temporanee(QLatin1String(k)), 0) << k;
}

TEST_F(PercorsoTubo, ARunCancelledAfterASplitPointChangesNothing)
{
    // A pair pipe along y 2000 with free ends. Starting at (500,2004) lands on it, so storing the
    // run would split it.
    const QString tubo = Tubo("ANDATARITORNO", 1, {{-400, 2000}, {1000, 2000}}, Libero(), Libero());
    const QStringList linee = Linee(p->NomeDBGraficoMAIN, tubo);

    // Cancelled from the popup after the corners.
    T().tlbFunzioniTubi_BtnClick(2, QString());
    Punta(500, 2004);
    Punta(1000, 695);
    Punta(500, 1000);
    Punta(1000, 1000);
    // The two corners have drawn two scratch legs, but nothing is stored until the run ends.
    EXPECT_EQ(Temporanee("tubo"), 2);
    Annulla(1000, 1000);
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Prompt(), "");
    EXPECT_EQ(Tubi(), QStringList({tubo}));
    // Comparing the pipe's lines as well shows that no split was left behind.
    EXPECT_EQ(Linee(p->NomeDBGraficoMAIN, tubo), linee);
    EXPECT_EQ(Discordanze(), "");
    for (const char* k : {"tubo", "a", "b", "e"})
        EXPECT_EQ(Temporanee(QLatin1String(k)), 0) << k;

    // Abandoned with the right button while waiting for the end node.
    menuAperti.clear();
    T().tlbFunzioniTubi_BtnClick(2, QString());
    Punta(500, 2004);
    // A right click before the end node is picked drops the run outright and opens no popup.
    Destro(800, 800);
    EXPECT_EQ(Modo(), 0);
    EXPECT_TRUE(menuAperti.isEmpty());
    EXPECT_EQ(Tubi(), QStringList({tubo}));
    EXPECT_EQ(Temporanee("b"), 0);

    // A new run command drops the unfinished run first.
    T().tlbFunzioniTubi_BtnClick(2, QString());
    Punta(500, 2004);
    Punta(1000, 695);
    Punta(500, 1000);
    // Starting Return mid-run clears the supply run's nodes and its scratch legs, and the page
    // moves to the Return command's mode 28.
    T().tlbFunzioniTubi_BtnClick(3, QString());
    EXPECT_EQ(Modo(), 28);
    EXPECT_EQ(T().Stato().NumeroNodiTubo, 0);
    for (const char* k : {"tubo", "b", "e"})
        EXPECT_EQ(Temporanee(QLatin1String(k)), 0) << k;
    EXPECT_EQ(Tubi(), QStringList({tubo}));
    EXPECT_EQ(Discordanze(), "");
}

// The ids of the LINE records of a graphic database, as an engine reads them.
QStringList LineeDi(engine::DrawingEngine& dbc, const QString& nomeDB)
{
    dbc.DbcPrepara(1);
    dbc.DbcSelezionaDatabase(nomeDB);
    QStringList linee;
    // Reads section E from its first record and stops at end of file or at the first record of
    // another section. It takes an engine as a parameter so the check can also run on a fresh
    // engine once the window is gone.
    for (dbc.DbcCerca("E"); !dbc.DbcFineRecord() && dbc.DbcLeggiCampo("SECTION") == "E";
         dbc.DbcAvanza(1))
        if (dbc.DbcLeggiCampo("DESCR").trimmed() == "LINE")
            linee << dbc.DbcLeggiCampo("ID").trimmed();
    dbc.DbcSelezionaDatabase(QString());
    return linee;
}

TEST_F(PercorsoTubo, EscAtEveryStepDropsTheRun)
{
    const QString tubo = Tubo("ANDATARITORNO", 1, {{-400, 2000}, {1000, 2000}}, Libero(), Libero());
    const QStringList linee = Linee(p->NomeDBGraficoMAIN, tubo);
    const QList<QPointF> punti = {{500, 2004}, {1000, 695}, {500, 1000}, {800, 1000}};
    // passi runs from 0 to 4, so Esc is tried before any click, after the start node, after the
    // end node and after each corner.
    for (int passi = 0; passi <= punti.size(); ++passi) {
        SCOPED_TRACE(passi);
        T().tlbFunzioniTubi_BtnClick(2, QString());
        for (int i = 0; i < passi; ++i)
            Punta(punti[i].x(), punti[i].y());
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(V(), &esc);
        EXPECT_EQ(Modo(), 0);
        EXPECT_EQ(Prompt(), "");
        EXPECT_EQ(T().Stato().NumeroNodiTubo, 0);
        EXPECT_EQ(Tubi(), QStringList({tubo}));
        EXPECT_EQ(Linee(p->NomeDBGraficoMAIN, tubo), linee);
        for (const char* k : {"tubo", "a", "b", "e"})
            EXPECT_EQ(Temporanee(QLatin1String(k)), 0) << k;
    }
    EXPECT_EQ(Discordanze(), "");
}

TEST_F(PercorsoTubo, NoCursorCrossIsLeftOnTheDrawingAfterAnyWayOutOfARun)
{
    // The cross's two lines "z" and "w" of the scratch database: the view
    // paints their image while they are there.
    auto croce = [this] { return Temporanee("z") + Temporanee("w"); };
    const struct {
        const char* via;
        int punti;
    } casi[] = {{"right", 0}, {"esc", 0}, {"other", 0}, {"esc", 2}, {"end", 2}, {"cancel", 2}};
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.via) + " " + std::to_string(c.punti));
        T().tlbFunzioniTubi_BtnClick(2, QString()); // Flow
        Muovi(400, 2500);
        ASSERT_GT(croce(), 0) << "the cross follows the cursor";
        for (int i = 0; i < c.punti; ++i)
            Punta(500 + 300 * i, 3000);
        Muovi(900, 2900);
        const QString via = c.via;
        if (via == "right") {
            Destro(900, 2900);
        } else if (via == "esc") {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(V(), &esc);
        } else if (via == "other") {
            // Starting Return must remove the cross at once, without any pointer move; Esc then
            // leaves that command too.
            T().tlbFunzioniTubi_BtnClick(3, QString()); // Return, before the pointer moves
            EXPECT_EQ(croce(), 0);
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(V(), &esc);
        } else if (via == "end") {
            Termina(900, 2900);
        } else {
            Annulla(900, 2900);
        }
        // Lets any queued event from the way out run before the cross is counted.
        QApplication::processEvents();
        EXPECT_EQ(Modo(), 0);
        EXPECT_EQ(croce(), 0);
    }
}

TEST_F(PercorsoTubo, AWindowClosedMidRunLeavesNothingHalfStored)
{
    const QString tubo = Tubo("ANDATARITORNO", 1, {{-400, 2000}, {1000, 2000}}, Libero(), Libero());
    const QStringList prima = LineeDi(p->DBC(), p->NomeDBGraficoMAIN);
    ASSERT_TRUE(prima.contains(tubo));
    T().tlbFunzioniTubi_BtnClick(2, QString());
    Punta(500, 2004);
    Punta(1000, 695);
    Punta(500, 1000);
    Punta(800, 1000);
    // Destroys the window with the end node and both corners already picked.
    p->close();
    p.reset();
    EXPECT_EQ(Tubi(), QStringList({tubo}));
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM DatiTubi").toInt(), 1);
    engine::DrawingEngine dbc;
    // A fresh engine reads the main database from its file, with nothing shared with the destroyed
    // window.
    EXPECT_EQ(LineeDi(dbc, cartella + "DBCMain"), prima);
}

TEST_F(PercorsoTubo, ARunThatCannotBeStoredLeavesNoLines)
{
    PosizionaCentrale(0, -110);
    const QStringList prima = LineeDi(p->DBC(), p->NomeDBGraficoMAIN);
    T().tlbFunzioniTubi_BtnClick(1, QString());
    Punta(0, 0);
    Punta(0, 1000);
    Punta(500, 500);
    ASSERT_EQ(Temporanee("tubo"), 1);
    {
        db::Database d(FileLavoro());
        // With DatiTubi renamed, storing the run on Termina fails.
        d.Execute("ALTER TABLE DatiTubi RENAME TO DatiTubiAltrove");
    }
    // Answers the error box before it opens, because the box would otherwise wait for the user.
    Box().Prevedi(5); // the error box: Ignore
    Termina(500, 500);
    ASSERT_EQ(Box().Messaggi().size(), 1);
    EXPECT_EQ(Modo(), 0);
    // The failed store must also leave the main drawing without the run's lines.
    EXPECT_EQ(LineeDi(p->DBC(), p->NomeDBGraficoMAIN), prima);
    for (const char* k : {"tubo", "b", "e"})
        EXPECT_EQ(Temporanee(QLatin1String(k)), 0) << k;
    // Clears the recorded box messages, which this test asserted on.
    Box().Azzera();
}

TEST_F(PercorsoTubo, ARunBetweenTwoPipesThatFailsAfterTheFirstDivisionChangesNothing)
{
    const QString a = Tubo("ANDATARITORNO", 1, {{-400, 2000}, {1000, 2000}}, Libero(), Libero());
    const QString b = Tubo("ANDATARITORNO", 1, {{-400, 2600}, {1000, 2600}}, Libero(), Libero());
    const QStringList linee = LineeDi(p->DBC(), p->NomeDBGraficoMAIN);
    T().tlbFunzioniTubi_BtnClick(1, QString());
    Punta(500, 2004);
    Punta(500, 2604);
    ASSERT_EQ(Modo(), 24);
    // The first pipe divides (two rows for one); the second cannot.
    GuastoDopo(3);
    Box().Prevedi(5); // the error box: Ignore
    Termina(500, 2604);
    ASSERT_EQ(Box().Messaggi().size(), 1);
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Tubi(), QStringList({a, b}));
    EXPECT_EQ(Segmenti(a), QStringList({"-400,2000-1000,2000"}));
    EXPECT_EQ(LineeDi(p->DBC(), p->NomeDBGraficoMAIN), linee);
    EXPECT_EQ(Discordanze(), "");
    Box().Azzera();

    // Once the disk has room again the same run divides both pipes.
    {
        db::Database d(FileLavoro());
        // Dropping the trigger that GuastoDopo set up lifts the fault.
        d.Execute("DROP TRIGGER guasto");
    }
    T().tlbFunzioniTubi_BtnClick(1, QString());
    Punta(500, 2004);
    Punta(500, 2604);
    Termina(500, 2604);
    // Each of the two pipes splits into two, and the new run adds one more.
    EXPECT_EQ(Tubi().size(), 5);
    EXPECT_FALSE(Tubi().contains(a));
    EXPECT_FALSE(Tubi().contains(b));
    EXPECT_EQ(Segmenti(Ultimo()), QStringList({"500,2000-500,2600"}));
    EXPECT_EQ(Discordanze(), "");
}

TEST_F(PercorsoTubo, AFailedLookUpRefusesTheNodeAndSaysWhy)
{
    {
        db::Database d(FileLavoro());
        d.Execute("ALTER TABLE DatiTubi RENAME TO DatiTubiAltrove");
    }
    T().tlbFunzioniTubi_BtnClick(2, QString());
    // Beeps are counted from here, so only the refused click's beep is measured.
    const int beep = Box().NumeroBeep();
    Box().Prevedi(5); // the error box: Ignore
    Punta(1000, 695);
    ASSERT_EQ(Box().Messaggi().size(), 1);
    EXPECT_TRUE(Box().Messaggi()[0].testo.contains("ACQUISISCINODOTUBO"))
        << Box().Messaggi()[0].testo.toStdString();
    // The refused node leaves the supply command still waiting for its start in mode 25.
    EXPECT_EQ(Modo(), 25);
    EXPECT_EQ(T().Stato().NumeroNodiTubo, 0);
    EXPECT_EQ(Box().NumeroBeep(), beep + 1);
    Box().Azzera();
}

TEST_F(PercorsoTubo, ARefusedClickKeepsTheStateAndSaysWhy)
{
    T().tlbFunzioniTubi_BtnClick(2, QString());
    const int beep = Box().NumeroBeep();
    Punta(300, 300); // a supply run never starts at a free point
    EXPECT_EQ(Modo(), 25);
    EXPECT_EQ(Box().NumeroBeep(), beep + 1);
    EXPECT_EQ(Prompt(), Testo(961) + " — " + Testo(282));
    EXPECT_EQ(T().Stato().NumeroNodiTubo, 0);
    Punta(1000, 695);
    // A click 0.4 off the start node counts as that node again. It is refused with a beep-free
    // prompt, no box, and mode 26 is kept.
    Punta(1000.4, 695.4); // on the start node again
    EXPECT_EQ(Modo(), 26);
    EXPECT_EQ(Prompt(), Testo(278) + " — " + Testo(281));
    EXPECT_TRUE(Box().Messaggi().isEmpty());
}

TEST_F(PercorsoTubo, AZeroLengthCornerAddsNoLeg)
{
    // One hundred and ten below the origin puts the plant room's connection exactly at (0,0).
    PosizionaCentrale(0, -110);
    T().tlbFunzioniTubi_BtnClick(1, QString());
    Punta(0, 0);
    Punta(0, 1000);
    Punta(500, 0);
    Punta(500, 0); // the rubber band is gone: no leg
    Muovi(500, 0);
    Clic(500, 0); // a rubber band of no length: no leg either
    EXPECT_EQ(Temporanee("tubo"), 1);
    Termina(500, 0);
    ASSERT_EQ(Tubi().size(), 1);
    // With ORTHO off, the closing leg runs straight from the last corner to the end node.
    EXPECT_EQ(Segmenti(Tubi().first()), QStringList({"0,0-500,0", "500,0-0,1000"}));
}

// One closing case: the ORTHO flag, the vertical-first flag, the end point, and the expected legs
// from (0,0).
struct Chiusura {
    bool ortho, verticale;
    double xF, yF;
    QStringList tratti;
};

TEST(ChiusuraTubo, TheLastLegsToTheEndNode)
{
    // An offset of 0.00005 counts as none, but 0.0005 adds a short second leg. With ORTHO off and
    // the end within that margin of the start, no leg is made.
    const Chiusura casi[] = {
        {false, false, 5, 3, {"0,0-5,3"}},
        {true, true, 5, 3, {"0,0-0,3", "0,3-5,3"}},
        {true, false, 5, 3, {"0,0-5,0", "5,0-5,3"}},
        {true, true, 0, 3, {"0,0-0,3"}},
        {true, false, 5, 0, {"0,0-5,0"}},
        {true, true, 0.00005, 3, {"0,0-0,3"}},
        {true, true, 0.0005, 3, {"0,0-0,3", "0,3-0.0005,3"}},
        {false, false, 0.00005, 0.00005, {}},
    };
    for (const Chiusura& c : casi) {
        QStringList r;
        for (const QLineF& l : pipes::TrattiDiChiusura(0, 0, c.xF, c.yF, c.ortho, c.verticale, 0.1))
            r << QStringLiteral("%1,%2-%3,%4").arg(l.x1()).arg(l.y1()).arg(l.x2()).arg(l.y2());
        EXPECT_EQ(r, c.tratti) << c.ortho << c.verticale << c.xF << c.yF;
    }
}

} // namespace
