#include "ProgettoRelazione.h"
#include "TestSupport.h"
#include "app/Impostazioni.h"
#include "app/TabellaStringhe.h"
#include "reports/RelazioneRtf.h"
#include "reports/ScrittoriRelazione.h"
#include "reports/rtf/TabellaRtf.h"
#include "reports/rtf/cRTF.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <gtest/gtest.h>

// The report as a real word processor reads it: LibreOffice turns it into
// plain text, in which the titles, a zone's lines and table cells must be
// found in the report's language, and a project text that looks like an
// RTF field must come out as that text.
namespace
{

QString Scrivi(int lingua, const QString& nome)
{
    app::IMPOSTAZIONI.LINGUA = lingua;
    const QString cartella = testsupport::CartellaTemporanea();
    reports::RichiestaRelazione r;
    r.percorso = cartella + QLatin1Char('/') + nome + QStringLiteral(".rtf");
    r.fileLavoro = cartella + QStringLiteral("/PrjCalidorane.dat");
    r.progetto = QStringLiteral("Hala");
    r.tecnica = r.computo = r.capitolato = true;
    r.apri = false;
    r.contenutoAcqua = [] { return 57.4; };
    EXPECT_TRUE(reports::ScriviRelazione(r));
    return r.percorso;
}

// LibreOffice's PDF of a report as pdftotext lays it out, one text per page.
QStringList PagineLibreOffice(const QString& soffice, const QString& rtf)
{
    const QString cartella = QFileInfo(rtf).absolutePath();
    QProcess lo;
    lo.setProcessChannelMode(QProcess::MergedChannels);
    lo.start(soffice, {QStringLiteral("-env:UserInstallation=") +
                           QUrl::fromLocalFile(cartella + QStringLiteral("/lo")).toString(),
                       QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                       QStringLiteral("pdf"), QStringLiteral("--outdir"), cartella, rtf});
    if (!lo.waitForFinished(300000))
        return {};
    const QString pdf = cartella + QLatin1Char('/') + QFileInfo(rtf).completeBaseName() + ".pdf";
    QProcess testo;
    testo.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!testo.waitForFinished(120000))
        return {};
    QStringList pagine = QString::fromUtf8(testo.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pagine.isEmpty() && pagine.constLast().trimmed().isEmpty())
        pagine.removeLast();
    return pagine;
}

// The non-empty lines of a page, trimmed.
QStringList Righe(const QString& pagina)
{
    QStringList righe;
    for (const QString& r : pagina.split(QLatin1Char('\n')))
        if (!r.trimmed().isEmpty())
            righe << r.trimmed();
    return righe;
}

QString Leggi(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TEST(LetturaLibreOffice, GermanAndCzechReportsReadAsTheirText)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const QString cartella = testsupport::CartellaTemporanea();
    app::IMPOSTAZIONI.ARCHIVIOTH = testsupport::CartellaProgramma() + "/archivi/ArchCalidorane.dat";
    relazione::CreaProgetto(cartella + QStringLiteral("/PrjCalidorane.dat"));
    const QString de = Scrivi(3000, QStringLiteral("de"));
    const QString cs = Scrivi(9000, QStringLiteral("cs"));

    // With KV_FOTO set, the reports are kept there for a look.
    if (qEnvironmentVariableIsSet("KV_FOTO"))
        for (const QString& f : {de, cs})
            QFile::copy(f, qEnvironmentVariable("KV_FOTO") + QLatin1Char('/') +
                               QFileInfo(f).fileName());
    QProcess lo;
    lo.setProcessChannelMode(QProcess::MergedChannels);
    lo.start(soffice, {QStringLiteral("-env:UserInstallation=") +
                           QUrl::fromLocalFile(cartella + QStringLiteral("/lo")).toString(),
                       QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                       QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"),
                       cartella, de, cs});
    ASSERT_TRUE(lo.waitForFinished(180000)) << lo.readAll().toStdString();

    for (const auto& [lingua, nome] : {std::pair{3000, "de"}, std::pair{9000, "cs"}}) {
        app::IMPOSTAZIONI.LINGUA = lingua;
        const QString testo = Leggi(cartella + QLatin1Char('/') + nome + QStringLiteral(".txt"));
        ASSERT_FALSE(testo.isEmpty()) << nome;
        for (int titolo : {401, 456, 438, 417, 413, 745, 560})
            EXPECT_TRUE(testo.contains(app::CaricaTesto(titolo).trimmed()))
                << nome << " " << titolo << " " << app::CaricaTesto(titolo).toStdString();
        // A zone's lines and table cells.
        EXPECT_TRUE(testo.contains(app::CaricaTesto(439) + QStringLiteral(" \t1"))) << nome;
        EXPECT_TRUE(testo.contains(QStringLiteral("Officina"))) << nome;
        EXPECT_TRUE(testo.contains(QStringLiteral("KV300/ST/D"))) << nome;
        EXPECT_TRUE(testo.contains(QStringLiteral("KVA 15-2 SP"))) << nome;
        EXPECT_TRUE(testo.contains(QStringLiteral("48 (12, 18, 18)"))) << nome;
        EXPECT_TRUE(testo.contains(app::CaricaTesto(610))) << nome;
        EXPECT_TRUE(testo.contains(QStringLiteral("Studio Novák"))) << nome;
        EXPECT_TRUE(testo.contains(QStringLiteral("Hala Ústí"))) << nome;
        EXPECT_TRUE(testo.contains(relazione::testoInsidioso)) << nome;
    }
    app::IMPOSTAZIONI.LINGUA = 0;
}

// A German report of 300 zones with 300 balancing circuits, as LibreOffice
// lays it out on A4 pages: no table row split by a page break, no heading left
// at the foot of a page, one decimal sign (the comma), a gap between each
// label and its value and unit, and the page labels apart from their text.
TEST(LetturaLibreOffice, ALongGermanReportKeepsItsRowsHeadingsAndDecimalSign)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed";
    const QString cartella = testsupport::CartellaTemporanea();
    app::IMPOSTAZIONI.ARCHIVIOTH = testsupport::CartellaProgramma() + "/archivi/ArchCalidorane.dat";
    relazione::CreaProgettoGrande(cartella + QStringLiteral("/PrjCalidorane.dat"), 300, 300);
    const QString de = Scrivi(3000, QStringLiteral("grande"));
    if (qEnvironmentVariableIsSet("KV_FOTO"))
        QFile::copy(de, qEnvironmentVariable("KV_FOTO") + QStringLiteral("/grande.rtf"));
    const QStringList pagine = PagineLibreOffice(soffice, de);
    ASSERT_GT(pagine.size(), 300);
    const auto T = [](int n) { return app::CaricaTesto(n).trimmed(); };

    const QString tutto = pagine.join(QLatin1Char('\n'));
    // Each circuit's name ("Kr 001 Ast Ende") wraps to several lines of its
    // narrow cell: a page holds its rows whole, so that both ends of every
    // name are on it.
    int circuiti = 0, pagineCircuiti = 0;
    for (int i = 0; i < pagine.size(); ++i) {
        const QString& p = pagine[i];
        const int v = int(p.count(QStringLiteral("Ast")));
        if (v == 0)
            continue;
        circuiti += v;
        ++pagineCircuiti;
        EXPECT_EQ(p.count(QStringLiteral("Ende")), v) << "page " << i + 1;
    }
    // The heading row is marked to repeat on every page (\trhdr), but the
    // RTF reader of LibreOffice 7.4 drops that mark whatever the form of the
    // row (its document of a report has no heading rows; so does its own
    // RTF of a table whose heading repeats, \trhdr added by hand): only the
    // table's first page is looked at here.
    const qsizetype primo = tutto.indexOf(QStringLiteral("Ast"));
    EXPECT_TRUE(tutto.left(primo).right(600).contains(T(598).section(' ', -1)));
    EXPECT_EQ(circuiti, 300);
    EXPECT_GT(pagineCircuiti, 1);

    const QStringList titoli = {T(456), T(583), T(462), T(438), T(423), T(417), T(420),
                                T(421), T(413), T(412), T(409), T(415), T(408), T(416)};
    const QRegularExpression puntoDecimale(QStringLiteral("\\d\\.\\d{1,2}(?![\\d,])"));
    for (int i = 0; i < pagine.size(); ++i) {
        QStringList righe;
        for (const QString& r : pagine[i].split(QLatin1Char('\n')))
            if (!r.trimmed().isEmpty())
                righe << r.trimmed();
        ASSERT_GE(righe.size(), 2) << "page " << i + 1;
        // The footer "Seite N" ends the page; the line above it is no heading.
        EXPECT_EQ(righe.constLast(), T(585) + QStringLiteral(" %1").arg(i + 1));
        EXPECT_FALSE(titoli.contains(righe[righe.size() - 2]))
            << "page " << i + 1 << " ends with " << righe[righe.size() - 2].toStdString();
        const auto punto = puntoDecimale.match(pagine[i]);
        EXPECT_FALSE(punto.hasMatch())
            << "page " << i + 1 << ": "
            << pagine[i].mid(punto.capturedStart() - 30, 60).toStdString();
    }
    EXPECT_TRUE(tutto.contains(
        QRegularExpression(QRegularExpression::escape(T(454)) + QStringLiteral("\\s+0,5\\s+1/h"))));
    EXPECT_TRUE(tutto.contains(QStringLiteral("12,05"))) << "a stored value";
    EXPECT_TRUE(tutto.contains(T(584) + QStringLiteral(" Hala")));
    app::IMPOSTAZIONI.LINGUA = 0;
}

// Headings and tables as the report chapters write them, after runs of text
// lines a line longer each time, so that headings, and headings with their
// table's heading row, come to the foot of pages: LibreOffice must carry
// them over to the page of what follows them.
TEST(LetturaLibreOffice, NoPageEndsWithAHeadingOrATableHeadingRow)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "LibreOffice or pdftotext is not installed";
    const QString rtf = testsupport::CartellaTemporanea() + QStringLiteral("/pagine.rtf");
    {
        reports::cRTF r;
        r.AutoOpen = false;
        r.FileName(rtf);
        ASSERT_TRUE(r.Aperto());
        // Each block on a page of its own, one line longer than the one
        // before: the foot of the page moves through the heading and the
        // table's first rows.
        for (int blocco = 0; blocco < 12; ++blocco) {
            if (blocco > 0) {
                r.NewLine(true);
                r.NewPage();
            }
            for (int riga = 0; riga < 52 + blocco; ++riga) {
                reports::ScriviTesto(
                    r, QStringLiteral("Riga %1 del blocco %2").arg(riga).arg(blocco), 10, false);
                r.NewLine(true);
            }
            reports::ScriviTitolo(r, QStringLiteral("Titolo %1").arg(blocco), 11);
            reports::TabellaRtf t;
            for (const char* colonna : {"Colonna A", "Colonna B", "Colonna C"})
                t.colonne.push_back(
                    {33, QString::fromLatin1(colonna), [blocco](int riga) {
                         return QStringLiteral("valore %1-%2").arg(blocco).arg(riga);
                     }});
            t.righe = 4;
            reports::ScriviTabella(r, t);
        }
        r.CloseRTF();
    }
    if (qEnvironmentVariableIsSet("KV_FOTO"))
        QFile::copy(rtf, qEnvironmentVariable("KV_FOTO") + QStringLiteral("/pagine.rtf"));
    const QStringList pagine = PagineLibreOffice(soffice, rtf);
    ASSERT_GT(pagine.size(), 10);
    int portati = 0;
    for (int i = 0; i < pagine.size(); ++i) {
        const QStringList righe = Righe(pagine[i]);
        if (righe.isEmpty())
            continue; // a block that filled its page: the break is on a page alone
        const QString& ultima = righe.constLast();
        EXPECT_FALSE(ultima.startsWith(QStringLiteral("Titolo")) ||
                     ultima.contains(QStringLiteral("Colonna")))
            << "page " << i + 1 << " ends with " << ultima.toStdString();
        portati += righe.constFirst().startsWith(QStringLiteral("Titolo")) ? 1 : 0;
    }
    // The text lines did bring headings to page feet.
    EXPECT_GT(portati, 0);
}
