/*
 * Drives the string table's lookups and the translation of a window's controls, with English
 * (1000) as the current language in each fixture test. Finestra gives one control of each kind a
 * key through ImpostaChiave, a tab's data or a tooltip property, and a "design" caption, so any
 * text left alone shows. The tests check what TraduciForm replaces and what it leaves, that a
 * second pass gives the same result, and that it follows a change of language.
 */
#include "app/TabellaStringhe.h"
#include "TestSupport.h"
#include "app/Impostazioni.h"
#include "platform/Errore.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>
#include <QWidget>
#include <gtest/gtest.h>

using namespace app;

namespace
{

class TabellaStringheTest : public testing::Test
{
protected:
    void SetUp() override { IMPOSTAZIONI.LINGUA = 1000; }
    // LINGUA is a global setting; putting it back to 0 keeps the change from reaching later tests.
    void TearDown() override { IMPOSTAZIONI.LINGUA = 0; }
};

// A small window with one control of each kind the translation knows.
struct Finestra {
    QWidget w;
    QLabel* etichetta = new QLabel("design", &w);
    QGroupBox* cornice = new QGroupBox("design", &w);
    QPushButton* pulsante = new QPushButton("design", &w);
    QPushButton* grafico = new QPushButton("design", &w);
    QCheckBox* casella = new QCheckBox("design", &w);
    QLineEdit* testo = new QLineEdit("design", &w);
    QLabel* senzaChiave = new QLabel("design", &w);
    QLabel* mancante = new QLabel("design", &w);
    QTabBar* schede = new QTabBar(&w);
    QToolBar* barra = new QToolBar(&w);
    QAction* conTooltip = barra->addAction("a");
    QAction* senzaNumero = barra->addAction("b");
    QMenu* menu = new QMenu("design", &w);
    QAction* voce = menu->addAction("design");

    Finestra()
    {
        ImpostaChiave(etichetta, 164);
        ImpostaChiave(cornice, 1);
        ImpostaChiave(pulsante, 6);
        ImpostaChiave(grafico, 6);
        // With the graphic-style property set, this button keeps its design caption even though it
        // has key 6, like pulsante.
        grafico->setProperty(ProprietaStileGrafico, true);
        ImpostaChiave(casella, 13);
        ImpostaChiave(testo, 147);
        // Key 0 stands for no key, so the caption stays.
        ImpostaChiave(senzaChiave, 0);
        ImpostaChiave(mancante, 109); // not defined in any language
        // A tab's key is read from its data as text: only "160" names a message; "0", empty and
        // non-numeric data leave the tab as it is.
        for (const char* tag : {"160", "0", "", "x"}) {
            const int i = schede->addTab("design");
            schede->setTabData(i, QString(tag));
        }
        conTooltip->setToolTip("design");
        // The tooltip's key is a property holding the number as text; an empty property leaves the
        // tooltip unchanged.
        conTooltip->setProperty(ProprietaChiaveTooltip, "630");
        senzaNumero->setToolTip("Pan");
        senzaNumero->setProperty(ProprietaChiaveTooltip, "");
        ImpostaChiave(menu->menuAction(), 140);
        ImpostaChiave(voce, 141);
    }
};

} // namespace

TEST_F(TabellaStringheTest, LooksUpByNumberPlusLanguage)
{
    // CaricaTesto adds the current language to the number (1 becomes 1001). TestoChiave takes the
    // whole key, so key 1 gives the Italian text even with English set.
    EXPECT_EQ(CaricaTesto(1), "Options");
    EXPECT_EQ(TestoChiave(1164), "Language:");
    EXPECT_EQ(TestoChiave(1), "Opzioni");
    try {
        CaricaTesto(109);
        FAIL() << "a missing key must raise";
    } catch (const platform::Errore& e) {
        // A missing key raises platform::Errore number 326, while TraduciForm leaves such a
        // control untouched, as mancante shows in the next test.
        EXPECT_EQ(e.Numero(), 326);
    }
}

TEST_F(TabellaStringheTest, TranslatesEachKindAndLeavesTheRest)
{
    Finestra f;
    TraduciForm(&f.w);
    EXPECT_EQ(f.etichetta->text(), "Language:");
    EXPECT_EQ(f.cornice->title(), "Options");
    EXPECT_EQ(f.pulsante->text(), "OK");
    EXPECT_EQ(f.grafico->text(), "design");
    EXPECT_EQ(f.casella->text(), "Cancel");
    EXPECT_EQ(f.testo->text(), "&Exit");
    EXPECT_EQ(f.senzaChiave->text(), "design");
    EXPECT_EQ(f.mancante->text(), "design");
    EXPECT_EQ(f.schede->tabText(0), CaricaTesto(160));
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(f.schede->tabText(i), "design") << i;
    EXPECT_EQ(f.conTooltip->toolTip(), "Exit program");
    EXPECT_EQ(f.senzaNumero->toolTip(), "Pan");
    EXPECT_EQ(f.menu->title(), "&File");
    EXPECT_EQ(f.voce->text(), "&New");
}

TEST_F(TabellaStringheTest, TranslatingTwiceGivesTheSameAndFollowsLanguage)
{
    Finestra f;
    TraduciForm(&f.w);
    // Repeating the pass and then switching LINGUA both work only because the keys stay on the
    // controls after the first translation.
    TraduciForm(&f.w);
    EXPECT_EQ(f.voce->text(), "&New");
    IMPOSTAZIONI.LINGUA = 0;
    TraduciForm(&f.w);
    EXPECT_EQ(f.voce->text(), "&Nuovo...");
    EXPECT_EQ(f.menu->title(), "&File");
    EXPECT_EQ(f.conTooltip->toolTip(), "Esce dal programma");
}

TEST(TabellaStringhe, LanguageNamesAndCodes)
{
    EXPECT_EQ(NomeLingua(0), "Italiano");
    EXPECT_EQ(NomeLingua(3), "Deustch");
    EXPECT_EQ(CodiceLingua(9000), "cs");
    // NomeLingua takes the index 0 to 9, and CodiceLingua takes the language key itself; 500 is no
    // language's key and gives an empty code.
    EXPECT_EQ(CodiceLingua(500), "");
}
