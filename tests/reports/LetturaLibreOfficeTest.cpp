#include "ProgettoRelazione.h"
#include "TestSupport.h"
#include "app/Impostazioni.h"
#include "app/TabellaStringhe.h"
#include "reports/RelazioneRtf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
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
        EXPECT_TRUE(testo.contains(app::CaricaTesto(439) + QStringLiteral("\t1"))) << nome;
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
