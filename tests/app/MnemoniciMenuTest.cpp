#include "Mnemonici.h"
#include "TestSupport.h"
#include "app/Impostazioni.h"
#include "app/TabellaStringhe.h"
#include "app/mMain.h"

#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

using namespace app;

namespace
{

// The message numbers of one menu's items, in order (separators and the
// recent and window lists, which carry "&1".."&4", have none).
QList<int> chiavi(const QList<QAction*>& azioni)
{
    QList<int> k;
    for (QAction* a : azioni)
        if (const int c = a->property(ProprietaChiave).toInt())
            k << c;
    return k;
}

} // namespace

TEST(MnemoniciMenu, HelperFindsMissingAndRepeatedMnemonics)
{
    EXPECT_EQ(testsupport::Mnemonico("Sa&lva"), "l");
    EXPECT_EQ(testsupport::Mnemonico("Fish && &Chips"), "c");
    EXPECT_EQ(testsupport::Mnemonico("&A&B"), "");
    EXPECT_EQ(testsupport::Mnemonico("Nothing"), "");
    EXPECT_TRUE(testsupport::ProblemiMnemonici({"&New", "&Open", "E&xit"}).isEmpty());
    EXPECT_EQ(testsupport::ProblemiMnemonici({"&New", "&Next", "Exit"}).size(), 2);
}

// Every menu of the main window, in every language of the string table:
// each caption has one Alt mnemonic, and none repeats inside its menu.
TEST(MnemoniciMenu, MainWindowMenusInEveryLanguage)
{
    mMain m;
    QList<QList<int>> menu;
    menu << chiavi(m.menuBar()->actions());
    for (QAction* a : m.menuBar()->actions())
        if (a->menu())
            menu << chiavi(a->menu()->actions());
    ASSERT_EQ(menu.size(), 5);
    ASSERT_EQ(menu[0], QList<int>({140, 148, 150, 155}));
    for (int lingua = 0; lingua <= 9000; lingua += 1000) {
        for (const QList<int>& voci : menu) {
            QStringList testi;
            for (int k : voci)
                testi << TestoChiave(lingua + k);
            const QStringList problemi = testsupport::ProblemiMnemonici(testi);
            EXPECT_TRUE(problemi.isEmpty())
                << CodiceLingua(lingua).toStdString() << ": " << problemi.join("; ").toStdString();
        }
    }
}
