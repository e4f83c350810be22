#include "ProgettoRelazione.h"
#include "TestSupport.h"
#include "app/Impostazioni.h"
#include "app/TabellaStringhe.h"
#include "platform/Sistema.h"
#include "reports/RelazioneRtf.h"
#include "reports/rtf/cRTF.h"

#include <QFile>
#include <QUrl>
#include <algorithm>
#include <gtest/gtest.h>

namespace
{

QString T(int n)
{
    return app::CaricaTesto(n);
}

using relazione::L;

QStringList Intestazione(const QString& progetto, const QString& titolo)
{
    return {"{\\header \\pard\\plain ",
            "{",
            "\\f0\\fs16",
            "\\tqr\\tx9638",
            L(T(584) + progetto),
            "\\tab",
            L(titolo),
            "\\par",
            "\\f0\\fs8",
            "\\brdrb\\brdrs\\brdrw10",
            "\\par",
            "}",
            " \\par}",
            "{\\footer \\pard\\plain ",
            "\\brdrt\\brdrs\\brdrw10",
            "{",
            "\\f0\\fs8",
            "\\par",
            "\\f0\\fs16",
            "\\tqc\\tx4819",
            "\\tab",
            L(T(585)),
            "\\chpgn",
            "\\par",
            "}",
            " \\par}"};
}

class Relazione : public testing::Test
{
protected:
    void SetUp() override
    {
        app::IMPOSTAZIONI.LINGUA = 0;
        relazione::CreaProgetto(Progetto());
    }
    void TearDown() override { platform::ImpostaApertura(nullptr); }

    QString Progetto() const
    {
        return testsupport::CartellaTemporanea() + QStringLiteral("/PrjCalidorane.dat");
    }
    QString File() const { return testsupport::CartellaTemporanea() + QStringLiteral("/Hala.rtf"); }

    reports::RichiestaRelazione Richiesta(bool tecnica, bool computo, bool capitolato) const
    {
        reports::RichiestaRelazione r;
        r.percorso = File();
        r.fileLavoro = Progetto();
        r.progetto = QStringLiteral("Hala");
        r.tecnica = tecnica;
        r.computo = computo;
        r.capitolato = capitolato;
        r.apri = false;
        r.contenutoAcqua = [] { return 57.4; };
        return r;
    }
    QStringList Scrivi(const reports::RichiestaRelazione& r)
    {
        EXPECT_TRUE(reports::ScriviRelazione(r));
        return relazione::Pezzi(File());
    }
    void Esecuzione(const QVariant& tipo)
    {
        db::Database d(Progetto());
        d.Execute("UPDATE DatiGenerali SET TipoEsecuzione = ?", {tipo});
    }
};

QStringList Titolo()
{
    return {"{",       "\\sa520", "\\qc",  "\\cf1",  "\\f0\\fs26\\b",
            L(T(401)), "\\b0",    "\\par", "\\pard", "}"};
}

QStringList Capitolato(const QVariant& tipo)
{
    QStringList p = {"\\sect \\sectd"};
    p << Intestazione("Hala", T(402));
    p << QStringList{"{",       "\\sa200", "\\qc",  "\\cf1",  "\\f0\\fs26\\b",
                     L(T(560)), "\\b0",    "\\par", "\\pard", "\\sa520"};
    if (!tipo.isNull() && (tipo.toInt() == 0 || tipo.toInt() == 1)) {
        const bool standard = tipo.toInt() == 0;
        p << QStringList{"\\qc", "\\cf1", "\\f0\\fs26\\b", L(T(standard ? 561 : 572)),
                         "\\b0", "\\par", "\\pard"};
        QList<int> testi = {562};
        for (int n = standard ? 563 : 573; n <= (standard ? 571 : 581); ++n)
            testi << n;
        for (int i = 0; i < testi.size(); ++i) {
            p << QStringList{"\\ql", "\\cf1", "\\f0\\fs24", L(T(testi[i]))};
            if (i + 1 < testi.size())
                p << QStringList{"\\par", "\\pard", "\\par", "\\pard"};
        }
    }
    p << "}";
    return p;
}

} // namespace

TEST_F(Relazione, WithNoChapterTheReportHoldsOnlyTheTitle)
{
    const QStringList p = Scrivi(Richiesta(false, false, false));
    EXPECT_EQ(p.mid(33), Titolo() << "}");
}

TEST_F(Relazione, SpecificationTextFollowsTheExecutionType)
{
    for (const QVariant& tipo : {QVariant(0), QVariant(1), QVariant(2), QVariant()}) {
        Esecuzione(tipo);
        const QStringList p = Scrivi(Richiesta(false, false, true));
        EXPECT_EQ(p.mid(33), (Titolo() << Capitolato(tipo) << "}"))
            << tipo.toString().toStdString();
    }
}

TEST_F(Relazione, ChaptersComeInTheirOwnOrder)
{
    const QStringList p = Scrivi(Richiesta(true, false, true));
    const int generali = relazione::Posizione(p, {L(T(403))});
    const int zone = relazione::Posizione(p, {L(T(404))});
    const int perdite = relazione::Posizione(p, {L(T(405))});
    const int capitolato = relazione::Posizione(p, {L(T(402))});
    EXPECT_GT(generali, 33);
    EXPECT_GT(zone, generali);
    EXPECT_GT(perdite, zone);
    EXPECT_GT(capitolato, perdite);
    EXPECT_EQ(p.count("\\sect \\sectd"), 3);
}

TEST_F(Relazione, GeneralDataPrintProjectTextsAsTextOnly)
{
    const QStringList p = Scrivi(Richiesta(true, false, false));
    EXPECT_GE(relazione::Posizione(p, {"\\tql\\tx2754", "\\ql", "\\cf1", "\\f0\\fs20", L(T(459)),
                                       "\\tab", "\\ql", "\\cf1", "\\f0\\fs20",
                                       L(relazione::testoInsidioso), "\\par", "\\pard"}),
              0);
    for (const QString& pezzo : p)
        EXPECT_FALSE(pezzo.contains("{\\field")) << pezzo.toStdString();
    EXPECT_GE(relazione::Posizione(p, {L("Studio Novák"), "\\b0"}), 0);
    // An empty second address line keeps its indent; an empty value its tabs.
    EXPECT_GE(relazione::Posizione(p, {"\\fi2754\\nowidctlpar", "\\ql", "\\cf1", "\\f0\\fs20\\b",
                                       "\\b0", "\\par", "\\pard"}),
              0);
    EXPECT_GE(relazione::Posizione(p, {"\\tql\\tx2754", "\\tql\\tx3254"}), 0);
    EXPECT_GE(
        relazione::Posizione(p, {L(T(582)), "\\tab", "\\ql", "\\cf1", "\\f0\\fs20", L(T(545))}), 0);
}

TEST_F(Relazione, GeneralDataTablesListZonesSizedStripsAndUnits)
{
    const QStringList p = Scrivi(Richiesta(true, false, false));
    const auto definizione = [&](const char* fine) {
        return std::count_if(p.begin(), p.end(), [&](const QString& s) {
            return s.startsWith("\\trowd") && s.endsWith(fine);
        });
    };
    EXPECT_EQ(definizione("\\cellx9639"), 1); // zones
    EXPECT_EQ(definizione("\\cellx9637"), 2); // strip rows and the pieces of zone 1
    EXPECT_EQ(definizione("\\cellx8770"), 1); // door units
    // Drawn pieces summed; undrawn rows as lines x length, halves up.
    for (const char* totale : {"24", "48", "32"})
        EXPECT_GE(relazione::Posizione(p, {"\\f0\\fs16", L(totale), "}", " \\cell ", "\\sb80"}), 0)
            << totale;
    EXPECT_GE(relazione::Posizione(p, {L("KV300/ST/D")}), 0);
    EXPECT_GE(relazione::Posizione(p, {L("KV300/ST/B")}), 0);
    EXPECT_GE(relazione::Posizione(p, {L("KVA 10-2 SX")}), 0);
    EXPECT_EQ(relazione::Posizione(p, {L("KV900/ST/D")}), -1) << "a row not sized is not listed";
}

TEST_F(Relazione, ZoneDetailWritesEachZoneOnItsPage)
{
    const QStringList p = Scrivi(Richiesta(true, false, false));
    EXPECT_EQ(p.count("\\page"), 3);
    // Share by volume: the building's load and the zone volume at their stops.
    EXPECT_GE(relazione::Posizione(p, {"\\sa120", "\\tql\\tx567", "\\tql\\tx2756", "\\tql\\tx3686",
                                       "\\tql\\tx4678", "\\tqr\\tx6663", "\\tql\\tx6804", "\\tab",
                                       "\\ql", "\\cf1", "\\f0\\fs20", L(T(447)), "\\tab", "\\ql",
                                       "\\cf1", "\\f0\\fs20", L("50000")}),
              0);
    // The simplified calculation's structures: heading and three rows.
    const int strutture = relazione::Posizione(p, {L(T(610))});
    ASSERT_GT(strutture, 0);
    EXPECT_GE(relazione::Posizione(p, {"\\ql", "{", "\\f0\\fs16", L("Vetrata"), "}"}, strutture),
              0);
    EXPECT_GE(relazione::Posizione(p, {"\\qr", "{", "\\f0\\fs16", L("2.8"), "}"}, strutture), 0);
    // A zone without description: label and an empty value.
    EXPECT_GE(
        relazione::Posizione(p, {L(T(36)), "\\tab", "\\ql", "\\cf1", "\\f0\\fs20\\b", "\\b0"}), 0);
    EXPECT_GE(relazione::Posizione(p, {L("12.05"), "\\b0"}), 0);
}

TEST_F(Relazione, StripDetailShowsLengthsWarningsAndPieces)
{
    const QStringList p = Scrivi(Richiesta(true, false, false));
    // Zone 1: one stretched piece gives the mean note and the pieces table.
    EXPECT_GE(relazione::Posizione(p, {"\\tab", "\\ql", "\\cf1", "\\f0\\fs20", L(T(433))}), 0);
    EXPECT_GE(relazione::Posizione(p, {"\\f0\\fs16", L("12.35"), "}"}), 0);
    EXPECT_GE(relazione::Posizione(p, {"\\f0\\fs16", L("47"), "}"}), 0);
    // Zone 2: the D series's lengths.
    EXPECT_GE(relazione::Posizione(p, {L("48 (12, 18, 18)"), "\\b0", "\\tab"}), 0);
    // Zone 4: double lines, too little flow, 3 x 10.5 m.
    EXPECT_GE(
        relazione::Posizione(p, {L("3"), "\\b0", "\\ql", "\\cf1", "\\f0\\fs20", L(" (doppie)")}),
        0);
    EXPECT_GE(
        relazione::Posizione(p, {L("kg/h"), "\\tab", "\\ql", "\\cf1", "\\f0\\fs20", L(T(657))}), 0);
    EXPECT_EQ(p.filter(L(T(423))).size(), 3) << "the row not sized writes no block";
}

TEST_F(Relazione, DoorUnitsOfAZoneAreGrouped)
{
    const QStringList p = Scrivi(Richiesta(true, false, false));
    EXPECT_EQ(p.filter(L(T(747))).size(), 2);
    const int blocco = relazione::Posizione(p, {L(T(747))});
    EXPECT_GE(relazione::Posizione(p, {L(T(748)), "\\tab", "\\ql", "\\cf1", "\\f0\\fs20", L("2")},
                                   blocco),
              0);
    EXPECT_GE(relazione::Posizione(p, {L("2.2"), "\\b0", "\\tab"}, blocco), 0);
    EXPECT_GE(relazione::Posizione(
                  p, {L("900"), "\\b0", "\\tab", "\\ql", "\\cf1", "\\f0\\fs20", L("m³/h")}, blocco),
              0);
}

TEST_F(Relazione, PressureDropsGroupSegmentsPerNetwork)
{
    const QStringList p = Scrivi(Richiesta(true, false, false));
    for (const char* valore : {"1234", "156", "57"})
        EXPECT_GE(relazione::Posizione(p, {"\\ql", "\\cf1", "\\f0\\fs20\\b", L(valore), "\\b0"}), 0)
            << valore;
    EXPECT_EQ(p.filter(L(T(420))).size(), 1);
    EXPECT_EQ(p.filter(L(T(421))).size(), 1);
    EXPECT_EQ(p.filter(L(T(422))).size(), 1) << "types 5 and 6 share one table";
    const int mandata = relazione::Posizione(p, {L(T(420))});
    EXPECT_GE(relazione::Posizione(p,
                                   {L("1-2"), "}", " \\cell ", "\\sb80", "\\sa80", "\\qc", "{",
                                    "\\f0\\fs16", L("8.25"), "}", " \\cell ", "\\sb80", "\\sa80",
                                    "\\qc", "{", "\\f0\\fs16", L("4.00")},
                                   mandata),
              0);
    // A Null diameter and pipe name leave their cells empty.
    EXPECT_GE(relazione::Posizione(p, {L("S2"), "}", " \\cell ", "\\sb80", "\\sa80", "\\qc", "{",
                                       "\\f0\\fs16", L("1.00")}),
              0);
}

TEST_F(Relazione, WithoutCalculatedSegmentsTheTechnicalReportHasTwoSections)
{
    db::Database(Progetto()).Execute("DELETE FROM DatiTubiCalcolo");
    const QStringList p = Scrivi(Richiesta(true, false, false));
    EXPECT_EQ(p.count("\\sect \\sectd"), 1);
    EXPECT_EQ(relazione::Posizione(p, {L(T(405))}), -1);
    EXPECT_EQ(relazione::Posizione(p, {L(T(417))}), -1);
}

TEST_F(Relazione, AFailingChapterIsNamedAndLeavesNoFile)
{
    db::Database(Progetto()).Execute("DROP TABLE ZoneCalcSemplificato");
    testsupport::Messaggi().Prevedi(platform::rOK);
    EXPECT_FALSE(reports::ScriviRelazione(Richiesta(true, false, true)));
    EXPECT_FALSE(QFile::exists(File()));
    ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
    EXPECT_TRUE(testsupport::Messaggi().Messaggi()[0].testo.contains(T(388)));
}

TEST_F(Relazione, TheFinishedReportIsAnRtfFileOpenedWhenAsked)
{
    QList<QUrl> aperti;
    platform::ImpostaApertura([&](const QUrl& u) {
        aperti << u;
        return true;
    });
    auto r = Richiesta(false, false, false);
    r.percorso = testsupport::CartellaTemporanea() + "/Hala.doc";
    r.apri = true;
    EXPECT_TRUE(reports::ScriviRelazione(r));
    const QString atteso = testsupport::CartellaTemporanea() + "/Hala.doc.rtf";
    EXPECT_TRUE(QFile::exists(atteso));
    EXPECT_FALSE(QFile::exists(r.percorso));
    ASSERT_EQ(aperti.size(), 1);
    EXPECT_EQ(aperti[0].toLocalFile(), atteso);

    platform::ImpostaApertura([](const QUrl&) { return false; });
    testsupport::Messaggi().Prevedi(platform::rOK);
    EXPECT_TRUE(reports::ScriviRelazione(r));
    ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
    EXPECT_TRUE(testsupport::Messaggi().Messaggi()[0].testo.contains(atteso));
}
