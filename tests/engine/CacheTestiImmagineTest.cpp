#include "engine/CacheTesti.h"
#include "engine/DisegnatoreScena.h"
#include "engine/ListaVisualizzazione.h"
#include "engine/Tavolozza.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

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

// A crowded stretch of drawing in paint order: texts of the styles above
// (one drawn from several fonts, some turned, some under legible size) with
// lines crossing them and passing near them, texts over texts, circles and
// marked polygons between them, in two layers and three colours.
ListaVisualizzazione Intreccio()
{
    ListaVisualizzazione l = Disegno();
    l.primitive.clear();
    l.testi.clear();
    const QString scritte[] = {QStringLiteral("Zona 12"), QStringLiteral("Ø 16x2 ⌀ ✓"),
                               QStringLiteral("Wärme 45 °C"), QStringLiteral("Größe ĂȘ"),
                               QStringLiteral("L=1.250")};
    std::mt19937 rnd(5);
    std::uniform_real_distribution<double> x(-20, 820), y(-20, 540), d(-60, 60);
    for (int i = 0; i < 1200; ++i) {
        Primitiva p;
        p.record = uint32_t(i + 1);
        p.layer = i % 5 == 4 ? 2 : 1;
        p.a = QPointF(x(rnd), y(rnd));
        // Each eight: two texts, five lines, then a line or another shape.
        const int k = i % 8;
        if (k < 2) {
            // Texts black or blue, of a style and height that change now and then.
            p.tipo = Primitiva::Testo;
            p.colore = int16_t(i % 7 == 0 ? 5 : 7);
            p.testo = int(l.testi.size());
            l.testi.push_back(scritte[size_t(i / 8) % std::size(scritte)]);
            p.font = (i / 80) % 4 - 1;
            p.giustificazione = i % 3 == 0 ? 'C' : 'L';
            p.r = std::array{11.0, 6.2, 16.0, 8.0, 4.0}[size_t(i / 160) % 5];
            p.rotazione = i % 13 == 0 ? 30 : 0;
        } else if (k == 7 && i % 3 == 0) {
            p.tipo = Primitiva::Cerchio;
            p.colore = 6;
            p.r = 9;
        } else if (k == 7 && i % 3 == 1) {
            p.tipo = Primitiva::Poligono;
            p.colore = 6;
            p.stile = 1;
            p.primoVertice = int(l.vertici.size());
            p.vertici = 3;
            l.vertici.push_back(p.a);
            l.vertici.push_back(p.a + QPointF(30, 4));
            l.vertici.push_back(p.a + QPointF(12, 25));
        } else {
            // Lines red or green, some nearly level as a text's letters run.
            p.colore = int16_t(1 + 2 * (i % 2));
            p.b = p.a + QPointF(d(rnd), d(rnd) / (i % 2 ? 10 : 1));
        }
        l.primitive.push_back(p);
    }
    l.Completa();
    return l;
}

// The list painted in paint order, only what meets `area` (pixels).
QImage Dipinta(const ListaVisualizzazione& l, CacheTesti* cache, const QRect& area)
{
    QImage img(800, 520, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setClipRect(area);
    const engine::Tavolozza tavolozza;
    if (cache)
        cache->NuovoTurno();
    engine::DisegnatoreScena d(p, QTransform(1, 0, 0, -1, 0, 520), tavolozza, cache);
    d.Limita(area);
    d.Disegna(l, nullptr);
    return img;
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

// On screen, upright texts from the cache wait for the lines that do not
// reach them and go to the painter together: the image is still the one of
// every shape painted in turn, each text laid out anew, whole and in bands.
TEST(CacheTestiImmagine, TextsDrawnTogetherPaintTheImageOfEveryShapePaintedInTurn)
{
    const ListaVisualizzazione l = Intreccio();
    CacheTesti cache;
    std::vector<QRect> aree{QRect(0, 0, 800, 520), QRect(0, 0, 800, 173), QRect(0, 173, 800, 180),
                            QRect(0, 353, 800, 167)};
    // Bands a few rows high: texts meet their edges a row from their
    // glyphs' top or bottom, or beyond.
    for (int y = 200; y < 260; y += 3)
        aree.emplace_back(0, y, 800, 3);
    for (const QRect& area : aree) {
        SCOPED_TRACE(
            QStringLiteral("%1 rows from %2").arg(area.height()).arg(area.top()).toStdString());
        const QImage uno = Dipinta(l, nullptr, area);
        int inchiostro = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = 0; x < 800; ++x)
                inchiostro += uno.pixel(x, y) != qRgb(255, 255, 255);
        ASSERT_GT(inchiostro, area.height() * 60);
        EXPECT_EQ(Diversi(Dipinta(l, &cache, area), uno), 0) << "frame laying the texts out";
        EXPECT_EQ(Diversi(Dipinta(l, &cache, area), uno), 0) << "frame finding them kept";
    }
}
