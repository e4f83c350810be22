/*
 * Drives the connection-type dialog without showing it: it sets the initial type and Y value,
 * loads, optionally clicks one radio option, then confirms or cancels. The tests check the
 * returned type, the Y value, both caption texts and the window title, in English (1000) and with
 * LINGUA 0, whose expected texts are Italian. Because the language is a global setting, each test
 * puts LINGUA back to 0 at its end.
 */
#include "TestSupport.h"

#include "app/Impostazioni.h"
#include "app/TabellaStringhe.h"
#include "sizing/mAndataRitorno.h"

#include <QLabel>
#include <QRadioButton>
#include <gtest/gtest.h>

using sizing::mAndataRitorno;

namespace
{

// One scenario: the starting type and Y, the option clicked (-1 keeps the start), and the expected
// type, Y and the two captions.
struct Caso {
    int lingua;
    qint16 tipoIniziale, valoreYIniziale;
    int scelta; // -1: OK at once
    qint16 tipo, valoreY;
    const char* descr;
    const char* quant;
};

} // namespace

TEST(mAndataRitorno, OkHandsBackTheTypeWithItsTexts)
{
    // Y follows the resulting type rather than the stored value. Type 2 starting with Y 1 ends
    // with Y 2, and a type 0 start with Y 2 ends with Y 1.
    const Caso casi[] = {
        {1000, 2, 1, -1, 2, 2, "B coupled (1 flow - 1 return)", "Double"},
        {1000, 2, 2, 0, 0, 1, "D - same side", " "},
        {1000, 0, 2, -1, 0, 1, "D - same side", " "},
        {1000, 1, 1, -1, 1, 1, "B - opposite side", " "},
        {1000, 0, 1, 4, 4, 1, "B series", " "},
        {0, 3, 1, -1, 3, 1, "D - serie", " "},
        {0, 0, 1, 2, 2, 2, "B abbinati - doppio lati opposti", "doppie"},
    };
    for (const Caso& c : casi) {
        app::IMPOSTAZIONI.LINGUA = c.lingua;
        mAndataRitorno d;
        d.SetTipo(c.tipoIniziale);
        d.SetValoreY(c.valoreYIniziale);
        d.Form_Load();
        // Form_Load must check the radio button of the starting type.
        EXPECT_TRUE(d.optAndataRitorno[size_t(c.tipoIniziale)]->isChecked());
        if (c.scelta >= 0)
            d.optAndataRitorno[size_t(c.scelta)]->click();
        d.cmdOK_Click();
        EXPECT_TRUE(d.ChiusoConOK());
        EXPECT_EQ(d.Tipo(), c.tipo) << c.descr;
        EXPECT_EQ(d.ValoreY(), c.valoreY) << c.descr;
        EXPECT_EQ(d.DescrTipo(), QString::fromUtf8(c.descr));
        EXPECT_EQ(d.QuantLinee(), QString::fromUtf8(c.quant));
        EXPECT_EQ(d.windowTitle(), app::CaricaTesto(9));
    }
    app::IMPOSTAZIONI.LINGUA = 0;
}

// ChiusoConOK is set by OK, cleared by Cancel, and cleared again by each Form_Load, so a reused
// dialog never reports an earlier choice.
TEST(mAndataRitorno, CancelReportsNoChoiceAndEachLoadStartsAgain)
{
    app::IMPOSTAZIONI.LINGUA = 1000;
    mAndataRitorno d;
    d.SetTipo(1);
    d.Form_Load();
    d.optAndataRitorno[2]->click();
    d.cmdAnnulla_Click();
    EXPECT_FALSE(d.ChiusoConOK());
    d.cmdOK_Click();
    EXPECT_TRUE(d.ChiusoConOK());
    d.Form_Load();
    EXPECT_FALSE(d.ChiusoConOK());
    app::IMPOSTAZIONI.LINGUA = 0;
}

TEST(mAndataRitorno, EveryTypeHasItsPicture)
{
    mAndataRitorno d;
    // Each label in Image must carry a picture; the object name identifies a failure.
    for (const QLabel* immagine : d.Image)
        EXPECT_FALSE(immagine->pixmap().isNull()) << immagine->objectName().toStdString();
}
