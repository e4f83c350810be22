#include "ComandiFixture.h"

#include "TestSupport.h"
#include "canvas/mSettaAreaDisegno.h"
#include "engine/ListaVisualizzazione.h"

#include <QComboBox>
#include <QRadioButton>

// The designer lays an architect's plan, saved by a current AutoCAD in
// millimetres, under the drawing: the area takes the plan's extents, the
// room labels stand in their rooms at their size, the dimensions kept in a
// block are drawn through their geometry, the concrete slab is a light tint.
// With KV_FOTO set, the window's picture goes there.
namespace
{

class SessionePianoArchitetto : public ComandiFixture
{
protected:
    QString Piano()
    {
        const QString cartellaPiani = testsupport::CartellaTemporanea() + "/piani/";
        QDir().mkpath(cartellaPiani);
        const QString piano = cartellaPiani + "pianta_architetto.dxf";
        QFile::remove(piano);
        EXPECT_TRUE(
            QFile::copy(testsupport::CartellaFixture() + "/dxf/pianta_architetto.dxf", piano));
        return piano;
    }
    // The shapes of the plan under the drawing whose text is `testo`, with their boxes.
    struct Testo {
        QRectF box;
        double rotazione = 0;
    };
    std::vector<Testo> Testi(const QString& testo)
    {
        std::vector<Testo> r;
        const auto& l = p->DBC().StatoDellaVista().riferimento;
        for (const auto& pr : l->primitive)
            if (pr.tipo == engine::Primitiva::Testo && l->testi[size_t(pr.testo)] == testo)
                r.push_back({l->Box(pr), pr.rotazione});
        return r;
    }
};

} // namespace

TEST_F(SessionePianoArchitetto, AnAutoCadPlanIsLaidUnderTheDrawingAsItsCadShowsIt)
{
    const QString piano = Piano();
    File(piano);
    Dialogo<canvas::mSettaAreaDisegno>([](canvas::mSettaAreaDisegno& d) {
        d.optVett()->click();
        d.cmbUnita()->setCurrentIndex(3); // millimetres
        d.cmbUnita_Click();
        d.cmdOK_Click();
        EXPECT_TRUE(d.ChiusoConOK());
    });
    C().Comando("mnSettaAreaDisegno");
    // Nothing left out, nothing to tell.
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty());

    // The area is the plan's extents: walls, balcony, the dimensions above and
    // right, up to their measures' texts as the font measures them.
    EXPECT_EQ(p->OpzioneSfondo, 3);
    EXPECT_EQ(p->Unita, 1000);
    EXPECT_NEAR(p->StartX, -82.95, 0.5);
    EXPECT_NEAR(p->StartY, -2000, 0.5);
    EXPECT_GE(p->DimensioneDisegnoH, 12982.9);
    EXPECT_LT(p->DimensioneDisegnoH, 13300);
    EXPECT_GE(p->DimensioneDisegnoV, 11482.9);
    EXPECT_LT(p->DimensioneDisegnoV, 11800);
    EXPECT_EQ(Valore("SELECT DimensioneDisegnoH FROM DatiGenerali").toDouble(),
              p->DimensioneDisegnoH);
    EXPECT_NEAR(Valore("SELECT StartY FROM DatiGenerali").toDouble(), -2000, 0.5);

    // The labels in their rooms, 250 high, not the columns' 2500.
    ASSERT_NE(p->DBC().StatoDellaVista().riferimento, nullptr);
    for (const auto& [testo, centro] :
         {std::pair{QString("Camera"), QPointF(8400, 6150)}, {"Cucina", {8400, 2400}}}) {
        const auto t = Testi(testo);
        ASSERT_EQ(t.size(), 1u) << testo.toStdString();
        EXPECT_NEAR(t[0].box.center().x(), centro.x(), 50);
        EXPECT_NEAR(t[0].box.center().y(), centro.y(), 150);
        EXPECT_LT(t[0].box.height(), 500);
        EXPECT_NEAR(t[0].rotazione, 0, 1e-9);
    }
    // The dimensions through their blocks: the measures as the CAD wrote them.
    for (const char* misura : {"12000", "5000", "8000"})
        EXPECT_EQ(Testi(misura).size(), 1u) << misura;
    // The concrete: too dense for its lines at this scale, a tint.
    const auto& l = *p->DBC().StatoDellaVista().riferimento;
    EXPECT_TRUE(std::any_of(l.primitive.begin(), l.primitive.end(), [](const engine::Primitiva& x) {
        return x.tipo == engine::Primitiva::Percorso && x.stile == 2;
    }));

    p->DBC().DbcZoom(0);
    QApplication::processEvents();
    const QString foto = qEnvironmentVariable("KV_FOTO");
    if (!foto.isEmpty())
        p->grab().save(foto + "/pianta_architetto.png");
}
