#include "engine/DisegnatoreScena.h"
#include "engine/AreeToccate.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPolygonF>
#include <algorithm>
#include <bit>
#include <cmath>

namespace engine
{

namespace
{
// Texts lower than this many pixels are not legible: they are shown as a
// line where the text stands, and below kTestoMinimo not at all.
constexpr double kTestoLeggibile = 6.0;
constexpr double kTestoMinimo = 1.0;
// What a shape paints beyond its extent: a pixel of pen, the arms of a point mark.
constexpr int kMarginePixel = 4;
// Opacity of the tint of a hatch too dense to draw line by line.
constexpr int kAlfaTinta = 40;
// The screen a line type's length is taken from, on paper.
constexpr double kDpiSchermo = 96;
constexpr double kMmPerPollice = 25.4;

// Dashes and gaps of the engine's line types in screen pixels, as Qt's
// styles draw them with a hairline (dash 4, dot 1, gap 2).
QList<qreal> TrattiniDelTipo(int linea)
{
    switch (linea) {
    case 2:
        return {4, 2};
    case 3:
        return {1, 2};
    case 4:
        return {4, 2, 1, 2};
    case 5:
        return {4, 2, 1, 2, 1, 2};
    default:
        return {};
    }
}

// The share of b inside a (0 when b has no area).
double Parte(const QRectF& a, const QRectF& b)
{
    const double w = std::min(a.right(), b.right()) - std::max(a.left(), b.left());
    const double h = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    const double area = b.width() * b.height();
    return w > 0 && h > 0 && area > 0 ? w * h / area : 0;
}

// With this share of a list in view, its order is read straight, not through the grid.
constexpr double kParteScorsa = 0.125;
// Lines of one pen go to the painter in calls of at most this many, so that
// the lines waiting stay few and in cache.
constexpr size_t kLineePerChiamata = 512;

// Upright texts of one font and colour gathered on screen before they are
// drawn together, at most this many at a time.
constexpr size_t kTestiRaccolti = 64;

// The shapes are read in paint order, scattered in memory: each is asked
// for this many places ahead of its turn.
constexpr size_t kAvanti = 8;
void Anticipa(const Primitiva& pr)
{
    const char* p = reinterpret_cast<const char*>(&pr);
    __builtin_prefetch(p);
    __builtin_prefetch(p + sizeof(Primitiva) - 1);
}

} // namespace

DisegnatoreScena::DisegnatoreScena(QPainter& p, const QTransform& m, const Tavolozza& t,
                                   CacheTesti* cache)
    : p_(p), m_(m), tavolozza_(t), cache_(cache)
{
    Limita(p.viewport());
    fontBase_ = p.font();
    scala_ = std::sqrt(std::abs(m.determinant()));
    linee_.reserve(kLineePerChiamata);
    // Without rotation the lines are taken to pixels here, as a plain loop
    // would: the painter then draws them untransformed.
    lineeInPixel_ = m.type() <= QTransform::TxScale;
}

void DisegnatoreScena::SuCarta(double dpi)
{
    if (!(dpi > 0) || !std::isfinite(dpi))
        return;
    carta_ = dpi / kDpiSchermo;
    spessoreMinimo_ = kPennaMinimaMm / kMmPerPollice * dpi;
    penna_.reset();
}

void DisegnatoreScena::Limita(const QRect& pixel)
{
    limite_ = pixel;
    visibile_ = VisibileDi(m_, pixel);
}

QRectF DisegnatoreScena::VisibileDi(const QTransform& mondoAPixel, const QRect& pixel)
{
    const QRect r = pixel.adjusted(-kMarginePixel, -kMarginePixel, kMarginePixel, kMarginePixel);
    return mondoAPixel.inverted().mapRect(QRectF(r));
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

namespace
{
bool Mostrato(const std::vector<int>* layers, int layer)
{
    return !layers || std::binary_search(layers->begin(), layers->end(), layer);
}
} // namespace

QPen DisegnatoreScena::PennaDi(const QColor& c, int linea, qreal spessore) const
{
    if (linea <= kLineaDelLayer && tratteggiLayer_) {
        // Millimetres on paper to device pixels, in pen widths.
        const qreal larghezza = std::max(spessore, spessoreMinimo_);
        const qreal unita = std::max<qreal>(larghezza, 1);
        QPen pen = Penna(c, 0, larghezza);
        QList<qreal> trattini = (*tratteggiLayer_)[size_t(kLineaDelLayer - linea)].mm;
        for (qreal& t : trattini)
            t *= carta_ * kDpiSchermo / kMmPerPollice / unita;
        if (trattini.size() >= 2 && trattini.size() % 2 == 0)
            pen.setDashPattern(trattini);
        return pen;
    }
    const int i = linea - ListaVisualizzazione::kPrimoTratteggio;
    const bool tratteggio = i >= 0 && lista_ && i < int(lista_->tratteggi.size());
    if (!tratteggio && carta_ == 1 && spessoreMinimo_ == 0)
        return Penna(c, linea, spessore);
    // Qt measures a dash in pen widths (a hairline's in pixels).
    const qreal larghezza = std::max(spessore, spessoreMinimo_);
    const qreal unita = std::max<qreal>(larghezza, 1);
    if (!tratteggio) {
        QPen pen = Penna(c, 0, larghezza);
        QList<qreal> trattini = TrattiniDelTipo(linea);
        for (qreal& t : trattini)
            t *= carta_ / unita;
        if (!trattini.isEmpty())
            pen.setDashPattern(trattini);
        return pen;
    }
    // Dash lengths in pixels, starting with a dash; a dot is one screen pixel.
    QList<qreal> trattini;
    double totale = 0;
    bool pieno = true;
    for (double d : lista_->tratteggi[size_t(i)]) {
        const bool segno = d >= 0;
        const double px = d == 0 ? carta_ : std::abs(d) * scala_;
        totale += px;
        pieno = pieno && segno;
        if (!trattini.isEmpty() && (trattini.size() % 2 == 1) == segno)
            trattini.back() += px;
        else if (trattini.isEmpty() && !segno)
            trattini << 0.0 << px;
        else
            trattini << px;
    }
    QPen pen = Penna(c, 0, larghezza);
    if (pieno || totale < 3 * carta_ || trattini.size() < 2 || totale > 1e6 * carta_)
        return pen;
    if (trattini.size() % 2 == 1) {
        // A dash at the end runs on into the first one.
        trattini.front() += trattini.back();
        trattini.removeLast();
    }
    for (qreal& t : trattini)
        t = std::max<qreal>(t, 0.5 * carta_) / unita;
    pen.setDashPattern(trattini);
    return pen;
}

void DisegnatoreScena::Disegna(const ListaVisualizzazione& l, const std::vector<int>* layers,
                               const Scelti* scelti)
{
    if (l.primitive.empty() || !Tocca(visibile_, l.Ingombro()))
        return;
    lista_ = &l;
    penna_.reset(); // its dashes may be the list's own
    layerTratteggiati_.clear();
    if (tratteggiLayer_)
        for (auto it = l.layers.cbegin(); it != l.layers.cend(); ++it)
            for (size_t i = 0; i < tratteggiLayer_->size(); ++i)
                if (it.value().nome.compare((*tratteggiLayer_)[i].layer, Qt::CaseInsensitive) == 0)
                    layerTratteggiati_.emplace_back(it.key(), int(i));
    p_.save();
    spazio_ = Spazio::Altro;
    InMondo();
    p_.setBrush(Qt::NoBrush);
    // Into an image on screen, upright texts wait for the lines that do not
    // reach them, then go to the painter together.
    raccogliTesti_ = cache_ && lineeInPixel_ && carta_ == 1 && spessoreMinimo_ == 0 &&
                     p_.paintEngine() && p_.paintEngine()->type() == QPaintEngine::Raster;
    if (scelti) {
        for (const auto& pezzo : *scelti)
            DisegnaScelti(l, pezzo.data(), pezzo.size());
    } else if (Parte(visibile_, l.Ingombro()) >= kParteScorsa) {
        DisegnaInOrdine(l, layers);
    } else {
        scelti_.clear();
        ScegliDallaGriglia(l, layers, visibile_, segni_, scelti_);
        DisegnaScelti(l, scelti_.data(), scelti_.size());
    }
    SvuotaTutto();
    raccogliTesti_ = false;
    p_.restore();
    spazio_ = Spazio::Altro;
}

void DisegnatoreScena::DisegnaInOrdine(const ListaVisualizzazione& l,
                                       const std::vector<int>* layers)
{
    // Much in view: the paint order read straight, what is out of view left.
    const bool tutto = Contiene(visibile_, l.Ingombro());
    size_t k = 0;
    for (const auto& s : l.strati) {
        if (!Mostrato(layers, s.layer))
            continue;
        const size_t n = s.pezzi.size();
        for (size_t j = 0; j < n; ++j) {
            if (j + kAvanti < n)
                Anticipa(l.primitive[size_t(s.pezzi[j + kAvanti])]);
            const Primitiva& pr = l.primitive[size_t(s.pezzi[j])];
            if (pr.morto || !(tutto || Tocca(visibile_, l.IngombroDi(pr))))
                continue;
            if ((k++ & 511) == 0 && Interrotto())
                return;
            DisegnaUno(l, pr);
        }
    }
}

void DisegnatoreScena::Scegli(const ListaVisualizzazione& l, const std::vector<int>* layers,
                              const QRectF& visibile, const std::vector<QRectF>& aree,
                              std::vector<std::vector<int>>& perArea, int parte, int parti)
{
    perArea.assign(aree.size(), {});
    if (l.primitive.empty() || !Tocca(visibile, l.Ingombro()) || parti < 1 || parte < 0 ||
        parte >= parti)
        return;
    const AreeToccate toccate(aree, l.Ingombro());
    auto smista = [&](int i, const QRectF& ingombro) {
        toccate.Per(ingombro, [&](size_t k) { perArea[k].push_back(i); });
    };
    if (Parte(visibile, l.Ingombro()) < kParteScorsa) {
        // Few shapes: the grid's choice falls to the first share.
        if (parte > 0)
            return;
        std::vector<uint64_t> segni;
        std::vector<int> scelti;
        ScegliDallaGriglia(l, layers, visibile, segni, scelti);
        for (size_t k = 0; k < scelti.size(); ++k) {
            if (k + kAvanti < scelti.size())
                Anticipa(l.primitive[size_t(scelti[k + kAvanti])]);
            smista(scelti[k], l.IngombroDi(l.primitive[size_t(scelti[k])]));
        }
        return;
    }
    const bool tutto = Contiene(visibile, l.Ingombro());
    // The places of the paint order in this share.
    const int64_t posti = l.inizioStrato.empty() ? 0 : l.inizioStrato.back();
    const int64_t da = posti * parte / parti, a = posti * (parte + 1) / parti;
    // Room for the share of the list in view, spread over the areas.
    const double inVista = std::min(1.0, Parte(visibile, l.Ingombro()) * 1.25);
    for (auto& v : perArea)
        v.reserve(size_t(double(a - da) * inVista / double(aree.size())));
    for (size_t st = 0; st < l.strati.size(); ++st) {
        const auto& s = l.strati[st];
        if (!Mostrato(layers, s.layer))
            continue;
        const int64_t inizio = l.inizioStrato[st];
        const size_t primo = size_t(std::clamp<int64_t>(da - inizio, 0, int64_t(s.pezzi.size())));
        const size_t n = size_t(std::clamp<int64_t>(a - inizio, 0, int64_t(s.pezzi.size())));
        for (size_t k = primo; k < n; ++k) {
            const int i = s.pezzi[k];
            if (k + kAvanti < n)
                Anticipa(l.primitive[size_t(s.pezzi[k + kAvanti])]);
            const Primitiva& pr = l.primitive[size_t(i)];
            if (pr.morto)
                continue;
            const QRectF ingombro = l.IngombroDi(pr);
            if (tutto || Tocca(visibile, ingombro))
                smista(i, ingombro);
        }
    }
}

void DisegnatoreScena::ScegliDallaGriglia(const ListaVisualizzazione& l,
                                          const std::vector<int>* layers, const QRectF& visibile,
                                          std::vector<uint64_t>& segni, std::vector<int>& scelti)
{
    // Each shape in view marks its place in the paint order; the marks are
    // read back in that order.
    const int posti = l.inizioStrato.empty() ? 0 : l.inizioStrato.back();
    segni.assign(size_t(posti + 63) / 64, 0);
    int primo = posti, ultimo = -1;
    l.DaDipingereIn(visibile, [&](int i) {
        const auto& po = l.posto[size_t(i)];
        const int r = l.inizioStrato[size_t(po.strato)] + po.indice;
        segni[size_t(r) >> 6] |= uint64_t(1) << (r & 63);
        primo = std::min(primo, r);
        ultimo = std::max(ultimo, r);
    });
    for (size_t s = 0; s < l.strati.size() && primo <= ultimo; ++s) {
        const int da = std::max(l.inizioStrato[s], primo);
        const int a = std::min(l.inizioStrato[s + 1] - 1, ultimo);
        if (da > a || !Mostrato(layers, l.strati[s].layer))
            continue;
        const auto& pezzi = l.strati[s].pezzi;
        for (int w = da >> 6; w <= a >> 6; ++w)
            for (uint64_t bits = segni[size_t(w)]; bits; bits &= bits - 1) {
                const int r = w * 64 + std::countr_zero(bits);
                if (r >= da && r <= a)
                    scelti.push_back(pezzi[size_t(r - l.inizioStrato[s])]);
            }
    }
}

void DisegnatoreScena::DisegnaScelti(const ListaVisualizzazione& l, const int* indici,
                                     size_t quanti)
{
    for (size_t k = 0; k < quanti; ++k) {
        if ((k & 511) == 0 && Interrotto())
            break;
        if (k + kAvanti < quanti)
            Anticipa(l.primitive[size_t(indici[k + kAvanti])]);
        DisegnaUno(l, l.primitive[size_t(indici[k])]);
    }
}

bool DisegnatoreScena::Interrotto() const
{
    return annulla_ && annulla_->load(std::memory_order_relaxed);
}

void DisegnatoreScena::DisegnaUno(const ListaVisualizzazione& l, const Primitiva& pr)
{
    const double d = 2.0 * carta_ / std::max(scala_, 1e-12); // half a point mark
    switch (pr.tipo) {
    case Primitiva::Linea:
        Accoda(QLineF(pr.a, pr.b), pr.colore, LineaDi(pr));
        return;
    case Primitiva::Punto:
        Accoda(QLineF(pr.a.x() - d, pr.a.y(), pr.a.x() + d, pr.a.y()), pr.colore, LineaDi(pr));
        Accoda(QLineF(pr.a.x(), pr.a.y() - d, pr.a.x(), pr.a.y() + d), pr.colore, LineaDi(pr));
        return;
    case Primitiva::Testo: {
        const double altezza = pr.r * scala_;
        if (altezza < kTestoMinimo || pr.testo < 0)
            return;
        if (altezza < kTestoLeggibile) {
            Accoda(LineaDiTesto(pr, l.testi[size_t(pr.testo)]), pr.colore, LineaDi(pr));
            return;
        }
        DisegnaTesto(l, pr, tavolozza_.Colore(pr.colore));
        return;
    }
    default:
        break;
    }
    SvuotaTutto();
    DisegnaPezzo(l, pr, tavolozza_.Colore(pr.colore));
}

void DisegnatoreScena::Accoda(const QLineF& linea, int colore, int tipo)
{
    if (!linee_.empty() &&
        (colore != coloreLinee_ || tipo != tipoLinee_ || linee_.size() >= kLineePerChiamata))
        Svuota();
    coloreLinee_ = colore;
    tipoLinee_ = tipo;
    if (!lineeInPixel_) {
        linee_.push_back(linea);
        return;
    }
    const QLineF pixel(linea.x1() * m_.m11() + m_.dx(), linea.y1() * m_.m22() + m_.dy(),
                       linea.x2() * m_.m11() + m_.dx(), linea.y2() * m_.m22() + m_.dy());
    // It would go to the painter before the texts waiting: not over them.
    if (!scatoleTesti_.empty() && CopreTesti(pixel))
        SvuotaTutto();
    linee_.push_back(pixel);
}

bool DisegnatoreScena::CopreTesti(const QLineF& pixel) const
{
    // The pixels a line may touch, its pen and their rounding included.
    constexpr double kBordo = 2;
    const QRectF r(QPointF(std::min(pixel.x1(), pixel.x2()) - kBordo,
                           std::min(pixel.y1(), pixel.y2()) - kBordo),
                   QPointF(std::max(pixel.x1(), pixel.x2()) + kBordo,
                           std::max(pixel.y1(), pixel.y2()) + kBordo));
    if (!Tocca(r, unioneTesti_))
        return false;
    return std::any_of(scatoleTesti_.begin(), scatoleTesti_.end(),
                       [&](const QRectF& s) { return Tocca(r, s); });
}

void DisegnatoreScena::SvuotaTutto()
{
    Svuota();
    if (scatoleTesti_.empty())
        return;
    if (p_.pen().color() != coloreTesti_ || p_.pen().style() != Qt::SolidLine)
        p_.setPen(coloreTesti_);
    InPixel();
    cache_->Scarica(p_);
    scatoleTesti_.clear();
}

bool DisegnatoreScena::Raccogli(const ListaVisualizzazione& l, const Primitiva& pr, const QColor& c,
                                const QPointF& origine, const CacheTesti::Disposto& d, double alto,
                                double basso)
{
    if (!scatoleTesti_.empty() && (c != coloreTesti_ || scatoleTesti_.size() >= kTestiRaccolti))
        SvuotaTutto();
    if (!cache_->Raccogli(origine, d)) {
        SvuotaTutto();
        if (!cache_->Raccogli(origine, d))
            return false;
    }
    // Where its glyphs may reach: across, the extent the list gives it; up
    // and down, the rows its font's glyphs reach.
    const QRectF e = l.IngombroDi(pr);
    const double x1 = e.left() * m_.m11() + m_.dx(), x2 = e.right() * m_.m11() + m_.dx();
    const QRectF s(QPointF(std::min(x1, x2) - 1, alto), QPointF(std::max(x1, x2) + 1, basso));
    unioneTesti_ = scatoleTesti_.empty() ? s : ListaVisualizzazione::Unito(unioneTesti_, s);
    scatoleTesti_.push_back(s);
    coloreTesti_ = c;
    return true;
}

void DisegnatoreScena::Svuota()
{
    if (linee_.empty())
        return;
    const QPen& pen = PennaTenuta(tavolozza_.Colore(coloreLinee_), tipoLinee_, 0);
    if (p_.pen() != pen)
        p_.setPen(pen);
    if (lineeInPixel_)
        InPixel();
    else
        InMondo();
    p_.drawLines(linee_.data(), int(linee_.size()));
    linee_.clear();
}

const QPen& DisegnatoreScena::PennaTenuta(const QColor& c, int linea, qreal spessore)
{
    if (!penna_ || linea != lineaPenna_ || spessore != spessorePenna_ || c != colorePenna_) {
        penna_ = PennaDi(c, linea, spessore);
        colorePenna_ = c;
        lineaPenna_ = linea;
        spessorePenna_ = spessore;
    }
    return *penna_;
}

void DisegnatoreScena::InMondo()
{
    if (spazio_ != Spazio::Mondo) {
        p_.setTransform(m_);
        spazio_ = Spazio::Mondo;
    }
}

void DisegnatoreScena::InPixel()
{
    if (spazio_ != Spazio::Pixel) {
        p_.setTransform(QTransform());
        spazio_ = Spazio::Pixel;
    }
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
    spazio_ = Spazio::Altro;
    InMondo();
    p_.setBrush(Qt::NoBrush);
    lista_ = &l;
    penna_.reset();
    for (const Primitiva& pr : l.primitive) {
        if (pr.morto)
            continue;
        const QColor c = colore.isValid() ? colore : tavolozza_.Colore(pr.colore);
        if (spessore > 0 || colore.isValid()) {
            p_.setPen(PennaDi(c, pr.linea, spessore));
            if (pr.tipo == Primitiva::Linea) {
                InMondo();
                p_.drawLine(pr.a, pr.b);
                continue;
            }
        }
        DisegnaPezzo(l, pr, c);
    }
    p_.restore();
    spazio_ = Spazio::Altro;
}

void DisegnatoreScena::PennaDelPezzo(const Primitiva& pr, const QColor& c)
{
    const QPen& pen = PennaTenuta(c, LineaDi(pr), p_.pen().widthF());
    if (p_.pen() != pen)
        p_.setPen(pen);
}

void DisegnatoreScena::DisegnaPezzo(const ListaVisualizzazione& l, const Primitiva& pr,
                                    const QColor& c)
{
    if (pr.tipo == Primitiva::Testo) {
        DisegnaTesto(l, pr, c);
        return;
    }
    PennaDelPezzo(pr, c);
    InMondo();
    switch (pr.tipo) {
    case Primitiva::Linea:
        p_.drawLine(pr.a, pr.b);
        break;
    case Primitiva::Punto: {
        const double d = 2.0 * carta_ / std::max(scala_, 1e-12);
        p_.drawLine(QPointF(pr.a.x() - d, pr.a.y()), QPointF(pr.a.x() + d, pr.a.y()));
        p_.drawLine(QPointF(pr.a.x(), pr.a.y() - d), QPointF(pr.a.x(), pr.a.y() + d));
        break;
    }
    case Primitiva::Cerchio:
        p_.drawEllipse(pr.a, pr.r, pr.r);
        break;
    case Primitiva::Testo:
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
        if (pr.stile == 1) {
            p_.fillPath(percorso, c);
        } else if (pr.stile == 2) {
            // A light tint inside its outline: what lies under it stays readable.
            QColor tinta = c;
            tinta.setAlpha(kAlfaTinta);
            p_.fillPath(percorso, tinta);
            p_.drawPath(percorso);
        } else {
            p_.drawPath(percorso);
        }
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

void DisegnatoreScena::ImpostaFont(const ListaVisualizzazione& l, const Primitiva& pr, int pixel,
                                   bool daCache)
{
    if (pixel == pixelFont_ && pr.font == fontCorrente_ && &l == listaFont_ &&
        daCache == fontDaCache_)
        return;
    SvuotaTutto(); // the glyphs gathered are of the cache's fonts now
    if (daCache) {
        fontCache_ = &cache_->FontDi(l, pr.font, pixel, fontBase_, p_.layoutDirection());
        p_.setFont(fontCache_->font);
        metrica_.emplace(fontCache_->font);
    } else {
        const QFont f = CacheTesti::CreaFont(l, pr.font, pixel, fontBase_);
        p_.setFont(f);
        metrica_.emplace(f);
    }
    mezzaAltezza_ = (metrica_->ascent() - metrica_->descent()) / 2;
    pixelFont_ = pixel;
    fontCorrente_ = pr.font;
    listaFont_ = &l;
    fontDaCache_ = daCache;
}

void DisegnatoreScena::DisegnaTesto(const ListaVisualizzazione& l, const Primitiva& pr,
                                    const QColor& c)
{
    const double altezza = pr.r * scala_;
    if (altezza < kTestoMinimo || pr.testo < 0)
        return;
    const QString& testo = l.testi[size_t(pr.testo)];
    if (altezza < kTestoLeggibile) {
        SvuotaTutto();
        PennaDelPezzo(pr, c);
        InMondo();
        p_.drawLine(LineaDiTesto(pr, testo));
        return;
    }
    const QPointF pos = lineeInPixel_
                            ? QPointF(pr.a.x() * m_.m11() + m_.dx(), pr.a.y() * m_.m22() + m_.dy())
                            : m_.map(pr.a);
    const int pixel = std::max(1, int(std::lround(altezza)));
    const bool daCache = cache_ != nullptr;
    ImpostaFont(l, pr, pixel, daCache);
    // Laid out once, or each time when the cache does not keep it.
    const bool centrato = pr.giustificazione == 'C';
    const CacheTesti::Disposto* tenuto =
        daCache ? cache_->Testo(l, pr.testo, pixel, *fontCache_, centrato) : nullptr;
    // An upright text is placed in pixels, as a plain drawText at its point;
    // a turned one about its point.
    const bool dritto = pr.rotazione == 0;
    QPointF origine = dritto ? pos : QPointF();
    if (centrato) {
        const double w = tenuto ? tenuto->Larghezza() : metrica_->horizontalAdvance(testo);
        origine += QPointF(-w / 2, mezzaAltezza_);
    }
    double alto = 0, basso = 0;
    if (tenuto && dritto && raccogliTesti_ && cache_->Righe(*tenuto, origine.y(), alto, basso)) {
        // Its glyphs reach no row painted here (a text on the edge of a band).
        if (basso < limite_.top() || alto > limite_.bottom() + 1)
            return;
        if (Raccogli(l, pr, c, origine, *tenuto, alto, basso))
            return;
    }
    SvuotaTutto();
    PennaDelPezzo(pr, c);
    if (dritto) {
        InPixel();
    } else {
        QTransform t;
        t.translate(pos.x(), pos.y());
        t.rotate(-pr.rotazione);
        p_.setTransform(t);
        spazio_ = Spazio::Altro;
    }
    if (p_.pen().color() != c || p_.pen().style() != Qt::SolidLine)
        p_.setPen(c);
    if (tenuto)
        cache_->Disegna(p_, origine, *tenuto);
    else
        p_.drawText(origine, testo);
}

} // namespace engine
