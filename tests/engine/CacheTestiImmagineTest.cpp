#include "engine/CacheTesti.h"
#include "engine/DisegnatoreScena.h"
#include "engine/ListaVisualizzazione.h"
#include "engine/Tavolozza.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using engine::CacheTesti;
using engine::ListaVisualizzazione;
using engine::Primitiva;

namespace
{

// Texts as a view shows them: the styles a drawing's texts use (the base
// font, a bold serif, a condensed italic, a light one), heights from the
// smallest legible to beyond the glyph images a painter keeps (64 pixels),
// upright and turned, left and centred, with accents, symbols and spaces
// at the end; the second text, in the serif, has signs that font lacks
// (drawn from other fonts).
ListaVisualizzazione Disegno()
{
    ListaVisualizzazione l;
    l.fonts = {{QStringLiteral("DejaVu Serif"), 700, 1.0, false},
               {QString(), 400, 0.8, true},
               {QStringLiteral("DejaVu Sans"), 300, 1.25, false}};
    const QString scritte[] = {QStringLiteral("Zona 1"),
                               QStringLiteral("Ø 16x2 ⌀ ✓ mm  "),
                               QStringLiteral("Wärme 45 °C, 12 m²"),
                               QStringLiteral("ĂȘ řž Größe"),
                               QStringLiteral("AV fi ffl To"),
                               QStringLiteral("L=1.250")};
    const double altezze[] = {6.4, 9, 13.5, 24, 70};
    const double rotazioni[] = {0, 0, 30, 90, 180, -12.5};
    int k = 0;
    for (double altezza : altezze)
        for (double rotazione : rotazioni) {
            Primitiva p;
            p.tipo = Primitiva::Testo;
            p.testo = int(l.testi.size());
            l.testi.push_back(scritte[k % std::size(scritte)]);
            p.font = k % 4 - 1;
            p.giustificazione = k % 3 == 0 ? 'C' : 'L';
            p.r = altezza;
            p.rotazione = rotazione;
            // Spread over the image, a little off the pixel grid.
            p.a = QPointF(30.3 + (k % 5) * 150.25, 40.7 + (k / 5) * 75.5);
            l.primitive.push_back(p);
            ++k;
        }
    return l;
}

// `dpr`: device pixels per pixel of the view.
QImage Dipingi(const ListaVisualizzazione& l, CacheTesti* cache, int dpr = 1)
{
    QImage img(QSize(800, 520) * dpr, QImage::Format_RGB32);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::white);
    QPainter p(&img);
    // Drawing units of one pixel, y up, as a view at that zoom.
    const QTransform mondoAPixel(1, 0, 0, -1, 0, 520);
    const engine::Tavolozza tavolozza;
    if (cache)
        cache->NuovoTurno();
    engine::DisegnatoreScena d(p, mondoAPixel, tavolozza, cache);
    d.DisegnaTutto(l, QColor());
    return img;
}

int Diversi(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

} // namespace

// Texts painted from their kept layouts are the very pixels of texts laid
// out anew each time: on the frame that lays them out, on the next that
// finds them kept, and with a cache too small to keep them all.
TEST(CacheTestiImmagine, TextsFromTheCachePaintTheSamePixelsAsTextsLaidOutEachTime)
{
    const ListaVisualizzazione l = Disegno();
    const QImage senza = Dipingi(l, nullptr);
    // The drawing is there: a good share of the image is ink.
    int inchiostro = 0;
    for (int y = 0; y < senza.height(); ++y)
        for (int x = 0; x < senza.width(); ++x)
            inchiostro += senza.pixel(x, y) != qRgb(255, 255, 255);
    ASSERT_GT(inchiostro, 5000);

    CacheTesti cache;
    EXPECT_EQ(Diversi(Dipingi(l, &cache), senza), 0) << "frame laying the texts out";
    // Every text is kept (those drawn from several fonts too)...
    EXPECT_EQ(cache.Testi(), l.testi.size());
    const size_t disposti = cache.Disposti();
    // ...and painted from its layout on the next frame.
    EXPECT_EQ(Diversi(Dipingi(l, &cache), senza), 0) << "frame finding them kept";
    EXPECT_EQ(cache.Disposti(), disposti) << "the second frame laid texts out again";

    CacheTesti piccola(5, 5);
    Dipingi(l, &piccola);
    EXPECT_EQ(Diversi(Dipingi(l, &piccola), senza), 0) << "cache keeping 5 of them";

    // On a screen of two device pixels a pixel.
    const QImage doppia = Dipingi(l, nullptr, 2);
    CacheTesti cacheDoppia;
    Dipingi(l, &cacheDoppia, 2);
    EXPECT_EQ(Diversi(Dipingi(l, &cacheDoppia, 2), doppia), 0) << "two device pixels a pixel";
}

// An upright text is painted as a plain QPainter::drawText at its point in
// pixels (its start moved left by half its advance and down to the middle
// of its letters when centred), from the cache or not.
TEST(CacheTestiImmagine, UprightTextsArePaintedAsAPlainDrawTextAtTheirPoint)
{
    ListaVisualizzazione l = Disegno();
    std::erase_if(l.primitive, [](const Primitiva& p) { return p.rotazione != 0; });
    ASSERT_EQ(l.primitive.size(), 10u);
    QImage piano(800, 520, QImage::Format_RGB32);
    piano.fill(Qt::white);
    {
        QPainter p(&piano);
        const QFont base = p.font();
        p.setPen(engine::Tavolozza().Colore(7));
        for (const Primitiva& pr : l.primitive) {
            const QString& testo = l.testi[size_t(pr.testo)];
            const QFont f = CacheTesti::CreaFont(l, pr.font, int(std::lround(pr.r)), base);
            const QFontMetricsF fm(f);
            QPointF pos(pr.a.x(), 520 - pr.a.y());
            if (pr.giustificazione == 'C')
                pos += QPointF(-fm.horizontalAdvance(testo) / 2, (fm.ascent() - fm.descent()) / 2);
            p.setFont(f);
            p.drawText(pos, testo);
        }
    }
    EXPECT_EQ(Diversi(Dipingi(l, nullptr), piano), 0) << "laid out each time";
    CacheTesti cache;
    Dipingi(l, &cache);
    EXPECT_EQ(Diversi(Dipingi(l, &cache), piano), 0) << "from the cache";
}
