#include "platform/Sistema.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <cerrno>
#include <gtest/gtest.h>

using namespace platform;

TEST(Sistema, ProgramFolderEndsWithSlash)
{
    EXPECT_TRUE(CartellaProgramma().endsWith('/'));
    ImpostaCartellaProgramma("/opt/prog");
    EXPECT_EQ(CartellaProgramma(), "/opt/prog/");
}

TEST(Sistema, ConfigFolderFollowsXdgConfigHome)
{
    EXPECT_EQ(CartellaConfigurazione(), testsupport::CartellaTemporanea() + "/");
}

// A folder synced gives 0; one that cannot be opened gives the system's
// cause, for the caller to judge.
TEST(Sistema, AFolderSyncGivesTheSystemsCause)
{
    const QString cartella = testsupport::CartellaTemporanea() + "/progetto";
    ASSERT_TRUE(QDir().mkpath(cartella));
    QFile file(cartella + "/PrjCalidorane.dat");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(SincronizzaCartella(cartella), 0);
    EXPECT_EQ(SincronizzaCartella(cartella + "/manca"), ENOENT);
    EXPECT_EQ(SincronizzaCartella(file.fileName()), ENOTDIR);
}

TEST(Sistema, WaitKeepsTimersRunning)
{
    bool scattato = false;
    QTimer::singleShot(0, [&] { scattato = true; });
    Attendi(20);
    EXPECT_TRUE(scattato);
}

TEST(Sistema, TerminationIsReplaceable)
{
    EXPECT_THROW(TerminaProgramma(3), testsupport::ProgrammaTerminato);
}

TEST(Sistema, OpeningGoesThroughReplaceableHandOff)
{
    QUrl aperto;
    ImpostaApertura([&](const QUrl& u) {
        aperto = u;
        return false;
    });
    EXPECT_FALSE(ApriConApplicazione(QUrl("https://example.invalid/")));
    EXPECT_EQ(aperto.toString(), "https://example.invalid/");
}

// A hand-off program tells whether it took the request by its exit code,
// however long it takes to end; one still running when the wait runs out is
// told apart; one that cannot start has not taken it. The windows stay
// alive meanwhile.
TEST(Sistema, HandOffReportsWhatTheProgramDid)
{
    const QString sh = QStandardPaths::findExecutable("sh");
    ASSERT_FALSE(sh.isEmpty());
    const struct {
        const char* nome;
        QString programma;
        QStringList argomenti;
        int attesa;
        EsitoConsegna esito;
    } casi[] = {
        {"taken", sh, {"-c", "exit 0"}, 0, EsitoConsegna::Presa},
        {"no handler (xdg's code 3)", sh, {"-c", "exit 3"}, 0, EsitoConsegna::Rifiutata},
        // xdg-email on a busy machine: it fails after several seconds.
        {"fails late", sh, {"-c", "sleep 4.5; exit 1"}, 0, EsitoConsegna::Rifiutata},
        {"taken late", sh, {"-c", "sleep 0.3; exit 0"}, 0, EsitoConsegna::Presa},
        {"crashes", sh, {"-c", "kill -9 $$"}, 0, EsitoConsegna::Rifiutata},
        {"still running", sh, {"-c", "sleep 5"}, 300, EsitoConsegna::InAttesa},
        {"cannot start",
         testsupport::CartellaTemporanea() + "/manca",
         {},
         0,
         EsitoConsegna::Rifiutata},
    };
    for (const auto& c : casi) {
        ImpostaAttesaConsegna(c.attesa);
        bool vivo = false;
        QTimer::singleShot(100, [&] { vivo = true; });
        QElapsedTimer tempo;
        tempo.start();
        EXPECT_EQ(AvviaConsegna(c.programma, c.argomenti), c.esito) << c.nome;
        if (tempo.elapsed() > 200)
            EXPECT_TRUE(vivo) << c.nome;
        Attendi(150);
    }
    ImpostaAttesaConsegna(0);
    EXPECT_EQ(AttesaConsegna(), 60000);
}

TEST(Sistema, DocumentsFolderLiesUnderTheHome)
{
    const QByteArray casa = qgetenv("HOME");
    qputenv("HOME", testsupport::CartellaTemporanea().toUtf8());
    const QString documenti = CartellaDocumenti();
    qputenv("HOME", casa);
    EXPECT_TRUE(documenti.startsWith(testsupport::CartellaTemporanea() + "/"));
    EXPECT_TRUE(documenti.endsWith("/"));
}
