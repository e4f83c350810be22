#include "TestSupport.h"

#include "platform/Applicazione.h"
#include "platform/FileProvvisori.h"
#include "platform/Sistema.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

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

// A folder of this test program alone, made in a shared one and removed
// when it ends: the system's temporary folder, and the one in shared
// memory. Test programs run side by side, and the program rightly cleans
// dead writers' files from those folders while a test beside it may still
// look at them. A forked child that exits leaves it to the process that
// made it.
class CartellaDelProcesso
{
public:
    explicit CartellaDelProcesso(const std::string& madre)
    {
        std::string modello = madre + "/kestrelvane-test.XXXXXX";
        // With the mode of the folder it is made in: tests that hand a file
        // to another user reach it through this folder as through that one.
        struct stat info = {};
        if (::stat(madre.c_str(), &info) != 0 || !::mkdtemp(modello.data()) ||
            ::chmod(modello.c_str(), info.st_mode & 07777) != 0) {
            std::perror(modello.c_str());
            std::exit(1);
        }
        percorso_ = modello;
    }
    ~CartellaDelProcesso()
    {
        if (::getpid() != padre_)
            return;
        std::error_code errore;
        std::filesystem::remove_all(percorso_, errore);
    }
    CartellaDelProcesso(const CartellaDelProcesso&) = delete;
    CartellaDelProcesso& operator=(const CartellaDelProcesso&) = delete;

    const std::string& Percorso() const { return percorso_; }

private:
    const pid_t padre_ = ::getpid();
    std::string percorso_;
};

// The folder named by an environment variable, or the given one.
std::string CartellaIniziale(const char* variabile, const std::string& altrimenti)
{
    const char* valore = std::getenv(variabile);
    return valore && *valore ? valore : altrimenti;
}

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
    // Static: removed at exit() too, after everything made below.
    static const testsupport::CartellaDelProcesso temporanea(
        testsupport::CartellaIniziale("TMPDIR", "/tmp"));
    ::setenv("TMPDIR", temporanea.Percorso().c_str(), 1); // before Qt first reads it
    // KV_MEMORIA_CONDIVISA gives a check a shared-memory folder of its own.
    static const testsupport::CartellaDelProcesso memoria(testsupport::CartellaIniziale(
        "KV_MEMORIA_CONDIVISA", platform::CartellaMemoriaCondivisa().toStdString()));
    platform::ImpostaCartellaMemoriaCondivisa(QString::fromStdString(memoria.Percorso()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::Applicazione app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new testsupport::Ambiente);
    return RUN_ALL_TESTS();
}
