#include "ProgettoFixture.h"

#include "app/TabellaStringhe.h"
#include "ui/buttonbar/sdBar.h"

#include <QLabel>

namespace
{

class CambioLingua : public ProgettoFixture
{
};

} // namespace

// The page buttons that the project has not reached yet stay disabled when
// the bar is rebuilt in another language, and the shown page stays pressed.
TEST_F(CambioLingua, PageButtonsKeepTheirStateInTheNewLanguage)
{
    ScriviGenerale("StatoBtn3", false);
    ScriviGenerale("StatoBtn4", false);
    ScriviGenerale("StatoBtn8", true);
    auto p = Apri(true);
    buttonbar::sdBar* barra = p->sdOptions();
    const bool prima[] = {true, true, false, false, true, true, true};
    for (qint16 i = 0; i < 7; ++i)
        ASSERT_EQ(barra->BottoneAbilitato(i), prima[i]) << "button " << i;

    app::IMPOSTAZIONI.LINGUA = 1000;
    p->CambiaLingua();
    for (qint16 i = 0; i < 7; ++i)
        EXPECT_EQ(barra->BottoneAbilitato(i), prima[i]) << "button " << i;
    EXPECT_TRUE(barra->BottonePremuto(0));
}

// The title of the shown page follows a language change, on the general
// data page and on a drawing page.
TEST_F(CambioLingua, PageTitleFollowsTheLanguage)
{
    auto p = Apri(true);
    auto* titolo = p->findChild<QLabel*>("lblDatiGenerali");
    ASSERT_NE(titolo, nullptr);
    app::IMPOSTAZIONI.LINGUA = 0;
    p->CambiaLingua();
    EXPECT_EQ(titolo->text(), app::CaricaTesto(335));
    app::IMPOSTAZIONI.LINGUA = 1000;
    p->CambiaLingua();
    EXPECT_EQ(titolo->text(), "Project general data");

    p->sdOptions_BtnClick(1); // the zone drawing
    EXPECT_EQ(titolo->text(), app::TestoChiave(1000 + 336));
    app::IMPOSTAZIONI.LINGUA = 0;
    p->CambiaLingua();
    EXPECT_EQ(titolo->text(), app::TestoChiave(336));
    EXPECT_NE(app::TestoChiave(336), app::TestoChiave(1000 + 336));
}
