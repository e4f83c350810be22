#include "engine/DisegnatoreScena.h"
#include "engine/DrawingEngine.h"
#include "engine/VistaDisegno.h"

#include <QDataStream>
#include <QIODevice>
#include <QThread>
#include <algorithm>

// The kept image of the drawing: painted again in parts after writes, whole
// (in bands on a few threads) after a new window, shown moved meanwhile.

namespace engine
{

namespace
{

const QColor kColoreEvidenza(255, 0, 255);
constexpr int kFiliMassimi = 3;

QByteArray Firma(const StatoVista& sv, const ScenaDisegno& s, bool conFinestra)
{
    // Everything the drawing's image depends on but the lists' in-place changes.
    QByteArray f;
    QDataStream d(&f, QIODevice::WriteOnly);
    d << s.dimensione << s.dpr << s.tavolozza.Versione();
    if (conFinestra)
        d << sv.finestra;
    for (const auto& passata : s.passate) {
        d << quint64(passata.lista->serie) << quint32(passata.dipinti.size());
        for (int layer : passata.dipinti)
            d << qint32(layer);
    }
    d << s.raster.cacheKey() << sv.pixelAMondo << quint64(s.riferimento ? s.riferimento->serie : 0);
    return f;
}

// The image at half its width and height in 16 bits a pixel, as a smooth
// scaling to half then a conversion give it: each pixel the mean of four,
// each channel cut to its bits.
QImage Meta(const QImage& piena)
{
    if (piena.format() != QImage::Format_RGB32 || piena.width() % 2 || piena.height() % 2)
        return piena.scaled(piena.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB16);
    QImage meta(piena.size() / 2, QImage::Format_RGB16);
    meta.setDevicePixelRatio(piena.devicePixelRatio());
    const int w = meta.width(), h = meta.height();
    for (int y = 0; y < h; ++y) {
        const auto* a = reinterpret_cast<const quint32*>(piena.constScanLine(2 * y));
        const auto* b = reinterpret_cast<const quint32*>(piena.constScanLine(2 * y + 1));
        auto* o = reinterpret_cast<quint16*>(meta.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const quint32 p0 = a[2 * x], p1 = a[2 * x + 1], p2 = b[2 * x], p3 = b[2 * x + 1];
            const quint32 rb =
                (p0 & 0xff00ff) + (p1 & 0xff00ff) + (p2 & 0xff00ff) + (p3 & 0xff00ff);
            const quint32 g = (p0 & 0xff00) + (p1 & 0xff00) + (p2 & 0xff00) + (p3 & 0xff00);
            const quint32 r = (rb >> 18) & 0xff, v = (g >> 10) & 0xff, bl = (rb >> 2) & 0xff;
            o[x] = quint16(((r >> 3) << 11) | ((v >> 2) << 5) | (bl >> 3));
        }
    }
    return meta;
}

// A 16-bit image in 32 bits, as a conversion gives it: each channel's bits
// repeated into the low ones.
QImage In32Bit(const QImage& img)
{
    if (img.format() != QImage::Format_RGB16)
        return img.convertToFormat(QImage::Format_RGB32);
    QImage piena(img.size(), QImage::Format_RGB32);
    piena.setDevicePixelRatio(img.devicePixelRatio());
    const int w = img.width(), h = img.height();
    for (int y = 0; y < h; ++y) {
        const auto* a = reinterpret_cast<const quint16*>(img.constScanLine(y));
        auto* o = reinterpret_cast<quint32*>(piena.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const quint32 c = a[x];
            const quint32 r = ((c >> 8) & 0xf8) | ((c >> 13) & 0x7);
            const quint32 g = ((c >> 3) & 0xfc) | ((c >> 9) & 0x3);
            const quint32 b = ((c << 3) & 0xf8) | ((c >> 2) & 0x7);
            o[x] = 0xff000000 | (r << 16) | (g << 8) | b;
        }
    }
    return piena;
}

} // namespace

ScenaDisegno DrawingEngine::Istantanea(const QSize& dimensione, qreal dpr)
{
    ScenaDisegno s;
    s.dimensione = dimensione;
    s.dpr = dpr;
    s.mondoAPixel = sv_.Trasformazione(dimensione);
    s.tavolozza = sv_.tavolozza;
    if (sv_.mostraRaster && !sv_.raster.isNull()) {
        s.raster = sv_.raster;
        s.rasterAPixel = QTransform::fromTranslate(-0.5, -0.5) * sv_.pixelAMondo * s.mondoAPixel;
    }
    if (sv_.mostraRiferimento && sv_.riferimento)
        s.riferimento = sv_.riferimento;
    for (const auto& passata : sv_.passate) {
        auto l = Lista(passata.db); // brings the list in step first
        const uint64_t versione = l->versione;
        s.passate.push_back({std::move(l), passata.dipinti, versione});
    }
    s.firma = Firma(sv_, s, true);
    s.firmaVista = Firma(sv_, s, false);
    return s;
}

BandeParallele& DrawingEngine::Bande()
{
    if (!bande_)
        bande_ = std::make_unique<BandeParallele>(
            std::clamp(QThread::idealThreadCount(), 1, kFiliMassimi));
    return *bande_;
}

void DrawingEngine::DipingiInBande(QImage& img, const ScenaDisegno& s, std::function<void()> fine)
{
    auto& bande = Bande();
    const auto parti = s.Bande(bande.Fili());
    // Each thread paints its bands through its own image over the same pixels.
    uchar* pixel = img.bits();
    const QSize d = img.size();
    const qsizetype riga = img.bytesPerLine();
    const QImage::Format formato = img.format();
    const qreal dpr = img.devicePixelRatio();
    auto dipingi = [=, this, &s](int filo, CacheTesti& cache,
                                 const std::vector<std::vector<ScenaDisegno::Scelte>>* scelte) {
        QImage vista(pixel, d.width(), d.height(), riga, formato);
        vista.setDevicePixelRatio(dpr);
        QPainter p(&vista);
        cache.NuovoTurno(); // one frame, however many bands
        std::vector<const ScenaDisegno::Scelte*> mie;
        for (size_t j = 0; j < parti.size(); ++j) {
            if (parti[j].first != filo)
                continue;
            mie.clear();
            if (scelte)
                for (const auto& parte : *scelte)
                    mie.push_back(&parte[j]);
            s.Dipingi(p, parti[j].second, &cache, &annulla_, scelte ? &mie : nullptr);
        }
    };
    if (parti.size() <= 1) {
        bande.Avvia([dipingi](int filo, CacheTesti& cache) { dipingi(filo, cache, nullptr); },
                    std::move(fine));
        return;
    }
    // The shapes of each band chosen once, each thread reading its share of
    // the paint order; then each band looks only at its own.
    std::vector<QRect> aree;
    for (const auto& parte : parti)
        aree.push_back(parte.second);
    const int fili = bande.Fili();
    auto scelte = std::make_shared<std::vector<std::vector<ScenaDisegno::Scelte>>>(size_t(fili));
    bande.AvviaInFasi(
        [scelte, aree, fili, &s](int filo, CacheTesti&) {
            (*scelte)[size_t(filo)] = s.Scegli(aree, filo, fili);
        },
        [scelte, dipingi](int filo, CacheTesti& cache) { dipingi(filo, cache, scelte.get()); },
        std::move(fine));
}

void DrawingEngine::PortaCopiaAlPasso(const ScenaDisegno& s)
{
    std::vector<QRect> zone;
    if (!copia_.immagine.isNull() && !copia_.anteprima && s.Ritocchi(copia_.scena, zone)) {
        if (!zone.empty()) {
            cacheTesti_.NuovoTurno();
            QPainter p(&copia_.immagine);
            for (const QRect& r : zone)
                s.Dipingi(p, r, &cacheTesti_);
        }
        copia_.scena = s;
        return;
    }
    QImage img(s.dimensione * s.dpr, QImage::Format_RGB32);
    img.setDevicePixelRatio(s.dpr);
    if (s.dpr != 1.0) {
        // Bands fall on whole pixels only at the device's own scale.
        cacheTesti_.NuovoTurno();
        QPainter p(&img);
        s.Dipingi(p, QRect(QPoint(0, 0), s.dimensione), &cacheTesti_);
    } else {
        DipingiInBande(img, s, {});
        Bande().Attendi();
    }
    copia_ = {std::move(img), s};
}

// The old image only stands in while the new one is painted: at half its
// width and height and half the bytes a pixel, before the new one takes its
// room; it is drawn over the size of the view it shows.
QImage DrawingEngine::RiduciAdAnteprima()
{
    if (copia_.anteprima || copia_.immagine.isNull())
        return {};
    QImage piena = std::move(copia_.immagine);
    copia_.immagine = Meta(piena);
    copia_.anteprima = true;
    return piena;
}

void DrawingEngine::AvviaResa(ScenaDisegno s, QImage libera)
{
    FermaResa();
    // The bands paint every pixel: the memory of the image it replaces will do.
    const QSize pixel = s.dimensione * s.dpr;
    if (libera.size() == pixel && libera.format() == QImage::Format_RGB32)
        resa_.immagine = std::move(libera);
    else
        resa_.immagine = QImage(pixel, QImage::Format_RGB32);
    libera = QImage();
    resa_.immagine.setDevicePixelRatio(s.dpr);
    resa_.scena = std::move(s);
    resaInCorso_ = true;
    const uint64_t turno = ++turnoResa_;
    DipingiInBande(resa_.immagine, resa_.scena, [this, turno] {
        QMetaObject::invokeMethod(
            this, [this, turno] { ResaPronta(turno); }, Qt::QueuedConnection);
    });
}

void DrawingEngine::ResaPronta(uint64_t turno)
{
    if (!resaInCorso_ || turno != turnoResa_)
        return;
    Bande().Attendi();
    resaInCorso_ = false;
    copia_ = std::move(resa_);
    resa_ = {};
    if (vista_)
        vista_->update();
}

void DrawingEngine::FermaResa()
{
    if (!resaInCorso_)
        return;
    annulla_ = true;
    Bande().Attendi();
    annulla_ = false;
    resaInCorso_ = false;
    ++turnoResa_;
    resa_ = {};
}

bool DrawingEngine::CompletaResa()
{
    if (!resaInCorso_)
        return false;
    Bande().Attendi();
    ResaPronta(turnoResa_);
    return true;
}

void DrawingEngine::DisegnaScena(QPainter& p, const QSize& dimensione, bool usaCopia)
{
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const ScenaDisegno s = Istantanea(dimensione, dpr);
    if (!usaCopia) {
        cacheTesti_.NuovoTurno();
        s.Dipingi(p, QRect(QPoint(0, 0), dimensione), &cacheTesti_);
    } else {
        if (resaInCorso_ && resa_.scena.firma == s.firma)
            CompletaResa();
        FermaResa();
        PortaCopiaAlPasso(s);
        p.drawImage(QPointF(0, 0), copia_.immagine);
    }
    Sovrapposizioni(p, dimensione);
}

void DrawingEngine::DisegnaScenaSubito(QPainter& p, const QSize& dimensione)
{
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    ScenaDisegno s = Istantanea(dimensione, dpr);
    const bool spostata = !copia_.immagine.isNull() && s.firma != copia_.scena.firma &&
                          s.firmaVista == copia_.scena.firmaVista;
    if (!spostata) {
        FermaResa();
        PortaCopiaAlPasso(s);
        p.drawImage(QPointF(0, 0), copia_.immagine);
    } else {
        // The kept image where its drawing now stands, until the sharp one is ready.
        const QTransform sposta = copia_.scena.mondoAPixel.inverted() * s.mondoAPixel;
        if (!resaInCorso_ || resa_.scena.firma != s.firma) {
            AvviaResa(std::move(s), RiduciAdAnteprima());
        }
        // White where the moved image leaves the view (none after a zoom in).
        const QRectF mossa = sposta.mapRect(QRectF(QPointF(0, 0), QSizeF(copia_.scena.dimensione)));
        if (sposta.type() > QTransform::TxScale ||
            !mossa.contains(QRectF(QPointF(0, 0), QSizeF(dimensione)).adjusted(-1, -1, 1, 1)))
            p.fillRect(QRect(QPoint(0, 0), dimensione), Qt::white);
        p.save();
        p.setTransform(sposta, true);
        // In 32 bits the painter scales it the fast way, to the same pixels.
        const QImage mostrata = copia_.anteprima ? In32Bit(copia_.immagine) : copia_.immagine;
        p.drawImage(QRectF(QPointF(0, 0), QSizeF(copia_.scena.dimensione)), mostrata);
        p.restore();
    }
    Sovrapposizioni(p, dimensione);
}

QRegion DrawingEngine::PortaVistaAlPasso(const QSize& dimensione, qreal dpr)
{
    const QRect tutto(QPoint(0, 0), dimensione);
    const ScenaDisegno s = Istantanea(dimensione, dpr);
    std::vector<QRect> zone;
    if (resaInCorso_ || copia_.immagine.isNull() || copia_.anteprima ||
        !s.Ritocchi(copia_.scena, zone))
        return tutto;
    PortaCopiaAlPasso(s);
    QRegion r;
    for (const QRect& z : zone)
        r += z;
    r += sovrapposte_;
    r += ZonaSovrapposizioni(s.mondoAPixel);
    return r & tutto;
}

QRect DrawingEngine::ZonaSovrapposizioni(const QTransform& m) const
{
    QRectF zona;
    auto aggiungi = [&](const ListaVisualizzazione& l) {
        if (!l.primitive.empty())
            zona = zona.isNull() ? m.mapRect(l.Ingombro()) : zona | m.mapRect(l.Ingombro());
    };
    for (const auto& l : ListeEvidenziate())
        aggiungi(*l);
    for (const auto& im : sv_.immagini)
        aggiungi(*im.forma);
    if (zona.isNull())
        return {};
    // Pens up to two pixels wide, point marks.
    const QRectF limite(-16, -16, 1e5, 1e5);
    return (zona & limite).toAlignedRect().adjusted(-4, -4, 4, 4);
}

void DrawingEngine::Sovrapposizioni(QPainter& p, const QSize& dimensione)
{
    const QTransform m = sv_.Trasformazione(dimensione);
    sovrapposte_ = ZonaSovrapposizioni(m);
    DisegnatoreScena d(p, m, sv_.tavolozza);

    // Highlights over the drawing.
    for (const auto& l : ListeEvidenziate())
        d.DisegnaTutto(*l, kColoreEvidenza, 2);
    // Feedback images whose record still exists, inverted over everything.
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Difference);
    for (const auto& im : sv_.immagini) {
        auto db = im.db.lock();
        if (!db || !db->Cerca("E" + im.chiave + " "))
            continue;
        d.DisegnaTutto(*im.forma, Qt::white);
    }
    p.restore();
}

} // namespace engine
