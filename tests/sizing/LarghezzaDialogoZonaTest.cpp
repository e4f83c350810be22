// The zone dialog keeps its width while elements of the simplified load
// calculation are added and deleted, shown through its real exec().

#include "Modali.h"
#include "ZonaFixture.h"

#include "ui/buttonbar/sdBar.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>

using sizing::mDatiZona;

namespace
{

class LarghezzaDialogoZona : public ZonaFixture
{
protected:
    void TearDown() override
    {
        ZonaFixture::TearDown();
        app::IMPOSTAZIONI.LINGUA = 0;
    }

    // The dialog on the zone, shown with exec() in German; passo acts
    // inside it, then the dialog is left with its Exit button.
    void Esegui(qint32 zona, std::function<void(mDatiZona&)> passo)
    {
        app::IMPOSTAZIONI.LINGUA = 3000;
        dataZone = std::make_unique<db::DataControl>();
        dataZone->SetDatabaseName(file);
        dataZone->SetRecordSource(QStringLiteral("DatiZone"));
        dataZone->Refresh();
        dataZone->Rs().FindFirst(QStringLiteral("ID"), zona);
        dialogo = std::make_unique<mDatiZona>();
        dialogo->SetDataZone(dataZone.get());
        dialogo->SetNomeProgetto(file);
        dialogo->SetIDZona(zona);
        bool eseguito = false;
        testsupport::AlDialogo<mDatiZona>([&](mDatiZona& d) {
            passo(d);
            eseguito = true;
            if (d.isVisible())
                emit d.tlbOpzioni->BtnClick(0, QString());
        });
        dialogo->exec();
        EXPECT_TRUE(eseguito);
    }
};

void Attendi()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace

// Twenty edits of the element grid (an element added, the last deleted,
// in turn) leave the dialog as wide as it opened, inside a 1366 x 768
// screen.
TEST_F(LarghezzaDialogoZona, TwentyElementEditsKeepTheWidth)
{
    const qint32 z = AggiungiZona({1, 1175, 6, 4, 5000});
    AggiungiElemento(z, "Dach", 0.35, 1.2, 1175, 36, 17766);
    AggiungiElemento(z, "Fenster", 1.6, 1.15, 120, 36, 7949);
    Esegui(z, [&](mDatiZona& d) {
        Attendi();
        ASSERT_TRUE(d.grdCalcoloSemplificato->isVisible());
        const int larghezza = d.width();
        EXPECT_LE(d.frameGeometry().width(), 1366);
        EXPECT_LE(d.frameGeometry().height(), 768);
        auto* righe = d.grdCalcoloSemplificato->model();
        for (int modifica = 0; modifica < 20; ++modifica) {
            SCOPED_TRACE(modifica);
            if (modifica % 2 == 0) {
                d.cmdAggiungiElemento->click();
                EXPECT_EQ(righe->rowCount(), 3);
            } else {
                d.grdCalcoloSemplificato->setCurrentIndex(righe->index(righe->rowCount() - 1, 1));
                testsupport::Messaggi().Prevedi(platform::rSi); // delete the element
                d.cmdEliminaElemento->click();
                EXPECT_EQ(righe->rowCount(), 2);
            }
            Attendi();
            EXPECT_EQ(d.width(), larghezza);
        }
        EXPECT_LE(d.frameGeometry().width(), 1366);
        // Every column of the grid still in view.
        const QTableView* g = d.grdCalcoloSemplificato;
        EXPECT_LE(g->horizontalHeader()->length(), g->viewport()->width() + 1);
        // With KV_FOTO set, a picture of the dialog after the edits.
        if (const QString foto = qEnvironmentVariable("KV_FOTO"); !foto.isEmpty())
            d.grab().save(foto + QStringLiteral("/zona-elementi-de.png"));
    });
    EXPECT_EQ(ContaElementi(z), 2);
}
