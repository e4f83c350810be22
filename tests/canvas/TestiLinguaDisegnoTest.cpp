// The texts a drawn zone stores are the ones a language change writes: a
// project drawn in one language and taken to another and back keeps every
// stored text, and in between reads as if drawn in the other language.

#include "CanvasFixture.h"
#include "TestiLingua.h"

namespace
{

class TestiLinguaDisegno : public CanvasFixture, public testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        app::IMPOSTAZIONI.ARCHIVIOTH =
            testsupport::CartellaProgramma() + QStringLiteral("/archivi/ArchCalidorane.dat");
        // The project made in the language of the case.
        app::IMPOSTAZIONI.LINGUA = GetParam();
        db::Recordset& rs = p->DataDatiGenerali().Rs();
        rs.Edit();
        rs["OffsetLingua"] = GetParam();
        rs.Update();
    }

    QStringList Testi() const { return testsupport::TestiInLingua(FileLavoro()); }
    // What a zone drawn in that language stores, for each of n zones.
    static QStringList Disegnati(int lingua, int n)
    {
        QStringList r;
        for (int i = 0; i < n; ++i)
            r << app::NomiOrientamentoIniziale[lingua / 1000] << QStringLiteral("<Null>")
              << app::NomiTipoAttaccoIniziale[lingua / 1000];
        return r;
    }
};

} // namespace

TEST_P(TestiLinguaDisegno, ARoundTripToEachLanguageKeepsTheDrawnTexts)
{
    const int lingua = GetParam();
    DisegnaLocale({{0, 0}, {100, 0}, {100, 60}, {0, 60}});
    ASSERT_TRUE(DisegnaZona(0, 0, 40, 30));
    ASSERT_TRUE(DisegnaZona(50, 0, 90, 30));
    const QStringList prima = Testi();
    ASSERT_EQ(prima, Disegnati(lingua, 2));

    for (int altra = 0; altra <= 9000; altra += 1000) {
        if (altra == lingua)
            continue;
        SCOPED_TRACE(altra);
        p->ConvertiLavoroPerLingua(lingua, altra);
        EXPECT_EQ(Testi(), Disegnati(altra, 2));
        p->ConvertiLavoroPerLingua(altra, lingua);
        EXPECT_EQ(Testi(), prima);
    }
}

INSTANTIATE_TEST_SUITE_P(Lingue, TestiLinguaDisegno, testing::Range(0, 10000, 1000));
