#include "ProgettoFixture.h"

#include "app/TabellaStringhe.h"
#include "project/IndicatoriDisegno.h"
#include "ui/buttonbar/sdBar.h"
#include "ui/buttonbar/sdBarEX.h"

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

// The bars, the page title and the indicators follow the language; the
// button of the page shown stays pressed (none before the binding).
TEST_F(CambioLingua, BarsTitleAndIndicatorsFollowTheLanguage)
{
    {
        project::mProgetto caricata;
        EXPECT_EQ(caricata.PaginaCorrente, project::Pagina::Nessuna);
        for (qint16 i = 0; i < 7; ++i)
            EXPECT_FALSE(caricata.sdOptions()->Infossato(i)) << i;
    }
    auto p = Apri(false);
    p->sdOptions_BtnClick(5);
    app::IMPOSTAZIONI.LINGUA = 1000;
    p->CambiaLingua();
    buttonbar::sdBar* barra = p->sdOptions();
    for (qint16 i = 0; i < 7; ++i)
        EXPECT_EQ(barra->Infossato(i), i == 5) << i;
    EXPECT_EQ(barra->CaptionTitle(), "Functions");
    EXPECT_EQ(p->lblDatiGenerali()->text(), "Connecting piping drawing");
    EXPECT_EQ(p->tlbCalcoli()->CaptionTitle(), "Options");
    EXPECT_EQ(p->tlbFunzioniTubi()->CaptionTitle(), "Objects");
    for (QLabel* l : p->Indicatori().Etichette(0)) {
        EXPECT_EQ(l->text(), "GRID OFF");
        EXPECT_EQ(l->palette().color(QPalette::Window), QColor(255, 0, 0));
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(Qt::white));
    }
    p->StatoGriglia = true;
    p->CambiaLingua();
    for (QLabel* l : p->Indicatori().Etichette(0)) {
        EXPECT_EQ(l->text(), "GRID ON");
        EXPECT_EQ(l->palette().color(QPalette::Window), QColor(0, 255, 0));
    }
    EXPECT_EQ(p->Indicatori().Etichette(2).size(), 2u); // no ortho on the door-unit page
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
