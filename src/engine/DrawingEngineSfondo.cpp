/*
 * Manages what lies under the drawing: a raster made blank or read from a file and placed in the
 * world by two-point calibration, and vector plans from DXF or DWG files attached as a reference.
 * A raster that has been read and a plan that has been read are each cached by absolute path,
 * modification time and size, so loading an unchanged file again skips reading it. CaricaPiano
 * reads plans on a worker thread and shows a progress dialog when the read is slow. Background
 * files can also be opened by handle just to ask for their size and extent. Avvisa stores warnings
 * raised while reading, and PrendiAvvisoSfondo hands out each one once per file version and code.
 */
#include "engine/DrawingEngine.h"
#include "engine/RiferimentoDxf.h"
#include "engine/VistaDisegno.h"
#include "platform/Errore.h"
#include "platform/TestiMessaggi.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QImageReader>
#include <QProgressDialog>
#include <QTimer>
#include <chrono>
#include <future>

// Raster and vector backgrounds under the drawing.

namespace engine
{

namespace
{

// Larger rasters are refused: 64 million pixels take 256 MB.
constexpr qint64 kPixelMassimi = 64ll * 1024 * 1024;

// A plan read faster than this shows no progress dialog.
constexpr auto kAttesaSenzaDialogo = std::chrono::milliseconds(300);

bool Dxf(const QString& file)
{
    // Only the extension is checked, without regard to case, so "Plan.DWG" counts as a plan.
    const QString s = QFileInfo(file).suffix().toLower();
    return s == "dxf" || s == "dwg";
}

// Reads the plan in another thread; past a short wait a progress dialog
// shows how far it is and lets the user cancel.
PianoDxf CaricaPiano(const QString& file, QWidget* finestra, const QString& etichetta,
                     const QString& annulla)
{
    // Shared with the reader: the dialog shows its millesimi and sets its annulla flag when the
    // user cancels.
    AvanzamentoDxf avanzamento;
    // The lambda holds references to file and avanzamento; both stay valid because futuro.get() at
    // the end waits for the thread.
    auto futuro = std::async(std::launch::async,
                             [&file, &avanzamento] { return LeggiPianoDxf(file, &avanzamento); });
    // A dialog is shown only in a widget application; elsewhere the call simply blocks in
    // futuro.get().
    const bool finestre = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    // The first 300 ms are waited out with no dialog; a read that ends sooner never shows one.
    if (finestre && futuro.wait_for(kAttesaSenzaDialogo) != std::future_status::ready) {
        QProgressDialog dialogo(etichetta, annulla, 0, 1000, finestra);
        dialogo.setWindowModality(Qt::ApplicationModal);
        dialogo.setMinimumDuration(0);
        dialogo.setAutoClose(false);
        dialogo.setAutoReset(false);
        dialogo.setMinimumWidth(360);
        // A local event loop keeps the interface alive until the timer sees that the result is
        // ready.
        QEventLoop ciclo;
        QTimer controllo;
        controllo.setInterval(50);
        // Every 50 ms the progress is copied to the 0..1000 dialog, a cancel is passed on, and the
        // loop ends once the reader has finished.
        QObject::connect(&controllo, &QTimer::timeout, &ciclo, [&] {
            dialogo.setValue(avanzamento.millesimi);
            if (dialogo.wasCanceled())
                avanzamento.annulla = true;
            if (futuro.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
                ciclo.quit();
        });
        // Cancelling sets the flag at once but does not end the loop: it still waits for the
        // reader to stop.
        QObject::connect(&dialogo, &QProgressDialog::canceled, &ciclo,
                         [&] { avanzamento.annulla = true; });
        dialogo.show();
        controllo.start();
        ciclo.exec();
    }
    // get() also throws again any exception raised by LeggiPianoDxf.
    return futuro.get();
}

} // namespace

void DrawingEngine::DbcColoreRaster(int r, int g, int b)
{
    // Only the next blank raster uses this colour; a raster already made keeps its fill.
    sv_.coloreRaster = QColor(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
}

void DrawingEngine::DbcCreaRasterVuoto(int larghezza, int altezza)
{
    // The product is computed in qint64 so that large sides cannot overflow int: 8192 x 8192 is
    // exactly the limit and is accepted, while 8193 x 8192 is refused.
    if (larghezza < 1 || altezza < 1 || qint64(larghezza) * altezza > kPixelMassimi)
        throw platform::Errore(
            platform::codici::ValoreProprietaNonValido,
            platform::TestoMessaggio(983, "A background of %1 x %2 pixels cannot be made")
                .arg(larghezza)
                .arg(altezza));
    // A null image here means the allocation failed.
    QImage img(larghezza, altezza, QImage::Format_RGB32);
    if (img.isNull())
        throw platform::Errore(
            platform::codici::ValoreProprietaNonValido,
            platform::TestoMessaggio(984, "Not enough memory for the background"));
    img.fill(sv_.coloreRaster);
    sv_.raster = img;
    // Marking the raster as blank lets DbcModoVista keep it when it clears the passes.
    sv_.rasterVuoto = true;
    Ridisegna();
}

void DrawingEngine::DbcCalibraRaster(double px1, double py1, double x1, double y1, double px2,
                                     double py2, double x2, double y2)
{
    // Two pixels in one row or column cannot place the image: no change.
    if (px1 == px2 || py1 == py2)
        return;
    // Each axis scale comes from the two pairs: pixels 0 and 100 at x 10 and 60 give sx = 0.5 and
    // an offset of 10, so pixel 100 maps to 60. No rotation is possible.
    const double sx = (x2 - x1) / (px2 - px1), sy = (y2 - y1) / (py2 - py1);
    if (!std::isfinite(sx) || !std::isfinite(sy))
        return;
    // QTransform takes m11, m12, m21, m22, dx, dy, so the matrix holds only the scales and the
    // offsets.
    sv_.pixelAMondo = QTransform(sx, 0, 0, sy, x1 - sx * px1, y1 - sy * py1);
    Ridisegna();
}

void DrawingEngine::DbcCaricaSfondoRaster(const QString& file)
{
    const QFileInfo info(file);
    if (!info.isFile())
        throw platform::Errore(
            platform::codici::FileNonTrovato,
            platform::TestoMessaggio(893, "Background file not found: %1").arg(file));
    // The same path, modification time and size reuse the image already read, without opening the
    // file.
    if (rasterLetto_.file == info.absoluteFilePath() &&
        rasterLetto_.modifica == info.lastModified() && rasterLetto_.dimensione == info.size() &&
        !rasterLetto_.immagine.isNull()) {
        sv_.raster = rasterLetto_.immagine;
        sv_.rasterVuoto = false;
        Ridisegna();
        return;
    }
    QImageReader lettore(file);
    // The limit is in megabytes: 64 Mi pixels at 4 bytes each gives 256.
    lettore.setAllocationLimit(int(kPixelMassimi * 4 / (1024 * 1024)));
    const QSize d = lettore.size();
    // The size comes from the header and may be invalid; then only the allocation limit guards the
    // read.
    if (d.isValid() && qint64(d.width()) * d.height() > kPixelMassimi)
        throw platform::Errore(
            platform::codici::ValoreProprietaNonValido,
            platform::TestoMessaggio(985, "The background image %1 is too large (%2 x %3)")
                .arg(file)
                .arg(d.width())
                .arg(d.height()));
    QImage img = lettore.read();
    if (img.isNull())
        throw platform::Errore(
            codiciDxf::NonDxf,
            platform::TestoMessaggio(986, "The background %1 is not an image that can be read")
                .arg(file));
    // The cache changes only after a successful read.
    rasterLetto_ = {info.absoluteFilePath(), info.lastModified(), info.size(), img};
    sv_.raster = img;
    sv_.rasterVuoto = false;
    Ridisegna();
}

int DrawingEngine::DbcApriFileSfondo(const QString& file)
{
    // The pending warning is cleared so that only a warning from this call can remain.
    avviso_ = {};
    // -1 stands for a missing file, a plan that failed to read, or an image that cannot be read.
    if (!QFileInfo(file).isFile())
        return -1;
    FileSfondo f;
    if (Dxf(file)) {
        try {
            // The plan goes through the LeggiPiano cache, so opening it also makes it the cached
            // plan; only the extent is taken from it.
            const auto l = LeggiPiano(file);
            f.estensione = l->estensione;
        } catch (const ErrorePianoDxf& e) {
            Avvisa(file, e.Numero(), e.Descrizione(), e.Omissioni());
            return -1;
        } catch (const platform::Errore& e) {
            Avvisa(file, e.Numero(), e.Descrizione());
            return -1;
        }
    } else {
        QImageReader lettore(file);
        const QSize d = lettore.size();
        // size() reads only the header, and canRead() confirms that a reader knows the format.
        if (!d.isValid() || !lettore.canRead())
            return -1;
        f.dimensione = d;
        f.estensione = QRectF(0, 0, d.width(), d.height());
    }
    // Handles only grow and are never given out twice here.
    const int h = prossimoHandle_++;
    fileSfondo_[h] = f;
    return h;
}

int DrawingEngine::DbcLarghezzaRaster(int handle) const
{
    const auto it = fileSfondo_.find(handle);
    // An unknown or closed handle gives 0, as it does in the other queries below.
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
    // The plan in memory is reused while path, modification time and size all match.
    if (pianoLetto_.lista && pianoLetto_.file == assoluto &&
        pianoLetto_.modifica == info.lastModified() && pianoLetto_.dimensione == info.size())
        return pianoLetto_.lista;
    // The dialog is parented to the view's window, or has no parent when there is no view.
    const PianoDxf piano =
        CaricaPiano(file, vista_ ? vista_->window() : nullptr, testoCaricamento_, testoAnnulla_);
    // Truncated plans and plans with omissions are cached too, so their warning is raised only on
    // the read itself, not on later cached returns.
    pianoLetto_ = {assoluto, info.lastModified(), info.size(), piano.lista};
    // Truncation is reported instead of omissions when both apply.
    if (piano.troncato)
        Avvisa(file, codiciDxf::Troncato,
               platform::TestoMessaggio(987,
                                        "The plan is larger than %L1 shapes; the rest is not shown")
                   .arg(kPassiMassimiDxf),
               piano.omissioni);
    else if (!piano.omissioni.Vuote())
        Avvisa(file, codiciDxf::Omissioni,
               platform::TestoMessaggio(988, "Some of the plan %1 is not shown").arg(file),
               piano.omissioni);
    return piano.lista;
}

void DrawingEngine::Avvisa(const QString& file, int numero, const QString& descrizione,
                           const OmissioniDxf& omissioni)
{
    const QFileInfo info(file);
    avviso_ = {numero, descrizione, omissioni};
    // The key joins file version and code so PrendiAvvisoSfondo can tell a warning that has
    // already been given.
    chiaveAvviso_ = QStringLiteral("%1|%2|%3|%4")
                        .arg(info.absoluteFilePath())
                        .arg(info.lastModified().toMSecsSinceEpoch())
                        .arg(info.size())
                        .arg(numero);
}

DrawingEngine::AvvisoSfondo DrawingEngine::PrendiAvvisoSfondo()
{
    AvvisoSfondo a;
    // Swapping leaves avviso_ empty, so a stored warning can be taken only once.
    std::swap(a, avviso_);
    // Code 0 means there is no warning; a key already in avvisiDati_ returns an empty warning.
    if (a.numero == 0 || avvisiDati_.contains(chiaveAvviso_))
        return {};
    avvisiDati_ << chiaveAvviso_;
    return a;
}

void DrawingEngine::TestiCaricamento(const QString& etichetta, const QString& annulla)
{
    testoCaricamento_ = etichetta;
    testoAnnulla_ = annulla;
}

void DrawingEngine::DbcAllegaRiferimento(const QString&, const QString& file, const QString& nome,
                                         QObject*)
{
    // If LeggiPiano throws, the reference, its name and the view stay as they were.
    sv_.riferimento = LeggiPiano(file);
    sv_.nomeRiferimento = nome;
    Ridisegna();
}

void DrawingEngine::DbcMostraSfondoRaster(int mostra)
{
    // Any non-zero value shows the raster.
    sv_.mostraRaster = mostra != 0;
    Ridisegna();
}

void DrawingEngine::DbcMostraRiferimento(const QString&, int mostra)
{
    sv_.mostraRiferimento = mostra != 0;
    Ridisegna();
}

} // namespace engine
