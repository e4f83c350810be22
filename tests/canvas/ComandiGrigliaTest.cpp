/*
 * Checks the grid and snap settings: the switch labels, the step dialog with its rounding and
 * refusals, and a grid node picked on the drawing. The pick closes the step dialog, waits for a
 * click on the canvas, then reopens the dialog. That is why two dialog scripts are queued and
 * AttendiDialoghi runs the event loop until both are used. Grid lines are read back from the GRID
 * database to check where they fall.
 */
#include "ComandiFixture.h"

#include "canvas/mPassiGrigliaESnap.h"
#include "project/IndicatoriDisegno.h"

#include <QLabel>
#include <QLineEdit>
#include <QThread>

namespace
{

class Griglia : public ComandiFixture
{
protected:
    // Only a release at (2,2) is sent, which is enough for the label to flip its switch.
    void CliccaEtichetta(QLabel* l)
    {
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(l, &e);
    }
    bool Memorizzato(const char* campo)
    {
        return Valore(QString("SELECT %1 FROM DatiGenerali").arg(campo)).toInt() != 0;
    }
    // Vertical grid lines: their x, sorted.
    QList<double> LineeVerticali()
    {
        QList<double> r;
        engine::DrawingEngine& dbc = p->DBC();
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(p->NomeDBGraficoGRID);
        for (dbc.DbcCerca("E"); !dbc.DbcFineRecord() && dbc.DbcLeggiCampo("SECTION") == "E";
             dbc.DbcAvanza(1))
            if (dbc.DbcLeggiCampo("VX1").toDouble() == dbc.DbcLeggiCampo("VX2").toDouble())
                r << dbc.DbcLeggiCampo("VX1").toDouble();
        dbc.DbcSelezionaDatabase(QString());
        std::sort(r.begin(), r.end());
        return r;
    }
    void Casella(canvas::mPassiGrigliaESnap& d, const char* nome, const QString& testo)
    {
        d.Casella(nome)->setText(testo);
    }
    // Lets the event loop run until every scripted dialog has been used.
    void AttendiDialoghi()
    {
        for (int i = 0; i < 500 && !dialoghi.empty(); ++i) {
            QApplication::processEvents();
            QThread::msleep(2);
        }
    }
};

// Clicking any label of a switch flips it and stores it, and every label of that switch then shows
// the on or off text.
TEST_F(Griglia, EachSwitchLabelTurnsItsSwitchOnEveryPageAndStoresIt)
{
    project::IndicatoriDisegno& ind = p->Indicatori();
    const struct {
        int interruttore;
        bool project::StatoProgetto::*membro;
        const char* campo;
        int acceso, spento;
    } casi[] = {{0, &project::StatoProgetto::StatoGriglia, "StatoGriglia", 237, 305},
                {1, &project::StatoProgetto::StatoSnap, "StatoSnap", 238, 307},
                {2, &project::StatoProgetto::StatoORTHO, "StatoORTHO", 239, 306}};
    for (const auto& c : casi) {
        for (QLabel* etichetta : ind.Etichette(c.interruttore)) {
            const bool prima = (*p).*c.membro;
            CliccaEtichetta(etichetta);
            EXPECT_EQ((*p).*c.membro, !prima) << etichetta->objectName().toStdString();
            EXPECT_EQ(Memorizzato(c.campo), !prima) << c.campo;
            for (QLabel* altra : ind.Etichette(c.interruttore))
                EXPECT_EQ(altra->text(), Testo(!prima ? c.acceso : c.spento));
        }
    }
    EXPECT_EQ(ind.Etichette(2).size(), 2u); // no ortho label on the door-unit page
}

TEST_F(Griglia, StepsAreRoundedStoredAndTheGridRebuilt)
{
    // Steps are shown with two decimals and the node with four. Both the comma and the dot are
    // accepted as the decimal point.
    Dialogo<canvas::mPassiGrigliaESnap>([&](canvas::mPassiGrigliaESnap& d) {
        EXPECT_EQ(d.Casella("txtPassoHGrid")->text(), "2,00");
        EXPECT_EQ(d.Casella("txtPosXNodo")->text(), "0,0000");
        Casella(d, "txtPassoHGrid", "10,333");
        Casella(d, "txtPassoVGrid", "25");
        Casella(d, "txtPosXNodo", "5.123456");
        Casella(d, "txtPassoHSnap", "0.5");
        d.cmdOK_Click();
    });
    C().Comando("mnImpostaGriglia");
    // 10,333 rounds to 10.33 and 5.123456 to 5.1235. The first vertical line falls on the node,
    // with the next one a step away.
    EXPECT_EQ(p->PassoHGrid, 10.33);
    EXPECT_EQ(p->PosizioneXNodo, 5.1235);
    EXPECT_EQ(p->PassoHSnap, 0.5);
    EXPECT_EQ(Valore("SELECT PassoHGrid FROM DatiGenerali").toDouble(), 10.33);
    EXPECT_EQ(Valore("SELECT PosizioneXNodo FROM DatiGenerali").toDouble(), 5.1235);
    const QList<double> x = LineeVerticali();
    ASSERT_FALSE(x.isEmpty());
    EXPECT_NEAR(x.first(), 5.1235, 1e-6);
    EXPECT_NEAR(x[1] - x[0], 10.33, 1e-6);
}

// Zero, negative, empty and non-numeric steps are refused, and so are steps of 0.001 and 0.0001. A
// refused OK leaves the dialog open, so the script rejects it. Each message uses its one answer.
TEST_F(Griglia, BadStepsAreRefusedAndNothingChanges)
{
    const double passo = p->PassoHGrid;
    const struct {
        const char* casella;
        const char* testo;
    } casi[] = {{"txtPassoHGrid", "0"},     {"txtPassoVGrid", "-1"}, {"txtPassoHSnap", "abc"},
                {"txtPassoVSnap", ""},      {"txtPosXNodo", "x"},    {"txtPassoHGrid", "0.001"},
                {"txtPassoHGrid", "0.0001"}};
    for (const auto& c : casi) {
        testsupport::Messaggi().Prevedi(platform::rOK);
        Dialogo<canvas::mPassiGrigliaESnap>([&](canvas::mPassiGrigliaESnap& d) {
            Casella(d, c.casella, c.testo);
            d.cmdOK_Click();
            EXPECT_FALSE(d.ChiusoConOK()) << c.casella << "=" << c.testo;
            d.reject();
        });
        C().Comando("mnImpostaGriglia");
        EXPECT_EQ(p->PassoHGrid, passo);
    }
    EXPECT_TRUE(testsupport::Messaggi().Inattesi().isEmpty());
    EXPECT_EQ(testsupport::Messaggi().RisposteNonUsate(), 0);
}

TEST_F(Griglia, TheGridGoesThroughANodePickedOnTheDrawing)
{
    // The first dialog starts the pick, then the second one opens with the picked node.
    Dialogo<canvas::mPassiGrigliaESnap>([](canvas::mPassiGrigliaESnap& d) { d.bntPick_Click(); });
    Dialogo<canvas::mPassiGrigliaESnap>([](canvas::mPassiGrigliaESnap& d) {
        EXPECT_EQ(d.Casella("txtPosXNodo")->text(), "3,0000");
        EXPECT_EQ(d.Casella("txtPosYNodo")->text(), "5,0000");
        d.cmdOK_Click();
    });
    RispondiPick({{3, 5}});
    C().Comando("mnImpostaGriglia");
    AttendiDialoghi();
    EXPECT_TRUE(dialoghi.empty());
    // Steps of 2 m through x = 3: the first line at 1.
    EXPECT_EQ(p->PrimoNodoGrigliaX, 1);
    EXPECT_EQ(p->PrimoNodoGrigliaY, 1);
    EXPECT_EQ(LineeVerticali().value(0), 1);
    EXPECT_EQ(Valore("SELECT PosizioneXNodo FROM DatiGenerali").toDouble(), 3);
    EXPECT_EQ(Valore("SELECT PrimoNodoGrigliaX FROM DatiGenerali").toDouble(), 1);
}

// After a cancel the picked node 7 stays in the project, but it is neither stored nor used for the
// grid. The next OK stores it and moves the first line to 1, since 7 mod 2 is 1.
TEST_F(Griglia, ACancelAfterAPickKeepsTheNodeUnstored)
{
    Dialogo<canvas::mPassiGrigliaESnap>([](canvas::mPassiGrigliaESnap& d) { d.bntPick_Click(); });
    Dialogo<canvas::mPassiGrigliaESnap>([](canvas::mPassiGrigliaESnap& d) { d.reject(); });
    RispondiPick({{7, 9}});
    C().Comando("mnImpostaGriglia");
    AttendiDialoghi();
    EXPECT_NEAR(p->PosizioneXNodo, 7, 1e-6);
    EXPECT_EQ(Valore("SELECT PosizioneXNodo FROM DatiGenerali").toDouble(), 0);
    EXPECT_EQ(LineeVerticali().value(0), 0);
    // The next opening shows it, and its OK moves the grid.
    Dialogo<canvas::mPassiGrigliaESnap>([](canvas::mPassiGrigliaESnap& d) {
        EXPECT_EQ(d.Casella("txtPosXNodo")->text(), "7,0000");
        d.cmdOK_Click();
    });
    C().Comando("mnImpostaGriglia");
    EXPECT_EQ(LineeVerticali().value(0), 1);
    EXPECT_EQ(Valore("SELECT PosizioneXNodo FROM DatiGenerali").toDouble(), 7);
}

TEST_F(Griglia, TheCommandsAreLockedWhileTheNodePickWaits)
{
    ASSERT_TRUE(p->azione("mnDisegno")->isEnabled());
    ASSERT_TRUE(p->azione("mnModifica")->isEnabled());
    Dialogo<canvas::mPassiGrigliaESnap>([](canvas::mPassiGrigliaESnap& d) { d.bntPick_Click(); });
    Dialogo<canvas::mPassiGrigliaESnap>([](canvas::mPassiGrigliaESnap& d) { d.reject(); });
    bool inScelta = false, bloccati = false;
    // Fires once the pick is waiting in the event loop: it records whether the view is picking and
    // whether the commands are disabled, then sends Escape to end the pick.
    QTimer::singleShot(0, [&] {
        inScelta = V()->InScelta();
        bloccati = !p->azione("mnDisegno")->isEnabled() && !p->azione("mnModifica")->isEnabled();
        QKeyEvent k(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(V(), &k);
    });
    C().Comando("mnImpostaGriglia");
    AttendiDialoghi();
    ASSERT_TRUE(inScelta);
    EXPECT_TRUE(bloccati);
    EXPECT_TRUE(p->azione("mnDisegno")->isEnabled());
    EXPECT_TRUE(p->azione("mnModifica")->isEnabled());
}

} // namespace
