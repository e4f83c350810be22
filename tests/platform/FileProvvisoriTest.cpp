#include "platform/FileProvvisori.h"
#include "platform/Errore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

// Temporary files named after their writer: those of a writer that no
// longer runs go, those of a running one (here or elsewhere) stay.
namespace
{

void Scrivi(const QString& file)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
    f.write("parziale");
}

QStringList Voci(const QString& cartella)
{
    QStringList voci =
        QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    voci.sort();
    return voci;
}

TEST(FileProvvisori, TheNameTellsTheWriterAndLiesBesideTheTarget)
{
    QTemporaryDir d;
    const QString a = platform::NomeProvvisorio(d.filePath("disegno.pdf"));
    const QString b = platform::NomeProvvisorio(d.filePath("disegno.pdf"));
    EXPECT_NE(a, b);
    EXPECT_EQ(QFileInfo(a).absolutePath(), QFileInfo(d.path()).absoluteFilePath());
    const QRegularExpression schema(
        QString("^\\.disegno\\.pdf\\.%1-[0-9a-f]{8}\\.[0-9a-f]{8}\\.tmp$").arg(::getpid()));
    EXPECT_TRUE(schema.match(QFileInfo(a).fileName()).hasMatch()) << a.toStdString();
    EXPECT_TRUE(platform::ProcessoAttivo(::getpid()));
    // A hidden target's name keeps its one dot.
    EXPECT_TRUE(QFileInfo(platform::NomeProvvisorio(d.filePath(".giornale")))
                    .fileName()
                    .startsWith(QString(".giornale.%1-").arg(::getpid())));
}

TEST(FileProvvisori, OnlyTheFilesOfWritersThatNoLongerRunAreRemoved)
{
    QTemporaryDir d;
    const QString cartella = d.path();
    // A writer killed while its file and its working folder were there.
    const pid_t ucciso = fork();
    if (ucciso == 0) {
        QFile f(platform::NomeProvvisorio(cartella + "/disegno.pdf"));
        f.open(QIODevice::WriteOnly);
        f.write("parziale");
        f.close();
        auto* lavoro = new platform::CartellaProvvisoria("esportazione-dxf", cartella);
        QFile dbf(lavoro->FilePath("DXF.dbf"));
        dbf.open(QIODevice::WriteOnly);
        dbf.close();
        ::raise(SIGKILL);
    }
    int stato = 0;
    ASSERT_EQ(waitpid(ucciso, &stato, 0), ucciso);
    ASSERT_TRUE(WIFSIGNALED(stato));
    ASSERT_FALSE(platform::ProcessoAttivo(ucciso));
    ASSERT_EQ(Voci(cartella).size(), 2) << Voci(cartella).join(' ').toStdString();
    const QStringList delMorto = Voci(cartella);

    // A writer still running: this test, and a child waiting on a pipe.
    const QString proprio = platform::NomeProvvisorio(cartella + "/disegno.dxf");
    Scrivi(proprio);
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    const pid_t vivo = fork();
    if (vivo == 0) {
        ::close(tubo[1]);
        QFile f(platform::NomeProvvisorio(cartella + "/vivo.pdf"));
        f.open(QIODevice::WriteOnly);
        f.close();
        char c;
        while (::read(tubo[0], &c, 1) > 0) {
        }
        _exit(0);
    }
    ::close(tubo[0]);
    for (int i = 0;
         i < 500 && QDir(cartella).entryList({".vivo.pdf.*"}, QDir::Files | QDir::Hidden).isEmpty();
         ++i)
        ::usleep(10000);
    // The killed writer's name on another machine; names of no writer.
    QString altraMacchina = delMorto.filter(".disegno.pdf.").value(0);
    altraMacchina.replace(QRegularExpression("-[0-9a-f]{8}\\."), "-00000000.");
    Scrivi(cartella + "/" + altraMacchina);
    Scrivi(cartella + "/.disegno.pdf.0a1b2c3d.tmp");
    Scrivi(cartella + "/appunti.tmp");
    QDir().mkdir(cartella + "/.vecchia.1-zzzz.tmp");
    const QStringList restano = [&] {
        QStringList v = Voci(cartella);
        for (const QString& m : delMorto)
            v.removeAll(m);
        return v;
    }();
    ASSERT_EQ(restano.size(), 6) << restano.join(' ').toStdString();

    EXPECT_EQ(platform::RimuoviProvvisoriAbbandonati(cartella), 2);
    EXPECT_EQ(Voci(cartella), restano);
    EXPECT_EQ(platform::RimuoviProvvisoriAbbandonati(cartella), 0);

    // Once the running child has ended, its file goes too.
    ::close(tubo[1]);
    ASSERT_EQ(waitpid(vivo, &stato, 0), vivo);
    EXPECT_EQ(platform::RimuoviProvvisoriAbbandonati(cartella), 1);
    EXPECT_TRUE(QFile::exists(proprio));
}

TEST(FileProvvisori, AWorkingFolderIsPrivateAndGoesWithItsFiles)
{
    QTemporaryDir d;
    QString percorso;
    {
        platform::CartellaProvvisoria lavoro("esportazione-dxf", d.path());
        percorso = lavoro.Percorso();
        EXPECT_TRUE(QFileInfo(percorso).isDir());
        EXPECT_EQ(QFileInfo(percorso).permissions() & (QFile::ReadGroup | QFile::ReadOther),
                  QFile::Permissions());
        Scrivi(lavoro.FilePath("DXF.dbf"));
        Scrivi(lavoro.FilePath("DXF.ndx"));
    }
    EXPECT_FALSE(QFileInfo::exists(percorso));
    // A folder that cannot be made is refused naming where.
    try {
        platform::CartellaProvvisoria lavoro("x", d.filePath("manca/ancora"));
        ADD_FAILURE() << "made in a missing folder";
    } catch (const platform::Errore& e) {
        EXPECT_TRUE(e.Descrizione().contains("manca")) << e.Descrizione().toStdString();
    }
}

// A working folder a killed writer left goes whole, its subfolders too; a
// link in it goes itself, what it points to outside stays as it is. The
// temporaries of another target stay when only one target's are asked for.
TEST(FileProvvisori, AnAbandonedWorkingFolderGoesWholeAndNoLinkInItIsFollowed)
{
    QTemporaryDir d;
    const QString cartella = d.filePath("lavori");
    const QString fuori = d.filePath("fuori");
    QDir().mkpath(cartella);
    QDir().mkpath(fuori + "/sotto");
    Scrivi(fuori + "/preventivo.txt");
    Scrivi(fuori + "/sotto/nota.txt");
    const pid_t ucciso = fork();
    if (ucciso == 0) {
        for (const char* nome : {"Scuola.10", "Altro.10"}) {
            auto* copia = new platform::CartellaProvvisoria(nome, cartella);
            QDir().mkpath(copia->FilePath("Allegati/vuota"));
            QFile f(copia->FilePath("Allegati/pianta.dxf"));
            f.open(QIODevice::WriteOnly);
            f.close();
            QFile::link(fuori, copia->FilePath("Allegati/cartella-fuori"));
            QFile::link(fuori + "/preventivo.txt", copia->FilePath("preventivo-fuori.txt"));
            QFile::link(fuori + "/manca", copia->FilePath("interrotto"));
        }
        ::raise(SIGKILL);
    }
    int stato = 0;
    ASSERT_EQ(waitpid(ucciso, &stato, 0), ucciso);
    ASSERT_TRUE(WIFSIGNALED(stato));
    const QStringList lasciate = Voci(cartella);
    ASSERT_EQ(lasciate.size(), 2) << lasciate.join(' ').toStdString();

    EXPECT_EQ(platform::RimuoviProvvisoriAbbandonati(cartella, "Scuola.10"), 1);
    EXPECT_EQ(Voci(cartella), lasciate.filter(".Altro.10."));
    EXPECT_EQ(platform::RimuoviProvvisoriAbbandonati(cartella), 1);
    EXPECT_EQ(Voci(cartella), QStringList());
    EXPECT_EQ(Voci(fuori), QStringList({"preventivo.txt", "sotto"}));
    EXPECT_EQ(Voci(fuori + "/sotto"), QStringList{"nota.txt"});
    QFile f(fuori + "/preventivo.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "parziale");
}

} // namespace
