#include "engine/DisegnatoreScena.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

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
    fontBase_ = p.font();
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

QPen DisegnatoreScena::PennaDi(const QColor& c, int linea, qreal spessore) const
{
    const int i = linea - ListaVisualizzazione::kPrimoTratteggio;
    if (i < 0 || !lista_ || i >= int(lista_->tratteggi.size()))
        return Penna(c, linea, spessore);
    // Dash lengths in pixels, starting with a dash; a dot is one pixel.
    QList<qreal> trattini;
    double totale = 0;
    bool pieno = true;
    for (double d : lista_->tratteggi[size_t(i)]) {
        const bool segno = d >= 0;
        const double px = d == 0 ? 1.0 : std::abs(d) * scala_;
        totale += px;
        pieno = pieno && segno;
        if (!trattini.isEmpty() && (trattini.size() % 2 == 1) == segno)
            trattini.back() += px;
        else if (trattini.isEmpty() && !segno)
            trattini << 0.0 << px;
        else
            trattini << px;
    }
    QPen pen = Penna(c, 0, spessore);
    if (pieno || totale < 3 || trattini.size() < 2 || totale > 1e6)
        return pen;
    if (trattini.size() % 2 == 1) {
        // A dash at the end runs on into the first one.
        trattini.front() += trattini.back();
        trattini.removeLast();
    }
    for (qreal& t : trattini)
        t = std::max<qreal>(t, 0.5);
    pen.setDashPattern(trattini);
    return pen;
}

void DisegnatoreScena::Disegna(const ListaVisualizzazione& l, const std::vector<int>* layers)
{
    if (l.primitive.empty() || !visibile_.intersects(l.estensione.adjusted(-1, -1, 1, 1)))
        return;
    lista_ = &l;
    auto mostrato = [&](int layer) {
        return !layers || std::binary_search(layers->begin(), layers->end(), layer);
    };
    p_.save();
    p_.setTransform(m_);
    p_.setBrush(Qt::NoBrush);
    if (visibile_.contains(l.estensione)) {
        for (const auto& s : l.strati)
            if (mostrato(s.layer))
                DisegnaInOrdine(l, l.ordine.data() + s.primo, size_t(s.conta));
    } else {
        // Only the shapes in view, through the grid, put back in paint order.
        scelti_.clear();
        l.InRettangolo(visibile_, [&](int i) {
            const int rango = l.rango[size_t(i)];
            if (rango >= 0 && mostrato(l.primitive[size_t(i)].layer))
                scelti_.push_back(rango);
        });
        if (scelti_.size() > l.ordine.size() / 8) {
            segno_.assign(l.ordine.size(), 0);
            for (int r : scelti_)
                segno_[size_t(r)] = 1;
            scelti_.clear();
            for (size_t r = 0; r < segno_.size(); ++r)
                if (segno_[r])
                    scelti_.push_back(int(r));
        } else {
            std::sort(scelti_.begin(), scelti_.end());
        }
        for (int& r : scelti_)
            r = l.ordine[size_t(r)];
        DisegnaInOrdine(l, scelti_.data(), scelti_.size());
    }
    Svuota();
    p_.restore();
}

void DisegnatoreScena::DisegnaInOrdine(const ListaVisualizzazione& l, const int* indici,
                                       size_t quanti)
{
    const double d = 2.0 / std::max(scala_, 1e-12); // half a point mark
    for (size_t k = 0; k < quanti; ++k) {
        const Primitiva& pr = l.primitive[size_t(indici[k])];
        switch (pr.tipo) {
        case Primitiva::Linea:
            Accoda(QLineF(pr.a, pr.b), pr.colore, pr.linea);
            continue;
        case Primitiva::Punto:
            Accoda(QLineF(pr.a.x() - d, pr.a.y(), pr.a.x() + d, pr.a.y()), pr.colore, pr.linea);
            Accoda(QLineF(pr.a.x(), pr.a.y() - d, pr.a.x(), pr.a.y() + d), pr.colore, pr.linea);
            continue;
        case Primitiva::Testo: {
            const double altezza = pr.r * scala_;
            if (altezza < kTestoMinimo || pr.testo < 0)
                continue;
            if (altezza < kTestoLeggibile) {
                Accoda(LineaDiTesto(pr, l.testi[size_t(pr.testo)]), pr.colore, pr.linea);
                continue;
            }
            break;
        }
        default:
            break;
        }
        Svuota();
        DisegnaPezzo(l, pr, tavolozza_.Colore(pr.colore));
    }
}

void DisegnatoreScena::Accoda(const QLineF& linea, int colore, int tipo)
{
    if (!linee_.empty() && (colore != coloreLinee_ || tipo != tipoLinee_))
        Svuota();
    coloreLinee_ = colore;
    tipoLinee_ = tipo;
    linee_.push_back(linea);
}

void DisegnatoreScena::Svuota()
{
    if (linee_.empty())
        return;
    p_.setPen(PennaDi(tavolozza_.Colore(coloreLinee_), tipoLinee_));
    p_.drawLines(linee_.data(), int(linee_.size()));
    linee_.clear();
}

QLineF DisegnatoreScena::LineaDiTesto(const Primitiva& pr, const QString& testo)
{
    // The text's base line, as long as the text is estimated to be.
    QTransform r;
    r.translate(pr.a.x(), pr.a.y());
    r.rotate(pr.rotazione);
    const double w = pr.r > 0 ? 0.8 * pr.r * std::max<qsizetype>(testo.size(), 1) : 0;
    const double x0 = pr.giustificazione == 'C' ? -w / 2 : 0;
    const double y0 = pr.giustificazione == 'C' ? 0 : pr.r / 2;
    return r.map(QLineF(x0, y0, x0 + w, y0));
}

void DisegnatoreScena::DisegnaTutto(const ListaVisualizzazione& l, const QColor& colore,
                                    qreal spessore)
{
    p_.save();
    p_.setTransform(m_);
    p_.setBrush(Qt::NoBrush);
    lista_ = &l;
    for (const Primitiva& pr : l.primitive) {
        if (pr.morto)
            continue;
        const QColor c = colore.isValid() ? colore : tavolozza_.Colore(pr.colore);
        if (spessore > 0 || colore.isValid()) {
            p_.setPen(PennaDi(c, pr.linea, spessore));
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
    const QPen pen = PennaDi(c, pr.linea, p_.pen().widthF());
    if (p_.pen() != pen)
        p_.setPen(pen);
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
    case Primitiva::Percorso: {
        const QPainterPath& percorso = l.percorsi[size_t(pr.percorso)];
        if (pr.stile == 1)
            p_.fillPath(percorso, c);
        else
            p_.drawPath(percorso);
        break;
    }
    case Primitiva::Immagine: {
        const auto& im = l.immagini[size_t(pr.percorso)];
        const QTransform prima = p_.transform();
        p_.setTransform(im.posa * prima);
        p_.drawImage(QPointF(0, 0), im.immagine);
        p_.setTransform(prima);
        break;
    }
    }
}

void DisegnatoreScena::DisegnaTesto(const ListaVisualizzazione& l, const Primitiva& pr,
                                    const QColor& c)
{
    const double altezza = pr.r * scala_;
    if (altezza < kTestoMinimo || pr.testo < 0)
        return;
    const QString& testo = l.testi[size_t(pr.testo)];
    if (altezza < kTestoLeggibile) {
        p_.drawLine(LineaDiTesto(pr, testo));
        return;
    }
    const QPointF pos = m_.map(pr.a);
    const QTransform prima = p_.transform();
    QTransform t;
    t.translate(pos.x(), pos.y());
    if (pr.rotazione != 0)
        t.rotate(-pr.rotazione);
    p_.setTransform(t);
    const int pixel = std::max(1, int(std::lround(altezza)));
    if (pixel != pixelFont_ || pr.font != fontCorrente_ || &l != listaFont_) {
        QFont f = fontBase_;
        if (pr.font >= 0 && pr.font < int(l.fonts.size())) {
            const auto& stile = l.fonts[size_t(pr.font)];
            if (!stile.famiglia.isEmpty())
                f.setFamily(stile.famiglia);
            if (stile.peso >= 100 && stile.peso <= 900)
                f.setWeight(QFont::Weight(stile.peso));
            f.setItalic(stile.corsivo);
            if (stile.larghezza > 0.05 && stile.larghezza != 1.0)
                f.setStretch(std::clamp(int(std::lround(stile.larghezza * 100)), 1, 4000));
        }
        f.setPixelSize(pixel);
        p_.setFont(f);
        metrica_ = std::make_unique<QFontMetricsF>(f);
        pixelFont_ = pixel;
        fontCorrente_ = pr.font;
        listaFont_ = &l;
    }
    if (p_.pen().color() != c || p_.pen().style() != Qt::SolidLine)
        p_.setPen(c);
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
