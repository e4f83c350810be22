/*
 * Tests a project window's grid and snap settings: closing the settings with OK, cancel or a bad
 * step, rebuilding grid lines in the grid database, abandoning a node pick, and clicks on the
 * drawing indicators. Progetto opens a project with Unita 100, start 0,0 and a 1000 by 500
 * drawing, so settings in project units become drawing units times 100. Dialogo copies the current
 * values into an OK result. Each test changes only the fields it checks before passing the result
 * to SettaggioGrigliaChiuso. Stored values are read back with Generale.
 */
#include "ProgettoFixture.h"

#include "SottosistemiFinti.h"
#include "app/TabellaStringhe.h"
#include "app/mMain.h"
#include "db/DataControl.h"
#include "project/IndicatoriDisegno.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>

using project::mProgetto;
using project::ValoriGrigliaSnap;

namespace
{

class GrigliaSnap : public ProgettoFixture
{
protected:
    std::unique_ptr<mProgetto> Progetto()
    {
        auto p = Apri(false);
        p->Unita = 100;
        p->StartX = 0;
        p->StartY = 0;
        p->DimensioneDisegnoH = 1000;
        p->DimensioneDisegnoV = 500;
        return p;
    }
    static ValoriGrigliaSnap Dialogo(const mProgetto& p)
    {
        ValoriGrigliaSnap v;
        v.ChiusoConOK = true;
        v.PosXGrid = p.PosizioneXNodo;
        v.PosYGrid = p.PosizioneYNodo;
        v.PassoHGrid = p.PassoHGrid;
        v.PassoVGrid = p.PassoVGrid;
        v.PassoHSnap = p.PassoHSnap;
        v.PassoVSnap = p.PassoVSnap;
        return v;
    }
    // Counts the records of section "E" in the grid database.
    static int LineeGriglia(const mProgetto& p) { return Sezione(p.NomeDBGraficoGRID, "E").size(); }
};

} // namespace

// OK with the grid unchanged only takes the snap steps, realigns the snap
// lattice on the forced node and stores the ten values.
TEST_F(GrigliaSnap, UnchangedGridOnlyRealignsTheSnap)
{
    auto p = Progetto();
    // The node sits at 3.2 × 100 = 320 and 1 × 100 = 100 drawing units, and the snap steps below
    // become 50 and 25.
    p->PosizioneXNodo = 3.2;
    p->PosizioneYNodo = 1;
    const int linee = LineeGriglia(*p);
    ValoriGrigliaSnap v = Dialogo(*p);
    v.PassoHSnap = 0.5;
    v.PassoVSnap = 0.25;
    p->SettaggioGrigliaChiuso(v);
    // -30 lies seven steps of 50 before the X node at 320.
    EXPECT_DOUBLE_EQ(p->PrimoNodoSnapX, -30);
    // 100 is four steps of 25 from the origin: an even tie, the origin itself.
    EXPECT_DOUBLE_EQ(p->PrimoNodoSnapY, 0);
    // Grid step and node are unchanged, so no grid line is added or removed.
    EXPECT_EQ(LineeGriglia(*p), linee);
    // All ten stored values are checked, the grid ones as the project already held them.
    const std::pair<const char*, double> campi[] = {{"PassoHSnap", 0.5},
                                                    {"PassoVSnap", 0.25},
                                                    {"PosizioneXNodo", 3.2},
                                                    {"PosizioneYNodo", 1},
                                                    {"PassoHGrid", p->PassoHGrid},
                                                    {"PassoVGrid", p->PassoVGrid},
                                                    {"PrimoNodoSnapX", -30},
                                                    {"PrimoNodoSnapY", 0},
                                                    {"PrimoNodoGrigliaX", p->PrimoNodoGrigliaX},
                                                    {"PrimoNodoGrigliaY", p->PrimoNodoGrigliaY}};
    for (const auto& [campo, valore] : campi)
        EXPECT_DOUBLE_EQ(Generale(campo).toDouble(), valore) << campo;
}

// A new grid step or node makes the grid again through the node.
TEST_F(GrigliaSnap, ChangedGridIsDrawnAgainThroughTheNode)
{
    auto p = Progetto();
    ValoriGrigliaSnap v = Dialogo(*p);
    // A step of 1 becomes 100 units. The node at 325, 50 puts the first lines at 325 − 3 × 100 =
    // 25 and at 50.
    v.PassoHGrid = 1;
    v.PassoVGrid = 1;
    v.PosXGrid = 3.25;
    v.PosYGrid = 0.5;
    p->SettaggioGrigliaChiuso(v);
    EXPECT_DOUBLE_EQ(p->PrimoNodoGrigliaX, 25);
    EXPECT_DOUBLE_EQ(p->PrimoNodoGrigliaY, 50);
    // Lines at y = 50, 150, ... 450 and x = 25, 125, ... 925.
    EXPECT_EQ(LineeGriglia(*p), 5 + 10);
    EXPECT_DOUBLE_EQ(Generale("PrimoNodoGrigliaX").toDouble(), 25);
    EXPECT_DOUBLE_EQ(Generale("PassoHGrid").toDouble(), 1);
}

// The grid lines lie on the grid database's own layer GRIGLIA, in a new
// project and in an older one whose grid database has layer "0" only.
TEST_F(GrigliaSnap, GridLinesLieOnTheGridLayer)
{
    for (const bool vecchio : {false, true}) {
        SCOPED_TRACE(vecchio);
        // Each pass starts from a fresh project database.
        QDir(cartella).removeRecursively();
        QDir().mkpath(cartella);
        app::CreaMaster(FileLavoro());
        auto p = Progetto();
        ValoriGrigliaSnap v = Dialogo(*p);
        v.PassoHGrid = 1;
        v.PassoVGrid = 1;
        p->SettaggioGrigliaChiuso(v);
        // In the older case, the grid database is remade with only layer "0" and one line on it,
        // then the project is reopened. Afterwards the GRIGLIA layer must exist and hold every
        // line.
        if (vecchio) {
            engine::DrawingEngine dbc;
            dbc.DbcPrepara(1);
            dbc.DbcCreaDatabase(p->NomeDBGraficoGRID, 50);
            dbc.DbcCreaLayer("0", 3, 0);
            dbc.DbcLayerCorrente("0");
            dbc.DbcAggiungiLinea(QString(), 0, 0, 1000, 0);
            dbc.DbcSelezionaDatabase(QString());
            p->close();
            p = Apri(true);
        }
        QString griglia;
        // The layer record whose third field is GRIGLIA gives, in its first field, the value each
        // line record must carry in its second.
        for (const QString& l : Sezione(p->NomeDBGraficoGRID, "L"))
            if (l.section('|', 2, 2) == "GRIGLIA")
                griglia = l.section('|', 0, 0);
        ASSERT_FALSE(griglia.isEmpty()) << "the grid database has the layer";
        const QStringList linee = Sezione(p->NomeDBGraficoGRID, "E");
        // More than two lines, so the check covers more than the single line the older database
        // held.
        ASSERT_GT(linee.size(), 2);
        for (const QString& e : linee)
            EXPECT_EQ(e.section('|', 1, 1), griglia) << e.toStdString();
        p->close();
    }
}

// Cancel, or a step that is not positive, changes nothing.
TEST_F(GrigliaSnap, CancelOrBadStepChangesNothing)
{
    auto p = Progetto();
    const double snap = Generale("PassoHSnap").toDouble();
    ValoriGrigliaSnap v = Dialogo(*p);
    v.PassoHSnap = 0.3;
    // Not OK, so the changed snap step must be ignored.
    v.ChiusoConOK = false;
    p->SettaggioGrigliaChiuso(v);
    EXPECT_DOUBLE_EQ(p->PassoHSnap, snap);

    // Zero and negative grid steps are each refused with a box, answered by the scripted OK. The
    // snap step, changed in the same result, stays as it was in memory and in storage.
    const double cattivi[] = {0, -1};
    for (double passo : cattivi) {
        v = Dialogo(*p);
        v.PassoVGrid = passo;
        v.PassoHSnap = 0.3;
        testsupport::Messaggi().Prevedi(platform::rOK);
        p->SettaggioGrigliaChiuso(v);
        EXPECT_DOUBLE_EQ(p->PassoHSnap, snap) << passo;
        EXPECT_DOUBLE_EQ(Generale("PassoHSnap").toDouble(), snap) << passo;
    }
    // One box per bad step, none for the cancel.
    EXPECT_EQ(testsupport::Messaggi().Messaggi().size(), 2);
}

// A node pick abandoned with Esc keeps the node; the dialog comes back
// once all the same.
TEST_F(GrigliaSnap, AbandonedPickKeepsTheNodeAndReopensTheDialog)
{
    finti::Installati finti;
    app::mMain m;
    m.resize(900, 700);
    m.show();
    mProgetto* p = ApriInArea(m.areaMdi(), false);
    p->sdOptions_BtnClick(1);
    p->PosizioneXNodo = 2;
    finti.registro.chiamate.clear();
    QWidget* vista = p->VistaDBC();
    // A zero timer fires only when an event loop runs. The Esc therefore reaches the view during
    // AskGrigliaPoints, which must then return false.
    QTimer::singleShot(0, [vista] {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(vista, &e);
    });
    EXPECT_FALSE(p->AskGrigliaPoints());
    EXPECT_DOUBLE_EQ(p->PosizioneXNodo, 2);
    EXPECT_EQ(m.Prompt(), app::CaricaTesto(554));
    // Polls up to 20 rounds of 20 ms of event processing plus a 5 ms pause, until the reopened
    // dialog shows in the record as the canvas's mnImpostaGriglia call.
    for (int i = 0; i < 20 && finti.registro.chiamate.isEmpty(); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20), QThread::msleep(5);
    QApplication::processEvents();
    EXPECT_EQ(finti.registro.chiamate, QStringList("canvas mnImpostaGriglia"));
}

// A click on an indicator of any drawing page goes to the canvas, which
// turns the switch over.
TEST_F(GrigliaSnap, IndicatorClicksGoToTheCanvas)
{
    finti::Installati finti;
    auto p = Apri(false);
    finti.registro.chiamate.clear();
    // A press and a release go to each label of switches 0, 1 and 2. Each pair must yield one
    // canvas call named after its label, in this order.
    for (int interruttore = 0; interruttore < 3; ++interruttore)
        for (QLabel* l : p->Indicatori().Etichette(interruttore)) {
            QMouseEvent premuto(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2),
                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QMouseEvent rilasciato(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2),
                                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(l, &premuto);
            QApplication::sendEvent(l, &rilasciato);
        }
    EXPECT_EQ(finti.registro.chiamate,
              QStringList({"canvas lblGriglia", "canvas lblTubiGriglia", "canvas lblUSPGriglia",
                           "canvas lblSnap", "canvas lblTubiSnap", "canvas lblUSPSnap",
                           "canvas lblORTHO", "canvas lbltubiORTHO"}));
}
