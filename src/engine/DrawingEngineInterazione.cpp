/*
 * Handles picks, zoom commands and the view window of the drawing engine. Each pick goes through
 * Scegli, which blocks a second pick while one runs and hands the work to the view; the Dbc point
 * requests keep the exit key in stato_ so that DbcTastoUscita can report it later. Most zoom and
 * view commands reshape the window through NuovaFinestra, which rejects non-finite rectangles,
 * widens flat ones, can push the old window onto a bounded history, and then asks for a redraw.
 * The palette and initial-option setters only store values in sv_.
 */
#include "engine/DrawingEngine.h"
#include "engine/VistaDisegno.h"

#include <algorithm>

// Picks, zoom and the view window.

namespace engine
{

namespace
{
// At most this many earlier windows are kept for zoom-previous; past it the oldest one is dropped.
constexpr size_t kZoomRicordati = 50;
// Smallest width or height a window may have, and the smallest margin zoom-all adds.
constexpr double kMinimo = 1e-6;
} // namespace

int DrawingEngine::Scegli(int modo, const QPointF& primo, QPointF& punto)
{
    // A hidden engine (or a pick already running) cannot pick: cancelled.
    if (!vista_ || inScelta_)
        return 27;
    // The flag stays set for the whole view pick, so a nested call returns 27 at once instead of
    // starting a second pick.
    inScelta_ = true;
    const int tasto = vista_->Scegli(modo, primo, punto);
    inScelta_ = false;
    return tasto;
}

void DrawingEngine::DbcChiediPunto(const QString&, double& x, double& y)
{
    QPointF p(x, y);
    stato_.tastoUscita = Scegli(0, p, p);
    // Only exit key 13 writes the picked point back; on any other key the caller's x and y stay as
    // they were.
    if (stato_.tastoUscita == 13) {
        x = p.x();
        y = p.y();
    }
}

void DrawingEngine::DbcChiediSecondoPunto(const QString&, double& x2, double& y2, double x1,
                                          double y1, int)
{
    QPointF p(x2, y2);
    // Mode 1 draws from the fixed first point (x1, y1) while the second point is picked.
    stato_.tastoUscita = Scegli(1, QPointF(x1, y1), p);
    if (stato_.tastoUscita == 13) {
        x2 = p.x();
        y2 = p.y();
    }
}

int DrawingEngine::DbcTastoUscita() const
{
    return stato_.tastoUscita;
}

void DrawingEngine::DbcImpostaCursore(const QString&, const QCursor& cursore, int)
{
    if (vista_)
        vista_->setCursor(cursore);
}

void DrawingEngine::NuovaFinestra(const QRectF& r, bool ricorda)
{
    // Normalizing turns swapped corners into positive sizes, for example a rectangle passed by
    // DbcImpostaVista with x2 < x1.
    QRectF n = r.normalized();
    // A non-finite corner or size leaves the window unchanged and asks for no redraw.
    if (!std::isfinite(n.left()) || !std::isfinite(n.top()) || !std::isfinite(n.width()) ||
        !std::isfinite(n.height()))
        return;
    // A flat or empty window keeps its centre and the current size on that side.
    const QRectF attuale = sv_.FinestraEffettiva(sv_.pixel);
    // When both sides are below kMinimo the point keeps the current window size around it: with a
    // current window of 100 x 50 and a point at (10, 10), the new window runs from (-40, -15) to
    // (60, 35).
    if (n.width() < kMinimo && n.height() < kMinimo)
        n = QRectF(0, 0, attuale.width(), attuale.height())
                .translated(n.center() - QPointF(attuale.width() / 2, attuale.height() / 2));
    // A side that is still below kMinimo, such as the width of a vertical pick line, is widened to
    // kMinimo from its left or top edge.
    if (n.width() < kMinimo)
        n.setWidth(kMinimo);
    if (n.height() < kMinimo)
        n.setHeight(kMinimo);
    if (ricorda) {
        // The stored window is pushed, not the effective one computed from the pixel size.
        sv_.precedenti.push_back(sv_.finestra);
        if (sv_.precedenti.size() > kZoomRicordati)
            sv_.precedenti.erase(sv_.precedenti.begin());
    }
    sv_.finestra = n;
    Ridisegna();
}

QRectF DrawingEngine::Estensione()
{
    QRectF e;
    // A zero-size rectangle at the origin adds nothing; a zero-size box anywhere else, such as a
    // point, still counts.
    auto unisci = [&](const QRectF& r) {
        if (r.isNull() && r.topLeft().isNull())
            return;
        e = e.isNull() ? r : e.united(r);
    };
    // Only layers that a pass painted itself are counted, found by binary search in its sorted
    // dipinti, and only primitives that are not marked dead.
    for (const auto& p : sv_.passate) {
        const auto l = Lista(p.db);
        for (const auto& s : l->strati)
            if (std::binary_search(p.dipinti.begin(), p.dipinti.end(), s.layer))
                for (int k : s.pezzi)
                    if (!l->primitive[size_t(k)].morto)
                        unisci(l->Box(l->primitive[size_t(k)]));
    }
    if (sv_.mostraRiferimento && sv_.riferimento && !sv_.riferimento->primitive.empty())
        unisci(sv_.riferimento->estensione);
    // Pixel centres fall on whole coordinates, so the image reaches half a pixel beyond them on
    // each side.
    if (sv_.mostraRaster && !sv_.raster.isNull())
        unisci(
            sv_.pixelAMondo.mapRect(QRectF(-0.5, -0.5, sv_.raster.width(), sv_.raster.height())));
    return e;
}

void DrawingEngine::DbcZoom(int codice)
{
    const QRectF f = sv_.FinestraEffettiva(sv_.pixel);
    switch (codice) {
    case 1:
        // Zoom in halves both sides about the centre: a window 100 x 80 centred on (50, 40)
        // becomes 50 x 40 starting at (25, 20).
        NuovaFinestra(QRectF(0, 0, f.width() / 2, f.height() / 2)
                          .translated(f.center() - QPointF(f.width() / 4, f.height() / 4)),
                      true);
        break;
    case -1:
        // Zoom out doubles both sides about the same centre.
        NuovaFinestra(QRectF(0, 0, f.width() * 2, f.height() * 2)
                          .translated(f.center() - QPointF(f.width(), f.height())),
                      true);
        break;
    case -2:
        if (!sv_.precedenti.empty()) {
            // The window is restored directly, so it is not pushed onto the history a second time.
            sv_.finestra = sv_.precedenti.back();
            sv_.precedenti.pop_back();
            Ridisegna();
        }
        break;
    case 0: {
        // An empty drawing keeps the view.
        const QRectF e = Estensione();
        if (e.isNull() && e.topLeft().isNull())
            break;
        // The margin is 2% of the longer side: an extent of 200 x 100 gets 4 units on every side.
        const double m = std::max(std::max(e.width(), e.height()) * 0.02, kMinimo);
        NuovaFinestra(e.adjusted(-m, -m, m, m), true);
        break;
    }
    case 2: {
        QPointF a, b;
        // Window zoom takes two picks, and any key other than 13 on either pick leaves the view
        // unchanged.
        if (Scegli(0, f.center(), a) != 13)
            break;
        b = a;
        if (Scegli(1, a, b) != 13)
            break;
        NuovaFinestra(QRectF(a, b), true);
        break;
    }
    default:
        break;
    }
}

void DrawingEngine::DbcLeggiVista(double& x1, double& y1, double& x2, double& y2, double& larghezza,
                                  double& altezza) const
{
    const QRectF f = sv_.FinestraEffettiva(sv_.pixel);
    x1 = f.left();
    y1 = f.top();
    x2 = f.right();
    y2 = f.bottom();
    // The last two values give the view's pixel size, not a size in world units.
    larghezza = sv_.pixel.width();
    altezza = sv_.pixel.height();
}

void DrawingEngine::DbcImpostaVista(double x1, double y1, double x2, double y2)
{
    // Windows set by the program are not recorded in the zoom history.
    NuovaFinestra(QRectF(QPointF(x1, y1), QPointF(x2, y2)), false);
}

void DrawingEngine::DbcLeggiPalette(int indice, int& r, int& g, int& b) const
{
    const QColor c = sv_.tavolozza.Colore(indice);
    r = c.red();
    g = c.green();
    b = c.blue();
}

void DrawingEngine::DbcScriviPalette(int indice, int r, int g, int b)
{
    // Each component is clamped to 0..255 before it is stored.
    sv_.tavolozza.Imposta(
        indice, QColor(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255)));
    Ridisegna();
}

void DrawingEngine::DbcOpzioneIniziale(int opzione)
{
    sv_.opzioneIniziale = opzione;
}

void DrawingEngine::DbcParametriIniziali(double a, int, int)
{
    // Only the first parameter is kept.
    sv_.parametroIniziale = a;
}

} // namespace engine
