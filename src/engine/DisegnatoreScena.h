#pragma once

#include "engine/CacheTesti.h"
#include "engine/ListaVisualizzazione.h"
#include "engine/Tavolozza.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>
#include <atomic>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine
{

// On paper: the dashed lines of a layer (by name) with dashes of their own,
// dash, gap, dash... in millimetres, whatever their line type.
struct TratteggioDelLayer {
    QString layer;
    QList<qreal> mm;
};

// Paints display lists with a QPainter through a drawing-to-pixel transform.
// With a text cache, texts are laid out once per text and pixel size; the
// caller begins the cache's turn once for each frame (CacheTesti::NuovoTurno).
class DisegnatoreScena
{
public:
    DisegnatoreScena(QPainter& p, const QTransform& mondoAPixel, const Tavolozza& tavolozza,
                     CacheTesti* cache = nullptr);
    // Paints only what reaches into these pixels (the painter clips to them).
    void Limita(const QRect& pixel);
    // Stops painting soon after the flag is set.
    void Interrompi(const std::atomic<bool>* annulla) { annulla_ = annulla; }
    // Painting on paper at `dpi` dots per inch: line types keep the length
    // they have on a 96 dpi screen and no pen is thinner than kPennaMinimaMm.
    void SuCarta(double dpi);
    static constexpr double kPennaMinimaMm = 0.25;
    // On paper, for the lists painted next (null: none); kept by the caller.
    void TratteggiDeiLayer(const std::vector<TratteggioDelLayer>* t)
    {
        tratteggiLayer_ = t;
        penna_.reset();
    }

    // Shapes of a list in paint order, in consecutive pieces.
    using Scelti = std::vector<std::span<const int>>;
    // The layers listed (ids in ascending order; all when null), only what
    // meets the visible area: layer after layer by id, each in record order.
    // `scelti`: exactly those layers' shapes that meet the visible area, in
    // paint order (chosen once for an image painted in bands).
    void Disegna(const ListaVisualizzazione& l, const std::vector<int>* layers,
                 const Scelti* scelti = nullptr);
    // For each of `aree` (drawing units, within `visibile`), the shapes of the
    // layers listed that meet it, in paint order: the list is read once
    // however many areas there are. `parte` of `parti`: only the shapes of
    // that share of the paint order, so that several threads choose together
    // (the shares one after the other give every shape once).
    static void Scegli(const ListaVisualizzazione& l, const std::vector<int>* layers,
                       const QRectF& visibile, const std::vector<QRectF>& aree,
                       std::vector<std::vector<int>>& perArea, int parte = 0, int parti = 1);
    // What a painter limited to `pixel` paints, in drawing units.
    static QRectF VisibileDi(const QTransform& mondoAPixel, const QRect& pixel);
    // Every shape of the list in one colour, or in its own when the colour is invalid.
    void DisegnaTutto(const ListaVisualizzazione& l, const QColor& colore, qreal spessore = 0);

    static QPen Penna(const QColor& c, int linea, qreal spessore = 0);
    // As Penna, to the device (on paper in millimetres); a line type of the
    // list being painted is dashed to the scale.
    QPen PennaDi(const QColor& c, int linea, qreal spessore = 0) const;

private:
    // Much of the list in view: its paint order read straight.
    void DisegnaInOrdine(const ListaVisualizzazione& l, const std::vector<int>* layers);
    // Little in view: the shapes near it, in paint order, into `scelti`.
    static void ScegliDallaGriglia(const ListaVisualizzazione& l, const std::vector<int>* layers,
                                   const QRectF& visibile, std::vector<uint64_t>& segni,
                                   std::vector<int>& scelti);
    // The shapes in the order given.
    void DisegnaScelti(const ListaVisualizzazione& l, const int* indici, size_t quanti);
    // One shape; consecutive lines of one pen go to the painter together.
    void DisegnaUno(const ListaVisualizzazione& l, const Primitiva& pr);
    bool Interrotto() const;
    // The line type a shape is painted with: its own, or a code at or below
    // kLineaDelLayer for a layer with dashes of its own.
    int LineaDi(const Primitiva& pr) const
    {
        for (const auto& [layer, i] : layerTratteggiati_)
            if (layer == pr.layer && pr.linea >= 2 && pr.linea <= 5)
                return kLineaDelLayer - i;
        return pr.linea;
    }
    static constexpr int kLineaDelLayer = -1000;
    // As PennaDi, kept while the shapes ask for the same one.
    const QPen& PennaTenuta(const QColor& c, int linea, qreal spessore);
    void Accoda(const QLineF& linea, int colore, int tipo);
    // The lines waiting go to the painter.
    void Svuota();
    // The lines waiting, then the texts gathered, go to the painter.
    void SvuotaTutto();
    // Whether a line in pixels may touch a text gathered.
    bool CopreTesti(const QLineF& pixel) const;
    // Gathers an upright text laid out at `origine` (pixels) to be drawn with
    // the others; false when it cannot wait (drawn now by the caller).
    bool Raccogli(const ListaVisualizzazione& l, const Primitiva& pr, const QColor& c,
                  const QPointF& origine, const CacheTesti::Disposto& d, double alto, double basso);
    // The pen a shape of that colour is painted with, set on the painter.
    void PennaDelPezzo(const Primitiva& pr, const QColor& c);
    static QLineF LineaDiTesto(const Primitiva& p, const QString& testo);

    void DisegnaPezzo(const ListaVisualizzazione& l, const Primitiva& p, const QColor& c);
    void DisegnaTesto(const ListaVisualizzazione& l, const Primitiva& p, const QColor& c);
    void ImpostaFont(const ListaVisualizzazione& l, const Primitiva& p, int pixel, bool daCache);

    // The painter's transform is set only when a shape needs another one:
    // the drawing's, pixels (upright texts, lines taken to pixels) or a
    // turned text's own.
    enum class Spazio { Mondo, Pixel, Altro };
    void InMondo();
    void InPixel();

    QPainter& p_;
    QTransform m_;
    Spazio spazio_ = Spazio::Altro;
    const ListaVisualizzazione* lista_ = nullptr; // the list being painted
    const Tavolozza& tavolozza_;
    QRectF visibile_;           // in drawing units
    QRect limite_;              // the same in pixels, as given
    double scala_;              // pixels per drawing unit
    double carta_ = 1;          // device pixels per screen pixel (1 on screen)
    double spessoreMinimo_ = 0; // device pixels (0: the hairline of the screen)
    int pixelFont_ = -1;
    int fontCorrente_ = -2;
    const ListaVisualizzazione* listaFont_ = nullptr;
    QFont fontBase_;
    std::optional<QFontMetricsF> metrica_;
    double mezzaAltezza_ = 0; // half of ascent less descent, which centres a text
    CacheTesti* cache_ = nullptr;
    const CacheTesti::Font* fontCache_ = nullptr;
    bool fontDaCache_ = false;
    const std::atomic<bool>* annulla_ = nullptr;
    const std::vector<TratteggioDelLayer>* tratteggiLayer_ = nullptr;
    // Of the list being painted: layer id, index into tratteggiLayer_.
    std::vector<std::pair<int, int>> layerTratteggiati_;
    // The last pen made, and what it was made for.
    std::optional<QPen> penna_;
    QColor colorePenna_;
    int lineaPenna_ = 0;
    qreal spessorePenna_ = 0;
    // Lines waiting to be painted with one pen (in pixels when lineeInPixel_).
    std::vector<QLineF> linee_;
    bool lineeInPixel_ = false;
    int coloreLinee_ = 0;
    int tipoLinee_ = 0;
    // Upright texts waiting for the lines before them to be drawn (on
    // screen, into an image): their colour, and the pixels each may reach.
    // A line goes to the painter before them only when it reaches none.
    bool raccogliTesti_ = false;
    QColor coloreTesti_;
    std::vector<QRectF> scatoleTesti_;
    QRectF unioneTesti_;
    // Shapes in view: a mark per place in the paint order, then the shapes.
    std::vector<uint64_t> segni_;
    std::vector<int> scelti_;
};

} // namespace engine
