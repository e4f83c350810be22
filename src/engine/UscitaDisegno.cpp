/*
 * Printing runs in order. DbcIniziaStampa takes the device and resets the settings, which the
 * parameter calls and TratteggioInStampa then adjust. Each DbcStampaFinestra or DbcStampaInScala
 * builds a world-to-pixel transform and calls Stampa, which opens the QPainter at the first window
 * and paints a ScenaDisegno made from the view's state. DbcFineStampa ends the painter; it stays
 * open across windows, so they all paint on the one page. The other calls copy the view to an
 * image and move the selected database to and from DXF.
 */
#include "engine/UscitaDisegno.h"

#include "engine/DrawingEngine.h"
#include "engine/ImportaDxf.h"
#include "engine/ScenaDisegno.h"
#include "engine/ScritturaDxf.h"
#include "engine/VistaDisegno.h"
#include "platform/Errore.h"
#include "platform/TestiMessaggi.h"

#include <QPaintDevice>
#include <cmath>

namespace engine
{

namespace
{

// Millimetres and points (the rectangles' unit) in an inch.
constexpr double kMmPerPolliceUscita = 25.4;
constexpr double kPuntiPerPollice = 72.0;

// Throws when the engine has no database selected, naming the operation in the message.
DatabaseGrafico& Selezionato(DrawingEngine& dbc, const char* operazione)
{
    if (!dbc.Stato().db)
        throw platform::Errore(
            platform::codici::OggettoNonImpostato,
            QStringLiteral("%1: no graphic database is selected").arg(QLatin1String(operazione)));
    return *dbc.Stato().db;
}

} // namespace

UscitaDisegno::UscitaDisegno(DrawingEngine& dbc) : dbc_(dbc) {}

UscitaDisegno::~UscitaDisegno() = default;

void UscitaDisegno::DbcIniziaStampa(QPaintDevice* dispositivo)
{
    // Drops any painter left from an earlier print, so the next window opens the page on the new
    // device; the settings go back to their defaults.
    painter_.reset();
    dispositivo_ = dispositivo;
    levigato_ = false;
    soloFinestra_ = true;
    tratteggi_.clear();
}

void UscitaDisegno::TratteggioInStampa(const QString& layer, const QList<qreal>& mm)
{
    tratteggi_.push_back({layer, mm});
}

void UscitaDisegno::DbcParametroStampaA(int levigato)
{
    levigato_ = levigato != 0;
}

void UscitaDisegno::DbcParametroStampaB(int soloFinestra)
{
    soloFinestra_ = soloFinestra != 0;
}

int UscitaDisegno::DbcLeggiStampante(int gruppo, int voce) const
{
    const QPaintDevice* d = dispositivo_;
    // Only group 4 is known; other groups, and no device, give 0.
    if (!d || gruppo != 4)
        return 0;
    switch (voce) {
    case 1:
        return d->logicalDpiX();
    case 2:
        return d->logicalDpiY();
    case 3:
        // Pixels to points: width × 72 / dpi, so 4800 px at 600 dpi is 576 points. The max keeps a
        // zero dpi from dividing by zero.
        return int(std::floor(d->width() * kPuntiPerPollice / std::max(d->logicalDpiX(), 1)));
    case 4:
        return int(std::floor(d->height() * kPuntiPerPollice / std::max(d->logicalDpiY(), 1)));
    default:
        return 0;
    }
}

void UscitaDisegno::DbcStampaFinestra(int alto, int sinistra, int basso, int destra, double& x1,
                                      double& y1, double& x2, double& y2, int)
{
    if (!dispositivo_)
        return;
    // Normalised so that the corners can come in any order; the reference arguments are only read.
    const QRectF finestra = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    const double px = dispositivo_->logicalDpiX() / kPuntiPerPollice;
    const double py = dispositivo_->logicalDpiY() / kPuntiPerPollice;
    // The target rectangle in device pixels: points × dpi / 72, corners in either order.
    const QRectF pixel(QPointF(std::min(sinistra, destra) * px, std::min(alto, basso) * py),
                       QPointF(std::max(sinistra, destra) * px, std::max(alto, basso) * py));
    if (!(finestra.width() > 0) || !(finestra.height() > 0) || pixel.isEmpty())
        throw platform::Errore(
            platform::codici::ValoreProprietaNonValido,
            platform::TestoMessaggio(859, "The scale or the window to print is not valid"));
    // The whole window, centred, at one scale for both sides; y up.
    const double s = std::min(pixel.width() / finestra.width(), pixel.height() / finestra.height());
    // Applied to a point last step first: the window's centre moves to the origin, is scaled by s
    // with y flipped (up in the drawing, down on the device), then moves to the rectangle's
    // centre. Example: a 100 × 50 window into 800 × 800 px gives s = min(8, 16) = 8, so the window
    // fills the width and is centred vertically.
    QTransform m;
    m.translate(pixel.center().x(), pixel.center().y());
    m.scale(s, -s);
    m.translate(-finestra.center().x(), -finestra.center().y());
    Stampa(finestra, m);
}

void UscitaDisegno::DbcStampaInScala(int alto, int sinistra, double& x1, double& y1, double& x2,
                                     double& y2, double& unita, double scala)
{
    if (!dispositivo_)
        return;
    const QRectF finestra = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    if (!(unita > 0) || !(scala > 0) || !std::isfinite(unita) || !std::isfinite(scala) ||
        !(finestra.width() > 0) || !(finestra.height() > 0))
        throw platform::Errore(
            platform::codici::ValoreProprietaNonValido,
            platform::TestoMessaggio(859, "The scale or the window to print is not valid"));
    // Millimetres on paper per drawing unit, then device pixels per unit.
    const double mm = 1000.0 / unita / scala;
    // Example: unita 1000 and scala 100 give 0.01 mm of paper a unit; at 600 dpi that is about
    // 0.236 px a unit.
    const double sx = mm / kMmPerPolliceUscita * dispositivo_->logicalDpiX();
    const double sy = mm / kMmPerPolliceUscita * dispositivo_->logicalDpiY();
    QTransform m;
    // QRectF::bottom is the larger y, which is the top edge in the y-up drawing, so the window's
    // top left lands on the point given.
    m.translate(sinistra * dispositivo_->logicalDpiX() / kPuntiPerPollice,
                alto * dispositivo_->logicalDpiY() / kPuntiPerPollice);
    m.scale(sx, -sy);
    m.translate(-finestra.left(), -finestra.bottom());
    Stampa(finestra, m);
}

void UscitaDisegno::Stampa(const QRectF& finestra, const QTransform& mondoAPixel)
{
    // The painter begins once, at the first window. If begin fails, error 932 is thrown and
    // painter_ stays empty, so PaginaStampata stays false.
    if (!painter_) {
        auto p = std::make_unique<QPainter>();
        if (!p->begin(dispositivo_))
            throw platform::Errore(
                platform::codici::ErroreDispositivo,
                platform::TestoMessaggio(932, "The printer could not print the page"));
        painter_ = std::move(p);
    }
    // The scene of the view's last redraw, on the device's pixels.
    const StatoVista& sv = dbc_.StatoDellaVista();
    ScenaDisegno s;
    s.dimensione = QSize(dispositivo_->width(), dispositivo_->height());
    s.mondoAPixel = mondoAPixel;
    s.dpiCarta = dispositivo_->logicalDpiX();
    s.tavolozza = sv.tavolozza;
    s.tratteggiLayer = tratteggi_;
    if (sv.mostraRaster && !sv.raster.isNull()) {
        s.raster = sv.raster;
        // Raster pixels to the world and then to the device, shifted by half a pixel first.
        s.rasterAPixel = QTransform::fromTranslate(-0.5, -0.5) * sv.pixelAMondo * mondoAPixel;
    }
    if (sv.mostraRiferimento && sv.riferimento)
        s.riferimento = sv.riferimento;
    // Each pass of the last redraw is rebuilt with the engine's current list for its database, and
    // the version that list has now.
    for (const auto& passata : sv.passate) {
        auto l = dbc_.Lista(passata.db);
        const uint64_t versione = l->versione;
        s.passate.push_back({std::move(l), passata.dipinti, versione});
    }
    const QRect pagina(QPoint(0, 0), s.dimensione);
    // With soloFinestra_, painting is limited to the window's pixel rectangle cut to the page;
    // otherwise it covers the whole page.
    const QRect area =
        soloFinestra_ ? mondoAPixel.mapRect(finestra).toAlignedRect() & pagina : pagina;
    QPainter& p = *painter_;
    // save and restore keep this window's render hints from carrying over to the next one.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, levigato_);
    p.setRenderHint(QPainter::TextAntialiasing, levigato_);
    s.Dipingi(p, area, nullptr);
    p.restore();
}

void UscitaDisegno::DbcFineStampa(int)
{
    // painter_ and dispositivo_ are cleared before end, so they stay cleared even when end fails
    // and throws. When no window was printed there is no painter and nothing to end.
    auto p = std::move(painter_);
    dispositivo_ = nullptr;
    if (p && p->isActive() && !p->end())
        throw platform::Errore(
            platform::codici::ErroreDispositivo,
            platform::TestoMessaggio(932, "The printer could not print the page"));
}

QImage UscitaDisegno::DbcCopiaVista()
{
    // What the view shows, feedback and highlights included.
    const VistaDisegno* vista = dbc_.Vista();
    // The widget's size while it is visible, else the pixel size kept in the view's state.
    const QSize dimensione =
        vista && vista->isVisible() ? vista->size() : dbc_.StatoDellaVista().pixel;
    QImage immagine(dimensione, QImage::Format_RGB32);
    // QImage is null when it could not be allocated or the size is empty; both throw error 938.
    if (immagine.isNull())
        throw platform::Errore(
            platform::codici::ErroreDispositivo,
            platform::TestoMessaggio(938, "Not enough memory for the image of the view"));
    QPainter p(&immagine);
    dbc_.DisegnaScena(p, dimensione, false);
    return immagine;
}

void UscitaDisegno::DbcImportaDisegno(const QString& file)
{
    // ImportaDxf replaces the content, so the record cursor and the view are refreshed afterwards.
    ImportaDxf(Selezionato(dbc_, "DbcImportaDisegno"), file);
    // The cursor back on the first record of the new content.
    dbc_.DbcPrimoRecord();
    dbc_.DbcRidisegna();
}

void UscitaDisegno::DbcEsportaDXF(const QString& file, double trattino)
{
    ScriviDxf(Selezionato(dbc_, "DbcEsportaDXF"), file, trattino);
}

} // namespace engine
