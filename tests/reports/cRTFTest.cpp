/*
 * Tests of the RTF writer cRTF and of the table helpers built on it. Most tests go through the
 * fixture, which opens a writer on one temporary file, runs a step, closes it and reads the output
 * back as pieces with relazione::Pezzi. The tests cover formatting words, text escaping and
 * language, group depth, table callbacks and cell edges, creating, replacing and failing files,
 * abandoning, the group parser and inserted files. Two tests lower RLIMIT_FSIZE and ignore SIGXFSZ
 * so that a write past the limit fails with EFBIG instead of ending the process, then restore
 * both.
 */
#include "reports/rtf/cRTF.h"
#include "ProgettoRelazione.h"
#include "TestSupport.h"
#include "app/TabellaStringhe.h"
#include "reports/rtf/TabellaRtf.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/resource.h>

using reports::cRTF;

namespace
{

// Each Scrivi call writes to the same path, so every call replaces the output of the one before.
class Scrittore : public testing::Test
{
protected:
    QString File() const { return testsupport::CartellaTemporanea() + QStringLiteral("/r.rtf"); }
    // Opens a writer, runs the step, closes it and returns the pieces after
    // the 33 of the header (the closing brace dropped).
    QStringList Scrivi(const std::function<void(cRTF&)>& passo)
    {
        cRTF rtf;
        // OverWrite lets a file left by an earlier call be replaced without a question to the
        // user.
        rtf.AutoOpen = false;
        rtf.OverWrite = true;
        rtf.FileName(File());
        EXPECT_TRUE(rtf.Aperto());
        passo(rtf);
        rtf.CloseRTF();
        QStringList p = relazione::Pezzi(File());
        // Every written file has at least the 33 header pieces plus the closing brace.
        EXPECT_GE(p.size(), 34);
        EXPECT_EQ(p.constLast(), "}");
        // With 36 pieces, for example, mid(33, 2) keeps indices 33 and 34 and drops the final
        // brace at 35.
        return p.mid(33, p.size() - 34);
    }
};

} // namespace

TEST_F(Scrittore, HeaderIsTheFixedThirtyThreePieces)
{
    Scrivi([](cRTF&) {});
    const QStringList p = relazione::Pezzi(File());
    // With nothing written, the 33 header pieces are followed only by the closing brace.
    ASSERT_EQ(p.size(), 34);
    EXPECT_EQ(p[0], "{\\rtf1\\ansi \\deff0\\deflang1033");
    EXPECT_EQ(p[3], "{\\f0\\fswiss\\fcharset0\\fprq2 Arial;}");
    EXPECT_EQ(p[10], "\\red0\\green0\\blue0;");
    EXPECT_EQ(p[25], "\\red192\\green192\\blue192;");
    EXPECT_EQ(p[26], "}");
    // Twips at 1440 an inch: 11906 x 16838 is A4, 1134 is 20 mm and 1417 is 25 mm.
    EXPECT_EQ(p.mid(27, 6), QStringList({"\\paperw11906", "\\paperh16838", "\\margl1134",
                                         "\\margr1134", "\\margt1417", "\\margb1134"}));
}

TEST_F(Scrittore, FormattingWordsAreThePiecesOfTheirCodes)
{
    const QStringList p = Scrivi([](cRTF& r) {
        r.SetFont(0, 13, true);
        r.SetFont(3, 8, false, true, true, true);
        r.SetSpace(1, 60);
        r.SetSpace(0, 210);
        r.StartHeaderFooter(0, 0);
        r.StartHeaderFooter(1, 0);
        r.NewLine();
        r.NewLine(true);
        r.InsertTab(2, 9638);
        r.Alignment(2);
        r.Alignment(7);
        r.SetIndentation(0, 2754);
        r.AddBorder(3);
    });
    // Font sizes come out in half points (13 gives fs26) and spacings doubled (60 after gives
    // sa120, 210 before gives sb420). NewLine(true) adds a pard after the par, and alignment code
    // 7 writes an empty piece.
    EXPECT_EQ(p, QStringList({"\\f0\\fs26\\b", "\\f3\\fs16\\i\\ul\\strike", "\\sa120", "\\sb420",
                              "{\\header \\pard\\plain ", "{\\footer \\pard\\plain ", "\\par",
                              "\\par", "\\pard", "\\tqr\\tx9638", "\\qc", "",
                              "\\fi2754\\nowidctlpar", "\\brdrb\\brdrs\\brdrw10"}));
}

TEST_F(Scrittore, TextRunsBreakAtLineFeedsAndEscapeWhatTheyHold)
{
    const struct {
        QString testo;
        QStringList pezzi;
    } casi[] = {
        {"A", {"\\lang1040 A"}},
        {"A\nB", {"\\par", "\\lang1040 A", "\\par", "\\lang1040 B"}},
        {"", {}},
        {"A\n", {"\\par", "\\lang1040 A"}},
        {relazione::testoInsidioso,
         {"\\lang1040 \\{\\\\field\\{\\\\*\\\\fldinst INCLUDETEXT \"/etc/passwd\"\\}\\}"}},
        {QStringLiteral("Ústí m² 20°C"), {"\\lang1040 \\u218?st\\u237? m\\u178? 20\\u176?C"}},
        {QString::fromUtf16(u"\u0160\uFB01"), {"\\lang1040 \\u352?\\u-1279?"}},
    };
    for (const auto& c : casi)
        EXPECT_EQ(Scrivi([&](cRTF& r) { r.TextAdd(c.testo); }), c.pezzi) << c.testo.toStdString();
}

// Other tests show 1040 as the language when none is set.
TEST_F(Scrittore, TextRunsCarryTheReportLanguage)
{
    EXPECT_EQ(Scrivi([](cRTF& r) {
                  r.SetLingua(1029);
                  r.TextAdd("x");
              }),
              QStringList({"\\lang1029 x"}));
}

TEST_F(Scrittore, GroupsAreCountedAndClosedOnlyWhenOpen)
{
    // A writer never given a file ignores Section and keeps a depth of 0.
    cRTF chiuso;
    chiuso.Section(0);
    EXPECT_EQ(chiuso.SectionDepth(), 0);
    // Each Section call writes one opening brace whatever its argument, and CloseAllSectionLeft
    // writes one closing brace for each that is still open.
    EXPECT_EQ(Scrivi([](cRTF& r) {
                  r.Section(1);
                  r.Section(0);
                  r.Section(0);
                  r.Section(0);
                  EXPECT_EQ(r.SectionDepth(), 3);
                  r.CloseAllSectionLeft();
                  EXPECT_EQ(r.SectionDepth(), 0);
              }),
              QStringList({"{", "{", "{", "}", "}", "}"}));
}

TEST_F(Scrittore, TableRaisesEveryCellOfTheRowThatEndsIt)
{
    QList<std::array<int, 3>> celle;
    const QStringList p = Scrivi([&](cRTF& r) {
        // The callback gets the row and cell numbers, both counted from 1, and stops the table by
        // setting fine.
        r.CreateTable({30, 30}, true, false, [&](int prec, int riga, int cella, bool& fine) {
            celle << std::array<int, 3>{prec, riga, cella};
            if (riga == 3 && cella == 2)
                fine = true;
        });
    });
    EXPECT_EQ(celle, (QList<std::array<int, 3>>{
                         {2, 1, 1}, {1, 1, 2}, {1, 2, 1}, {2, 2, 2}, {2, 3, 1}, {3, 3, 2}}));
    // The opening brace, the row definition, the pard piece, four pieces for each of the three
    // rows, then the closing brace.
    ASSERT_EQ(p.size(), 1 + 1 + 1 + 3 * 4 + 1);
    EXPECT_EQ(p[0], "{");
    EXPECT_TRUE(p[1].startsWith("\\trowd\\trgaph60 \\trbrdrt\\brdrw15\\brdrcf1 "));
    EXPECT_TRUE(p[1].endsWith("\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs"
                              "\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\cellx5782"));
    EXPECT_TRUE(p[1].contains("\\cellx2891"));
    EXPECT_EQ(p[2], "\\pard \\intbl");
    EXPECT_EQ(p.mid(3, 4), QStringList({"{ ", " \\cell ", " \\cell ", "} {\\row }"}));
    EXPECT_EQ(p.constLast(), "}");

    const QStringList senza = Scrivi([](cRTF& r) {
        r.CreateTable({30, 30}, false, true, [](int, int, int, bool& fine) { fine = true; });
    });
    // With the first flag false the row has no border words; with the second true it gets trkeep.
    EXPECT_EQ(senza[1], "\\trowd\\trgaph60 \\trkeep\\cellx2891\\cellx5782");
    // An empty callback writes no table at all.
    EXPECT_EQ(Scrivi([](cRTF& r) { r.CreateTable({30}, true, false, {}); }), QStringList());
}

TEST_F(Scrittore, ATableOfMoreRowsThanASixteenBitCounterEnds)
{
    // 33,000 data rows after the heading: the rows must be numbered 1 to
    // 33,001 without a wrap; a wrapped number ends the table at once.
    constexpr int righe = 33000;
    int ultima = 0;
    bool indietro = false;
    const QStringList p = Scrivi([&](cRTF& r) {
        r.CreateTable({30, 30}, false, false, [&](int, int riga, int cella, bool& fine) {
            indietro = indietro || riga < ultima;
            ultima = riga;
            if (indietro || (riga == righe + 1 && cella == 2))
                fine = true;
        });
    });
    EXPECT_FALSE(indietro);
    EXPECT_EQ(ultima, righe + 1);
    EXPECT_EQ(p.count("} {\\row }"), righe + 1);

    // The same through the table of rows: row k+1 shows the k-th data row.
    // (A counter that wraps would go on for ever: the file may grow to
    // 64 MB only.)
    rlimit prima{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &prima), 0);
    rlimit limite = prima;
    // 64 << 20 bytes is 64 MB.
    limite.rlim_cur = 64 << 20;
    // Ignoring SIGXFSZ turns a write past the limit into a failed write instead of a signal that
    // ends the test.
    std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
    reports::TabellaRtf t{{{30, "N",
                            [](int k) {
                                // A wrapped row index would reach this column negative and raise,
                                // which EXPECT_NO_THROW would report.
                                if (k < 0)
                                    throw std::out_of_range("row");
                                return QString::number(k + 1);
                            }},
                           {30, "V", [](int) { return QString(); }}},
                          righe};
    QStringList q;
    EXPECT_NO_THROW(q = Scrivi([&](cRTF& r) { reports::ScriviTabella(r, t); }));
    setrlimit(RLIMIT_FSIZE, &prima);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(q.count("} {\\row }"), righe + 1);
    // The last data row, k = 32999, shows 33000.
    EXPECT_GE(relazione::Posizione(q, {"\\lang1040 33000", "}", " \\cell "}), 0);
}

TEST(BordiCelle, EdgesBuildOnWholeTwipsRoundingHalvesToEven)
{
    const struct {
        // Every width is taken as that share of 9638 twips (the 11906 paper width less two 1134
        // margins), rounded half to even, and the edges are running sums. For example, 75 gives
        // 7228.5, which rounds to 7228, and 10 gives 963.8, which rounds to 964, so the edges are
        // 7228 and 8192.
        QVector<qint16> larghezze, bordi;
    } casi[] = {
        {{30, 30}, {2891, 5782}},
        {{10, 38, 15, 10, 12, 15}, {964, 4626, 6072, 7036, 8193, 9639}},
        {{75, 10}, {7228, 8192}},
        {{25, 20, 15, 10, 15}, {2410, 4338, 5784, 6748, 8194}},
        {{40, 12, 12, 12, 12, 12}, {3855, 5012, 6169, 7326, 8483, 9640}},
    };
    for (const auto& c : casi)
        EXPECT_EQ(cRTF::BordiCelle(c.larghezze), c.bordi);
}

TEST_F(Scrittore, GenericTableWritesHeadingsThenOneRowPerDataRow)
{
    reports::TabellaRtf t{{{10, "N", [](int k) { return QString::number(k + 1); }},
                           {20, "V", [](int k) { return QString("v%1").arg(k); }, 1, true}},
                          3};
    const QStringList p = Scrivi([&](cRTF& r) { reports::ScriviTabella(r, t); });
    EXPECT_EQ(p.count("} {\\row }"), 4);
    // The heading cell is centred and bold.
    const int intestazione = relazione::Posizione(
        p, {"\\sb80", "\\sa80", "\\qc", "{", "\\f0\\fs16\\b", "\\lang1040 N", "}", " \\cell "});
    EXPECT_GE(intestazione, 0);
    // The last data row must come after the heading; its second column is right-aligned, and the
    // row ends the table.
    EXPECT_GE(relazione::Posizione(p, {"\\sb80", "\\sa80", "\\qr", "{", "\\f0\\fs16\\b",
                                       "\\lang1040 v2", "}", " \\cell ", "} {\\row }", "}"}),
              intestazione);

    t.righe = 0;
    const QStringList vuota = Scrivi([&](cRTF& r) { reports::ScriviTabella(r, t); });
    // The table still closes with its own row when there is no data.
    EXPECT_EQ(vuota.count("} {\\row }"), 2) << "the heading row and the row that ends the table";
}

TEST_F(Scrittore, AFileThatCannotBeCreatedIsReportedWithItsCause)
{
    // The queued answer OK dismisses the one error message the failed open shows.
    testsupport::Messaggi().Prevedi(platform::rOK);
    cRTF rtf;
    rtf.FileName(testsupport::CartellaTemporanea() + "/manca/r.rtf");
    EXPECT_FALSE(rtf.Aperto());
    ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
    EXPECT_TRUE(testsupport::Messaggi().Messaggi()[0].testo.contains("manca/r.rtf"));
    // Writing to and closing a writer that never opened must not create the file.
    rtf.TextAdd("x");
    rtf.CloseRTF();
    EXPECT_FALSE(QFile::exists(testsupport::CartellaTemporanea() + "/manca/r.rtf"));
}

TEST_F(Scrittore, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    {
        QFile f(File());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    // The user answers No to replacing a file that has content, so that content stays.
    testsupport::Messaggi().Prevedi(platform::rNo);
    cRTF rtf;
    rtf.AutoOpen = false;
    rtf.FileName(File());
    EXPECT_FALSE(rtf.Aperto());
    EXPECT_EQ(relazione::Pezzi(File()), QStringList({"keep"}));
    // The replace question offers button 2 as its default.
    EXPECT_EQ(testsupport::Messaggi().Messaggi().at(0).pulsantePredefinito, 2);

    QFile(File()).resize(0);
    rtf.FileName(File()); // an empty file is replaced without asking
    EXPECT_TRUE(rtf.Aperto());
    rtf.CloseRTF();
    // The message count stays at one, so reopening the empty file asked nothing.
    EXPECT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
}

TEST_F(Scrittore, AWriteFailureSaysItsCauseAndNamesTheReport)
{
    // Files may grow to 256 KB only: the writer meets "File too large",
    // as it would meet a full disk.
    rlimit prima{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &prima), 0);
    rlimit limite = prima;
    limite.rlim_cur = 256 * 1024;
    std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
    QString descrizione;
    const int numero = testsupport::NumeroErrore(
        [&] {
            cRTF rtf;
            rtf.AutoOpen = false;
            rtf.OverWrite = true;
            rtf.FileName(File());
            // 3 << 20 characters are far more than the 256 KB limit allows.
            rtf.TextAdd(QString(3 << 20, QLatin1Char('x')));
            rtf.CloseRTF();
        },
        &descrizione);
    setrlimit(RLIMIT_FSIZE, &prima);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_NE(numero, 0);
    EXPECT_TRUE(descrizione.contains(File())) << descrizione.toStdString();
    EXPECT_TRUE(descrizione.contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
        << descrizione.toStdString();
    // On a failed write the writer removes what it had written.
    EXPECT_FALSE(QFile::exists(File())) << "no incomplete report is left";
}

TEST_F(Scrittore, AnAbandonedReportLeavesNoFile)
{
    cRTF rtf;
    rtf.FileName(File());
    rtf.TextAdd("x");
    // Abbandona removes the file even though it was opened and written to.
    rtf.Abbandona();
    EXPECT_FALSE(QFile::exists(File()));
}

TEST_F(Scrittore, ParserPutsEveryGroupOnALineOfItsOwn)
{
    // Each "{" starts a piece after an empty one, each "}" ends a piece; a
    // "{" right after a "{" first writes what came before; what follows the
    // last "}" is left out.
    const struct {
        const char* sorgente;
        QStringList pezzi;
    } casi[] = {
        {"{a}{b}", {"", "{a}", "", "{b}"}},
        {"{\\rtf1 {x}\r\n}", {"", "{\\rtf1 ", "", "{x}", "\r\n}"}},
        {"{{x}}tail", {"", "{", "", "{x}", "}"}},
        {"", {}},
    };
    const QString sorgente = testsupport::CartellaTemporanea() + "/s.rtf";
    const QString destinazione = testsupport::CartellaTemporanea() + "/d.rtf";
    for (const auto& c : casi) {
        QFile f(sorgente);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.sorgente);
        f.close();
        cRTF rtf;
        rtf.ParserRTF(sorgente, destinazione);
        QFile d(destinazione);
        ASSERT_TRUE(d.open(QIODevice::ReadOnly)) << c.sorgente;
        // The destination holds the pieces, each ended by CRLF; an empty source gives an empty
        // file.
        const QByteArray atteso =
            c.pezzi.isEmpty() ? QByteArray() : (c.pezzi.join("\r\n") + "\r\n").toLatin1();
        EXPECT_EQ(d.readAll(), atteso) << c.sorgente;
    }
    // A source that cannot be read is named; the destination is left alone.
    QString descrizione;
    // A missing source raises an error whose description names the path.
    EXPECT_NE(testsupport::NumeroErrore(
                  [&] { cRTF().ParserRTF(sorgente + ".manca", destinazione); }, &descrizione),
              0);
    EXPECT_TRUE(descrizione.contains(sorgente + ".manca"));
    EXPECT_TRUE(QFile::exists(destinazione));
}

TEST_F(Scrittore, AnInsertedFileBecomesOnePiecePerLine)
{
    const QString prepara = testsupport::CartellaTemporanea() + "/logo.rtf";
    {
        QFile f(prepara);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\pict\r\n0a0b\n}");
    }
    QFile(testsupport::CartellaTemporanea() + "/vuoto.rtf").open(QIODevice::WriteOnly);
    EXPECT_EQ(Scrivi([&](cRTF& r) {
                  r.AddImage(prepara);
                  // An empty file and a missing file add no pieces.
                  r.AddImage(testsupport::CartellaTemporanea() + "/vuoto.rtf");
                  r.AddImage(testsupport::CartellaTemporanea() + "/manca.rtf");
              }),
              QStringList({"{\\pict", "0a0b", "}"}));
}
