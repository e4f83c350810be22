/*
 * Tests sdBar, the vertical bar, where each face is centred above a caption as wide as the bar,
 * all stacked under the title. The fixture's Prepara sizes and shows the bar, sets the count to
 * one less than the number of buttons, adds each index with one style (0 for push, StileSelezione
 * for toggle), calls Refresh and sets the title. Premuti lists the buttons drawn sunk. The tests
 * cover the valid index range, press-time click reporting, hover and capture (IndiceEvidenziato,
 * IndiceCattura), toggle behaviour, disabled buttons, rebuilds, background moves reported in
 * twips, layout, pictures from files and EsisteFileBarra.
 */
#include "ui/buttonbar/sdBar.h"
#include "Puntatore.h"
#include "TestSupport.h"
#include "ui/buttonbar/DidascaliaPulsante.h"
#include "ui/buttonbar/FacciaPulsante.h"

#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace buttonbar;

namespace
{

// The colour marks which picture a face shows: red for the normal one and gray for the disabled
// one.
QPixmap Tinta(Qt::GlobalColor c)
{
    QPixmap p(32, 32);
    p.fill(c);
    return p;
}

// A bar as its hosts build it: count, one add per index, refresh, title.
class BarraSd : public testing::Test
{
protected:
    // The same style goes to every add, so a test sets all buttons as push or as toggle at once.
    void Prepara(int pulsanti, qint32 stile)
    {
        barra.resize(90, 700);
        barra.show();
        // SetNumBottoni takes the last index, so 4 buttons need a count of 3.
        barra.SetNumBottoni(static_cast<qint16>(pulsanti - 1));
        for (int i = 0; i < pulsanti; ++i)
            ASSERT_TRUE(barra.xAddBottone(i, QStringLiteral("Comando %1").arg(i), "suggerimento",
                                          Tinta(Qt::red), Tinta(Qt::gray), stile));
        // Refresh after the adds lays out the stacked rows before any geometry is read.
        barra.Refresh();
        barra.SetCaptionTitle("Funzioni");
    }
    QPoint Faccia(int i) const { return barra.Faccia(i)->geometry().center(); }
    QPoint Didascalia(int i) const { return barra.Didascalia(i)->geometry().center(); }
    // Reads the sunk look through Infossato for every index from 0 to UltimoIndice.
    QList<int> Premuti() const
    {
        QList<int> r;
        for (int i = 0; i <= barra.UltimoIndice(); ++i)
            if (barra.Infossato(i)) r << i;
        return r;
    }

    sdBar barra;
    Puntatore mouse{&barra};
    QSignalSpy click{&barra, &BarraPulsanti::BtnClick};
};

} // namespace

TEST_F(BarraSd, CountGivesButtonsZeroToCount)
{
    // Count 6 gives indices 0 to 6, so the cases -1, 7 and 99 fail and 0, 3 and 6 succeed.
    barra.SetNumBottoni(6);
    EXPECT_EQ(barra.UltimoIndice(), 6);
    const struct {
        int indice;
        bool atteso;
    } casi[] = {{-1, false}, {0, true}, {3, true}, {6, true}, {7, false}, {99, false}};
    for (const auto& c : casi)
        EXPECT_EQ(barra.xAddBottone(c.indice, "x", "", Tinta(Qt::red), Tinta(Qt::red)), c.atteso)
            << c.indice;
    // The successful add at 3 set its caption text.
    EXPECT_EQ(barra.Didascalia(3)->text(), "x");
}

TEST_F(BarraSd, PressReportsIndexAndKeyForEveryMouseButton)
{
    Prepara(4, 0);
    // Style 0 keeps button 2 a push button, and "chiave2" becomes the key its clicks report.
    ASSERT_TRUE(barra.xAddBottone(2, "Due", "", Tinta(Qt::red), Tinta(Qt::red), 0, "chiave2"));
    const struct {
        int indice;
        Qt::MouseButton tasto;
        QString chiave;
    } casi[] = {{0, Qt::LeftButton, ""},
                {3, Qt::RightButton, ""},
                {2, Qt::LeftButton, "chiave2"},
                {2, Qt::RightButton, "chiave2"},
                {1, Qt::MiddleButton, ""}};
    for (const auto& c : casi) {
        click.clear();
        // Moving first sets up the hover, as a real pointer would, before the press.
        mouse.Muovi(Faccia(c.indice));
        mouse.Premi(Faccia(c.indice), c.tasto);
        // Reported at press time, before any release.
        ASSERT_EQ(click.count(), 1) << c.indice;
        EXPECT_EQ(click[0][0].value<qint16>(), c.indice);
        EXPECT_EQ(click[0][1].toString(), c.chiave);
        // The release emits nothing more, so the count stays at 1.
        mouse.Rilascia(Faccia(c.indice), c.tasto);
        EXPECT_EQ(click.count(), 1);
    }
}

TEST_F(BarraSd, PressOnCaptionOfHoveredButtonClicksIt)
{
    Prepara(3, 0);
    // Pointing at the caption hovers its button, so a press on the caption clicks button 1.
    mouse.Muovi(Didascalia(1));
    EXPECT_EQ(barra.IndiceEvidenziato(), 1);
    mouse.Premi(Didascalia(1));
    ASSERT_EQ(click.count(), 1);
    EXPECT_EQ(click[0][0].value<qint16>(), 1);
}

TEST_F(BarraSd, DoubleClickRaisesOneClick)
{
    Prepara(3, 0);
    mouse.Muovi(Faccia(1));
    // DoppioClic sends press, release, double-click and release, and only the first press reports
    // a click.
    mouse.DoppioClic(Faccia(1));
    EXPECT_EQ(click.count(), 1);
}

TEST_F(BarraSd, ToggleButtonsStayPressedOneAtATime)
{
    // All seven buttons are toggles, and none is sunk at the start.
    Prepara(7, sdBar::StileSelezione);
    EXPECT_TRUE(Premuti().isEmpty());
    mouse.Clic(Faccia(2));
    EXPECT_EQ(Premuti(), QList<int>{2});
    mouse.Clic(Faccia(5));
    EXPECT_EQ(Premuti(), QList<int>{5});
    // Clicking the sunk button again keeps it sunk but still reports a click, so the total is 3.
    mouse.Clic(Faccia(5));
    EXPECT_EQ(Premuti(), QList<int>{5});
    EXPECT_EQ(click.count(), 3);

    // The page bar shows the current page this way.
    for (int i = 0; i <= 6; ++i)
        barra.SetBottonePremuto(i, false);
    EXPECT_TRUE(Premuti().isEmpty());
    barra.SetBottonePremuto(4, true);
    EXPECT_EQ(Premuti(), QList<int>{4});
    // False on any button flattens whichever one was pressed.
    barra.SetBottonePremuto(1, false);
    EXPECT_TRUE(Premuti().isEmpty());
}

TEST_F(BarraSd, PushButtonsAreNeverDrawnPressed)
{
    // Push buttons are never drawn sunk, whether clicked or set through SetBottonePremuto.
    Prepara(4, 0);
    mouse.Clic(Faccia(1));
    mouse.Clic(Faccia(3));
    EXPECT_TRUE(Premuti().isEmpty());
    barra.SetBottonePremuto(1, true);
    EXPECT_TRUE(Premuti().isEmpty());
    EXPECT_EQ(click.count(), 2);
}

TEST_F(BarraSd, PressedGetterGivesTheKindNotTheLook)
{
    Prepara(4, 0);
    // Kinds given: 1 as toggle, 2 with the nonzero style 2, and 3 with no style, which is 0.
    barra.xAddBottone(1, "t", "", Tinta(Qt::red), Tinta(Qt::red), sdBar::StileSelezione);
    barra.xAddBottone(2, "t", "", Tinta(Qt::red), Tinta(Qt::red), 2);
    barra.xAddBottone(3, "t", "", Tinta(Qt::red), Tinta(Qt::red));
    // Adding 3 last leaves kinds for 0..3; re-adding 1 drops those of 2 and 3.
    EXPECT_TRUE(barra.BottonePremuto(1));
    // BottonePremuto reports the kind while Infossato shows the look: button 1 is a toggle but not
    // sunk.
    EXPECT_FALSE(Premuti().contains(1));
    EXPECT_TRUE(barra.BottonePremuto(2));
    EXPECT_FALSE(barra.BottonePremuto(3));
    EXPECT_FALSE(barra.BottonePremuto(0));
    // Indices outside 0 to 3 read false.
    EXPECT_FALSE(barra.BottonePremuto(-1));
    EXPECT_FALSE(barra.BottonePremuto(4));
    barra.xAddBottone(1, "t", "", Tinta(Qt::red), Tinta(Qt::red), sdBar::StileSelezione);
    EXPECT_FALSE(barra.BottonePremuto(2));
}

TEST_F(BarraSd, ButtonWithoutKindActsAsPushButton)
{
    barra.resize(90, 700);
    barra.show();
    // Built by hand: count 5 gives indices 0 to 5, with kinds added out of order.
    barra.SetNumBottoni(5);
    barra.xAddBottone(5, "cinque", "", Tinta(Qt::red), Tinta(Qt::red), sdBar::StileSelezione);
    barra.xAddBottone(3, "tre", "", Tinta(Qt::red), Tinta(Qt::red), sdBar::StileSelezione);
    barra.Refresh();
    barra.SetBottonePremuto(3, true);
    ASSERT_EQ(Premuti(), QList<int>{3});

    // Button 5 lost its kind when 3 was added after it.
    EXPECT_FALSE(barra.BottonePremuto(5));
    // SetBottonePremuto on a button that has lost its kind does nothing and throws nothing.
    EXPECT_NO_THROW(barra.SetBottonePremuto(5, true));
    EXPECT_EQ(Premuti(), QList<int>{3});
    // Clicking it reports index 5, leaves button 3 sunk and clears the hover, as a push button
    // does.
    mouse.Clic(Faccia(5));
    ASSERT_EQ(click.count(), 1);
    EXPECT_EQ(click[0][0].value<qint16>(), 5);
    EXPECT_EQ(Premuti(), QList<int>{3});
    EXPECT_EQ(barra.IndiceEvidenziato(), BarraPulsanti::NessunPulsante);
}

TEST_F(BarraSd, DisabledButtonIgnoresPressesAndLooksDisabled)
{
    Prepara(4, 0);
    // Gray is the picture shown while the button is disabled.
    barra.xAddBottone(2, "Due", "", Tinta(Qt::red), Tinta(Qt::gray));
    barra.SetBottoneAbilitato(2, false);
    EXPECT_FALSE(barra.BottoneAbilitato(2));
    EXPECT_EQ(barra.Faccia(2)->Immagine().toImage().pixelColor(0, 0), QColor(Qt::gray));
    // The caption text takes the bar palette's Disabled colour, and after re-enabling it takes the
    // Active colour.
    EXPECT_EQ(barra.Didascalia(2)->palette().color(QPalette::WindowText),
              barra.palette().color(QPalette::Disabled, QPalette::WindowText));

    mouse.Clic(Faccia(2));
    mouse.Clic(Didascalia(2));
    EXPECT_EQ(click.count(), 0);
    EXPECT_EQ(barra.IndiceEvidenziato(), BarraPulsanti::NessunPulsante);

    barra.SetBottoneAbilitato(2, true);
    // Re-enabling brings the red normal picture back.
    EXPECT_EQ(barra.Faccia(2)->Immagine().toImage().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(barra.Didascalia(2)->palette().color(QPalette::WindowText),
              barra.palette().color(QPalette::Active, QPalette::WindowText));
    mouse.Clic(Faccia(2));
    ASSERT_EQ(click.count(), 1);
    EXPECT_EQ(click[0][0].value<qint16>(), 2);
}

TEST_F(BarraSd, DisablingHoveredButtonStopsItsPressesOnly)
{
    Prepara(3, 0);
    mouse.Muovi(Faccia(1));
    ASSERT_TRUE(barra.Faccia(1)->CorniceVisibile());
    // Disabling a hovered button keeps its frame but stops its presses.
    barra.SetBottoneAbilitato(1, false);
    EXPECT_TRUE(barra.Faccia(1)->CorniceVisibile());
    mouse.Premi(Faccia(1));
    mouse.Rilascia(Faccia(1));
    EXPECT_EQ(click.count(), 0);
    // The frame goes once the pointer leaves the button.
    mouse.Muovi(Faccia(1) + QPoint(0, -barra.Faccia(1)->height()));
    EXPECT_FALSE(barra.Faccia(1)->CorniceVisibile());
}

TEST_F(BarraSd, EnabledIndexOutOfRangeIsIgnored)
{
    Prepara(3, 0);
    QSignalSpy notifiche(&barra, &BarraPulsanti::ProprietaCambiata);
    // -1, 3 (one past the last), 99 and 32767 are ignored: no exception, no notification, and the
    // getter reads false.
    for (qint16 i : {qint16(-1), qint16(3), qint16(99), qint16(32767)}) {
        EXPECT_NO_THROW(barra.SetBottoneAbilitato(i, false));
        EXPECT_FALSE(barra.BottoneAbilitato(i));
    }
    EXPECT_EQ(notifiche.count(), 0);
    for (int i = 0; i <= 2; ++i)
        EXPECT_TRUE(barra.BottoneAbilitato(i)) << i;
}

TEST_F(BarraSd, SettingCountRebuildsBlankButtons)
{
    Prepara(4, 0);
    // A key, tooltip and caption are set before the rebuild, to show that the rebuild clears them.
    barra.xAddBottone(0, "Zero", "tip", Tinta(Qt::red), Tinta(Qt::red), 0, "k0");
    // Count 3 equals the current one, yet every button is rebuilt blank: no caption, picture or
    // tooltip.
    barra.SetNumBottoni(3);
    ASSERT_EQ(barra.UltimoIndice(), 3);
    for (int i = 0; i <= 3; ++i) {
        EXPECT_TRUE(barra.Didascalia(i)->text().isEmpty()) << i;
        EXPECT_TRUE(barra.Faccia(i)->Immagine().isNull()) << i;
        EXPECT_TRUE(barra.Faccia(i)->ImmagineNormale().isNull()) << i;
        EXPECT_TRUE(barra.Faccia(i)->toolTip().isEmpty()) << i;
    }
    // A blank button still clicks, with an empty key.
    mouse.Clic(Faccia(0));
    mouse.Clic(Faccia(3));
    ASSERT_EQ(click.count(), 2);
    EXPECT_EQ(click[0][1].toString(), "");
    EXPECT_EQ(click[1][0].value<qint16>(), 3);

    // Shrinking to count 1 leaves indices 0 and 1, so an add at 2 fails.
    barra.SetNumBottoni(1);
    EXPECT_EQ(barra.UltimoIndice(), 1);
    EXPECT_FALSE(barra.xAddBottone(2, "x", "", Tinta(Qt::red), Tinta(Qt::red)));
}

TEST_F(BarraSd, NewButtonsTakeStateOfButtonZero)
{
    // Buttons 0 and 1 are toggles; after button 0 is sunk and disabled, the rebuild to count 3
    // makes all of 0 to 3 disabled and sunk.
    Prepara(2, sdBar::StileSelezione);
    barra.SetBottonePremuto(0, true);
    barra.SetBottoneAbilitato(0, false);
    barra.SetNumBottoni(3);
    for (int i = 0; i <= 3; ++i) {
        EXPECT_FALSE(barra.BottoneAbilitato(i)) << i;
        EXPECT_TRUE(barra.Infossato(i)) << i;
    }
}

TEST_F(BarraSd, HostMayRebuildBarFromClick)
{
    Prepara(4, 0);
    // The host rebuilds the bar from inside its own BtnClick handler.
    QObject::connect(&barra, &BarraPulsanti::BtnClick, &barra,
                     [this](qint16) { barra.SetNumBottoni(1); });
    mouse.Clic(Faccia(3));
    // Flushes any deletions deferred during the rebuild before the checks, so the test also covers
    // the bar's state after they run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(click.count(), 1);
    EXPECT_EQ(barra.UltimoIndice(), 1);
    // The rebuild clears the capture.
    EXPECT_EQ(barra.IndiceCattura(), -1);
}

TEST_F(BarraSd, TitleClickRaisesCaptionClick)
{
    Prepara(2, 0);
    QSignalSpy titolo(&barra, &BarraPulsanti::CaptionClick);
    // A click at the title's centre raises CaptionClick and never BtnClick, and the title text is
    // unchanged.
    mouse.Clic(barra.PulsanteTitolo()->geometry().center());
    EXPECT_EQ(titolo.count(), 1);
    EXPECT_EQ(click.count(), 0);
    EXPECT_EQ(barra.PulsanteTitolo()->text(), "Funzioni");
}

TEST_F(BarraSd, HoverFollowsPointerAcrossButtons)
{
    Prepara(3, 0);
    mouse.Muovi(Faccia(0));
    EXPECT_EQ(barra.IndiceEvidenziato(), 0);
    EXPECT_TRUE(barra.Faccia(0)->CorniceVisibile());
    // The face under the pointer holds the capture, so the capture index matches the hover.
    EXPECT_EQ(barra.IndiceCattura(), 0);
    // Face to caption keeps the button hovered.
    mouse.Muovi(Didascalia(0));
    EXPECT_EQ(barra.IndiceEvidenziato(), 0);
    // Out of the first button: the captured face drops it, the next move frames the second.
    mouse.Muovi(Faccia(1));
    EXPECT_FALSE(barra.Faccia(0)->CorniceVisibile());
    EXPECT_EQ(barra.IndiceEvidenziato(), BarraPulsanti::NessunPulsante);
    mouse.Muovi(Faccia(1));
    EXPECT_EQ(barra.IndiceEvidenziato(), 1);
    EXPECT_TRUE(barra.Faccia(1)->CorniceVisibile());
    // Over the title the hover ends too.
    mouse.Muovi(barra.PulsanteTitolo()->geometry().center());
    EXPECT_FALSE(barra.Faccia(1)->CorniceVisibile());
    // Over the title the capture is released too.
    EXPECT_EQ(barra.IndiceCattura(), -1);
    // Leaving the bar ends it.
    mouse.Muovi(Didascalia(2));
    EXPECT_EQ(barra.IndiceEvidenziato(), 2);
    // A Leave event clears the hover, the frame and the capture.
    mouse.Esci();
    EXPECT_EQ(barra.IndiceEvidenziato(), BarraPulsanti::NessunPulsante);
    EXPECT_FALSE(barra.Faccia(2)->CorniceVisibile());
    EXPECT_EQ(barra.IndiceCattura(), -1);
}

TEST_F(BarraSd, WholeCaptionKeepsButtonHovered)
{
    Prepara(2, 0);
    const QRect d = barra.Didascalia(0)->geometry();
    // The corners and the centre of the caption, ending back at the top left, all keep button 0
    // hovered and framed.
    for (QPoint p : {d.topLeft(), d.bottomLeft(), d.bottomRight(), d.center(), d.topLeft()}) {
        mouse.Muovi(p);
        EXPECT_EQ(barra.IndiceEvidenziato(), 0) << p.x() << "," << p.y();
        EXPECT_TRUE(barra.Faccia(0)->CorniceVisibile());
    }
}

TEST_F(BarraSd, PushPressDropsFrameBeforeClickAndReleaseRestoresIt)
{
    Prepara(3, 0);
    bool corniceAlClick = true;
    int catturaAlClick = 0;
    // Records the frame and the capture at the moment the signal fires.
    QObject::connect(&barra, &BarraPulsanti::BtnClick, &barra, [&](qint16 i) {
        corniceAlClick = barra.Faccia(i)->CorniceVisibile();
        catturaAlClick = barra.IndiceCattura();
    });
    mouse.Muovi(Faccia(1));
    mouse.Premi(Faccia(1));
    EXPECT_FALSE(corniceAlClick);
    // A push press releases the capture before BtnClick fires, and the release gives it back to
    // button 1.
    EXPECT_EQ(catturaAlClick, -1);
    mouse.Rilascia(Faccia(1));
    EXPECT_EQ(barra.IndiceCattura(), 1);
    mouse.Muovi(Faccia(1));
    EXPECT_TRUE(barra.Faccia(1)->CorniceVisibile());
}

TEST_F(BarraSd, TogglePressKeepsHoverAndCapture)
{
    // A toggle press keeps the hover and the capture, hides the frame and leaves the button sunk.
    Prepara(3, sdBar::StileSelezione);
    mouse.Muovi(Faccia(1));
    mouse.Premi(Faccia(1));
    EXPECT_EQ(barra.IndiceEvidenziato(), 1);
    EXPECT_EQ(barra.IndiceCattura(), 1);
    EXPECT_FALSE(barra.Faccia(1)->CorniceVisibile());
    EXPECT_TRUE(barra.Infossato(1));
}

TEST_F(BarraSd, BackgroundMovesReachHostInTwips)
{
    Prepara(2, 0);
    QSignalSpy moto(&barra, &BarraPulsanti::MouseMove);
    // 200 pixels below the last face, where childAt finds no child, so the move reaches the bar
    // itself.
    const QPoint sfondo(1, barra.Faccia(1)->geometry().bottom() + 200);
    ASSERT_EQ(barra.childAt(sfondo), nullptr);
    mouse.Muovi(sfondo, Qt::ShiftModifier);
    ASSERT_EQ(moto.count(), 1);
    // With Shift held the second argument is 1, and x and y arrive as the pixel values times 15.
    EXPECT_EQ(moto[0][1].value<qint16>(), 1);
    EXPECT_FLOAT_EQ(moto[0][2].toFloat(), sfondo.x() * 15.0f);
    EXPECT_FLOAT_EQ(moto[0][3].toFloat(), sfondo.y() * 15.0f);
    // Not over a face, nor while a face holds the capture.
    mouse.Muovi(Faccia(0));
    mouse.Muovi(sfondo);
    EXPECT_EQ(moto.count(), 1);
    mouse.Muovi(sfondo);
    EXPECT_EQ(moto.count(), 2);
}

TEST_F(BarraSd, DisabledBarTakesNoInput)
{
    Prepara(3, 0);
    // A disabled bar reports no click, and re-enabling it restores clicks.
    barra.SetEnabled(false);
    EXPECT_FALSE(barra.Enabled());
    mouse.Clic(Faccia(1));
    EXPECT_EQ(click.count(), 0);
    barra.SetEnabled(true);
    mouse.Clic(Faccia(1));
    EXPECT_EQ(click.count(), 1);
}

TEST_F(BarraSd, LayoutStacksButtonsUnderTitle)
{
    Prepara(3, 0);
    // A long caption only wraps after Refresh, so its height is read before and after.
    barra.xAddBottone(1, "Una didascalia molto lunga che va a capo su piu righe", "",
                      Tinta(Qt::red), Tinta(Qt::red));
    const int prima = barra.Didascalia(1)->height();
    barra.Refresh();
    EXPECT_GT(barra.Didascalia(1)->height(), prima);
    int fondo = barra.PulsanteTitolo()->geometry().bottom();
    for (int i = 0; i <= 2; ++i) {
        const QRect f = barra.Faccia(i)->geometry();
        const QRect d = barra.Didascalia(i)->geometry();
        EXPECT_GT(f.top(), fondo) << i;
        EXPECT_GT(d.top(), f.bottom()) << i;
        // Each caption spans the bar's width, and each face is centred to within one pixel.
        EXPECT_EQ(d.width(), barra.width());
        EXPECT_NEAR(f.center().x(), barra.width() / 2, 1);
        fondo = d.bottom();
    }
    // Changing the title moves nothing.
    const QRect f0 = barra.Faccia(0)->geometry();
    barra.SetCaptionTitle("Un titolo diverso");
    EXPECT_EQ(barra.Faccia(0)->geometry(), f0);
    // The title keeps the fixed height Px(344) whatever its text.
    EXPECT_EQ(barra.PulsanteTitolo()->height(), Px(344));
}

TEST_F(BarraSd, PicturesFromFiles)
{
    barra.SetNumBottoni(2);
    // Three files in a temporary folder: a real picture, an empty file and a file that is not a
    // picture.
    const QString dir = testsupport::CartellaTemporanea();
    ASSERT_TRUE(Tinta(Qt::blue).save(dir + "/blu.png"));
    QFile vuoto(dir + "/vuoto.png");
    ASSERT_TRUE(vuoto.open(QIODevice::WriteOnly));
    vuoto.close();
    QFile rotto(dir + "/rotto.png");
    ASSERT_TRUE(rotto.open(QIODevice::WriteOnly));
    rotto.write("non e' un'immagine");
    rotto.close();

    // Style 1 is nonzero, so BottonePremuto reads true; the missing disabled file leaves that
    // picture null.
    EXPECT_TRUE(
        barra.xAddBottoneEX(0, "A", "", dir + "/blu.png", dir + "/manca.png", 1, "chiaveA"));
    EXPECT_EQ(barra.Faccia(0)->Immagine().toImage().pixelColor(3, 3), QColor(Qt::blue));
    EXPECT_TRUE(barra.Faccia(0)->ImmagineDisabilitata().isNull());
    EXPECT_TRUE(barra.BottonePremuto(0));

    // Missing and empty files give no picture and no failure.
    EXPECT_TRUE(barra.xAddBottoneEX(1, "B", "", dir + "/manca.png", dir + "/vuoto.png"));
    EXPECT_TRUE(barra.Faccia(1)->Immagine().isNull());
    EXPECT_EQ(barra.Didascalia(1)->text(), "B");

    // A file that is not a picture is reported; the button is set up without it.
    EXPECT_FALSE(barra.xAddBottoneEX(2, "C", "t", dir + "/rotto.png", dir + "/blu.png"));
    EXPECT_TRUE(barra.Faccia(2)->Immagine().isNull());
    EXPECT_EQ(barra.Didascalia(2)->text(), "C");
    // Index 3 is outside count 2, so the add fails even with valid pictures.
    EXPECT_FALSE(barra.xAddBottoneEX(3, "D", "", dir + "/blu.png", dir + "/blu.png"));
}

// EsisteFileBarra is true only for an existing file that is not empty; an empty file, a missing
// file, a folder and an empty path all give false.
TEST(EsisteFileBarra, NeedsANonEmptyFile)
{
    const QString dir = testsupport::CartellaTemporanea();
    QFile pieno(dir + "/pieno.bin");
    ASSERT_TRUE(pieno.open(QIODevice::WriteOnly));
    pieno.write("x");
    pieno.close();
    QFile vuoto(dir + "/vuoto.bin");
    ASSERT_TRUE(vuoto.open(QIODevice::WriteOnly));
    vuoto.close();
    EXPECT_TRUE(BarraPulsanti::EsisteFileBarra(dir + "/pieno.bin"));
    EXPECT_FALSE(BarraPulsanti::EsisteFileBarra(dir + "/vuoto.bin"));
    EXPECT_FALSE(BarraPulsanti::EsisteFileBarra(dir + "/manca.bin"));
    EXPECT_FALSE(BarraPulsanti::EsisteFileBarra(dir));
    EXPECT_FALSE(BarraPulsanti::EsisteFileBarra(QString()));
}
