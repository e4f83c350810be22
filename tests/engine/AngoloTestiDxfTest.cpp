#include "TestSupport.h"
#include "engine/ListaVisualizzazione.h"
#include "engine/RiferimentoDxf.h"

#include <QFile>
#include <cstring>
#include <gtest/gtest.h>

// A text's angle comes from its file alone, whatever was read before it.
namespace
{

// Leaves the stack below the caller full of one byte, as a reading of
// another file leaves it full of what that file held.
[[gnu::noinline]] void RiempiPila(unsigned char byte)
{
    volatile unsigned char pila[256 * 1024];
    std::memset(const_cast<unsigned char*>(pila), byte, sizeof pila);
    asm volatile("" : : "r"(pila) : "memory");
}

QString PianoMisure()
{
    // A vertical measure reading upward (50: angle in degrees), as an
    // architect's CAD writes it beside a wall, and a level text.
    const QByteArray dxf = "0\nSECTION\n2\nENTITIES\n"
                           "0\nMTEXT\n8\n0\n10\n100\n20\n0\n40\n25\n50\n90\n71\n5\n1\n1000\n"
                           "0\nMTEXT\n8\n0\n10\n0\n20\n0\n40\n25\n71\n1\n1\nCamera\n"
                           "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n1000\n"
                           "0\nENDSEC\n0\nEOF\n";
    const QString file = testsupport::CartellaTemporanea() + "/quota_verticale.dxf";
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dxf);
    return file;
}

double Rotazione(const engine::ListaVisualizzazione& l, const QString& testo)
{
    for (const auto& p : l.primitive)
        if (p.tipo == engine::Primitiva::Testo && l.testi[size_t(p.testo)] == testo)
            return p.rotazione;
    ADD_FAILURE() << "no text " << testo.toStdString();
    return -1;
}

} // namespace

TEST(AngoloTestiDxf, AVerticalMeasureReadsUpwardWhateverTheMemoryHeldBefore)
{
    const QString file = PianoMisure();
    // 0 and 0xff bytes are what a binary or a junk file leaves; 0x7f does no harm.
    for (const unsigned char byte : {0x00, 0xff, 0x7f, 0x00}) {
        SCOPED_TRACE(int(byte));
        RiempiPila(byte);
        const auto l = engine::LeggiRiferimentoDxf(file);
        ASSERT_NE(l, nullptr);
        EXPECT_NEAR(Rotazione(*l, "1000"), 90, 1e-9);
        EXPECT_NEAR(Rotazione(*l, "Camera"), 0, 1e-9);
    }
}
