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

// Rectangles that meet, edges and lines without area included.
bool Tocca(const QRectF& a, const QRectF& b)
{
    return a.left() <= b.right() && a.right() >= b.left() && a.top() <= b.bottom() &&
           a.bottom() >= b.top();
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

// An image painted in bands: the list is read once, and each band is given
// exactly the shapes that meet it (a text across a band's edge in both), in
// paint order; with much of the list in view or little (read through the grid).
TEST(DisegnatoreScena, EachBandIsGivenExactlyTheShapesThatMeetIt)
{
    const ListaVisualizzazione l = LineeETesti(200);
    using engine::DisegnatoreScena;
    const QRect immagine(0, 0, 800, 600);
    const std::vector<QRect> bande = {QRect(0, 0, 800, 150), QRect(0, 150, 800, 137),
                                      QRect(0, 287, 800, 200), QRect(0, 487, 800, 113)};
    struct Caso {
        const char* nome;
        QTransform m;
    };
    const Caso casi[] = {
        {"whole list in view", QTransform(1, 0, 0, -1, 0, 600)},
        {"a corner zoomed in", QTransform(4, 0, 0, -4, -100, 2400)},
        {"texts turned on the screen", QTransform(0.7, 0.7, 0.7, -0.7, 0, 600)},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        std::vector<QRectF> aree;
        for (const QRect& b : bande)
            aree.push_back(DisegnatoreScena::VisibileDi(c.m, b));
        std::vector<std::vector<int>> perArea;
        DisegnatoreScena::Scegli(l, nullptr, DisegnatoreScena::VisibileDi(c.m, immagine), aree,
                                 perArea);
        ASSERT_EQ(perArea.size(), bande.size());
        size_t sulBordo = 0, date = 0;
        std::vector<int> volte(l.primitive.size());
        for (size_t k = 0; k < bande.size(); ++k) {
            std::vector<int> attese;
            for (const auto& s : l.strati)
                for (int i : s.pezzi)
                    if (Tocca(l.IngombroDi(l.primitive[size_t(i)]), aree[k]))
                        attese.push_back(i);
            EXPECT_EQ(perArea[k], attese) << "band " << k;
            for (int i : perArea[k])
                sulBordo += ++volte[size_t(i)] == 2;
            date += perArea[k].size();
        }
        EXPECT_GT(date, 0u);
        EXPECT_GT(sulBordo, 0u); // shapes across an edge are given to both bands
        // Chosen by shares of the paint order, one after the other: the same.
        for (int parti : {2, 3, 7}) {
            std::vector<std::vector<int>> unite(bande.size()), parte;
            for (int k = 0; k < parti; ++k) {
                DisegnatoreScena::Scegli(l, nullptr, DisegnatoreScena::VisibileDi(c.m, immagine),
                                         aree, parte, k, parti);
                ASSERT_EQ(parte.size(), bande.size());
                for (size_t b = 0; b < bande.size(); ++b)
                    unite[b].insert(unite[b].end(), parte[b].begin(), parte[b].end());
            }
            EXPECT_EQ(unite, perArea) << parti << " shares";
        }
    }
    // An area holding the whole list is given every shape in view, beside a band.
    {
        const QTransform m(1, 0, 0, -1, 0, 600);
        const std::vector<QRectF> aree = {DisegnatoreScena::VisibileDi(m, bande[1]),
                                          QRectF(-1e6, -1e6, 2e6, 2e6)};
        std::vector<std::vector<int>> perArea, tutte;
        DisegnatoreScena::Scegli(l, nullptr, DisegnatoreScena::VisibileDi(m, immagine), aree,
                                 perArea);
        DisegnatoreScena::Scegli(l, nullptr, DisegnatoreScena::VisibileDi(m, immagine),
                                 {DisegnatoreScena::VisibileDi(m, immagine)}, tutte);
        ASSERT_EQ(perArea.size(), 2u);
        EXPECT_EQ(perArea[1], tutte[0]);
        std::vector<int> attese;
        for (int i : tutte[0])
            if (Tocca(l.IngombroDi(l.primitive[size_t(i)]), aree[0]))
                attese.push_back(i);
        EXPECT_EQ(perArea[0], attese);
        EXPECT_LT(perArea[0].size(), perArea[1].size());
    }
    // Layers not shown give no band anything.
    std::vector<std::vector<int>> perArea;
    const std::vector<int> altri = {5};
    DisegnatoreScena::Scegli(l, &altri, QRectF(0, 0, 800, 600), {QRectF(0, 0, 800, 300)}, perArea);
    ASSERT_EQ(perArea.size(), 1u);
    EXPECT_TRUE(perArea[0].empty());
}
