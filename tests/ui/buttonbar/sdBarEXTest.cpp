/*
 * Tests sdBarEX, the row bar, where each button is a face with its caption to the right, in rows
 * at the fixed pitch Passo below the title. The fixture shows a 160x300 bar, sets the count to 3,
 * adds buttons 0 to 3 with five-argument adds and sets the title. Puntatore delivers pointer
 * events to the child under the pointer, and a QSignalSpy records BtnClick as an index and a key.
 * The tests cover row layout, click reporting at press time, hover across the whole row, disabled
 * buttons, count rebuilds and pictures from files and resources.
 */
#include "ui/buttonbar/sdBarEX.h"
#include "Puntatore.h"
#include "TestSupport.h"
#include "ui/buttonbar/DidascaliaPulsante.h"
#include "ui/buttonbar/FacciaPulsante.h"

#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace buttonbar;

namespace
{

// The colour marks which picture a face shows: green for the normal one and gray for the disabled
// one.
QPixmap Tinta(Qt::GlobalColor c)
{
    QPixmap p(16, 16);
    p.fill(c);
    return p;
}

// A command bar as the project window builds it: count, five-argument adds, title.
class BarraEX : public testing::Test
{
protected:
    void SetUp() override
    {
        // Shown, so that geometry and childAt match the real layout that Puntatore uses.
        barra.resize(160, 300);
        barra.show();
        // The count is the last index, so 3 gives indices 0 to 3 and the loop makes four adds.
        barra.SetNumBottoni(3);
        for (int i = 0; i <= 3; ++i)
            ASSERT_TRUE(barra.xAddBottone(i, QStringLiteral("Comando %1").arg(i), "",
                                          Tinta(Qt::green), Tinta(Qt::gray)));
        barra.SetCaptionTitle("Oggetti");
    }
    // Centres in bar coordinates, as Puntatore expects.
    QPoint Faccia(int i) const { return barra.Faccia(i)->geometry().center(); }
    QPoint Didascalia(int i) const { return barra.Didascalia(i)->geometry().center(); }

    sdBarEX barra;
    Puntatore mouse{&barra};
    QSignalSpy click{&barra, &BarraPulsanti::BtnClick};
};

} // namespace

// A fresh row bar has count 0 but index 0 already exists, and no button is hovered.
TEST(BarraEXNuova, StartsWithDesignedTitleAndOneButton)
{
    sdBarEX barra;
    EXPECT_EQ(barra.CaptionTitle(), "Modelli");
    EXPECT_EQ(barra.NumBottoni(), 0);
    EXPECT_EQ(barra.UltimoIndice(), 0);
    EXPECT_EQ(barra.IndiceEvidenziato(), BarraPulsanti::NessunPulsante);
}

TEST_F(BarraEX, RowsAtConstantPitch)
{
    const int primo = barra.Faccia(0)->y();
    // The first row starts below the title button.
    EXPECT_GT(primo, barra.PulsanteTitolo()->geometry().bottom());
    for (int i = 0; i <= 3; ++i) {
        const QRect f = barra.Faccia(i)->geometry();
        const QRect d = barra.Didascalia(i)->geometry();
        EXPECT_EQ(f.y(), primo + i * sdBarEX::Passo()) << i;
        // The caption starts right of its face, and every caption has the height of the first one.
        EXPECT_GT(d.left(), f.right()) << i;
        EXPECT_EQ(d.height(), barra.Didascalia(0)->height()) << i;
        EXPECT_FALSE(barra.Didascalia(i)->wordWrap());
    }
    // Caption texts never change the rows, with or without Refresh.
    barra.xAddBottone(1, "Una didascalia molto piu lunga della barra intera, tagliata", "",
                      Tinta(Qt::green), Tinta(Qt::green));
    // After a long caption and a Refresh, row 2 keeps its pitch and caption 1 keeps its height and
    // stays inside the bar's width.
    barra.Refresh();
    EXPECT_EQ(barra.Faccia(2)->y(), primo + 2 * sdBarEX::Passo());
    EXPECT_EQ(barra.Didascalia(1)->height(), barra.Didascalia(0)->height());
    EXPECT_LE(barra.Didascalia(1)->geometry().right(), barra.width());
}

TEST_F(BarraEX, PressReportsIndexAndKey)
{
    // The sixth argument sets the key that BtnClick reports for index 2.
    barra.xAddBottone(2, "Due", "", Tinta(Qt::green), Tinta(Qt::green), "tubi");
    const struct {
        int indice;
        Qt::MouseButton tasto;
        QString chiave;
    } casi[] = {{0, Qt::LeftButton, ""}, {2, Qt::RightButton, "tubi"}, {3, Qt::LeftButton, ""}};
    for (const auto& c : casi) {
        click.clear();
        mouse.Muovi(Faccia(c.indice));
        // The click is reported on the press, so the count is checked before the release.
        mouse.Premi(Faccia(c.indice), c.tasto);
        ASSERT_EQ(click.count(), 1);
        EXPECT_EQ(click[0][0].value<qint16>(), c.indice);
        EXPECT_EQ(click[0][1].toString(), c.chiave);
        mouse.Rilascia(Faccia(c.indice), c.tasto);
    }
}

TEST_F(BarraEX, PressReturnsButtonToFlatBeforeClick)
{
    bool corniceAlClick = true;
    int evidenziatoAlClick = 0;
    // Records the frame and the hover at the moment the signal fires.
    QObject::connect(&barra, &BarraPulsanti::BtnClick, &barra, [&](qint16 i) {
        corniceAlClick = barra.Faccia(i)->CorniceVisibile();
        evidenziatoAlClick = barra.IndiceEvidenziato();
    });
    mouse.Muovi(Faccia(1));
    ASSERT_TRUE(barra.Faccia(1)->CorniceVisibile());
    // The press removes the frame and the hover before BtnClick fires, and the face is not drawn
    // sunk.
    mouse.Premi(Faccia(1));
    EXPECT_FALSE(corniceAlClick);
    EXPECT_EQ(evidenziatoAlClick, BarraPulsanti::NessunPulsante);
    EXPECT_FALSE(barra.Faccia(1)->Infossata());
    mouse.Rilascia(Faccia(1));
    // After the release, a further move frames the button again.
    mouse.Muovi(Faccia(1));
    EXPECT_TRUE(barra.Faccia(1)->CorniceVisibile());
}

TEST_F(BarraEX, WholeRowHoversButton)
{
    // Across the row from the bar's left edge to its right edge, without flicker.
    const int y = barra.Faccia(2)->geometry().center().y();
    // Every third pixel across the full width, face, gap and caption included, keeps row 2
    // hovered.
    for (int x = 0; x < barra.width(); x += 3) {
        mouse.Muovi(QPoint(x, y));
        EXPECT_EQ(barra.IndiceEvidenziato(), 2) << x;
    }
    mouse.Muovi(Faccia(2));
    // Every vertical offset within one pitch of row 2 stays on that row.
    for (int dy = 0; dy < sdBarEX::Passo(); ++dy) {
        mouse.Muovi(QPoint(Didascalia(2).x(), barra.Faccia(2)->y() + dy));
        EXPECT_EQ(barra.IndiceEvidenziato(), 2) << dy;
    }
    // Into the next row: the first move drops this one, the next frames that one.
    mouse.Muovi(QPoint(Didascalia(2).x(), barra.Faccia(3)->y() + 1));
    EXPECT_EQ(barra.IndiceEvidenziato(), BarraPulsanti::NessunPulsante);
    mouse.Muovi(QPoint(Didascalia(2).x(), barra.Faccia(3)->y() + 1));
    EXPECT_EQ(barra.IndiceEvidenziato(), 3);
    EXPECT_FALSE(barra.Faccia(2)->CorniceVisibile());
}

TEST_F(BarraEX, DisabledButtonIgnoresClicks)
{
    barra.SetBottoneAbilitato(1, false);
    // A disabled button shows the second picture given to the add, gray here.
    EXPECT_EQ(barra.Faccia(1)->Immagine().toImage().pixelColor(0, 0), QColor(Qt::gray));
    mouse.Clic(Faccia(1));
    mouse.Clic(Didascalia(1));
    EXPECT_EQ(click.count(), 0);
    barra.SetBottoneAbilitato(1, true);
    mouse.Clic(Didascalia(1));
    ASSERT_EQ(click.count(), 1);
    EXPECT_EQ(click[0][0].value<qint16>(), 1);
    // Indices -5, 4 (one past the last) and 99 are ignored without an exception.
    for (qint16 i : {qint16(-5), qint16(4), qint16(99)})
        EXPECT_NO_THROW(barra.SetBottoneAbilitato(i, false));
}

TEST_F(BarraEX, CountRebuildsAndAddsOutsideFail)
{
    // Setting the count again, even to the same 3, rebuilds every button with an empty caption.
    barra.SetNumBottoni(3);
    for (int i = 0; i <= 3; ++i)
        EXPECT_TRUE(barra.Didascalia(i)->text().isEmpty());
    // 4 and -1 are outside 0 to 3, so these adds fail.
    EXPECT_FALSE(barra.xAddBottone(4, "x", "", Tinta(Qt::green), Tinta(Qt::green)));
    EXPECT_FALSE(barra.xAddBottone(-1, "x", "", Tinta(Qt::green), Tinta(Qt::green)));
    // Missing files do not fail the add; the face simply has no picture.
    EXPECT_TRUE(barra.xAddBottoneEX(3, "x", "", "/non/esiste.png", "/non/esiste.png"));
    EXPECT_TRUE(barra.Faccia(3)->Immagine().isNull());
}

TEST_F(BarraEX, PicturesFromResources)
{
    // EsisteFileBarra accepts a Qt resource path starting with ":/".
    ASSERT_TRUE(BarraPulsanti::EsisteFileBarra(":/barra/blu.xpm"));
    EXPECT_TRUE(barra.xAddBottoneEX(1, "Risorsa", "", ":/barra/blu.xpm", ":/barra/manca.xpm"));
    EXPECT_EQ(barra.Faccia(1)->Immagine().toImage().pixelColor(1, 1), QColor(Qt::blue));
    // A missing resource for the disabled picture leaves it null, so disabling the button shows no
    // picture.
    EXPECT_TRUE(barra.Faccia(1)->ImmagineDisabilitata().isNull());
    barra.SetBottoneAbilitato(1, false);
    EXPECT_TRUE(barra.Faccia(1)->Immagine().isNull());
}

TEST_F(BarraEX, TitleClick)
{
    QSignalSpy titolo(&barra, &BarraPulsanti::CaptionClick);
    // A click on the title raises CaptionClick and never BtnClick.
    mouse.Clic(barra.PulsanteTitolo()->geometry().center());
    EXPECT_EQ(titolo.count(), 1);
    EXPECT_EQ(click.count(), 0);
}
