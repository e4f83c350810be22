#include "ProgettoFixture.h"

#include "ui/buttonbar/sdBar.h"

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
