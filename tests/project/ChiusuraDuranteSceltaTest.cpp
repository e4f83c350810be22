#include "ProgettoFixture.h"

#include "app/GestioneLavori.h"
#include "app/mMain.h"
#include "engine/DrawingEngine.h"
#include "engine/VistaDisegno.h"
#include "project/FabbricaProgetto.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

using project::mProgetto;

namespace
{

class ChiusuraDuranteScelta : public ProgettoFixture
{
protected:
    void SetUp() override
    {
        ProgettoFixture::SetUp();
        project::InstallaFinestraProgetto();
    }
    void TearDown() override
    {
        app::ImpostaFabbricaProgetto(nullptr);
        ProgettoFixture::TearDown();
    }
};

} // namespace

// The window closed while a point is being picked on its drawing: the pick
// ends as cancelled and the window goes only after the pick has returned.
TEST_F(ChiusuraDuranteScelta, ClosingTheWindowEndsThePickFirst)
{
    Apri(false).reset();
    app::mMain m;
    m.show();
    auto* progetto = dynamic_cast<mProgetto*>(app::ApriLavoro(cartella));
    ASSERT_NE(progetto, nullptr);
    progetto->sdOptions_BtnClick(1); // the building drawing page shows the drawing
    ASSERT_TRUE(progetto->DBC().Vista() && progetto->DBC().Vista()->isVisible());
    QPointer<QWidget> finestra = progetto;
    auto* sotto = qobject_cast<QMdiSubWindow*>(progetto->parentWidget());
    ASSERT_NE(sotto, nullptr);
    QTimer::singleShot(20, sotto, [sotto] { sotto->close(); });

    double x = -1, y = -1;
    engine::DrawingEngine& dbc = progetto->DBC();
    dbc.DbcChiediPunto(QString(), x, y);
    ASSERT_FALSE(finestra.isNull()); // still alive while the pick returns
    EXPECT_EQ(dbc.DbcTastoUscita(), 27);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(finestra.isNull());
    EXPECT_FALSE(app::CiSonoLavoriAperti());
}
