// A change of the graphic databases decided elsewhere: written in two
// phases, settled by the decision after a crash at any file operation.
#include "engine/ModificaGrafica.h"
#include "TestSupport.h"
#include "engine/DatabaseGrafico.h"
#include "engine/DrawingEngine.h"
#include "engine/GiornaleRipristino.h"
#include "engine/RegistroDatabase.h"
#include "engine/ScritturaFile.h"
#include "platform/Errore.h"
#include "platform/FileProvvisori.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;

namespace
{

constexpr uint64_t kSegno = 0x1234abcd;

class Modifica : public testing::Test
{
protected:
    QString cartella, main, calid, decisione;

    void SetUp() override
    {
        cartella = testsupport::CartellaTemporanea();
        main = cartella + "/DBCMain";
        calid = cartella + "/DBCCalid";
        // The decision's store in these tests: a file holding the kept mark.
        decisione = cartella + "/decisione";
        GiornaleRipristino::ImpostaDecisione([this](const QString&, uint64_t segno) {
            QFile f(decisione);
            return f.open(QIODevice::ReadOnly) && f.readAll().toULongLong() == segno;
        });
        DrawingEngine dbc;
        for (const QString& nome : {main, calid}) {
            dbc.DbcCreaDatabase(nome, 50);
            dbc.DbcCreaLayer("0", 7, 0);
            for (int i = 0; i < 30; ++i)
                dbc.DbcAggiungiLinea("", i, 0, i, 10);
            dbc.DbcSelezionaDatabase("");
        }
        prima = Contenuto();
    }
    void TearDown() override
    {
        ScritturaFile::SimulaGuasto(0, 0);
        GiornaleRipristino::ImpostaDecisione(nullptr);
    }

    // Both databases as the files hold them, read afresh.
    QStringList Contenuto() const
    {
        QStringList c;
        for (const QString& nome : {main, calid}) {
            auto db = DatabaseGrafico::Apri(nome);
            for (uint32_t n = db->Primo(); n; n = db->Successivo(n))
                c << QString::number(n) + db->Campo(n, "ID") + db->Campo(n, "VX1");
            c << "|";
        }
        return c;
    }
    static QStringList ContenutoInMemoria(const QString& nome)
    {
        auto db = RegistroDatabase::Aperto(nome);
        QStringList c;
        for (uint32_t n = db->Primo(); n; n = db->Successivo(n))
            c << QString::number(n) + db->Campo(n, "ID") + db->Campo(n, "VX1");
        return c;
    }

    // The command: both databases change, the engine switching between them
    // (each switch is a release).
    void Cambia(DrawingEngine& dbc)
    {
        dbc.DbcSelezionaDatabase(main);
        dbc.DbcAggiungiLinea("", 100, 0, 100, 10);
        dbc.DbcCerca("E3");
        dbc.DbcCancellaRecord();
        dbc.DbcSelezionaDatabase(calid);
        dbc.DbcAggiungiLinea("", 200, 0, 200, 10);
        dbc.DbcSelezionaDatabase(main);
        dbc.DbcCerca("E5");
        dbc.DbcScriviCampo("VX1", "55");
        if (rifatto) {
            // The strip database made anew, in the middle of the change.
            dbc.DbcCreaDatabase(calid, 50);
            dbc.DbcCreaLayer("0", 7, 0);
            dbc.DbcAggiungiLinea("", 7, 0, 7, 10);
            dbc.DbcSelezionaDatabase(main);
            dbc.DbcAggiungiLinea("", 400, 0, 400, 10);
        }
        dbc.DbcSelezionaDatabase("");
    }

    // The decision stored as the project database would store it: one
    // operation that either happened or not.
    void Decidi()
    {
        const QByteArray b = QByteArray::number(qulonglong(kSegno));
        {
            ScritturaFile f(decisione + "~", ScritturaFile::Modo::Nuovo);
            f.Scrivi(0, b.constData(), size_t(b.size()));
        }
        ScritturaFile::Rinomina(decisione + "~", decisione);
    }

    void Comando(DrawingEngine& dbc)
    {
        ModificaGrafica m;
        Cambia(dbc);
        m.Prepara(kSegno);
        Decidi();
        m.Chiudi();
    }

    QStringList prima;
    bool rifatto = false;
};

// The same, with or without a database made anew inside the change.
class ModificaRifatta : public Modifica, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        Modifica::SetUp();
        rifatto = GetParam();
    }
};

TEST_F(Modifica, NothingIsWrittenBeforePrepareAndTheJournalsGoAtTheEnd)
{
    DrawingEngine dbc;
    ModificaGrafica m;
    Cambia(dbc);
    EXPECT_EQ(Contenuto(), prima);
    m.Prepara(kSegno);
    EXPECT_TRUE(GiornaleRipristino::Esiste(main + ".dbf"));
    EXPECT_EQ(GiornaleRipristino::Segno(main + ".dbf"), kSegno);
    EXPECT_TRUE(m.Chiudi());
    EXPECT_FALSE(GiornaleRipristino::Esiste(main + ".dbf"));
    EXPECT_FALSE(GiornaleRipristino::Esiste(calid + ".dbf"));
    const QStringList dopo = Contenuto();
    EXPECT_NE(dopo, prima);
    EXPECT_EQ(dopo.count("|"), 2);
    EXPECT_EQ(ModificaGrafica::Aperta(), nullptr);
}

TEST_F(Modifica, UndoneAfterPrepareBothFilesAndCopiesAreAsBefore)
{
    DrawingEngine dbc;
    dbc.DbcSelezionaDatabase(main);
    dbc.DbcSelezionaDatabase("");
    const QStringList inMemoria = ContenutoInMemoria(main);
    const uint64_t generazione = RegistroDatabase::Aperto(main)->Generazione();
    {
        ModificaGrafica m;
        Cambia(dbc);
        m.Prepara(kSegno);
        // Not decided: leaving the scope undoes it.
    }
    EXPECT_EQ(Contenuto(), prima);
    EXPECT_FALSE(GiornaleRipristino::Esiste(main + ".dbf"));
    EXPECT_EQ(ContenutoInMemoria(main), inMemoria);
    EXPECT_GT(RegistroDatabase::Aperto(main)->Generazione(), generazione);
    // The undone copy is the one the engine keeps using.
    dbc.DbcSelezionaDatabase(main);
    dbc.DbcAggiungiLinea("", 300, 0, 300, 10);
    dbc.DbcSelezionaDatabase("");
    EXPECT_EQ(Contenuto().size(), prima.size() + 1);
}

TEST_F(Modifica, AnInnerChangeJoinsAndItsUndoUndoesTheWhole)
{
    DrawingEngine dbc;
    ModificaGrafica esterna;
    {
        ModificaGrafica interna;
        EXPECT_TRUE(interna.Interna());
        EXPECT_EQ(ModificaGrafica::Aperta(), &esterna);
        Cambia(dbc);
    }
    EXPECT_THROW(esterna.Prepara(kSegno), platform::Errore);
    esterna.Annulla();
    EXPECT_EQ(Contenuto(), prima);
}

TEST_F(Modifica, ScratchDatabasesDoNotJoin)
{
    DrawingEngine dbc;
    dbc.DbcImpostaDurevole(calid, false);
    ModificaGrafica m;
    dbc.DbcSelezionaDatabase(calid);
    dbc.DbcAggiungiLinea("", 200, 0, 200, 10);
    dbc.DbcSelezionaDatabase("");
    EXPECT_TRUE(m.Vuota());
    EXPECT_NE(Contenuto(), prima); // written at its release
    m.Annulla();
    dbc.DbcImpostaDurevole(calid, true);
}

// Killed before each file operation of the command in turn: reopened, both
// databases are as before, or as after when the decision was stored.
TEST_P(ModificaRifatta, KilledAtEveryOperationEitherBeforeOrAfter)
{
    const QString copia = cartella + "/copia";
    QDir().mkpath(copia);
    auto Salva = [&](const QString& da, const QString& a) {
        for (const QString& f : QDir(a).entryList(QDir::Files))
            QFile::remove(a + "/" + f);
        for (const QString& f : QDir(da).entryList(QDir::Files))
            QFile::copy(da + "/" + f, a + "/" + f);
    };
    Salva(cartella, copia);
    QStringList dopo;
    {
        DrawingEngine dbc;
        Comando(dbc);
        dopo = Contenuto();
    }
    ASSERT_NE(dopo, prima);
    int viste = 0;
    for (int n = 1; n < 200; ++n) {
        Salva(copia, cartella);
        const pid_t figlio = fork();
        ASSERT_GE(figlio, 0);
        if (figlio == 0) {
            ScritturaFile::SimulaArresto(n);
            DrawingEngine dbc;
            Comando(dbc);
            ::_exit(0);
        }
        int stato = 0;
        ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
        const bool ucciso = WIFSIGNALED(stato) && WTERMSIG(stato) == SIGKILL;
        ASSERT_TRUE(ucciso || (WIFEXITED(stato) && WEXITSTATUS(stato) == 0));
        const QStringList trovato = Contenuto();
        const bool deciso = QFile::exists(decisione);
        EXPECT_EQ(trovato, deciso ? dopo : prima) << "killed before operation " << n;
        EXPECT_FALSE(GiornaleRipristino::Esiste(main + ".dbf"));
        if (!ucciso)
            break;
        ++viste;
    }
    EXPECT_GT(viste, 8);
}

// A write that fails at each operation in turn: the command raises and both
// databases are as before, on disk and in memory; or it completes.
TEST_P(ModificaRifatta, AFailedWriteAtEveryOperationLeavesBothAsBefore)
{
    int fallite = 0;
    for (int n = 1; n < 200; ++n) {
        DrawingEngine dbc;
        for (const QString& nome : {main, calid}) {
            dbc.DbcSelezionaDatabase(nome);
            dbc.DbcSelezionaDatabase("");
        }
        const QStringList inMemoria = ContenutoInMemoria(main) + ContenutoInMemoria(calid);
        ScritturaFile::SimulaGuasto(n, ENOSPC);
        bool riuscito = true;
        try {
            Comando(dbc);
        } catch (const platform::Errore& e) {
            riuscito = false;
            EXPECT_EQ(e.Numero(), platform::codici::DiscoPieno);
        }
        ScritturaFile::SimulaGuasto(0, 0);
        if (riuscito && !QFile::exists(decisione)) {
            ADD_FAILURE() << "completed without a decision at " << n;
            break;
        }
        if (QFile::exists(decisione))
            break; // the failure fell after the decision or never came
        ++fallite;
        EXPECT_EQ(Contenuto(), prima) << "failed at operation " << n;
        EXPECT_EQ(ContenutoInMemoria(main) + ContenutoInMemoria(calid), inMemoria)
            << "failed at operation " << n;
        EXPECT_EQ(ModificaGrafica::Aperta(), nullptr);
    }
    EXPECT_GT(fallite, 8);
}

TEST_F(Modifica, AJournalOfAKeptChangeStaysAsAfterAtOpening)
{
    DrawingEngine dbc;
    QStringList dopo;
    {
        ModificaGrafica m;
        Cambia(dbc);
        m.Prepara(kSegno);
        // As if killed here: the files and journals copied aside.
        const QString altrove = cartella + "/altrove";
        QDir().mkpath(altrove);
        for (const QString& f : QDir(cartella).entryList(QDir::Files))
            QFile::copy(cartella + "/" + f, altrove + "/" + f);
        m.Annulla();
        EXPECT_EQ(Contenuto(), prima);
        Decidi();
        for (const QString& f : QDir(altrove).entryList(QDir::Files)) {
            QFile::remove(cartella + "/" + f);
            QFile::copy(altrove + "/" + f, cartella + "/" + f);
        }
    }
    EXPECT_TRUE(GiornaleRipristino::Esiste(main + ".dbf"));
    const QStringList kept = Contenuto();
    EXPECT_NE(kept, prima);
    EXPECT_FALSE(GiornaleRipristino::Esiste(main + ".dbf"));
    EXPECT_FALSE(GiornaleRipristino::Esiste(calid + ".dbf"));
}

// Made anew inside a change: the old file stays until the change is
// prepared, and an undone change brings it back, on disk and in memory.
TEST_F(Modifica, ADatabaseMadeAnewInsideAChangeIsWrittenWhenItIsDecided)
{
    rifatto = true;
    DrawingEngine dbc;
    dbc.DbcSelezionaDatabase(calid);
    dbc.DbcSelezionaDatabase("");
    const QStringList inMemoria = ContenutoInMemoria(calid);
    {
        ModificaGrafica m;
        Cambia(dbc);
        EXPECT_EQ(Contenuto(), prima);
        EXPECT_LT(ContenutoInMemoria(calid).size(), inMemoria.size());
        m.Prepara(kSegno);
        EXPECT_EQ(GiornaleRipristino::Segno(calid + ".dbf"), kSegno);
    }
    EXPECT_EQ(Contenuto(), prima);
    EXPECT_EQ(ContenutoInMemoria(calid), inMemoria);
    Comando(dbc);
    auto db = DatabaseGrafico::Apri(calid);
    int entita = 0;
    for (uint32_t n = db->Primo(); n; n = db->Successivo(n))
        entita += db->Campo(n, "SECTION").trimmed() == "E";
    EXPECT_EQ(entita, 1);
    EXPECT_FALSE(GiornaleRipristino::Esiste(calid + ".dbf"));
}

INSTANTIATE_TEST_SUITE_P(, ModificaRifatta, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) {
                             return i.param ? "MadeAnew" : "Changed";
                         });

} // namespace

namespace
{

// The folders in shared memory that hold a copy read back from its journal,
// of the given process.
QStringList CopieRisolte(pid_t pid)
{
    return QDir(platform::CartellaMemoriaCondivisa())
        .entryList({QString(".kestrelvane-risolto.%1-*").arg(pid)}, QDir::Dirs | QDir::Hidden);
}

} // namespace

// The copy read back from its journal when a change cannot be undone on a
// full disk: a writer killed while it holds it leaves it only until the
// next copy is made; a running writer's stays.
TEST_F(Modifica, TheCopyReadBackFromItsJournalGoesOnceItsWriterIsKilled)
{
    // A running writer tells through `pronto` that it holds its copy, and
    // holds it until `tubo` is closed.
    auto scrittore = [&](bool ucciso, int tubo, int pronto) {
        DrawingEngine dbc;
        ModificaGrafica m;
        Cambia(dbc);
        m.Prepara(kSegno);
        GiornaleRipristino::ImpostaDecisione([&](const QString&, uint64_t) {
            if (!CopieRisolte(::getpid()).isEmpty()) {
                if (ucciso)
                    ::raise(SIGKILL);
                char c = 1;
                if (::write(pronto, &c, 1) != 1)
                    ::_exit(5);
                while (::read(tubo, &c, 1) > 0) {
                }
                ::_exit(0);
            }
            return false;
        });
        ScritturaFile::SimulaGuasto(1, ENOSPC, true); // the disk full from now on
        m.Annulla();
        ::_exit(4); // the copy was never made
    };
    const pid_t morto = fork();
    ASSERT_GE(morto, 0);
    if (morto == 0)
        scrittore(true, -1, -1);
    int stato = 0;
    ASSERT_EQ(waitpid(morto, &stato, 0), morto);
    ASSERT_TRUE(WIFSIGNALED(stato) && WTERMSIG(stato) == SIGKILL) << stato;
    ASSERT_EQ(CopieRisolte(morto).size(), 1);

    int tubo[2], pronto[2];
    ASSERT_EQ(::pipe(tubo), 0);
    ASSERT_EQ(::pipe(pronto), 0);
    const pid_t vivo = fork();
    ASSERT_GE(vivo, 0);
    if (vivo == 0) {
        ::close(tubo[1]);
        ::close(pronto[0]);
        scrittore(false, tubo[0], pronto[1]);
    }
    ::close(tubo[0]);
    ::close(pronto[1]);
    // Its copy seen in the folder is not enough: this process's own change
    // below must not resolve the journal the writer is still reading.
    char c = 0;
    ASSERT_EQ(::read(pronto[0], &c, 1), 1);
    ::close(pronto[0]);
    ASSERT_EQ(CopieRisolte(vivo).size(), 1);

    // The next copy, in this process: the killed writer's goes, the running
    // one's stays, and this one's own goes with its use.
    {
        DrawingEngine dbc;
        for (const QString& nome : {main, calid}) {
            dbc.DbcSelezionaDatabase(nome);
            dbc.DbcSelezionaDatabase("");
        }
        const QStringList inMemoria = ContenutoInMemoria(main) + ContenutoInMemoria(calid);
        ModificaGrafica m;
        Cambia(dbc);
        m.Prepara(kSegno);
        ScritturaFile::SimulaGuasto(1, ENOSPC, true);
        m.Annulla();
        ScritturaFile::SimulaGuasto(0, 0);
        EXPECT_EQ(ContenutoInMemoria(main) + ContenutoInMemoria(calid), inMemoria);
    }
    EXPECT_EQ(CopieRisolte(morto), QStringList());
    EXPECT_EQ(CopieRisolte(vivo).size(), 1);
    EXPECT_EQ(CopieRisolte(::getpid()), QStringList());
    ::close(tubo[1]);
    ASSERT_EQ(waitpid(vivo, &stato, 0), vivo);
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << stato;
    for (const QString& f : CopieRisolte(vivo)) // ended by itself: its own to remove
        QDir(platform::CartellaMemoriaCondivisa() + '/' + f).removeRecursively();
}
