/*
 * Covers a fresh TrattoRete's defaults, its list of graphic ids, and its per-degree angle
 * histogram. The list starts with one empty slot at index 0 that the first id fills. The histogram
 * counts only in-range degrees and is cleared by AzzeraAngoli.
 */
#include "network/TrattoRete.h"

#include <gtest/gtest.h>

using network::TrattoRete;

TEST(TrattoRete, DefaultsOfANewSegment)
{
    TrattoRete t;
    // The connected-end numbers start as a single space, not empty. Every other text starts empty
    // and every number starts at zero.
    EXPECT_EQ(t.NumeroEstremoCollegato, QStringLiteral(" "));
    EXPECT_EQ(t.NumeroEstremoCollegatoBAbb, QStringLiteral(" "));
    EXPECT_TRUE(t.IDGraficoNodoEstremo.isEmpty());
    EXPECT_TRUE(t.DNTubo.isEmpty());
    EXPECT_TRUE(t.NomeTubo.isEmpty());
    EXPECT_EQ(t.TipoNodoCollegato, 0);
    EXPECT_EQ(t.TipoDiTratto, 0);
    EXPECT_EQ(t.IDUnivoco, 0);
    EXPECT_EQ(t.ID_Tratto, 0);
    EXPECT_EQ(t.ID_TrattoPadre, 0);
    EXPECT_EQ(t.NodoIniziale, 0);
    EXPECT_EQ(t.NodoFinale, 0);
    EXPECT_EQ(t.IDTuboScelto, 0);
    EXPECT_EQ(t.Tipologia, 0);
    EXPECT_FALSE(t.GiaAssegnato);
    EXPECT_FALSE(t.TuboImposto);
    EXPECT_FALSE(t.Bilanciato);
    EXPECT_FALSE(t.TrattoTerminale);
    EXPECT_EQ(t.TrattiAValle, nullptr);
    for (double v :
         {t.DPTerminale, t.DPAbbinamento, t.Velocita, t.DPTubo, t.DPBilanciamento, t.DPAValle,
          t.PortataAValle, t.AltreCurve, t.Curve, t.CorrezLunghezza, t.Lunghezza, t.XStart,
          t.YStart, t.XStop, t.YStop, double(t.DITubo), double(t.DETubo)})
        EXPECT_EQ(v, 0.0);
    // Covers the histogram's whole range, from PrimoNumAngolo to UltimoNumAngolo.
    for (qint16 a = t.PrimoNumAngolo(); a <= t.UltimoNumAngolo(); ++a)
        EXPECT_EQ(t.GetNumAngoli(a), 0);
    // With no ids added, first and last index are both 0. Index 0 exists and holds an empty
    // string.
    EXPECT_EQ(t.PrimoIDGrafico(), 0);
    EXPECT_EQ(t.UltimoIDGrafico(), 0);
    EXPECT_EQ(t.GetIDGrafico(0), QString());
}

// "a" fills the empty slot 0, and "b" and "c" are appended, so the last index is 2. Index 3 and
// index -1 both read as an empty string.
TEST(TrattoRete, GraphicIdsFillTheEmptyFirstEntryThenGrow)
{
    TrattoRete t;
    t.AddIDGrafico(QStringLiteral("a"));
    t.AddIDGrafico(QStringLiteral("b"));
    t.AddIDGrafico(QStringLiteral("c"));
    EXPECT_EQ(t.UltimoIDGrafico(), 2);
    EXPECT_EQ(t.IDGrafici(), QStringList({"a", "b", "c"}));
    EXPECT_EQ(t.GetIDGrafico(3), QString());
    EXPECT_EQ(t.GetIDGrafico(-1), QString());
}

// Adding an empty id after "a" still moves the last index to 1. The empty slot left there is
// filled by "b" instead of "b" going to index 2.
TEST(TrattoRete, AnEmptyIdLeavesASlotTheNextIdFills)
{
    TrattoRete t;
    t.AddIDGrafico(QStringLiteral("a"));
    t.AddIDGrafico(QString());
    EXPECT_EQ(t.UltimoIDGrafico(), 1);
    t.AddIDGrafico(QStringLiteral("b"));
    EXPECT_EQ(t.IDGrafici(), QStringList({"a", "b"}));
}

// Counts add up per degree: 90 gets 2 + 1 = 3. Degrees 0 to 179 are kept, while 180 and -1 are
// dropped, and reading 200 gives 0.
TEST(TrattoRete, AnglesOutsideTheHistogramAreIgnored)
{
    TrattoRete t;
    t.AddAngolo(90, 2);
    t.AddAngolo(90, 1);
    t.AddAngolo(0, 1);
    t.AddAngolo(179, 4);
    t.AddAngolo(180, 5);
    t.AddAngolo(-1, 5);
    EXPECT_EQ(t.GetNumAngoli(90), 3);
    EXPECT_EQ(t.GetNumAngoli(0), 1);
    EXPECT_EQ(t.GetNumAngoli(179), 4);
    EXPECT_EQ(t.GetNumAngoli(180), 0);
    EXPECT_EQ(t.GetNumAngoli(200), 0);
    EXPECT_EQ(t.GetNumAngoli(-1), 0);
    t.AzzeraAngoli();
    EXPECT_EQ(t.GetNumAngoli(90), 0);
}
