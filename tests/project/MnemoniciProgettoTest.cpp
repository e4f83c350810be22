#include "Mnemonici.h"
#include "ProgettoFixture.h"

#include "app/TabellaStringhe.h"

#include <QMenu>

namespace
{

class MnemoniciProgetto : public ProgettoFixture
{
};

// The message numbers of a menu's items, and its submenus after it.
void raccogli(QMenu* menu, QList<QList<int>>& menus)
{
    QList<int> chiavi;
    for (QAction* a : menu->actions()) {
        if (const int c = a->property(app::ProprietaChiave).toInt())
            chiavi << c;
        if (a->menu())
            raccogli(a->menu(), menus);
    }
    menus << chiavi;
}

} // namespace

// Every menu of the project window (its menu bar, submenus and canvas
// popups), in every language: one Alt mnemonic per caption, none repeated
// inside a menu.
TEST_F(MnemoniciProgetto, EveryMenuInEveryLanguage)
{
    auto p = Apri(true);
    QList<QList<int>> menus;
    QList<int> barra;
    for (QMenu* m : p->MenuBarra()) {
        barra << m->menuAction()->property(app::ProprietaChiave).toInt();
        raccogli(m, menus);
    }
    menus << barra;
    for (const char* popup :
         {"mnPopUpLocale", "mnPopUpPolilinea", "mnPopupCalidorana", "mnPopupTubazione",
          "mnPopupCentrale", "mnPopupVestizione", "mnPopupSuddivisioni", "mnPopupAerotermo"}) {
        ASSERT_NE(p->menu(popup), nullptr) << popup;
        raccogli(p->menu(popup), menus);
    }
    ASSERT_GE(menus.size(), 20);
    for (int lingua = 0; lingua <= 9000; lingua += 1000)
        for (const QList<int>& voci : menus) {
            QStringList testi;
            for (int k : voci)
                testi << app::TestoChiave(lingua + k);
            const QStringList problemi = testsupport::ProblemiMnemonici(testi);
            EXPECT_TRUE(problemi.isEmpty()) << app::CodiceLingua(lingua).toStdString() << ": "
                                            << problemi.join("; ").toStdString();
        }
}
