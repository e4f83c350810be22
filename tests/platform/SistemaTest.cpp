#include "platform/Sistema.h"
#include "TestSupport.h"

#include <QElapsedTimer>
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
