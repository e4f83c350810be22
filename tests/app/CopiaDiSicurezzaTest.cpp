// The backup before a conversion touches only its own: whatever stands at
// "<project>.10" that the program did not make as a whole backup of this
// project stays as it is, and the backup holds the project as it was before
// its first conversion, however the conversions before were cut short.
#include "app/CopiaDiSicurezza.h"
#include "FormatoPrecedente.h"
#include "TestSupport.h"
#include "app/BloccoProgetto.h"
#include "app/ConversioneLavoro.h"
#include "app/GestioneLavori.h"
#include "app/Impostazioni.h"
#include "app/mMain.h"
#include "db/Database.h"
#include "engine/ScritturaFile.h"
#include "platform/Errore.h"
#include "platform/FileProvvisori.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using namespace app;

namespace copiadisicurezza
{

using Albero = QMap<QString, QString>;

QString Impronta(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return "illeggibile";
    return QString::fromLatin1(
        QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex().left(12));
}

// Every entry under a path, itself included, by its path in it: a folder
// with its permissions, a file with its bytes' digest, a link with its
// target (never followed).
Albero AlberoDi(const QString& radice)
{
    Albero albero;
    const auto voce = [&](const QFileInfo& i) {
        const QString nome = QDir(radice).relativeFilePath(i.absoluteFilePath());
        if (i.isSymLink())
            albero[nome] = "link " + i.symLinkTarget();
        else if (i.isDir())
            albero[nome] = "cartella " + QString::number(int(i.permissions()), 16);
        else
            albero[nome] = Impronta(i.absoluteFilePath());
    };
    const QFileInfo r(radice);
    if (!r.exists() && !r.isSymLink())
        return albero;
    voce(r);
    if (r.isDir() && !r.isSymLink()) {
        QDirIterator it(radice,
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            voce(it.fileInfo());
        }
    }
    return albero;
}

// The files a backup holds of the project: its visible files, by path.
Albero FileDelBackup(const QString& backup)
{
    Albero file;
    QDirIterator it(backup, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        file[QDir(backup).relativeFilePath(f)] = Impronta(f);
    }
    return file;
}

void Scrivi(const QString& file, const QByteArray& dati)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
    f.write(dati);
}

void CopiaAlbero(const QString& da, const QString& a)
{
    QDirIterator it(da, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString bersaglio = QDir(a).filePath(QDir(da).relativeFilePath(f));
        QDir().mkpath(QFileInfo(bersaglio).absolutePath());
        ASSERT_TRUE(QFile::copy(f, bersaglio)) << bersaglio.toStdString();
    }
}

QStringList Voci(const QString& cartella)
{
    QStringList voci = QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                QDir::NoDotAndDotDot);
    voci.sort();
    return voci;
}

class CopiaDiSicurezzaTest : public testing::Test
{
public:
    void SetUp() override
    {
        salvate_ = IMPOSTAZIONI;
        const QString base = testsupport::CartellaTemporanea();
        lavori = base + "/lavori";
        cartella = lavori + "/Scuola";
        modello_ = base + "/modello/Scuola";
        CreaProgettoFormatoPrecedente(modello_);
        Scrivi(modello_ + "/DBCMain.dbf", QByteArray(3000, 'm'));
        Scrivi(modello_ + "/DBCCalid.dbf", QByteArray(2000, 'c'));
        Scrivi(modello_ + "/Allegati/Pianta piano terra.dxf", QByteArray(1500, 'p'));
        originale = FileDelBackup(modello_);
        IMPOSTAZIONI.ARCHIVIOTH = CreaArchivioTubi(base + "/ArchCalidorane.dat");
        // The drawings get the conversion's block records, outside the
        // database's transaction, as the drawing side writes them.
        ImpostaConversioneGrafica([this](const QString& c, db::Database&, bool) {
            engine::ScritturaFile dbf(c + "/DBCCalid.dbf", engine::ScritturaFile::Modo::Esistente);
            dbf.Scrivi(dbf.Dimensione(), "BLOCCO-USP", 10);
            dbf.Sincronizza();
            if (uccidiNeiDisegni_)
                ::raise(SIGKILL);
            if (guastoNeiDisegni)
                throw platform::Errore(platform::codici::PermessoNegato, c + "/DBCCalid.dbf");
        });
        Ripristina();
    }
    void TearDown() override
    {
        IMPOSTAZIONI = salvate_;
        ImpostaConversioneGrafica(nullptr);
    }

    // Another state of the earlier format put in the project's folder, over
    // its visible files (an older copy put back): the project's files then.
    Albero AltroStatoFormatoPrecedente()
    {
        QDirIterator it(modello_, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            const QString bersaglio = QDir(cartella).filePath(QDir(modello_).relativeFilePath(f));
            QFile::remove(bersaglio);
            EXPECT_TRUE(QFile::copy(f, bersaglio)) << bersaglio.toStdString();
        }
        Scrivi(cartella + "/DBCMain.dbf", QByteArray(2500, 'n'));
        {
            db::Database d(percorso);
            d.Execute("UPDATE DatiZone SET Descrizione = 'Z-1 del collega'");
        }
        return FileDelBackup(cartella);
    }

    // The project back as it was before any conversion, nothing beside it.
    void Ripristina()
    {
        QDir(lavori).removeRecursively();
        QDir().mkpath(lavori);
        CopiaAlbero(modello_, cartella);
        percorso = cartella + "/PrjCalidorane.dat";
    }

    // A conversion run in a child killed before its n-th file operation
    // (0: once the drawings carry the conversion's records); whether it was
    // killed.
    bool ConversioneUccisaA(int n)
    {
        testsupport::SvuotaPoolQt();
        const pid_t figlio = fork();
        if (figlio == 0) {
            uccidiNeiDisegni_ = n == 0;
            engine::ScritturaFile::SimulaArresto(n);
            testsupport::Messaggi().Azzera();
            testsupport::Messaggi().Prevedi(platform::rSi);
            testsupport::Messaggi().Prevedi(platform::rOK);
            testsupport::Messaggi().Prevedi(platform::rNo);
            ControllaVersioneLavoro(cartella, percorso);
            _exit(0);
        }
        int stato = 0;
        return figlio > 0 && waitpid(figlio, &stato, 0) == figlio && WIFSIGNALED(stato);
    }

    QString lavori, cartella, percorso;
    Albero originale;              // the project's files before any conversion
    bool guastoNeiDisegni = false; // the drawings' step fails

private:
    Impostazioni salvate_;
    QString modello_;
    bool uccidiNeiDisegni_ = false;
};

// What may stand at "<project>.10" before a conversion; `prepara` makes it
// and gives the paths that are not the program's, to be kept as they are.
struct Stato {
    const char* nome;
    std::function<QStringList(CopiaDiSicurezzaTest&)> prepara;
    bool backupAlNomeSolito; // the backup is, or goes to, "<project>.10"
};

QString Altro(CopiaDiSicurezzaTest& t, const char* nome)
{
    const QString c = t.lavori + "/" + nome;
    CreaMaster(c + "/PrjCalidorane.dat");
    Scrivi(c + "/DBCCalid.dbf", QByteArray(700, 'a'));
    return c;
}

std::unique_ptr<QLockFile> bloccoAltrui;

// The record a backup holds: its digest, a line, then its text.
QString RegistroDi(const QString& backup)
{
    const QStringList nascosti = QDir(backup).entryList({".*"}, QDir::Files | QDir::Hidden);
    EXPECT_EQ(nascosti.size(), 1) << nascosti.join(' ').toStdString();
    return QDir(backup).filePath(nascosti.value(0));
}

// This project's whole backup at "<project>.10" (a conversion run to its
// end, the project then put back as it was), its record listing besides a
// file reached through a link to a folder outside, with that file's true
// digest, and a mark of an interrupted conversion naming it.
QStringList BackupCheEsceDaUnLink(CopiaDiSicurezzaTest& t)
{
    testsupport::Messaggi().Prevedi(platform::rSi);
    EXPECT_TRUE(ControllaVersioneLavoro(t.cartella, t.percorso));
    const QString backup = t.cartella + ".10";
    for (const QString& f : FileDelBackup(backup).keys()) {
        QFile::remove(t.cartella + "/" + f);
        EXPECT_TRUE(QFile::copy(backup + "/" + f, t.cartella + "/" + f));
    }
    const QString fuori = testsupport::CartellaTemporanea() + "/fuori";
    QDir(fuori).removeRecursively();
    const QByteArray segreto = "segreto del progettista\n";
    Scrivi(fuori + "/segreto.txt", segreto);
    EXPECT_TRUE(QFile::link(fuori, backup + "/fuori"));

    QFile registro(RegistroDi(backup));
    EXPECT_TRUE(registro.open(QIODevice::ReadWrite));
    const QByteArray testo = registro.readAll();
    QJsonObject r = QJsonDocument::fromJson(testo.mid(testo.indexOf('\n') + 1)).object();
    QJsonArray file = r["file"].toArray();
    file.append(QJsonObject{
        {"nome", "fuori/segreto.txt"},
        {"byte", segreto.size()},
        {"sha256", QString::fromLatin1(
                       QCryptographicHash::hash(segreto, QCryptographicHash::Sha256).toHex())}});
    r["file"] = file;
    const QByteArray nuovo = QJsonDocument(r).toJson();
    const QByteArray impronta = QCryptographicHash::hash(nuovo, QCryptographicHash::Sha256).toHex();
    registro.resize(0);
    registro.write(impronta + '\n' + nuovo);
    registro.close();
    Scrivi(
        t.cartella + "/" + NomeSegnoConversione,
        QJsonDocument(QJsonObject{{"copia", backup}, {"registro", QString::fromLatin1(impronta)}})
            .toJson());
    return {backup, fuori};
}

const Stato stati[] = {
    {"nothing", [](CopiaDiSicurezzaTest&) { return QStringList(); }, true},
    {"the program's whole backup, the conversion then killed",
     [](CopiaDiSicurezzaTest& t) {
         EXPECT_TRUE(t.ConversioneUccisaA(0));
         EXPECT_TRUE(QFileInfo(t.cartella + ".10").isDir());
         return QStringList();
     },
     true},
    {"the program's copy cut short, a subfolder in it",
     [](CopiaDiSicurezzaTest& t) {
         EXPECT_TRUE(t.ConversioneUccisaA(6));
         const QStringList resti =
             QDir(t.lavori).entryList({".Scuola.10.*.tmp"}, QDir::Dirs | QDir::Hidden);
         EXPECT_EQ(resti.size(), 1);
         EXPECT_TRUE(QFileInfo(t.lavori + "/" + resti.value(0) + "/Allegati").isDir());
         return QStringList();
     },
     true},
    {"an earlier version's copy cut short",
     [](CopiaDiSicurezzaTest& t) {
         Scrivi(t.cartella + ".10/DBCMain.dbf", QByteArray(3000, 'm'));
         Scrivi(t.cartella + ".10/PrjCalidorane.dat", QByteArray(512, 'p'));
         return QStringList{t.cartella + ".10"};
     },
     false},
    {"a designer's folder",
     [](CopiaDiSicurezzaTest& t) {
         Scrivi(t.cartella + ".10/Relazione del progettista.txt", "Sopralluogo del 3 marzo\n");
         Scrivi(t.cartella + ".10/foto/ingresso.jpg", QByteArray(900, 'j'));
         return QStringList{t.cartella + ".10"};
     },
     false},
    {"a designer's empty folder",
     [](CopiaDiSicurezzaTest& t) {
         QDir().mkpath(t.cartella + ".10");
         return QStringList{t.cartella + ".10"};
     },
     false},
    {"another project, open with its lock held",
     [](CopiaDiSicurezzaTest& t) {
         const QString c = Altro(t, "Scuola.10");
         bloccoAltrui = PrendiBlocco(c);
         EXPECT_TRUE(bloccoAltrui->isLocked());
         return QStringList{c};
     },
     false},
    {"another project, closed",
     [](CopiaDiSicurezzaTest& t) { return QStringList{Altro(t, "Scuola.10")}; }, false},
    {"the program's whole backup of another project, renamed",
     [](CopiaDiSicurezzaTest& t) {
         const QString altro = testsupport::CartellaTemporanea() + "/altri/Altro";
         QDir(altro + ".10").removeRecursively();
         QDir(altro).removeRecursively();
         CreaProgettoFormatoPrecedente(altro);
         Scrivi(altro + "/DBCCalid.dbf", QByteArray(700, 'a'));
         testsupport::Messaggi().Prevedi(platform::rSi);
         EXPECT_TRUE(ControllaVersioneLavoro(altro, altro + "/PrjCalidorane.dat"));
         EXPECT_TRUE(QFile::rename(altro + ".10", t.cartella + ".10"));
         return QStringList{t.cartella + ".10"};
     },
     false},
    {"a file",
     [](CopiaDiSicurezzaTest& t) {
         Scrivi(t.cartella + ".10", "appunti\n");
         return QStringList{t.cartella + ".10"};
     },
     false},
    {"this project's backup a mark names, its record leading out through a link",
     BackupCheEsceDaUnLink, false},
    {"a link to a designer's folder elsewhere",
     [](CopiaDiSicurezzaTest& t) {
         const QString altrove = testsupport::CartellaTemporanea() + "/Altrove";
         Scrivi(altrove + "/preventivo.txt", "preventivo\n");
         EXPECT_TRUE(QFile::link(altrove, t.cartella + ".10"));
         return QStringList{t.cartella + ".10", altrove};
     },
     false},
};

// Afterwards: what was not the program's is as it was, the backup holds
// the project as it was before its first conversion, the designer was told
// where it went when not under the usual name, and nothing else is beside.
// `finita`: a kill came once the conversion had ended, only its mark left:
// nothing is asked.
void Verifica(CopiaDiSicurezzaTest& t, const Stato& s, const QMap<QString, Albero>& altrui,
              bool finita = false)
{
    const QString atteso = t.cartella + (s.backupAlNomeSolito ? ".10" : ".10 (2)");
    const auto& messaggi = testsupport::Messaggi().Messaggi();
    ASSERT_EQ(messaggi.size(), finita ? 0 : s.backupAlNomeSolito ? 1 : 2);
    EXPECT_FALSE(QFileInfo::exists(t.cartella + "/" + NomeSegnoConversione));
    if (!s.backupAlNomeSolito && !finita) {
        const QString& testo = messaggi[1].testo;
        EXPECT_TRUE(testo.contains("«" + QDir::toNativeSeparators(atteso) + "»") &&
                    testo.contains("«" + QDir::toNativeSeparators(t.cartella + ".10") + "»"))
            << testo.toStdString();
        EXPECT_EQ(messaggi[1].icona, platform::Icona::Informazione);
    }
    EXPECT_EQ(FileDelBackup(atteso), t.originale);
    for (auto it = altrui.begin(); it != altrui.end(); ++it)
        EXPECT_EQ(AlberoDi(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(LeggiStatoVersione(t.percorso), StatoVersione::Corrente);
    QStringList accanto{"Scuola", QFileInfo(atteso).fileName()};
    for (const QString& p : altrui.keys())
        if (QFileInfo(p).absolutePath() == t.lavori)
            accanto << QFileInfo(p).fileName();
    accanto.sort();
    accanto.removeDuplicates();
    EXPECT_EQ(Voci(t.lavori), accanto);
}

// The state made afresh beside the project as it was; what is not the
// program's, by path, as it is then.
QMap<QString, Albero> Prepara(CopiaDiSicurezzaTest& t, const Stato& s)
{
    bloccoAltrui.reset();
    t.Ripristina();
    testsupport::Messaggi().Azzera();
    QMap<QString, Albero> altrui;
    for (const QString& p : s.prepara(t))
        altrui[p] = AlberoDi(p);
    testsupport::Messaggi().Azzera();
    return altrui;
}

TEST_F(CopiaDiSicurezzaTest, AConversionTouchesNothingButItsOwnBackup)
{
    for (const Stato& s : stati) {
        SCOPED_TRACE(s.nome);
        const QMap<QString, Albero> altrui = Prepara(*this, s);
        testsupport::Messaggi().Prevedi(platform::rSi);
        testsupport::Messaggi().Prevedi(platform::rOK);
        EXPECT_TRUE(ControllaVersioneLavoro(cartella, percorso));
        Verifica(*this, s, altrui);
    }
    bloccoAltrui.reset();
}

// A conversion killed before each of its file operations, then run again
// to its end. Beside what is not the program's the copy is the same, made
// under another name: there every fifth operation is enough.
TEST_F(CopiaDiSicurezzaTest, AConversionKilledAnywhereTouchesNothingButItsOwnBackup)
{
    for (const Stato& s : stati) {
        int uccise = 0;
        for (int n = 1; n < 200; n += s.backupAlNomeSolito ? 1 : 5) {
            SCOPED_TRACE(std::string(s.nome) + ", killed before operation " + std::to_string(n));
            const QMap<QString, Albero> altrui = Prepara(*this, s);
            if (!ConversioneUccisaA(n))
                break;
            ++uccise;
            const bool finita = LeggiStatoVersione(percorso) == StatoVersione::Corrente;
            if (!finita) {
                testsupport::Messaggi().Prevedi(platform::rSi);
                testsupport::Messaggi().Prevedi(platform::rOK);
            }
            EXPECT_TRUE(ControllaVersioneLavoro(cartella, percorso));
            Verifica(*this, s, altrui, finita);
        }
        // Kept, the backup leaves the drawings' two operations to kill.
        EXPECT_GE(uccise, &s == &stati[1] ? 2 : 6) << s.nome;
    }
    bloccoAltrui.reset();
}

// An earlier backup of this project is this conversion's only when the
// project shows that a conversion relying on it was started and did not
// end; any other state gets a backup of its own under a free name, told,
// and the earlier one stays as it is.
TEST_F(CopiaDiSicurezzaTest, AnEarlierBackupIsKeptOnlyForTheConversionItWasMadeFor)
{
    const auto convertito = [](CopiaDiSicurezzaTest& t) {
        testsupport::Messaggi().Prevedi(platform::rSi);
        EXPECT_TRUE(ControllaVersioneLavoro(t.cartella, t.percorso));
    };
    const struct {
        const char* nome;
        std::function<void(CopiaDiSicurezzaTest&)> prepara;
        bool proprio; // the earlier backup is this conversion's
    } casi[] = {
        {"a finished conversion, then another state of the earlier format put in",
         [&](CopiaDiSicurezzaTest& t) {
             convertito(t);
             t.AltroStatoFormatoPrecedente();
         },
         false},
        {"a conversion killed once its backup was made",
         [](CopiaDiSicurezzaTest& t) { EXPECT_TRUE(t.ConversioneUccisaA(0)); }, true},
        {"a conversion killed once its backup was made, then another state put in",
         [](CopiaDiSicurezzaTest& t) {
             EXPECT_TRUE(t.ConversioneUccisaA(0));
             t.AltroStatoFormatoPrecedente();
         },
         false},
        {"a conversion that failed and was told",
         [](CopiaDiSicurezzaTest& t) {
             t.guastoNeiDisegni = true;
             testsupport::Messaggi().Prevedi(platform::rSi);
             testsupport::Messaggi().Prevedi(platform::rIgnora);
             EXPECT_FALSE(ControllaVersioneLavoro(t.cartella, t.percorso));
             t.guastoNeiDisegni = false;
         },
         true},
        {"an older program's conversion killed once its backup was made (no mark)",
         [](CopiaDiSicurezzaTest& t) {
             EXPECT_TRUE(t.ConversioneUccisaA(0));
             EXPECT_TRUE(QFile::remove(t.cartella + "/" + NomeSegnoConversione));
         },
         false},
        {"a conversion killed once its database was converted, opened, then another state",
         [](CopiaDiSicurezzaTest& t) {
             // The last operation a kill can cut leaves the database converted.
             bool finita = false;
             for (int n = 1; !finita && n < 300; ++n) {
                 t.Ripristina();
                 if (!t.ConversioneUccisaA(n))
                     break;
                 finita = LeggiStatoVersione(t.percorso) == StatoVersione::Corrente;
             }
             ASSERT_TRUE(finita);
             EXPECT_TRUE(ControllaVersioneLavoro(t.cartella, t.percorso));
             t.AltroStatoFormatoPrecedente();
         },
         false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Ripristina();
        testsupport::Messaggi().Azzera();
        c.prepara(*this);
        const Albero prima = AlberoDi(cartella + ".10");
        ASSERT_FALSE(prima.isEmpty());
        const Albero stato = FileDelBackup(cartella);
        testsupport::Messaggi().Azzera();
        testsupport::Messaggi().Prevedi(platform::rSi);
        testsupport::Messaggi().Prevedi(platform::rOK);
        EXPECT_TRUE(ControllaVersioneLavoro(cartella, percorso));

        const QString atteso = cartella + (c.proprio ? ".10" : ".10 (2)");
        const auto& messaggi = testsupport::Messaggi().Messaggi();
        ASSERT_EQ(messaggi.size(), c.proprio ? 1 : 2);
        if (!c.proprio) {
            EXPECT_TRUE(messaggi[1].testo.contains("«" + QDir::toNativeSeparators(atteso) + "»"))
                << messaggi[1].testo.toStdString();
            EXPECT_EQ(FileDelBackup(atteso), stato);
        } else {
            EXPECT_EQ(FileDelBackup(atteso), originale);
        }
        EXPECT_EQ(AlberoDi(cartella + ".10"), prima);
        EXPECT_FALSE(QFileInfo::exists(cartella + "/" + NomeSegnoConversione));
        EXPECT_FALSE(AlberoDi(atteso).contains(NomeSegnoConversione));
        EXPECT_EQ(Voci(lavori), c.proprio ? QStringList({"Scuola", "Scuola.10"})
                                          : QStringList({"Scuola", "Scuola.10", "Scuola.10 (2)"}));
    }
}

// The lock of the open project, the helpers a takeover of a stale lock
// makes and the mark of a conversion are the program's, never the
// designer's: no backup holds them.
TEST_F(CopiaDiSicurezzaTest, TheProgramsOwnFilesAreNoPartOfABackup)
{
    const QString blocco = cartella + "/" + NomeFileBlocco;
    const std::unique_ptr<QLockFile> tenuto = PrendiBlocco(cartella);
    ASSERT_TRUE(tenuto->isLocked());
    testsupport::SvuotaPoolQt();
    const pid_t figlio = fork();
    if (figlio == 0) {
        QLockFile aiuto(blocco + ".rmlock");
        aiuto.tryLock(0);
        _exit(0);
    }
    ASSERT_EQ(waitpid(figlio, nullptr, 0), figlio);
    Scrivi(blocco + ".rmlock.rmlock", QByteArray());
    Scrivi(cartella + "/" + NomeSegnoConversione, "{}\n");
    const QStringList propri = {NomeFileBlocco, QString(NomeFileBlocco) + ".rmlock",
                                QString(NomeFileBlocco) + ".rmlock.rmlock", NomeSegnoConversione};
    for (const QString& f : propri)
        ASSERT_TRUE(QFileInfo::exists(cartella + "/" + f)) << f.toStdString();

    testsupport::Messaggi().Prevedi(platform::rSi);
    EXPECT_TRUE(ControllaVersioneLavoro(cartella, percorso));
    const Albero backup = AlberoDi(cartella + ".10");
    EXPECT_EQ(FileDelBackup(cartella + ".10"), originale);
    for (const QString& f : propri)
        EXPECT_FALSE(backup.contains(f)) << f.toStdString();
}

// Opening a project, even to answer No to its conversion, removes the
// copies of backups kills left beside it, of whichever project of its
// folder; a live writer's copy and anything else there stay.
TEST_F(CopiaDiSicurezzaTest, OpeningAProjectRemovesTheBackupCopiesKillsLeftBesideIt)
{
    // A live writer's copy for a third project, made first: a writer clears
    // what dead writers left where it makes its own.
    platform::CartellaProvvisoria vivo("Terzo.10", lavori);
    Scrivi(vivo.FilePath("DBCMain.dbf"), QByteArray(100, 'v'));
    ASSERT_TRUE(ConversioneUccisaA(6));
    // Another project's copy a killed writer left, a designer's folder.
    CreaProgettoFormatoPrecedente(lavori + "/Altro");
    testsupport::SvuotaPoolQt();
    const pid_t figlio = fork();
    if (figlio == 0) {
        QDir().mkpath(platform::NomeProvvisorio(lavori + "/Altro.10") + "/Allegati");
        _exit(0);
    }
    ASSERT_EQ(waitpid(figlio, nullptr, 0), figlio);
    Scrivi(lavori + "/.Scuola.10.vecchia/nota.txt", "nota\n");
    const QStringList prima = Voci(lavori);
    const QStringList morte =
        prima.filter(QRegularExpression("^\\.(Scuola|Altro)\\.10\\..*\\.tmp$"));
    ASSERT_EQ(morte.size(), 2) << prima.join(' ').toStdString();
    QMap<QString, Albero> altrui;
    for (const QString& v : prima)
        if (!morte.contains(v) && v != "Scuola")
            altrui[v] = AlberoDi(lavori + "/" + v);
    ASSERT_TRUE(altrui.contains(QFileInfo(vivo.Percorso()).fileName()));

    testsupport::Messaggi().Azzera();
    testsupport::Messaggi().Prevedi(platform::rNo);
    EXPECT_EQ(ApriLavoro(cartella), nullptr);
    ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
    QStringList dopo = prima;
    for (const QString& m : morte)
        dopo.removeOne(m);
    EXPECT_EQ(Voci(lavori), dopo);
    for (auto it = altrui.begin(); it != altrui.end(); ++it)
        EXPECT_EQ(AlberoDi(lavori + "/" + it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(FileDelBackup(cartella), originale);
}

} // namespace copiadisicurezza
