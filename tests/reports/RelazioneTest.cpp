#include "ProgettoRelazione.h"
#include "TestSupport.h"
#include "app/Impostazioni.h"
#include "app/TabellaStringhe.h"
#include "platform/Sistema.h"
#include "reports/RelazioneRtf.h"
#include "reports/rtf/LarghezzeColonne.h"
#include "reports/rtf/cRTF.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QUrl>
#include <algorithm>
#include <cmath>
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
        // The only chapter shares the title's page: no section break.
        EXPECT_EQ(p.mid(33), (Titolo() << Capitolato(tipo).mid(1) << "}"))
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
    EXPECT_GE(relazione::Posizione(p, {"\\tql\\tx2754", "\\ql", "\\cf1", "\\f0\\fs20",
                                       L(T(459) + " "), "\\tab", "\\ql", "\\cf1", "\\f0\\fs20",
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
    EXPECT_GE(relazione::Posizione(
                  p, {L(T(582) + " "), "\\tab", "\\ql", "\\cf1", "\\f0\\fs20", L(T(545))}),
              0);
}

TEST_F(Relazione, GeneralDataTablesListZonesSizedStripsAndUnits)
{
    const QStringList p = Scrivi(Richiesta(true, false, false));
    const auto definizione = [&](const char* fine) {
        return std::count_if(p.begin(), p.end(), [&](const QString& s) {
            return s.startsWith("\\trowd") && s.contains("\\trhdr") && s.endsWith(fine);
        });
    };
    // Zones, strip rows, the pieces of zone 1, the structures of zone 4 and
    // the three segment tables of the pressure drops span the usable width
    // (their widths sum to 100 per cent; the rounding of the edges leaves
    // the last one within two twips of 9638).
    EXPECT_EQ(definizione("\\cellx9637") + definizione("\\cellx9638") + definizione("\\cellx9639") +
                  definizione("\\cellx9640"),
              7);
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
                                       "\\ql", "\\cf1", "\\f0\\fs20", L(T(447) + " "), "\\tab",
                                       "\\ql", "\\cf1", "\\f0\\fs20", L("50000 ")}),
              0);
    // The simplified calculation's structures: heading and three rows.
    const int strutture = relazione::Posizione(p, {L(T(610))});
    ASSERT_GT(strutture, 0);
    EXPECT_GE(relazione::Posizione(p, {"\\ql", "{", "\\f0\\fs16", L("Vetrata"), "}"}, strutture),
              0);
    EXPECT_GE(relazione::Posizione(p, {"\\qr", "{", "\\f0\\fs16", L("2,8"), "}"}, strutture), 0);
    // A zone without description: label and an empty value.
    EXPECT_GE(relazione::Posizione(
                  p, {L(T(36) + " "), "\\tab", "\\ql", "\\cf1", "\\f0\\fs20\\b", "\\b0"}),
              0);
    EXPECT_GE(relazione::Posizione(p, {L("12,05 "), "\\b0"}), 0);
}

TEST_F(Relazione, StripDetailShowsLengthsWarningsAndPieces)
{
    const QStringList p = Scrivi(Richiesta(true, false, false));
    // Zone 1: one stretched piece gives the mean note and the pieces table.
    EXPECT_GE(relazione::Posizione(p, {"\\tab", "\\ql", "\\cf1", "\\f0\\fs20", L(T(433))}), 0);
    EXPECT_GE(relazione::Posizione(p, {"\\f0\\fs16", L("12,35"), "}"}), 0);
    EXPECT_GE(relazione::Posizione(p, {"\\f0\\fs16", L("47"), "}"}), 0);
    // Zone 2: the D series's lengths.
    EXPECT_GE(relazione::Posizione(p, {L("48 (12, 18, 18) "), "\\b0", "\\tab"}), 0);
    // Zone 4: double lines, too little flow, 3 x 10.5 m.
    EXPECT_GE(
        relazione::Posizione(p, {L("3"), "\\b0", "\\ql", "\\cf1", "\\f0\\fs20", L(" (doppie)")}),
        0);
    EXPECT_GE(
        relazione::Posizione(p, {L("kg/h "), "\\tab", "\\ql", "\\cf1", "\\f0\\fs20", L(T(657))}),
        0);
    EXPECT_EQ(p.filter(L(T(423))).size(), 3) << "the row not sized writes no block";
}

TEST_F(Relazione, AStripRowNotYetSizedWritesNoBlock)
{
    // A new zone's row has an empty short model (the schema's default).
    db::Database(Progetto()).Execute("UPDATE DatiCalidorane SET ModelloBreve = '' WHERE ID = 3");
    const QStringList p = Scrivi(Richiesta(true, false, false));
    EXPECT_EQ(p.filter(L(T(423))).size(), 3);
}

TEST_F(Relazione, WithoutSupplyTemperatureThereIsNoFlowVerdict)
{
    // Zone 4 has too little flow at 80/10 C; without either temperature
    // nothing is known about it.
    EXPECT_EQ(Scrivi(Richiesta(true, false, false)).filter(L(T(657))).size(), 1);
    for (const char* campo : {"TMandata", "DT"}) {
        db::Database(Progetto())
            .Execute(QStringLiteral("UPDATE DatiGenerali SET TMandata = 80, DT = 10, %1 = NULL")
                         .arg(campo));
        const QStringList p = Scrivi(Richiesta(true, false, false));
        EXPECT_EQ(p.filter(L(T(657))).size(), 0) << campo;
        EXPECT_EQ(p.filter(L(T(775))).size(), 0) << campo;
    }
}

TEST_F(Relazione, EveryNumberCarriesTheDecimalSignOfTheReportLanguage)
{
    app::IMPOSTAZIONI.ARCHIVIOTH = testsupport::CartellaProgramma() + "/archivi/ArchCalidorane.dat";
    const struct {
        int lingua;
        const char *decimale, *migliaia; // as regular expressions
        QStringList attesi;              // stored values, a fixed pattern
    } casi[] = {{3000, ",", "\\.", {"12,05", "8,25", "2,8"}},
                {1000, "\\.", ",", {"12.05", "8.25", "2.8"}},
                {9000, ",", "\\x{a0}", {"12,05", "8,25", "2,8"}}};
    for (const auto& c : casi) {
        app::IMPOSTAZIONI.LINGUA = c.lingua;
        const QStringList p = Scrivi(Richiesta(true, true, true));
        // A number with a sign in it reads either as d,ddd,ddd.dd (grouped)
        // or as ddd.dd, with the language's two signs.
        const QRegularExpression numero(QStringLiteral("\\d+(?:[.,\\x{a0}]\\d+)+"));
        const QRegularExpression buono(
            QStringLiteral("^(?:\\d{1,3}(?:%1\\d{3})*(?:%2\\d+)?|\\d+%2\\d+)$")
                .arg(QString::fromLatin1(c.migliaia), QString::fromLatin1(c.decimale)));
        QStringList trovati;
        for (const QString& pezzo : p) {
            if (!pezzo.startsWith("\\lang"))
                continue;
            const QString testo = relazione::TestoRun(pezzo);
            for (auto it = numero.globalMatch(testo); it.hasNext();) {
                const QString n = it.next().captured();
                trovati << n;
                EXPECT_TRUE(buono.match(n).hasMatch())
                    << c.lingua << ": " << n.toStdString() << " in " << testo.toStdString();
            }
        }
        for (const QString& n : c.attesi)
            EXPECT_TRUE(trovati.contains(n)) << c.lingua << " " << n.toStdString();
    }
    app::IMPOSTAZIONI.LINGUA = 0;
}

namespace
{

// The report's tables with a heading row: their heading messages and the
// sum of the widths the report gives their columns (percent of 9638 twips).
struct TabellaAttesa {
    QList<int> intestazioni;
    int somma;
};
const TabellaAttesa tabelleAttese[] = {
    {{616, 617, 618, 660, 620, 621}, 100},                          // zones: 10 38 15 10 12 15
    {{616, 617, 588, 589, 648, 609}, 100},                          // strip rows: 8 24 14 26 19 9
    {{616, 617, 588, 753, 609}, 91},                                // door units: 8 24 14 26 19
    {{610, 611, 612, 613, 614, 615}, 100},                          // structures: 40, five 12
    {{607, 590, 608, 609}, 100},                                    // pieces: 10 30 30 30
    {{597, 600, 601, 602, 596, 598, 603, 599, 604, 605, 606}, 100}, // drops: 20, ten 8
    {{595, 596, 590}, 100},                                         // pipes: 15 70 15
    {{586, 587}, 60},                                               // valves: 30 30
    {{597, 598, 599}, 32},                                          // balancing: 8 12 12
    {{588, 589, 594}, 100},                                         // metres per model: 30 50 20
    {{588, 589, 592, 590}, 100},                                    // quantities: 30 40 15 15
    {{588, 589, 591, 753, 593}, 85},                                // unit prices: 25 20 15 10 15
    {{588, 589, 590, 591, 592, 593}, 100}, // strip prices: 25 20 15 15 10 15
};

// The table whose headings begin with these texts, or none.
const TabellaAttesa* TabellaDi(const QStringList& testi)
{
    for (const TabellaAttesa& t : tabelleAttese) {
        if (t.intestazioni.size() != testi.size())
            continue;
        bool uguali = true;
        for (int i = 0; i < testi.size() && uguali; ++i)
            uguali = testi[i].startsWith(T(t.intestazioni[i]).trimmed());
        if (uguali)
            return &t;
    }
    return nullptr;
}

} // namespace

// In every language each heading word fits its cell whole, and a table
// keeps the width the report gives it: a column lacking room takes it
// from the others, or the headings get smaller; the table never grows.
TEST_F(Relazione, HeadingWordsFitTheirCellsAndTablesKeepTheirWidth)
{
    app::IMPOSTAZIONI.ARCHIVIOTH = testsupport::CartellaProgramma() + "/archivi/ArchCalidorane.dat";
    // Every segment sized: the bill has its pipe section.
    db::Database(Progetto())
        .Execute("UPDATE DatiTubiCalcolo SET DNTubo = '32', NomeTubo = 'Steel' WHERE Nodi = 'S2'");
    const QRegularExpression bordo(QStringLiteral("\\\\cellx(\\d+)"));
    const QRegularExpression corpo(QStringLiteral("^\\\\f0\\\\fs(\\d+)\\\\b$"));
    for (int lingua = 0; lingua <= 9000; lingua += 1000) {
        app::IMPOSTAZIONI.LINGUA = lingua;
        const QStringList p = Scrivi(Richiesta(true, true, false));
        int tabelle = 0;
        QSet<int> strette;
        for (int i = 0; i < p.size(); ++i) {
            if (!p[i].startsWith("\\trowd") || !p[i].contains("\\trhdr"))
                continue;
            ++tabelle;
            QList<int> bordi = {0};
            for (auto it = bordo.globalMatch(p[i]); it.hasNext();)
                bordi << it.next().captured(1).toInt();
            int cella = 0, punti = 0;
            QStringList testi;
            for (int k = i + 1; k < p.size() && p[k] != "} {\\row }"; ++k) {
                if (const auto m = corpo.match(p[k]); m.hasMatch())
                    punti = m.captured(1).toInt() / 2;
                else if (p[k] == " \\cell ")
                    ++cella;
                else if (p[k].startsWith("\\lang") && cella + 1 < bordi.size()) {
                    // The widest word and the cell padding (60 twips a side).
                    const QString testo = relazione::TestoRun(p[k]);
                    testi << testo;
                    const int larghezza = bordi[cella + 1] - bordi[cella];
                    EXPECT_GE(larghezza, reports::ParolaPiuLarga(testo, punti) + 120)
                        << lingua << ": " << testo.toStdString();
                }
            }
            const TabellaAttesa* attesa = TabellaDi(testi);
            if (attesa == nullptr) {
                ADD_FAILURE() << lingua << ": a table not known " << testi.join('|').toStdString();
                continue;
            }
            // Each edge is rounded to the twip on the one before: a column's
            // share is its edges' distance in whole per cent.
            int somma = 0;
            for (int k = 1; k < bordi.size(); ++k)
                somma += int(std::lround((bordi[k] - bordi[k - 1]) / 96.38));
            EXPECT_EQ(somma, attesa->somma) << lingua << ": " << testi.join('|').toStdString();
            if (attesa->somma < 100)
                strette << attesa->somma;
        }
        EXPECT_GE(tabelle, 12) << lingua;
        // The narrow tables are there: door units, valves, balancing, unit prices.
        EXPECT_EQ(strette, QSet<int>({91, 60, 32, 85})) << lingua;
    }
    app::IMPOSTAZIONI.LINGUA = 0;
}

TEST(LarghezzeColonne, WhatAColumnLacksComesFromTheOnesWithMostToSpare)
{
    // Minimum widths in twips, one per cent being 96.38: 950 needs 10,
    // 1000 11, 1500 16, 1900 20, 5700 60.
    const struct {
        QVector<qint16> larghezze;
        QVector<int> minime;
        QVector<qint16> attese;
        bool bastano;
    } casi[] = {
        {{10, 30, 60}, {1900, 0, 0}, {20, 30, 50}, true},     // the one with most to spare gives
        {{40, 30, 30}, {0, 950, 5700}, {15, 25, 60}, true},   // down to a tie, then in turn
        {{8, 12, 12}, {950, 1000, 0}, {10, 12, 10}, true},    // a narrow table keeps its sum
        {{8, 12, 12}, {950, 1500, 1500}, {8, 12, 12}, false}, // nothing to spare: never grows
        {{50, 50}, {5700, 5700}, {50, 50}, false},            // full width stays full
    };
    for (const auto& c : casi) {
        QVector<qint16> l = c.larghezze;
        EXPECT_EQ(reports::LarghezzeAdattate(l, c.minime), c.bastano);
        EXPECT_EQ(l, c.attese);
    }
    // Arial bold: "Wassermenge" is 6780/1000 em; at 8 points 1085 twips,
    // 1324 with the room for wider stand-in fonts.
    EXPECT_EQ(reports::LarghezzaParola("Wassermenge", 8), 1324);
    EXPECT_EQ(reports::ParolaPiuLarga("Abgleich-Druckverlust [daPa]", 8),
              reports::LarghezzaParola("Druckverlust", 8));
    EXPECT_EQ(reports::LarghezzaParola(QStringLiteral("Zonenhöhe"), 8),
              reports::LarghezzaParola(QStringLiteral("Zonenhohe"), 8));
}

TEST_F(Relazione, HeadingsStayWithWhatFollowsThem)
{
    app::IMPOSTAZIONI.ARCHIVIOTH = testsupport::CartellaProgramma() + "/archivi/ArchCalidorane.dat";
    // Every segment sized: the bill has its pipe section.
    db::Database(Progetto()).Execute(
        "UPDATE DatiTubiCalcolo SET DNTubo = '32', NomeTubo = 'Steel' WHERE Nodi = 'S2'");
    const QStringList p = Scrivi(Richiesta(true, true, false));
    // General data, zone and strip tables, zone detail and its blocks,
    // pressure drops and their tables, the bill's tables.
    for (const int titolo : {456, 583, 462, 752, 438, 423, 747, 417, 420, 421,
                             422, 413, 414, 412, 409, 745, 746, 415, 408, 416}) {
        const int i = relazione::Posizione(p, {L(T(titolo))});
        ASSERT_GT(i, 0) << titolo;
        // Among the paragraph's properties, before its text (alignment,
        // colour and font come between): LibreOffice reads it only there.
        EXPECT_EQ(p[i - 4], "\\keepn") << titolo;
        EXPECT_EQ(p.mid(i + 1, 2), QStringList({"\\b0", "\\par"})) << titolo;
    }
}

TEST_F(Relazione, SectionsWithNothingToShowAreLeftOut)
{
    app::IMPOSTAZIONI.ARCHIVIOTH = testsupport::CartellaProgramma() + "/archivi/ArchCalidorane.dat";
    // The bill alone: its first section shares the title's page.
    QStringList p = Scrivi(Richiesta(false, true, false));
    const int strisce = relazione::Posizione(p, {L(T(406))});
    ASSERT_GT(strisce, 0);
    EXPECT_LT(strisce, relazione::Posizione(p, {"\\sect \\sectd"}));
    // No zones: no zone-detail section, no page for it.
    {
        db::Database d(Progetto());
        for (const char* t :
             {"DatiZone", "DatiCalidorane", "LunghezzeStriscie", "DatiUSP", "ZoneCalcSemplificato"})
            d.Execute(QStringLiteral("DELETE FROM %1").arg(t));
    }
    p = Scrivi(Richiesta(true, false, false));
    EXPECT_EQ(relazione::Posizione(p, {L(T(404))}), -1);
    EXPECT_EQ(p.count("\\sect \\sectd"), 1) << "general data, then the pressure drops";
}

TEST(TestiRelazione, PageAndReferenceLabelsEndWithABlankInEveryLanguage)
{
    for (int lingua = 0; lingua <= 9000; lingua += 1000) {
        app::IMPOSTAZIONI.LINGUA = lingua;
        for (int n : {584, 585}) {
            const QString t = T(n);
            EXPECT_TRUE(t.endsWith(' ') && !t.endsWith("  ") && t.trimmed().size() > 1)
                << lingua << " " << n << " '" << t.toStdString() << "'";
        }
    }
    app::IMPOSTAZIONI.LINGUA = 0;
}

TEST(TestiRelazione, TheMetresPerModelHeaderStatesItsUnitWhole)
{
    for (int lingua = 0; lingua <= 9000; lingua += 1000) {
        app::IMPOSTAZIONI.LINGUA = lingua;
        EXPECT_TRUE(T(594).endsWith(" [m]")) << lingua << " " << T(594).toStdString();
    }
    app::IMPOSTAZIONI.LINGUA = 0;
}

TEST_F(Relazione, DoorUnitsOfAZoneAreGrouped)
{
    const QStringList p = Scrivi(Richiesta(true, false, false));
    EXPECT_EQ(p.filter(L(T(747))).size(), 2);
    const int blocco = relazione::Posizione(p, {L(T(747))});
    EXPECT_GE(relazione::Posizione(
                  p, {L(T(748) + " "), "\\tab", "\\ql", "\\cf1", "\\f0\\fs20", L("2")}, blocco),
              0);
    EXPECT_GE(relazione::Posizione(p, {L("2,2 "), "\\b0", "\\tab"}, blocco), 0);
    EXPECT_GE(
        relazione::Posizione(
            p, {L("900 "), "\\b0", "\\tab", "\\ql", "\\cf1", "\\f0\\fs20", L("m³/h")}, blocco),
        0);
}

TEST_F(Relazione, PressureDropsGroupSegmentsPerNetwork)
{
    const QStringList p = Scrivi(Richiesta(true, false, false));
    for (const char* valore : {"1234 ", "156 ", "57 "})
        EXPECT_GE(relazione::Posizione(p, {"\\ql", "\\cf1", "\\f0\\fs20\\b", L(valore), "\\b0"}), 0)
            << valore;
    EXPECT_EQ(p.filter(L(T(420))).size(), 1);
    EXPECT_EQ(p.filter(L(T(421))).size(), 1);
    EXPECT_EQ(p.filter(L(T(422))).size(), 1) << "types 5 and 6 share one table";
    const int mandata = relazione::Posizione(p, {L(T(420))});
    EXPECT_GE(relazione::Posizione(p,
                                   {L("1-2"), "}", " \\cell ", "\\sb80", "\\sa80", "\\qc", "{",
                                    "\\f0\\fs16", L("8,25"), "}", " \\cell ", "\\sb80", "\\sa80",
                                    "\\qc", "{", "\\f0\\fs16", L("4,00")},
                                   mandata),
              0);
    // A Null diameter and pipe name leave their cells empty.
    EXPECT_GE(relazione::Posizione(p, {L("S2"), "}", " \\cell ", "\\sb80", "\\sa80", "\\qc", "{",
                                       "\\f0\\fs16", L("1,00")}),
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

TEST_F(Relazione, AFailedRunLeavesTheEarlierReportAsItWas)
{
    {
        QFile f(File());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier report");
    }
    db::Database(Progetto()).Execute("DROP TABLE ZoneCalcSemplificato");
    testsupport::Messaggi().Prevedi(platform::rOK);
    EXPECT_FALSE(reports::ScriviRelazione(Richiesta(true, false, false)));
    EXPECT_EQ(relazione::Pezzi(File()), QStringList({"earlier report"}));
    // Nothing else is left beside it.
    EXPECT_EQ(QDir(testsupport::CartellaTemporanea()).entryList({"Hala*"}, QDir::Files),
              QStringList({"Hala.rtf"}));
}

TEST_F(Relazione, WhileTheReportIsWrittenTheEarlierOneIsUntouched)
{
    {
        QFile f(File());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier report");
    }
    reports::cRTF rtf;
    rtf.AutoOpen = false;
    rtf.OverWrite = true;
    rtf.FileName(File());
    ASSERT_TRUE(rtf.Aperto());
    rtf.TextAdd(QString(2 << 20, QLatin1Char('x'))); // more than the writer buffers
    EXPECT_EQ(relazione::Pezzi(File()), QStringList({"earlier report"}));
    rtf.CloseRTF();
    const QStringList p = relazione::Pezzi(File());
    ASSERT_EQ(p.size(), 35);
    EXPECT_EQ(p[0], "{\\rtf1\\ansi \\deff0\\deflang1033");
    EXPECT_EQ(QDir(testsupport::CartellaTemporanea()).entryList({"Hala*"}, QDir::Files),
              QStringList({"Hala.rtf"}));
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

TEST_F(Relazione, ADesktopWithoutAProgramForRtfFilesIsToldSo)
{
    // The desktop's opener finds no program: it ends with its "no method"
    // code, as xdg-open does, at once or late; an opener that goes on
    // running runs the program it chose (so it does on a plain desktop).
    const QString bin = testsupport::CartellaTemporanea() + "/bin";
    QDir().mkpath(bin);
    const QByteArray percorso = qgetenv("PATH");
    qputenv("PATH", bin.toLocal8Bit() + ':' + percorso);
    platform::ImpostaApertura(nullptr); // the desktop's own hand-off, to the opener below
    platform::ImpostaAttesaConsegna(1000);
    const auto ripristina = qScopeGuard([&] {
        platform::ImpostaAttesaConsegna(0);
        qputenv("PATH", percorso);
    });
    const struct {
        const char* script;
        bool detto;
    } casi[] = {{"exit 3", true}, {"sleep 0.5; exit 3", true}, {"sleep 3", false}};
    for (const auto& c : casi) {
        QFile f(bin + "/xdg-open");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("#!/bin/sh\n") + c.script + "\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        testsupport::Messaggi().Azzera();
        if (c.detto)
            testsupport::Messaggi().Prevedi(platform::rOK);
        auto r = Richiesta(false, false, false);
        r.apri = true;
        EXPECT_TRUE(reports::ScriviRelazione(r)) << c.script;
        const auto& box = testsupport::Messaggi().Messaggi();
        ASSERT_EQ(box.size(), c.detto ? 1 : 0) << c.script;
        if (c.detto)
            EXPECT_EQ(box[0].testo, T(953).arg(File()));
    }
}
