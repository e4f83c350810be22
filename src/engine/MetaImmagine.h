#pragma once

#include <QImage>

namespace engine
{

// The kept image at half its width and height in 16 bits a pixel (what
// stands in while a new one is painted), as a smooth scaling to half then a
// conversion give it: each pixel the mean of four, each channel cut to its
// bits. A 32-bit image of even sides is halved by rows, in shares that
// several threads can make together.

// Whether the image is halved by rows (32 bits, even sides).
bool MetaInParti(const QImage& piena);
// The image halved.
QImage Meta(const QImage& piena);
// The half image of one halved by rows, its pixels not yet made.
QImage MetaVuota(const QImage& piena);

// Where the rows of both images are: taken once, then read and written by
// the threads (both images must stay as they are meanwhile).
struct PixelMeta {
    const uchar* piena = nullptr;
    qsizetype riga = 0;
    uchar* meta = nullptr;
    qsizetype rigaMeta = 0;
    int larghezza = 0, altezza = 0; // of the half image
};
PixelMeta PixelDi(const QImage& piena, QImage& meta);
// Makes share `parte` of `parti` of the half image's rows.
void MetaParte(const PixelMeta& p, int parte, int parti);

} // namespace engine
