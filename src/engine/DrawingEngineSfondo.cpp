#include "engine/DrawingEngine.h"
#include "engine/RiferimentoDxf.h"
#include "platform/Errore.h"

#include <QFileInfo>
#include <QImageReader>

// Raster and vector backgrounds under the drawing.

namespace engine
{

namespace
{

constexpr int kFormatoNonValido = 321;
// Larger rasters are refused: 64 million pixels take 256 MB.
constexpr qint64 kPixelMassimi = 64ll * 1024 * 1024;

bool Dxf(const QString& file)
{
    const QString s = QFileInfo(file).suffix().toLower();
    return s == "dxf" || s == "dwg";
}

} // namespace

void DrawingEngine::DbcColoreRaster(int r, int g, int b)
{
    sv_.coloreRaster = QColor(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
}

void DrawingEngine::DbcCreaRasterVuoto(int larghezza, int altezza)
{
    if (larghezza < 1 || altezza < 1 || qint64(larghezza) * altezza > kPixelMassimi)
        throw platform::Errore(platform::codici::ValoreProprietaNonValido,
                               QStringLiteral("A background of %1 x %2 pixels cannot be made")
                                   .arg(larghezza)
                                   .arg(altezza));
    QImage img(larghezza, altezza, QImage::Format_RGB32);
    if (img.isNull())
        throw platform::Errore(platform::codici::ValoreProprietaNonValido,
                               QStringLiteral("Not enough memory for the background"));
    img.fill(sv_.coloreRaster);
    sv_.raster = img;
    sv_.rasterVuoto = true;
    Ridisegna();
}

void DrawingEngine::DbcCalibraRaster(double px1, double py1, double x1, double y1, double px2,
                                     double py2, double x2, double y2)
{
    // Two pixels in one row or column cannot place the image: no change.
    if (px1 == px2 || py1 == py2) return;
    const double sx = (x2 - x1) / (px2 - px1), sy = (y2 - y1) / (py2 - py1);
    if (!std::isfinite(sx) || !std::isfinite(sy)) return;
    sv_.pixelAMondo = QTransform(sx, 0, 0, sy, x1 - sx * px1, y1 - sy * py1);
    Ridisegna();
}

void DrawingEngine::DbcCaricaSfondoRaster(const QString& file)
{
    if (!QFileInfo(file).isFile())
        throw platform::Errore(platform::codici::FileNonTrovato,
                               QStringLiteral("Background file not found: %1").arg(file));
    QImageReader lettore(file);
    lettore.setAllocationLimit(int(kPixelMassimi * 4 / (1024 * 1024)));
    const QSize d = lettore.size();
    if (d.isValid() && qint64(d.width()) * d.height() > kPixelMassimi)
        throw platform::Errore(platform::codici::ValoreProprietaNonValido,
                               QStringLiteral("The background image %1 is too large (%2 x %3)")
                                   .arg(file)
                                   .arg(d.width())
                                   .arg(d.height()));
    QImage img = lettore.read();
    if (img.isNull())
        throw platform::Errore(
            kFormatoNonValido,
            QStringLiteral("The background %1 is not an image that can be read").arg(file));
    sv_.raster = img;
    sv_.rasterVuoto = false;
    Ridisegna();
}

int DrawingEngine::DbcApriFileSfondo(const QString& file)
{
    if (!QFileInfo(file).isFile()) return -1;
    FileSfondo f;
    if (Dxf(file)) {
        try {
            const auto l = LeggiPiano(file);
            f.estensione = l->estensione;
        } catch (const platform::Errore&) {
            return -1;
        }
    } else {
        QImageReader lettore(file);
        const QSize d = lettore.size();
        if (!d.isValid() || !lettore.canRead()) return -1;
        f.dimensione = d;
        f.estensione = QRectF(0, 0, d.width(), d.height());
    }
    const int h = prossimoHandle_++;
    fileSfondo_[h] = f;
    return h;
}

int DrawingEngine::DbcLarghezzaRaster(int handle) const
{
    const auto it = fileSfondo_.find(handle);
    return it == fileSfondo_.end() ? 0 : it->second.dimensione.width();
}

int DrawingEngine::DbcAltezzaRaster(int handle) const
{
    const auto it = fileSfondo_.find(handle);
    return it == fileSfondo_.end() ? 0 : it->second.dimensione.height();
}

void DrawingEngine::DbcEstremoMin(int handle, double& x, double& y) const
{
    const auto it = fileSfondo_.find(handle);
    x = it == fileSfondo_.end() ? 0 : it->second.estensione.left();
    y = it == fileSfondo_.end() ? 0 : it->second.estensione.top();
}

void DrawingEngine::DbcEstremoMax(int handle, double& x, double& y) const
{
    const auto it = fileSfondo_.find(handle);
    x = it == fileSfondo_.end() ? 0 : it->second.estensione.right();
    y = it == fileSfondo_.end() ? 0 : it->second.estensione.bottom();
}

void DrawingEngine::DbcChiudiFileSfondo(int handle)
{
    fileSfondo_.erase(handle);
}

std::shared_ptr<ListaVisualizzazione> DrawingEngine::LeggiPiano(const QString& file)
{
    // Read once per file version: every full redraw attaches the plan again.
    const QFileInfo info(file);
    const QString assoluto = info.absoluteFilePath();
    if (pianoLetto_.lista && pianoLetto_.file == assoluto &&
        pianoLetto_.modifica == info.lastModified() && pianoLetto_.dimensione == info.size())
        return pianoLetto_.lista;
    auto lista = LeggiRiferimentoDxf(file);
    pianoLetto_ = {assoluto, info.lastModified(), info.size(), lista};
    return lista;
}

void DrawingEngine::DbcAllegaRiferimento(const QString&, const QString& file, const QString& nome,
                                         QObject*)
{
    sv_.riferimento = LeggiPiano(file);
    sv_.nomeRiferimento = nome;
    Ridisegna();
}

void DrawingEngine::DbcMostraSfondoRaster(int mostra)
{
    sv_.mostraRaster = mostra != 0;
    Ridisegna();
}

void DrawingEngine::DbcMostraRiferimento(const QString&, int mostra)
{
    sv_.mostraRiferimento = mostra != 0;
    Ridisegna();
}

} // namespace engine
