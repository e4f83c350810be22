/*
 * Tests for the annotation drawing commands on the canvas: lines, polylines and rectangles,
 * deleting a picked annotation, and restyling one through the properties dialog. Each test sends a
 * menu command to the controller C(), then simulated points, moves, clicks and right clicks from
 * ComandiFixture. It checks the mode number, the prompt text and the records left in the main
 * graphic database. A right-click menu's choice is set with Scegli before Destro opens it, and
 * each opened menu is recorded in menuAperti. The last tests drive the properties dialog directly:
 * how it loads a stored style, and a double click on a colour swatch.
 */
#include "ComandiFixture.h"

#include "canvas/mProprietaVestizione.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>

namespace
{

// Type string passed to EntitaMain to list annotation entities in the main database.
const QString vestizione = QStringLiteral("5");

class Vestizione : public ComandiFixture
{
protected:
    // One "x1,y1,x2,y2" string per segment record of the entity, with the fields read in the order
    // of linea.
    QStringList Linee(const QString& id) { return Records(p->NomeDBGraficoMAIN, id, linea); }
    // Starts a polyline and points each vertex, so n points give n-1 segments. Returns the id of
    // the entity being built, which stays open in mode 12 until a menu item or another command
    // ends it.
    QString Polilinea(const QList<QPointF>& punti)
    {
        C().Comando("mnDisegnaPolilinea");
        for (const QPointF& q : punti)
            Punta(q.x(), q.y());
        return C().Stato().IDEntitaCorrente;
    }
    const QStringList linea{"VX1", "VY1", "VX2", "VY2"};
};

TEST_F(Vestizione, ALineEndsWhereTheRubberBandEnds)
{
    C().Comando("mnDisegnaLinea");
    EXPECT_EQ(Modo(), 9);
    EXPECT_EQ(Prompt(), Testo(330));
    // The expected record below stores this point as 10,10, so the pointed position is rounded
    // before it is saved.
    Punta(10.2, 9.8);
    EXPECT_EQ(Modo(), 10);
    EXPECT_EQ(Prompt(), Testo(273));
    // The move is what sets the end point: the next test shows that a click with no move before it
    // draws nothing.
    Muovi(50, 30);
    Clic(50, 30);
    const QStringList righe = EntitaMain(vestizione);
    ASSERT_EQ(righe.size(), 1);
    // The listed row ends with the entity's kind, and Id extracts the id from the same row.
    EXPECT_TRUE(righe[0].endsWith("LINE")) << righe[0].toStdString();
    EXPECT_EQ(Linee(Id(righe[0])), QStringList{"10,10,50,30"});
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Prompt(), "");
    // Nothing is left in the scratch database.
    for (const QString& r : EntitaDi(p->NomeDBGraficoAPP))
        EXPECT_NE(Id(r), "a");
}

TEST_F(Vestizione, ALineClickedWithoutAMoveDrawsNothingAndEnds)
{
    C().Comando("mnDisegnaLinea");
    Punta(10, 10);
    // Without a preceding move the click only ends the command, and the prompt of the second point
    // is left showing.
    Clic(40, 10);
    EXPECT_TRUE(EntitaMain(vestizione).isEmpty());
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Prompt(), Testo(273));
}

TEST_F(Vestizione, APolylineIsOneEntityEndedOrCancelledFromItsMenu)
{
    // Ending the polyline keeps its three segments, while cancelling it removes all of them.
    const struct {
        const char* voce;
        int righeAttese;
    } casi[] = {{"mnTerminaIns", 3}, {"mnAnnullaIns", 0}};
    for (const auto& c : casi) {
        const QString id = Polilinea({{0, 0}, {20, 0}, {20, 20}, {40, 20}});
        EXPECT_EQ(Modo(), 12) << c.voce;
        EXPECT_EQ(Linee(id), (QStringList{"0,0,20,0", "20,0,20,20", "20,20,40,20"})) << c.voce;
        // The menu item is chosen in advance and picked when the right click opens
        // mnPopUpPolilinea.
        Scegli(c.voce);
        Destro(40, 20);
        EXPECT_EQ(menuAperti.last(), "mnPopUpPolilinea") << c.voce;
        EXPECT_EQ(Linee(id).size(), c.righeAttese) << c.voce;
        EXPECT_EQ(Modo(), 0) << c.voce;
        EXPECT_EQ(Prompt(), "") << c.voce;
        // The current entity id is cleared, so the next polyline in the loop starts an entity of
        // its own.
        EXPECT_TRUE(C().Stato().IDEntitaCorrente.isEmpty()) << c.voce;
        // The next polyline is an entity of its own.
        if (c.righeAttese)
            EXPECT_EQ(EntitaMain(vestizione).size(), 3);
    }
}

TEST_F(Vestizione, APolylineMenuDismissedKeepsDrawing)
{
    const QString id = Polilinea({{0, 0}, {20, 0}});
    // With no choice set, the menu closes without an action and the polyline stays open.
    Destro(20, 0); // dismissed
    Punta(20, 20);
    EXPECT_EQ(Modo(), 12);
    EXPECT_EQ(Linee(id).size(), 2);
}

TEST_F(Vestizione, ARectangleKeepsItsCornersInDrawingOrder)
{
    // Corners (60,10) then (20,40) are stored starting from the first corner: (60,10), (60,40),
    // (20,40), (20,10).
    C().Comando("mnDisegnaRettangolo");
    EXPECT_EQ(Prompt(), Testo(332));
    Punta(60, 10);
    EXPECT_EQ(Prompt(), Testo(276));
    Punta(20, 40);
    const QStringList righe = EntitaMain(vestizione);
    ASSERT_EQ(righe.size(), 1);
    EXPECT_EQ(Vertici(p->NomeDBGraficoMAIN, Id(righe[0])),
              (QStringList{"60,10", "60,40", "20,40", "20,10"}));
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Prompt(), "");
}

TEST_F(Vestizione, TheRightClickEndsALineOrRectangleWithNothingDrawn)
{
    for (const char* comando : {"mnDisegnaLinea", "mnDisegnaRettangolo", "mnDisegnaPolilinea"}) {
        C().Comando(comando);
        Punta(10, 10);
        Muovi(30, 30);
        // A right click ends the line and the rectangle, but the polyline is ended by starting
        // another command.
        if (QString(comando) != "mnDisegnaPolilinea")
            Destro(30, 30);
        else
            C().Comando("mnDisegnaLinea"); // another command ends the polyline
        EXPECT_TRUE(EntitaMain(vestizione).isEmpty()) << comando;
        EXPECT_NE(Modo(), 10) << comando;
        // A second right click leaves whatever mode the first one left, returning to 0.
        Destro(30, 30);
        EXPECT_EQ(Modo(), 0) << comando;
    }
}

TEST_F(Vestizione, APickedAnnotationIsDeletedWholly)
{
    const QString poli = Polilinea({{0, 0}, {20, 0}, {20, 20}, {40, 20}});
    Scegli("mnTerminaIns");
    Destro(40, 20);
    C().Comando("mnDisegnaRettangolo");
    Punta(60, 60);
    Punta(90, 80);
    // The rectangle is the only remaining annotation whose row is of kind POLY.
    const QString rett = Id(EntitaMain(vestizione).filter("POLY").value(0));
    ASSERT_FALSE(rett.isEmpty());
    ASSERT_EQ(Vertici(p->NomeDBGraficoMAIN, rett).size(), 4);

    Scegli("mnEliminaVestizione");
    // A pick on any segment deletes every segment of the polyline, and the rectangle is kept.
    Destro(20, 10); // on the polyline's second leg
    EXPECT_EQ(menuAperti.last(), "mnPopupVestizione");
    EXPECT_TRUE(Linee(poli).isEmpty());
    EXPECT_EQ(EntitaMain(vestizione).size(), 1);

    Scegli("mnEliminaVestizione");
    Destro(75, 80); // on the rectangle's top side
    EXPECT_TRUE(EntitaMain(vestizione).isEmpty());
    EXPECT_TRUE(Vertici(p->NomeDBGraficoMAIN, rett).isEmpty());
    EXPECT_FALSE(p->PopupAperto);

    // Nothing under the pointer: no menu.
    const int menu = menuAperti.size();
    // (5,50) is away from every drawn annotation, so no popup opens.
    Destro(5, 50);
    EXPECT_EQ(menuAperti.size(), menu);
}

TEST_F(Vestizione, RestylingWritesOnlyWhatTheUserChangedOnEverySegment)
{
    const QString id = Polilinea({{0, 0}, {20, 0}, {20, 20}});
    Scegli("mnTerminaIns");
    Destro(20, 20);
    // ECOLOR and ELINE of each segment are compared as "colour,line" strings.
    const QStringList stile{"ECOLOR", "ELINE"};
    const QStringList iniziale = Records(p->NomeDBGraficoMAIN, id, stile);
    ASSERT_EQ(iniziale, (QStringList{"256,256", "256,256"}));

    // The cases run in order on the same polyline, each starting from the style the previous one
    // left. The cancelled case leaves "3,-2", and only changed values are written.
    const struct {
        std::function<void(canvas::mProprietaVestizione&)> lavora;
        const char* atteso;
        const char* caso;
    } casi[] = {
        {[](canvas::mProprietaVestizione& d) { d.cmdOK_Click(); }, "256,256", "unchanged"},
        {[](canvas::mProprietaVestizione& d) {
             d.ScegliColore(3);
             d.cmdOK_Click();
         },
         "3,256", "colour only"},
        {[](canvas::mProprietaVestizione& d) {
             d.cmbSpessori()->setCurrentIndex(5);
             d.cmbTipi()->setCurrentIndex(2);
             d.cmbTipi_Click();
             d.cmdOK_Click();
         },
         "3,-2", "dot with thickness 5 falls back to 0"},
        {[](canvas::mProprietaVestizione& d) {
             d.cmbTipi()->setCurrentIndex(0);
             d.cmbTipi_Click();
             d.cmbSpessori()->setCurrentIndex(4);
             d.ScegliColore(12);
             d.reject();
         },
         "3,-2", "cancelled"},
        {[](canvas::mProprietaVestizione& d) {
             d.cmbTipi()->setCurrentIndex(0);
             d.cmbTipi_Click();
             d.cmbSpessori()->setCurrentIndex(4);
             d.cmdOK_Click();
         },
         "3,4", "continuous of thickness 4"},
    };
    for (const auto& c : casi) {
        // Queues the action for the next properties dialog that opens. The empty dialoghi check
        // afterwards shows that the command consumed it.
        Dialogo<canvas::mProprietaVestizione>(c.lavora);
        Scegli("mnCambiaProprieta");
        // (10,0) lies on the first leg, yet both segment records receive the same values.
        Destro(10, 0);
        EXPECT_EQ(Records(p->NomeDBGraficoMAIN, id, stile), (QStringList{c.atteso, c.atteso}))
            << c.caso;
        EXPECT_TRUE(dialoghi.empty()) << c.caso;
    }
}

TEST_F(Vestizione, ThePropertiesDialogOpensOnTheStoredStyle)
{
    const struct {
        qint16 colore, linea;
        int tipo, spessore;
        bool spessoreAttivo;
    } casi[] = {{7, 0, 0, 0, true}, {4, 6, 0, 6, true}, {12, -3, 3, 0, false}};
    for (const auto& c : casi) {
        canvas::mProprietaVestizione d;
        d.SetIndiceColore(c.colore);
        d.SetTipoLinea(c.linea);
        d.Form_Load();
        EXPECT_EQ(d.cmbTipi()->currentIndex(), c.tipo);
        EXPECT_EQ(d.cmbTipi()->count(), 5);
        EXPECT_EQ(d.cmbTipi()->itemText(3), Testo(655));
        EXPECT_EQ(d.cmbSpessori()->currentIndex(), c.spessore);
        EXPECT_EQ(d.cmbSpessori()->isEnabled(), c.spessoreAttivo);
        EXPECT_FALSE(d.LayoutTesto());
        EXPECT_EQ(d.shpHilite()->property("campione").toInt(), c.colore);
        // The highlight frame is placed over the swatch of the stored colour.
        EXPECT_TRUE(d.shpHilite()->geometry().contains(d.Campione(c.colore)->geometry()));
        EXPECT_EQ(d.windowTitle(), Testo(362));
    }
}

} // namespace

namespace
{

TEST(ProprietaVestizione, ADoubleClickOnASwatchConfirmsWithThatColour)
{
    canvas::mProprietaVestizione d;
    d.SetIndiceColore(7);
    d.Form_Load();
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    // Double-clicking swatch 10 confirms the dialog with that colour, and only the colour is
    // flagged as changed.
    QApplication::sendEvent(d.Campione(10), &e);
    EXPECT_TRUE(d.ChiusoConOK());
    EXPECT_EQ(d.IndiceColore(), 10);
    EXPECT_TRUE(d.ColoreCambiato());
    EXPECT_FALSE(d.LineaCambiata());
}

} // namespace
