/*
 * Saves screenshots of the door-unit page and of the model choice dialog into the folder named by
 * KV_SCHERMATE, and skips when it is unset. It places five units, turns four of them to 45, 90,
 * 180 and 270 degrees, and joins the first one's supply connection to a pipe before redrawing.
 */
#include "AerotermiFixture.h"

#include <QDir>

using namespace provausp;

// Pictures of the door-unit page and of the model choice for a person to
// look at: written only when KV_SCHERMATE names a folder.
TEST_F(AerotermiFixture, SchermatePaginaEScelta)
{
    const QString cartella = qEnvironmentVariable("KV_SCHERMATE");
    if (cartella.isEmpty())
        GTEST_SKIP() << "KV_SCHERMATE not set";
    QDir().mkpath(cartella);
    p->resize(1366, 768);
    shot = [&](units::mSceltaUSP& d) {
        // Only the first dialog is captured, while it is the only one open.
        if (aperte.size() == 1)
            EXPECT_TRUE(d.grab().save(cartella + "/scelta-modello.png"));
    };
    Rispondi({{"KVA 15-2", 2, true}, {""}, {""}, {""}, {""}});
    RispondiPick({{250, 450}, {600, 450}, {1300, 450}, {1700, 450}, {1500, 200}});
    emit p->tlbFunzioniUSP()->BtnClick(0, QString());
    ASSERT_EQ(Unita().size(), 5u);
    Popup(600, 450, "mnRuotaP45");   // 45
    Popup(1300, 450, "mnRuotaP90");  // 90
    Popup(1700, 450, "mnRuotaP180"); // 180
    Popup(1500, 200, "mnRuotaM90");  // 270
    const auto u = Unita();
    const pipes::NodoTubo a{u[0].mandata, pipes::DBCalid, pipes::TipoNodo::USP, 0, {}, 0, 0};
    Tubo("ANDATA", 2, {{275, 395}, {275, 100}, {900, 100}}, a, Libero());
    p->RidisegnaTutto();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(p->grab().save(cartella + "/pagina-aerotermi.png"));
}
