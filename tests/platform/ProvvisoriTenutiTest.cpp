#include "platform/FileProvvisori.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

// What a running writer holds is kept, whatever process id its name gives:
// a writer in a pid namespace of its own, or on another machine of the same
// name, is known by its hold, not by its name.
namespace
{

QStringList VociTenute(const QString& cartella)
{
    QStringList voci =
        QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    voci.sort();
    return voci;
}

// A writer's two temporaries in `cartella`, held as the program holds
// them: a working folder with a subfolder and a file, and a partial file.
void FaiProvvisoriTenuti(const QString& cartella)
{
    auto* lavoro = new platform::CartellaProvvisoria("Scuola.10", cartella);
    QDir().mkpath(lavoro->FilePath("Allegati"));
    QFile f(lavoro->FilePath("Allegati/pianta.dxf"));
    f.open(QIODevice::WriteOnly);
    f.write("pianta");
    f.close();
    const QByteArray parziale =
        QFile::encodeName(platform::NomeProvvisorio(cartella + "/disegno.pdf"));
    const int fd = ::open(parziale.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    platform::TrattieniProvvisorio(fd);
}

// Gives the temporaries of `cartella` the process id `pid` in their names,
// as a writer whose id means another process, or none, here.
void RinominaCon(const QString& cartella, qint64 pid)
{
    for (const QString& nome : VociTenute(cartella)) {
        QString altro = nome;
        altro.replace(QRegularExpression("\\.[0-9]+-"), QString(".%1-").arg(pid));
        QFile::rename(cartella + '/' + nome, cartella + '/' + altro);
    }
}

pid_t Morto()
{
    const pid_t figlio = fork();
    if (figlio == 0)
        _exit(0);
    int stato = 0;
    waitpid(figlio, &stato, 0);
    return figlio;
}

enum class Scrittore { Vivo, AltroSpazioDiProcessi, AltraMacchinaStessoNome, Ucciso };

struct Caso {
    const char* nome;
    Scrittore scrittore;
    bool restaMentreScrive;
};

TEST(ProvvisoriTenuti, ALiveWritersTemporariesStayWhateverItsNameSaysADeadOnesGoWhole)
{
    const Caso casi[] = {
        {"a live writer of this pid namespace", Scrittore::Vivo, true},
        {"a live writer whose id means no process here", Scrittore::AltroSpazioDiProcessi, true},
        {"a live writer of another machine of this name", Scrittore::AltraMacchinaStessoNome, true},
        {"a killed writer", Scrittore::Ucciso, false},
    };
    const pid_t morto = Morto();
    ASSERT_FALSE(platform::ProcessoAttivo(morto));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir d;
        const QString cartella = d.path();
        int pronto[2], fine[2];
        ASSERT_EQ(::pipe(pronto), 0);
        ASSERT_EQ(::pipe(fine), 0);
        const pid_t figlio = fork();
        if (figlio == 0) {
            ::close(pronto[0]);
            ::close(fine[1]);
            FaiProvvisoriTenuti(cartella);
            if (c.scrittore == Scrittore::AltroSpazioDiProcessi)
                RinominaCon(cartella, morto);
            if (c.scrittore == Scrittore::AltraMacchinaStessoNome)
                RinominaCon(cartella, 4194305); // beyond any process id of this system
            if (c.scrittore == Scrittore::Ucciso)
                ::raise(SIGKILL);
            ::write(pronto[1], "x", 1);
            char b;
            while (::read(fine[0], &b, 1) > 0) {
            }
            _exit(0); // its holds end with it
        }
        ::close(pronto[1]);
        ::close(fine[0]);
        char b;
        ::read(pronto[0], &b, 1);
        ::close(pronto[0]);
        if (c.scrittore == Scrittore::Ucciso) {
            int stato = 0;
            ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
        }
        const QStringList fatti = VociTenute(cartella);
        ASSERT_EQ(fatti.size(), 2) << fatti.join(' ').toStdString();
        const QString lavoro = cartella + '/' + fatti.filter("Scuola.10").value(0);

        platform::RimuoviProvvisoriAbbandonati(cartella);
        if (c.restaMentreScrive) {
            EXPECT_EQ(VociTenute(cartella), fatti);
            EXPECT_EQ(VociTenute(lavoro + "/Allegati"), QStringList{"pianta.dxf"});
        } else {
            EXPECT_EQ(VociTenute(cartella), QStringList());
        }
        ::close(fine[1]);
        int stato = 0;
        if (c.scrittore != Scrittore::Ucciso)
            ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
        // Once the writer has ended, what it left goes, the folder whole.
        platform::RimuoviProvvisoriAbbandonati(cartella);
        EXPECT_EQ(VociTenute(cartella), QStringList());
    }
}

// The smallest process id above 1 that no process of this namespace has.
qint64 IdLibero()
{
    for (qint64 pid = 2; pid < 5000; ++pid)
        if (!platform::ProcessoAttivo(pid))
            return pid;
    return 0;
}

// The writer runs in a pid namespace of its own, as a sandboxed program
// sharing the folder does: its id there is one no process has here.
TEST(ProvvisoriTenuti, AWriterInAPidNamespaceOfItsOwnKeepsItsWorkingFolder)
{
    QTemporaryDir d;
    const QString cartella = d.path();
    const qint64 id = IdLibero();
    ASSERT_GT(id, 1);
    int pronto[2], fine[2];
    ASSERT_EQ(::pipe(pronto), 0);
    ASSERT_EQ(::pipe(fine), 0);
    const pid_t figlio = fork();
    if (figlio == 0) {
        ::close(pronto[0]);
        ::close(fine[1]);
        if (::unshare(CLONE_NEWPID) != 0) {
            ::write(pronto[1], "s", 1);
            _exit(0);
        }
        // The namespace's first process takes ids up to the one free here.
        const pid_t primo = fork();
        if (primo == 0) {
            for (int n = 0; n < 5000; ++n) {
                const pid_t p = fork();
                if (p == 0) {
                    if (::getpid() == id) {
                        FaiProvvisoriTenuti(cartella);
                        ::write(pronto[1], "x", 1);
                        char b;
                        while (::read(fine[0], &b, 1) > 0) {
                        }
                    }
                    _exit(0);
                }
                int stato = 0;
                waitpid(p, &stato, 0);
                if (p >= id)
                    break;
            }
            _exit(0);
        }
        int stato = 0;
        waitpid(primo, &stato, 0);
        _exit(0);
    }
    ::close(pronto[1]);
    ::close(fine[0]);
    char b = 0;
    ::read(pronto[0], &b, 1);
    ::close(pronto[0]);
    if (b != 'x') {
        ::close(fine[1]);
        int stato = 0;
        waitpid(figlio, &stato, 0);
        GTEST_SKIP() << "no pid namespace can be made here";
    }
    const QStringList fatti = VociTenute(cartella);
    ASSERT_EQ(fatti.size(), 2) << fatti.join(' ').toStdString();
    ASSERT_TRUE(fatti.filter(QString(".%1-").arg(id)).size() == 2) << id;
    if (platform::ProcessoAttivo(id)) {
        ::close(fine[1]);
        int stato = 0;
        waitpid(figlio, &stato, 0);
        GTEST_SKIP() << "process id " << id << " was taken here meanwhile";
    }

    platform::RimuoviProvvisoriAbbandonati(cartella);
    EXPECT_EQ(VociTenute(cartella), fatti);
    const QString lavoro = cartella + '/' + fatti.filter("Scuola.10").value(0);
    EXPECT_EQ(VociTenute(lavoro + "/Allegati"), QStringList{"pianta.dxf"});

    ::close(fine[1]);
    int stato = 0;
    ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
    platform::RimuoviProvvisoriAbbandonati(cartella);
    EXPECT_EQ(VociTenute(cartella), QStringList());
}

} // namespace
