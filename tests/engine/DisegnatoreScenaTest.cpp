#include "engine/DisegnatoreScena.h"
#include "engine/ListaVisualizzazione.h"
#include "engine/Tavolozza.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <gtest/gtest.h>

using engine::CacheTesti;
using engine::ListaVisualizzazione;
using engine::Primitiva;

namespace
{

// A paint engine that only counts what the painter hands it.
class MotoreContatore : public QPaintEngine
{
public:
    MotoreContatore() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& s) override
    {
        if (s.state() & QPaintEngine::DirtyTransform)
            ++trasformazioni;
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawLines(const QLineF*, int n) override { linee += n; }
    void drawTextItem(const QPointF&, const QTextItem&) override { ++testi; }
    Type type() const override { return QPaintEngine::User; }

    int trasformazioni = 0;
    int linee = 0;
    int testi = 0;
};

class DispositivoContatore : public QPaintDevice
{
public:
    QPaintEngine* paintEngine() const override { return &motore; }
    mutable MotoreContatore motore;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return 800;
        case PdmHeight:
            return 600;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(m);
        }
    }
};

// One layer of n entities, each a line and an upright text beside it, in
// record order: lines and texts take turns in the paint order.
ListaVisualizzazione LineeETesti(int n)
{
    ListaVisualizzazione l;
    for (int i = 0; i < n; ++i) {
        const double x = 20 + (i % 20) * 38, y = 20 + (i / 20) * 50;
        Primitiva linea;
        linea.record = uint32_t(i + 1);
        linea.a = QPointF(x, y);
        linea.b = QPointF(x + 30, y);
        l.primitive.push_back(linea);
        Primitiva testo;
        testo.tipo = Primitiva::Testo;
        testo.record = uint32_t(i + 1);
        testo.testo = int(l.testi.size());
        l.testi.push_back(QStringLiteral("T%1").arg(i));
        testo.giustificazione = i % 2 ? 'C' : 'L';
        testo.r = 12;
        testo.a = QPointF(x, y + 4);
        l.primitive.push_back(testo);
    }
    l.Completa();
    return l;
}

} // namespace

// Upright texts are painted in pixels as the lines are: a frame of lines and
// texts taking turns sets the painter's transform a few times, not twice a
// text, from the cache or not.
TEST(DisegnatoreScena, UprightTextsAndLinesTakingTurnsKeepThePaintersTransform)
{
    const ListaVisualizzazione l = LineeETesti(200);
    const engine::Tavolozza tavolozza;
    for (bool conCache : {false, true}) {
        CacheTesti cache;
        // The second frame of a cache finds its layouts kept.
        for (int fotogramma = 0; fotogramma < (conCache ? 2 : 1); ++fotogramma) {
            DispositivoContatore dispositivo;
            {
                QPainter p(&dispositivo);
                cache.NuovoTurno();
                engine::DisegnatoreScena d(p, QTransform(1, 0, 0, -1, 0, 600), tavolozza,
                                           conCache ? &cache : nullptr);
                d.Disegna(l, nullptr);
            }
            const MotoreContatore& m = dispositivo.motore;
            SCOPED_TRACE(conCache ? "from the cache" : "laid out each time");
            EXPECT_EQ(m.linee, 200);
            EXPECT_EQ(m.testi, 200);
            EXPECT_LE(m.trasformazioni, 4);
        }
    }
}
