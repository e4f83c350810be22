#include "units/IngombriTesti.h"

#include "engine/CacheTesti.h"
#include "engine/DrawingEngine.h"
#include "engine/ListaVisualizzazione.h"
#include "graphicdb/IndiceEntita.h"
#include "graphicdb/RecordGrafici.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QScopeGuard>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace units
{

namespace
{

// Texts are measured at this pixel size and scaled to their height.
constexpr int kPixel = 100;
// Each outline is widened by this much of its height all round, and by
// this much of its length at each end: glyphs painted at a small size are
// a little wider or narrower than measured.
constexpr double kGiocoAltezza = 0.08;
constexpr double kGiocoLunghezza = 0.02;

// The font the drawing paints the text style `id` with.
QFont FontDelloStile(engine::DrawingEngine& dbc, const QString& id)
{
    engine::ListaVisualizzazione stili;
    int stile = -1;
    if (!id.isEmpty() && graphicdb::CercaEsatta(dbc, QStringLiteral("S"), id)) {
        engine::ListaVisualizzazione::Font f;
        f.famiglia = graphicdb::CampoTesto(dbc, "TEXT");
        f.peso = int(graphicdb::CampoNumerico(dbc, "VX1"));
        f.larghezza = graphicdb::CampoNumerico(dbc, "VX2");
        stili.fonts.push_back(f);
        stile = 0;
    }
    return engine::CacheTesti::CreaFont(stili, stile, kPixel, QGuiApplication::font());
}

// Length, ascent and descent of a text of height 1.
struct Misura {
    double lunghezza = 0, ascesa = 0, discesa = 0;
};

Misura MisuraUnitaria(const QFont& font, const QString& testo)
{
    // Without a screen's fonts: the drawing's own estimate of a text's box.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {0.8 * std::max<qsizetype>(testo.size(), 1), 0.5, 0.5};
    const QFontMetricsF m(font);
    const double k = 1.0 / kPixel;
    return {m.horizontalAdvance(testo) * k, m.ascent() * k, m.descent() * k};
}

QRectF Locale(const Misura& m, double altezza, bool centrato)
{
    const double w = m.lunghezza * altezza, a = m.ascesa * altezza, d = m.discesa * altezza;
    // Centred texts stand with their glyphs' middle on the point, others
    // with their base line.
    QRectF r = centrato ? QRectF(-w / 2, -(a + d) / 2, w, a + d) : QRectF(0, -d, w, a + d);
    const double gx = kGiocoAltezza * altezza + kGiocoLunghezza * w;
    const double gy = kGiocoAltezza * altezza;
    return r.adjusted(-gx, -gy, gx, gy);
}

QPolygonF Girata(const QRectF& locale, const QPointF& punto, double rotazione)
{
    QTransform m;
    m.translate(punto.x(), punto.y());
    m.rotate(rotazione); // drawing y up: counter-clockwise
    return m.map(QPolygonF(locale));
}

} // namespace

IngombriTesti::IngombriTesti(engine::DrawingEngine& dbc, const QString& nomeDB)
{
    graphicdb::ApriDatabase(dbc, nomeDB);
    const auto fine = qScopeGuard([&] { graphicdb::RilasciaDatabase(dbc); });
    const graphicdb::IndiceEntita& indice = graphicdb::IndiceEntita::DelSelezionato(dbc);
    const std::vector<uint32_t> records =
        indice.Trova(graphicdb::IndiceEntita::Testo,
                     [](size_t, const graphicdb::IndiceEntita::Coordinate&) { return true; });
    struct Letto {
        QPointF punto;
        double rotazione = 0;
        QString stile;
    };
    std::vector<Letto> letti;
    for (uint32_t n : records) {
        const graphicdb::IndiceEntita::Coordinate& c = indice.Coord(n);
        // DESCR: "TEXT" padded to 10, the justification letter, the style id.
        const QString descr = indice.Campo(n, QStringLiteral("DESCR"));
        Testo t;
        t.id = indice.IdRecord(n);
        t.testo = indice.Campo(n, QStringLiteral("TEXT"));
        t.altezza = std::abs(c.rad);
        t.centrato = descr.size() > 10 && descr.at(10) == QLatin1Char('C');
        testi_.push_back(std::move(t));
        letti.push_back({{c.vx1, c.vy1}, c.vx2, descr.mid(11).trimmed()});
    }
    // The styles once the walk is over: their look-up moves the cursor.
    QHash<QString, QFont> font;
    for (size_t i = 0; i < testi_.size(); ++i) {
        const Letto& l = letti[i];
        if (!font.contains(l.stile))
            font.insert(l.stile, FontDelloStile(dbc, l.stile));
        testi_[i].font = font.value(l.stile);
        Sposta(testi_[i], {l.punto, l.rotazione});
    }
}

const IngombriTesti::Testo* IngombriTesti::Cerca(const QString& id) const
{
    const QString chiave = id.trimmed();
    const auto it =
        std::find_if(testi_.begin(), testi_.end(), [&](const Testo& t) { return t.id == chiave; });
    return it == testi_.end() ? nullptr : &*it;
}

bool IngombriTesti::Libera(const Testo& t, const PosizioneEtichetta& posto) const
{
    const QPolygonF sagoma = Sagoma(t, posto);
    const QRectF box = sagoma.boundingRect();
    for (const Testo& altro : testi_)
        if (&altro != &t && altro.box.intersects(box) && altro.sagoma.intersects(sagoma))
            return false;
    return true;
}

size_t IngombriTesti::PrimaLibera(const QString& id,
                                  const std::vector<PosizioneEtichetta>& posti) const
{
    const Testo* t = Cerca(id);
    if (!t)
        return 0;
    for (size_t i = 0; i < posti.size(); ++i)
        if (Libera(*t, posti[i]))
            return i;
    return 0;
}

void IngombriTesti::Sposta(const QString& id, const PosizioneEtichetta& posto)
{
    const QString chiave = id.trimmed();
    for (Testo& t : testi_)
        if (t.id == chiave)
            Sposta(t, posto);
}

QPolygonF IngombriTesti::Sagoma(const Testo& t, const PosizioneEtichetta& posto)
{
    const QRectF locale = Locale(MisuraUnitaria(t.font, t.testo), t.altezza, t.centrato);
    return Girata(locale, posto.punto, posto.rotazione);
}

void IngombriTesti::Sposta(Testo& t, const PosizioneEtichetta& posto)
{
    t.sagoma = Sagoma(t, posto);
    t.box = t.sagoma.boundingRect();
}

} // namespace units
