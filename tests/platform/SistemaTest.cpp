#include "platform/Sistema.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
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

// A hand-off program tells whether it took the request by its exit code;
// one still running has taken it; one that cannot start has not.
TEST(Sistema, HandOffReportsWhatTheProgramDid)
{
    const QString sh = QStandardPaths::findExecutable("sh");
    ASSERT_FALSE(sh.isEmpty());
    const struct {
        const char* nome;
        QString programma;
        QStringList argomenti;
        int attesa; // the wait ends as soon as the program does
        int risultato;
    } casi[] = {
        {"taken", sh, {"-c", "exit 0"}, 60000, 0},
        {"no handler (xdg's code 3)", sh, {"-c", "exit 3"}, 60000, 3},
        {"still running (waits on its input)", sh, {"-c", "read riga"}, 0, 0},
        {"cannot start", testsupport::CartellaTemporanea() + "/manca", {}, 60000, -1},
    };
    for (const auto& c : casi)
        EXPECT_EQ(AvviaConsegna(c.programma, c.argomenti, c.attesa), c.risultato) << c.nome;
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
