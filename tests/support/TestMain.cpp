#include "TestSupport.h"

#include "platform/Applicazione.h"
#include "platform/Sistema.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport
{
namespace
{

std::shared_ptr<platform::ScriptedResponder> responder;
std::unique_ptr<QTemporaryDir> cartella;

class Ambiente : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo&) override
    {
        cartella = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", cartella->path().toUtf8());
        qputenv("XDG_DATA_HOME", (cartella->path() + "/dati").toUtf8());
        responder = std::make_shared<platform::ScriptedResponder>();
        platform::ImpostaResponder(responder);
        platform::ImpostaTerminazione([](int codice) { throw ProgrammaTerminato(codice); });
        platform::ImpostaApertura([](const QUrl&) { return true; });
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        for (const auto& box : responder->Inattesi())
            ADD_FAILURE() << "unexpected message box: " << box.toStdString();
        platform::ImpostaCartellaProgramma(QString());
        cartella.reset();
    }
};

} // namespace

platform::ScriptedResponder& Messaggi()
{
    return *responder;
}
QString CartellaTemporanea()
{
    return cartella->path();
}
// The test program's own folder, read before the application exists too
// (file-scope constants of the tests ask for the folders below).
static QString CartellaTest()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

// Both folders are given relative to the test programs' own folder.
QString CartellaProgramma()
{
    return QDir::cleanPath(CartellaTest() + QStringLiteral("/" CV_PROGRAM_DIR));
}
QString CartellaFixture()
{
    return QDir::cleanPath(CartellaTest() + QStringLiteral("/" CV_FIXTURES_DIR));
}

} // namespace testsupport

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::Applicazione app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new testsupport::Ambiente);
    return RUN_ALL_TESTS();
}
