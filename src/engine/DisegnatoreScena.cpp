#include "engine/DisegnatoreScena.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPolygonF>
#include <cmath>
#include <map>

namespace engine
{

namespace
{
// Texts lower than this many pixels are not legible: they are shown as a
// line where the text stands, and below kTestoMinimo not at all.
constexpr double kTestoLeggibile = 6.0;
constexpr double kTestoMinimo = 1.0;
} // namespace

DisegnatoreScena::DisegnatoreScena(QPainter& p, const QTransform& m, const Tavolozza& t)
    : p_(p), m_(m), tavolozza_(t)
{
    const QRect area = p.viewport();
    visibile_ = m.inverted().mapRect(QRectF(area));
    scala_ = std::sqrt(std::abs(m.determinant()));
}

QPen DisegnatoreScena::Penna(const QColor& c, int linea, qreal spessore)
{
    QPen pen(c, spessore);
    pen.setCosmetic(true);
    switch (linea) {
    case 2:
        pen.setStyle(Qt::DashLine);
        break;
    case 3:
        pen.setStyle(Qt::DotLine);
        break;
    case 4:
        pen.setStyle(Qt::DashDotLine);
        break;
    case 5:
        pen.setStyle(Qt::DashDotDotLine);
        break;
    default:
        pen.setStyle(Qt::SolidLine);
        break;
    }
    return pen;
}

void DisegnatoreScena::Disegna(const ListaVisualizzazione& l, const QSet<int>* layers)
{
    if (l.primitive.empty() || !visibile_.intersects(l.estensione.adjusted(-1, -1, 1, 1))) return;
    p_.save();
    p_.setTransform(m_);
    p_.setBrush(Qt::NoBrush);
    const bool tutto = visibile_.contains(l.estensione);
    if (tutto) {
        for (auto it = l.strati.constBegin(); it != l.strati.constEnd(); ++it) {
            if (layers && !layers->contains(it.key())) continue;
            for (const auto& lotto : it->lotti) {
                p_.setPen(Penna(tavolozza_.Colore(lotto.colore), lotto.linea));
                p_.drawLines(lotto.linee.data(), int(lotto.linee.size()));
            }
            for (int i : it->altre) {
                const Primitiva& pr = l.primitive[size_t(i)];
                DisegnaPezzo(l, pr, tavolozza_.Colore(pr.colore));
            }
        }
    } else {
        // Only the pieces in view, through the grid; lines batched by pen.
        std::map<int, std::vector<QLineF>> linee;
        std::vector<int> altre;
        l.InRettangolo(visibile_, [&](int i) {
            const Primitiva& pr = l.primitive[size_t(i)];
            if (layers && !layers->contains(pr.layer)) return;
            if (pr.tipo == Primitiva::Linea)
                linee[pr.colore * 64 + std::clamp(pr.linea, 0, 63)].emplace_back(pr.a, pr.b);
            else
                altre.push_back(i);
        });
        for (const auto& [penna, v] : linee) {
            p_.setPen(Penna(tavolozza_.Colore(penna / 64), penna % 64));
            p_.drawLines(v.data(), int(v.size()));
        }
        std::sort(altre.begin(), altre.end(), [&](int a, int b) {
            const auto& pa = l.primitive[size_t(a)];
            const auto& pb = l.primitive[size_t(b)];
            return pa.colore != pb.colore ? pa.colore < pb.colore : a < b;
        });
        for (int i : altre) {
            const Primitiva& pr = l.primitive[size_t(i)];
            DisegnaPezzo(l, pr, tavolozza_.Colore(pr.colore));
        }
    }
    p_.restore();
}

void DisegnatoreScena::DisegnaTutto(const ListaVisualizzazione& l, const QColor& colore,
                                    qreal spessore)
{
    p_.save();
    p_.setTransform(m_);
    p_.setBrush(Qt::NoBrush);
    for (const Primitiva& pr : l.primitive) {
        const QColor c = colore.isValid() ? colore : tavolozza_.Colore(pr.colore);
        if (spessore > 0 || colore.isValid()) {
            p_.setPen(Penna(c, pr.linea, spessore));
            if (pr.tipo == Primitiva::Linea) {
                p_.drawLine(pr.a, pr.b);
                continue;
            }
        }
        DisegnaPezzo(l, pr, c);
    }
    p_.restore();
}

void DisegnatoreScena::DisegnaPezzo(const ListaVisualizzazione& l, const Primitiva& pr,
                                    const QColor& c)
{
    const QPen pen = Penna(c, pr.linea, p_.pen().widthF());
    if (p_.pen() != pen) p_.setPen(pen);
    switch (pr.tipo) {
    case Primitiva::Linea:
        p_.drawLine(pr.a, pr.b);
        break;
    case Primitiva::Punto: {
        const double d = 2.0 / std::max(scala_, 1e-12);
        p_.drawLine(QPointF(pr.a.x() - d, pr.a.y()), QPointF(pr.a.x() + d, pr.a.y()));
        p_.drawLine(QPointF(pr.a.x(), pr.a.y() - d), QPointF(pr.a.x(), pr.a.y() + d));
        break;
    }
    case Primitiva::Cerchio:
        p_.drawEllipse(pr.a, pr.r, pr.r);
        break;
    case Primitiva::Testo:
        DisegnaTesto(l, pr, c);
        break;
    case Primitiva::Poligono: {
        QPolygonF poligono;
        poligono.reserve(pr.vertici);
        for (int i = 0; i < pr.vertici; ++i)
            poligono << l.vertici[size_t(pr.primoVertice + i)];
        if (pr.stile == 1) {
            // A marked polygon is filled with its colour, half transparent.
            QColor riempimento = c;
            riempimento.setAlpha(96);
            p_.setBrush(riempimento);
            p_.drawPolygon(poligono);
            p_.setBrush(Qt::NoBrush);
        } else {
            p_.drawPolygon(poligono);
        }
        break;
    }
    }
}

void DisegnatoreScena::DisegnaTesto(const ListaVisualizzazione& l, const Primitiva& pr,
                                    const QColor& c)
{
    const double altezza = pr.r * scala_;
    if (altezza < kTestoMinimo || pr.testo < 0) return;
    const QString& testo = l.testi[size_t(pr.testo)];
    if (altezza < kTestoLeggibile) {
        // The text's base line, as long as the text is estimated to be.
        const QRectF box = ListaVisualizzazione::BoxTesto(pr, int(testo.size()));
        QTransform r;
        r.translate(pr.a.x(), pr.a.y());
        r.rotate(pr.rotazione);
        const double w = box.width() > 0 ? 0.8 * pr.r * std::max<qsizetype>(testo.size(), 1) : 0;
        const double x0 = pr.giustificazione == 'C' ? -w / 2 : 0;
        const double y0 = pr.giustificazione == 'C' ? 0 : pr.r / 2;
        p_.drawLine(r.map(QLineF(x0, y0, x0 + w, y0)));
        return;
    }
    const QPointF pos = m_.map(pr.a);
    const QTransform prima = p_.transform();
    QTransform t;
    t.translate(pos.x(), pos.y());
    if (pr.rotazione != 0) t.rotate(-pr.rotazione);
    p_.setTransform(t);
    const int pixel = std::max(1, int(std::lround(altezza)));
    if (pixel != pixelFont_) {
        QFont f = p_.font();
        f.setPixelSize(pixel);
        p_.setFont(f);
        metrica_ = std::make_unique<QFontMetricsF>(f);
        pixelFont_ = pixel;
    }
    if (p_.pen().color() != c || p_.pen().style() != Qt::SolidLine) p_.setPen(c);
    if (pr.giustificazione == 'C') {
        const QFontMetricsF& fm = *metrica_;
        p_.drawText(QPointF(-fm.horizontalAdvance(testo) / 2, (fm.ascent() - fm.descent()) / 2),
                    testo);
    } else {
        p_.drawText(QPointF(0, 0), testo);
    }
    p_.setTransform(prima);
}

} // namespace engine
