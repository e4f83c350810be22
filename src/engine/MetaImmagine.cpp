/*
 * Halves an image to 16-bit RGB. A 32-bit image with even sides is halved by averaging each 2 by 2
 * block directly, in row shares that threads can fill independently. Any other image goes through
 * Qt's scaling and conversion.
 */
#include "engine/MetaImmagine.h"

namespace engine
{

bool MetaInParti(const QImage& piena)
{
    return piena.format() == QImage::Format_RGB32 && piena.width() % 2 == 0 &&
           piena.height() % 2 == 0;
}

QImage MetaVuota(const QImage& piena)
{
    QImage meta(piena.size() / 2, QImage::Format_RGB16);
    meta.setDevicePixelRatio(piena.devicePixelRatio());
    return meta;
}

QImage Meta(const QImage& piena)
{
    if (!MetaInParti(piena))
        return piena.scaled(piena.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB16);
    QImage meta = MetaVuota(piena);
    MetaParte(PixelDi(piena, meta), 0, 1);
    return meta;
}

PixelMeta PixelDi(const QImage& piena, QImage& meta)
{
    return {piena.constBits(),   piena.bytesPerLine(), meta.bits(),
            meta.bytesPerLine(), meta.width(),         meta.height()};
}

void MetaParte(const PixelMeta& p, int parte, int parti)
{
    if (parti < 1 || parte < 0 || parte >= parti)
        return;
    // Shares cover the rows without overlap and are computed in 64 bits so that altezza*parte
    // cannot overflow: 100 rows in 3 shares give 0-33, 33-66 and 66-100.
    const int da = int(qint64(p.altezza) * parte / parti);
    const int a = int(qint64(p.altezza) * (parte + 1) / parti);
    for (int y = da; y < a; ++y) {
        const auto* s = reinterpret_cast<const quint32*>(p.piena + p.riga * (2 * y));
        const auto* t = reinterpret_cast<const quint32*>(p.piena + p.riga * (2 * y + 1));
        auto* o = reinterpret_cast<quint16*>(p.meta + p.rigaMeta * y);
        for (int x = 0; x < p.larghezza; ++x) {
            const quint32 p0 = s[2 * x], p1 = s[2 * x + 1], p2 = t[2 * x], p3 = t[2 * x + 1];
            // Red and blue are summed together in separate 16-bit lanes. Four bytes sum to at most
            // 1020, so no lane carries into the next.
            const quint32 rb =
                (p0 & 0xff00ff) + (p1 & 0xff00ff) + (p2 & 0xff00ff) + (p3 & 0xff00ff);
            const quint32 g = (p0 & 0xff00) + (p1 & 0xff00) + (p2 & 0xff00) + (p3 & 0xff00);
            // Two more bits of shift divide each sum by four; then the top 5, 6 and 5 bits are
            // packed.
            const quint32 r = (rb >> 18) & 0xff, v = (g >> 10) & 0xff, bl = (rb >> 2) & 0xff;
            o[x] = quint16(((r >> 3) << 11) | ((v >> 2) << 5) | (bl >> 3));
        }
    }
}

} // namespace engine
