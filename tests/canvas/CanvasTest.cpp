/*
 * Tests for the canvas's event dispatch. They cover snapping points to the snap grid, modes
 * registered by other subsystems with snapped or raw points, right clicks and Esc per mode, and
 * pan and zoom during a command. They also cover a second command replacing the first, live
 * feedback in named labels, double clicks, and the idle right-click menu chosen by page and by the
 * object under the cursor. Each test works through the fixture's real window and synthetic events,
 * and reads results back from the graphic databases, the tables, the mode and the prompt.
 */
#include "CanvasFixture.h"

#include "graphicdb/RecordGrafici.h"
#include "graphicdb/modLGestioneDatabaseGrafico.h"

#include <QLabel>
#include <QRegularExpression>
#include <cmath>

namespace
{

using Dispatch = CanvasFixture;

TEST_F(Dispatch, ThePointGoesToTheNearestSnapNodeAHalfStepToTheHigherOne)
{
    p->PassoHSnap = p->PassoVSnap = 2;
    // Nodes sit at odd numbers: 1 plus multiples of 2.
    p->PrimoNodoSnapX = p->PrimoNodoSnapY = 1;
    const struct {
        double passi; // offset from the node in steps
        double atteso;
    } casi[] = {{-1.5, -1}, {-0.5, 1}, {0.5, 3}, {1.5, 5}, {2.49, 5}, {2.5, 7}};
    for (const auto& c : casi) {
        // x moves passi steps up and y the same amount down. For passi 1.5, x = 4 snaps to 5, and
        // y = -2 lies halfway between -3 and -1, so it goes to -1.
        double x = 1 + c.passi * 2, y = 1 - c.passi * 2;
        C().Aggancia(x, y);
        EXPECT_DOUBLE_EQ(x, c.atteso) << c.passi;
        // The same offset the other way round on y.
        double atteso = 1 - (c.atteso - 1);
        // On y a half step lands on the higher node, which sits 2 above the mirrored one: -3 + 2 =
        // -1 in the 1.5 case.
        if (std::abs(c.passi - std::round(c.passi)) == 0.5)
            atteso += 2; // a half step still goes up
        EXPECT_DOUBLE_EQ(y, atteso) << c.passi;
    }
    // Far beyond 32767 steps from the node.
    p->PassoHSnap = p->PassoVSnap = 0.01;
    p->PrimoNodoSnapX = p->PrimoNodoSnapY = 0;
    // At a step of 0.01, x is 50000.42 steps from the node and rounds to 500.00. y is -41200.61
    // steps and rounds to -41201, which gives -412.01.
    double x = 500.0042, y = -412.0061;
    C().Aggancia(x, y);
    EXPECT_NEAR(x, 500.0, 1e-9);
    EXPECT_NEAR(y, -412.01, 1e-9);
}

// A mode of another subsystem gets the snapped point or the point as
// reported, as it registered.
TEST_F(Dispatch, RegisteredModesGetTheirKindOfPoint)
{
    QStringList ricevuti;
    auto passi = [&](bool agganciato) {
        canvas::PassiModo passi;
        passi.clic = [&](double x, double y) { ricevuti << QStringLiteral("%1,%2").arg(x).arg(y); };
        passi.clicAgganciato = agganciato;
        return passi;
    };
    // Mode 32 asks for snapped points and mode 31 for the point as reported.
    C().RegistraModo(32, passi(true));
    C().RegistraModo(31, passi(false));
    const QPointF punto(10.3, 20.6);
    for (qint16 modo : {32, 31}) {
        C().ImpostaModo(modo);
        Clic(punto.x(), punto.y());
    }
    ASSERT_EQ(ricevuti.size(), 2);
    // Snapped to step 1 from node 0: 10.3 becomes 10 and 20.6 becomes 21.
    EXPECT_EQ(ricevuti[0], "10,21");
    const QStringList grezzo = ricevuti[1].split(',');
    // The raw point comes back through pixel rounding, hence the tolerance.
    EXPECT_NEAR(grezzo[0].toDouble(), 10.3, 1e-6);
    EXPECT_NEAR(grezzo[1].toDouble(), 20.6, 1e-6);
}

TEST_F(Dispatch, ClicksInModesWithoutAStepChangeNothing)
{
    int chiamate = 0;
    canvas::PassiModo passi;
    passi.clic = [&](double, double) { ++chiamate; };
    C().RegistraModo(47, passi);
    // Mode 47 is registered but tried last, while the page is not the pipe page.
    for (qint16 modo : {3, 4, 21, 50, 51, 99, 47}) {
        canvas::Prompt::ScriviTesto("in corso");
        C().ImpostaModo(modo);
        // The point must change neither the mode nor the prompt.
        Punta(30, 30);
        EXPECT_EQ(Modo(), modo);
        EXPECT_EQ(Prompt(), "in corso") << modo;
    }
    EXPECT_EQ(chiamate, 0) << "mode 47 acts only on the pipe page";
    EXPECT_TRUE(EntitaMain().filter("|1|").isEmpty());
    p->PaginaCorrente = project::Pagina::DisegnoTubi;
    // The mode stays 47 from the loop, so on the pipe page this click reaches its step.
    Clic(30, 30);
    EXPECT_EQ(chiamate, 1);
}

// The right click by mode: what mode it leaves, and whether the prompt
// and the scratch database are cleared.
TEST_F(Dispatch, TheRightClickEndsOrKeepsEachMode)
{
    bool finito = false;
    canvas::PassiModo passi;
    passi.destro = [&] { finito = true; };
    C().RegistraModo(13, passi);
    const struct {
        qint16 modo;
        qint16 dopo;
        bool svuota;
    } casi[] = {{7, 0, true},    {8, 0, true},    {9, 0, true},    {10, 0, true},
                {11, 0, true},   {37, 0, true},   {40, 0, true},   {45, 0, true},
                {19, 19, false}, {20, 20, false}, {33, 33, false}, {36, 36, false},
                {44, 0, false},  {22, 0, false},  {13, 0, false},  {48, 48, false}};
    for (const auto& c : casi) {
        canvas::Prompt::ScriviTesto("in corso");
        C().ImpostaModo(c.modo);
        p->Curr_X_Click = p->Curr_Y_Click = 0;
        Muovi(20, 20);
        // A line with id "x" in the scratch database shows whether the right click empties it.
        graphicdb::ApriDatabase(p->DBC(), p->NomeDBGraficoAPP);
        p->DBC().DbcLayerCorrente("0");
        p->DBC().DbcAggiungiLinea("x", 0, 0, 1, 1);
        graphicdb::RilasciaDatabase(p->DBC());
        Destro(20, 20);
        EXPECT_EQ(Modo(), c.dopo) << c.modo;
        // The prompt is cleared exactly when the mode returns to 0.
        EXPECT_EQ(Prompt(), c.dopo ? "in corso" : "") << c.modo;
        EXPECT_EQ(EntitaDi(p->NomeDBGraficoAPP).filter(QRegularExpression("^x\\|")).isEmpty(),
                  c.svuota)
            << c.modo;
        // Cleaned up by hand, so that a mode that keeps the scratch line cannot affect the next
        // case.
        graphicdb::SvuotaDisegnoAppoggio(p->DBC(), p->NomeDBGraficoAPP);
        C().ImpostaModo(0);
    }
    EXPECT_TRUE(finito) << "the strip move's own ending ran";
}

TEST_F(Dispatch, PanLiesOverTheOutlineAndGivesItBack)
{
    C().Comando("mnDisegnaLocale");
    Punta(0, 0);
    Muovi(30, 0);
    p->mnPan_Click();
    EXPECT_EQ(Prompt(), Testo(686));
    EXPECT_TRUE(p->PanAttivo);
    // Pan started again while already active.
    p->mnPan_Click(); // a second start keeps what the first one saved

    double x1, y1, x2, y2, l, a;
    p->DBC().DbcLeggiVista(x1, y1, x2, y2, l, a);
    Invia(QEvent::MouseButtonPress, 50, 50, Qt::LeftButton, Qt::LeftButton);
    Invia(QEvent::MouseMove, 60, 50, Qt::NoButton, Qt::LeftButton);
    Invia(QEvent::MouseButtonRelease, 60, 50, Qt::LeftButton, Qt::NoButton);
    double n1, m1, n2, m2;
    p->DBC().DbcLeggiVista(n1, m1, n2, m2, l, a);
    // Dragging from x 50 to 60 shifts both x limits of the view by -10, leaving y unchanged.
    EXPECT_NEAR(n1, x1 - 10, 1e-6);
    EXPECT_NEAR(n2, x2 - 10, 1e-6);
    EXPECT_NEAR(m1, y1, 1e-6);
    EXPECT_TRUE(EntitaMain("1").isEmpty()) << "no side while panning";
    // Mode 2 of the outline command survives the pan.
    EXPECT_EQ(Modo(), 2);

    Destro(60, 50);
    EXPECT_FALSE(p->PanAttivo);
    // The first right click only ends the pan and restores the outline's prompt, without opening a
    // menu.
    EXPECT_EQ(Modo(), 2);
    EXPECT_EQ(Prompt(), Testo(274));
    EXPECT_TRUE(menuAperti.isEmpty());
    Destro(60, 50);
    // The second right click reaches the outline command and opens its menu.
    EXPECT_EQ(menuAperti, QStringList{"mnPopUpLocale"});
}

TEST_F(Dispatch, ZoomingKeepsTheCommandInProgress)
{
    C().Comando("mnDisegnaLocale");
    Punta(0, 0);
    Muovi(30, 0);
    p->mnZoomIn_Click();
    p->mnZoomOut_Click();
    EXPECT_EQ(Modo(), 2);
    EXPECT_EQ(Prompt(), Testo(274));
    // The scratch database still holds only the rubber band after zooming in and out.
    EXPECT_EQ(EntitaDi(p->NomeDBGraficoAPP).size(), 1) << "the rubber band stays";
    Clic(30, 0);
    // The same click then completes the first side.
    EXPECT_EQ(EntitaMain("1").size(), 1);
}

TEST_F(Dispatch, ASecondCommandEndsTheOneInProgressWithNothingHalfDrawn)
{
    C().Comando("mnDisegnaLocale");
    Punta(0, 0);
    Punta(30, 0);
    Muovi(30, 30);
    ASSERT_EQ(EntitaMain("1").size(), 1);
    C().Comando("mnCreaZona");
    EXPECT_EQ(Modo(), 5);
    EXPECT_EQ(Prompt(), Testo(327));
    // The first command's completed side is removed along with its scratch drawing.
    EXPECT_TRUE(EntitaMain("1").isEmpty());
    EXPECT_TRUE(EntitaDi(p->NomeDBGraficoAPP).isEmpty());
    Destro(5, 5);
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Prompt(), "");
}

TEST_F(Dispatch, FeedbackShowsTheCursorAndTheHeldSideLength)
{
    // The labels are created by the test under the object names the canvas writes to.
    auto* x = new QLabel(p->frmControlli());
    x->setObjectName("lblValX");
    auto* lato = new QLabel(p->frmControlli());
    lato->setObjectName("lblLato1");
    p->StatoORTHO = true;
    C().Comando("mnDisegnaLocale");
    Punta(0, 0);
    // 30 degrees above the horizontal: held at 45, the same length.
    const double r = 40;
    // 40 at 30 degrees is about (34.64, 20).
    Muovi(r * std::cos(M_PI / 6), r * std::sin(M_PI / 6));
    // The x label shows the cursor before ORTHO holds it.
    EXPECT_EQ(x->text(), "34,64") << "the cursor as reported";
    graphicdb::ApriDatabase(p->DBC(), p->NomeDBGraficoAPP);
    // The rubber band's entity has id "a". Its end is held on the 45-degree line from the start at
    // 0,0.
    ASSERT_TRUE(graphicdb::CercaEntitaEsatta(p->DBC(), "a"));
    const double vx2 = graphicdb::CampoNumerico(p->DBC(), "VX2");
    const double vy2 = graphicdb::CampoNumerico(p->DBC(), "VY2");
    graphicdb::RilasciaDatabase(p->DBC());
    EXPECT_NEAR(vx2, vy2, 1e-6);
    // The side label shows the rounded length of the held end.
    EXPECT_EQ(lato->text(), QString::number(qRound(std::hypot(vx2, vy2))));
}

} // namespace

namespace
{

// Sends an Esc key press to the given widget, as the pick answers do.
void Esc(QWidget* vista)
{
    QKeyEvent k(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(vista, &k);
}

// Esc on the drawing ends the command in progress with nothing of it left.
TEST_F(Dispatch, EscEndsTheCommandInProgress)
{
    C().Comando("mnDisegnaLocale");
    Punta(0, 0);
    Punta(30, 0);
    Muovi(30, 20);
    Esc(V());
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Prompt(), "");
    EXPECT_TRUE(EntitaMain("1").isEmpty());
    EXPECT_TRUE(EntitaDi(p->NomeDBGraficoAPP).isEmpty());

    C().Comando("mnCreaZona");
    Punta(10, 10);
    Muovi(20, 20);
    Esc(V());
    EXPECT_EQ(Modo(), 0);
    EXPECT_TRUE(EntitaDi(p->NomeDBGraficoAPP).isEmpty());
    EXPECT_EQ(Conta("DatiZone"), 0);

    p->mnPan_Click();
    Esc(V());
    EXPECT_FALSE(p->PanAttivo);
    EXPECT_EQ(Prompt(), "");
}

TEST_F(Dispatch, DoubleClicksAndPointsOutsideTheAreaLeaveTheModesSound)
{
    C().Comando("mnCreaZona");
    const QPointF pos = Pixel(10, 10);
    // Press, release, double click and release at one point. The second click of the double click
    // lands on the first corner.
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                           QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, pos, V()->mapToGlobal(pos), Qt::LeftButton,
                      t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(V(), &e);
    }
    // A zero-size rectangle is refused and the command stays in mode 6 with the combined prompt.
    EXPECT_EQ(Modo(), 6) << "the second click made a flat rectangle, refused";
    EXPECT_EQ(Prompt(), Testo(278) + " — " + Testo(277));
    EXPECT_EQ(Conta("DatiZone"), 0);
    // Corners beyond the drawing area are the designer's choice.
    Punta(130, 130);
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Conta("DatiZone"), 1);
}

} // namespace

namespace
{

// The idle right click opens the menu of the object under the cursor on
// the page shown; an id read from the drawing reaches the query as a
// bound value, quote and all.
TEST_F(Dispatch, TheIdleRightClickOpensTheMenuOfTheObjectOnThePage)
{
    engine::DrawingEngine& dbc = p->DBC();
    graphicdb::ApriDatabase(dbc, p->NomeDBGraficoCALID);
    dbc.DbcLayerCorrente("0");
    // The id contains a quote, to show that it reaches the query as a bound value.
    dbc.DbcInserisciBlocco("O'1", "CALIDORANA", 50, 50, 20, 4, 0, "");
    dbc.DbcInserisciBlocco("S2", "CALIDORANA", 50, 80, 20, 4, 0, "");
    graphicdb::RilasciaDatabase(dbc);
    {
        db::Database d(FileLavoro());
        // Only "O'1" gets a strip row; "S2" has none.
        d.Execute("INSERT INTO LunghezzeStriscie (id_graficoStriscia) VALUES (?)", {"O'1"});
    }
    p->PaginaCorrente = project::Pagina::DatiCalid;
    Destro(10, 10);
    EXPECT_TRUE(menuAperti.isEmpty()) << "nothing under the cursor";
    Destro(80, 80);
    EXPECT_TRUE(menuAperti.isEmpty()) << "a strip without its row";
    // 52,51 lies on the first block.
    Destro(52, 51);
    EXPECT_EQ(menuAperti, QStringList{"mnPopupCalidorana"});
    // The picked id reaches the canvas state unchanged, quote and all.
    EXPECT_EQ(C().Stato().IDCalidoranaSelezionata, "O'1");
    // The lengths recordset was filtered to this strip's single row.
    EXPECT_EQ(p->dbDatiLunghezze().Rs().RecordCount(), 1);
    // The flag is cleared once the menu returns.
    EXPECT_FALSE(p->PopupAperto);
    // The same click on the building page finds no annotation there.
    p->PaginaCorrente = project::Pagina::DisegnoZone;
    Destro(52, 51);
    // Still one menu: the DatiCalid annotation is not found on the zone page.
    EXPECT_EQ(menuAperti.size(), 1);
}

} // namespace
