/*
 * Checks the halving of an image against Qt's smooth scaling to half size followed by conversion
 * to RGB16. Even-sized RGB32 images must be halvable in shares of rows, each filled by MetaParte
 * through a PixelMeta taken from source and destination. Other images must still be halved whole
 * by Meta.
 */
#include "engine/MetaImmagine.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace engine;

namespace
{

QImage Casuale(QSize dimensione, QImage::Format formato)
{
    // Pixels are always drawn in RGB32 and converted only at the end, so every format gets the
    // same seeded colours.
    QImage img(dimensione, QImage::Format_RGB32);
    QRandomGenerator caso(42);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, 0xff000000u | (caso.generate() & 0xffffffu));
    return img.convertToFormat(formato);
}

QImage ComeQt(const QImage& piena)
{
    return piena.scaled(piena.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB16);
}

} // namespace

// The half image made by rows, in any number of shares taken in any order,
// is the one a smooth scaling to half and a conversion give.
TEST(MetaImmagine, SharesOfRowsMakeTheImageQtHalves)
{
    const QImage piena = Casuale(QSize(96, 70), QImage::Format_RGB32);
    ASSERT_TRUE(MetaInParti(piena));
    const QImage attesa = ComeQt(piena);
    EXPECT_EQ(Meta(piena), attesa);
    // A half of 70 rows has 35 rows, so 40 shares leaves some shares empty.
    for (int parti : {1, 2, 3, 7, 35, 40}) {
        QImage meta = MetaVuota(piena);
        // Black fill makes any row that no share wrote show up as a mismatch.
        meta.fill(Qt::black);
        const PixelMeta p = PixelDi(piena, meta);
        // Shares run from last to first to show that their order does not matter.
        for (int parte = parti - 1; parte >= 0; --parte)
            MetaParte(p, parte, parti);
        EXPECT_EQ(meta, attesa) << parti << " shares";
    }
}

TEST(MetaImmagine, OtherImagesAreHalvedWhole)
{
    // Odd width, odd height, and a premultiplied format each rule out halving by shares.
    for (const QImage& piena : {Casuale(QSize(95, 70), QImage::Format_RGB32),
                                Casuale(QSize(96, 71), QImage::Format_RGB32),
                                Casuale(QSize(96, 70), QImage::Format_ARGB32_Premultiplied)}) {
        EXPECT_FALSE(MetaInParti(piena));
        EXPECT_EQ(Meta(piena), ComeQt(piena));
    }
}
