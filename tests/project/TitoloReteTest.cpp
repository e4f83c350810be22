// The pipe grid's heading names the network it shows, also after the main
// window has been activated again and after a language change.

#include "Modali.h"
#include "ProgettoFixture.h"

#include "app/TabellaStringhe.h"
#include "app/mMain.h"
#include "app/mOpzioni.h"
#include "network/ReteProgetto.h"
#include "network/mDpBilanciamento.h"
#include "project/EstensioneRete.h"
#include "project/GriglieProgetto.h"
#include "project/RegistroEstensioni.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace
{

class TitoloRete : public ProgettoFixture
{
protected:
    void SetUp() override
    {
        ProgettoFixture::SetUp();
        network::InstallaRete();
        app::IMPOSTAZIONI.ARCHIVIOTH =
            testsupport::CartellaProgramma() + QStringLiteral("/archivi/ArchCalidorane.dat");
        Apri(false)->close(); // the project with its drawing
    }
    void TearDown() override
    {
        project::DisinstallaEstensione<project::EstensioneRete>();
        ProgettoFixture::TearDown();
    }
};

} // namespace

TEST_F(TitoloRete, TheHeadingKeepsTheChosenNetworkThroughActivationsAndLanguages)
{
    app::IMPOSTAZIONI.LINGUA = 3000;
    app::mMain m;
    m.resize(1366, 768);
    m.show();
    project::mProgetto* p = ApriInArea(m.areaMdi(), true);
    p->sdOptions_BtnClick(qint16(project::mProgetto::IndicePagina(project::Pagina::CalcoloTubi)));
    QApplication::processEvents();
    QLabel* titolo = p->Griglie().lblDatiTubi();

    // Each option and the heading of its network.
    const int titoli[] = {270, 271, 269, 269, 269};
    for (int opzione : {1, 2, 3, 4, 0}) {
        SCOPED_TRACE(opzione);
        p->Griglie().Opzione(opzione)->setChecked(true);
        EXPECT_EQ(titolo->text(), app::TestoChiave(3000 + titoli[opzione]));
        m.Form_Activate();
        EXPECT_EQ(titolo->text(), app::TestoChiave(3000 + titoli[opzione]));
    }

    // The balancing window shows the supply network; closing it activates
    // the main window again.
    p->Griglie().Opzione(1)->setChecked(true);
    testsupport::AlDialogo<network::mDpBilanciamento>(
        [](network::mDpBilanciamento& d) { d.accept(); });
    p->Griglie().btnDPBilComplessivi()->click();
    QApplication::processEvents();
    m.Form_Activate();
    EXPECT_EQ(titolo->text(), app::TestoChiave(3000 + 270)); // "Daten der Vorlaufleitungen"

    // Swedish from the options dialog.
    app::mOpzioni d;
    d.SetPathProgetto(p->NomeFileLavoro());
    d.SetProgetto(p);
    d.Form_Load();
    d.cmbLingua->setCurrentIndex(d.cmbLingua->findData(6000));
    d.cmbLingua_Click();
    m.Form_Activate();
    EXPECT_EQ(titolo->text(), app::TestoChiave(6000 + 270));
    EXPECT_EQ(p->ReteVisualizzata, 0);
    m.areaMdi()->closeAllSubWindows();
}
