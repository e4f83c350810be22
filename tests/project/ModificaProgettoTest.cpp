// A command's change of the project database and the drawing: both kept or
// both undone, whatever fails and wherever the process is killed.
#include "project/ModificaProgetto.h"
#include "TestSupport.h"
#include "app/DatabaseProgetto.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "engine/DatabaseGrafico.h"
#include "engine/DrawingEngine.h"
#include "engine/GiornaleRipristino.h"
#include "engine/ScritturaFile.h"
#include "graphicdb/RecordGrafici.h"
#include "platform/Errore.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// Fixture for the change tests: each test gets a fresh temporary folder holding a project database
// with the project schema, and a drawing database with a layer "ZONA".
class Modifica : public testing::Test
{
protected:
    // lavoro is the project database file, main the drawing database's base path, and cartella the
    // folder that holds both, ending in "/".
    QString cartella, lavoro, main;

    void SetUp() override
    {
        cartella = testsupport::CartellaTemporanea() + "/";
        lavoro = cartella + app::NomeFileProgetto;
        main = cartella + "DBCMain";
        {
            // The inner scope ends this connection before any test opens the same file.
            db::Database d(lavoro, db::Apertura::Crea);
            app::CreaSchemaProgetto(d);
        }
        engine::DrawingEngine dbc;
        dbc.DbcCreaDatabase(main, 50);
        dbc.DbcCreaLayer("ZONA", 7, 0);
        dbc.DbcSelezionaDatabase("");
        project::ModificaProgetto::InstallaDecisione();
    }
    // A test that stops on a failed ASSERT inside its loop would otherwise leave a simulated write
    // failure active for the next test.
    void TearDown() override { engine::ScritturaFile::SimulaGuasto(0, 0); }

    // A zone: its row, and its polygon, whose id the row takes.
    void NuovaZona(engine::DrawingEngine& dbc, double x)
    {
        // The change starts before the drawing is opened, so both the polygon and the row fall
        // inside it. Only the Conferma at the end keeps them; leaving this scope by an exception
        // undoes both.
        project::ModificaProgetto m(lavoro);
        graphicdb::ApriDatabase(dbc, main);
        dbc.DbcLayerCorrente("ZONA");
        dbc.DbcIniziaPoligono("", 1, "");
        // The id is taken as soon as the polygon starts. It becomes the row's id_grafico, which
        // RigheEEntita matches against the entity's ID field.
        const QString id = dbc.DbcIDCorrente().trimmed();
        // A square with side 5 whose lower left corner is at x: x = 10 gives the corners (10,0),
        // (10,5), (15,5) and (15,0).
        for (auto [vx, vy] : {std::pair{x, 0.0}, {x, 5.0}, {x + 5, 5.0}, {x + 5, 0.0}})
            dbc.DbcAggiungiVertice(vx, vy);
        graphicdb::RilasciaDatabase(dbc);
        // A step that opens the project database itself joins the change.
        db::Database passo(lavoro);
        db::Transaction tx(passo);
        // The zone number is x itself, so NuovaZona(dbc, 10) writes zone 10 next to the polygon's
        // id.
        passo.Execute("INSERT INTO DatiZone (Zona, id_grafico) VALUES (?, ?)", {int(x), id});
        tx.Commit();
        m.Conferma();
    }

    // Zone rows and polygons, each side sorted: equal when every row has
    // its polygon and every polygon its row.
    std::pair<QStringList, QStringList> RigheEEntita()
    {
        QStringList righe, entita;
        {
            db::Database d(lavoro, db::Apertura::SolaLettura);
            db::Recordset rs(d, "SELECT id_grafico FROM DatiZone ORDER BY id_grafico");
            for (; !rs.EOF_(); rs.MoveNext())
                righe << rs[0].Testo().trimmed();
        }
        engine::DrawingEngine dbc;
        graphicdb::ApriDatabase(dbc, main);
        // Walks every record of section "E", one at a time, until the cursor leaves the section.
        for (dbc.DbcCerca("E"); graphicdb::InSezione(dbc, "E"); dbc.DbcAvanza(1))
            entita << graphicdb::CampoTesto(dbc, "ID");
        graphicdb::RilasciaDatabase(dbc);
        // Both lists are sorted, so the comparison ignores the order in which each store returns
        // its items.
        righe.sort();
        entita.sort();
        return {righe, entita};
    }

    // The target is emptied first, including hidden files, so nothing a killed child left behind
    // survives the copy.
    void CopiaCartella(const QString& da, const QString& a)
    {
        QDir().mkpath(a);
        for (const QString& f : QDir(a).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(a + "/" + f);
        for (const QString& f : QDir(da).entryList(QDir::Files | QDir::Hidden))
            QFile::copy(da + "/" + f, a + "/" + f);
    }
};

TEST_F(Modifica, ConfirmedBothStoresHoldTheChange)
{
    engine::DrawingEngine dbc;
    NuovaZona(dbc, 0);
    NuovaZona(dbc, 10);
    const auto [righe, entita] = RigheEEntita();
    EXPECT_EQ(righe.size(), 2);
    EXPECT_EQ(righe, entita);
    // A confirmed change leaves no recovery journal next to the drawing.
    EXPECT_FALSE(engine::GiornaleRipristino::Esiste(main + ".dbf"));
    // The marks of closed changes are dropped by the next change.
    db::Database d(lavoro);
    // There were two changes but only one mark remains: the second change dropped the first one's
    // mark.
    EXPECT_EQ(d.Valore("SELECT COUNT(*) FROM _Modifiche").toInt(), 1);
}

TEST_F(Modifica, LeftWithoutConfirmBothStoresAreAsBefore)
{
    engine::DrawingEngine dbc;
    NuovaZona(dbc, 0);
    const auto prima = RigheEEntita();
    try {
        project::ModificaProgetto m(lavoro);
        graphicdb::ApriDatabase(dbc, main);
        dbc.DbcAggiungiLinea("", 0, 0, 1, 1);
        graphicdb::RilasciaDatabase(dbc);
        m.Db().Execute("INSERT INTO DatiZone (Zona, id_grafico) VALUES (9, 'X')");
        // The exception leaves m's scope without Conferma, after both the line and the row have
        // been written.
        throw platform::Errore(5, "step failed");
    } catch (const platform::Errore&) {
    }
    EXPECT_EQ(RigheEEntita(), prima);
    // The engine's copy went back too.
    graphicdb::ApriDatabase(dbc, main);
    // The engine's record count must equal the live records of the database read again from its
    // file.
    EXPECT_EQ(dbc.DbcNumeroRecord(), int(engine::DatabaseGrafico::Apri(main)->NumeroVivi()));
    graphicdb::RilasciaDatabase(dbc);
}

TEST_F(Modifica, ANestedChangeIsDecidedByTheOuterOne)
{
    engine::DrawingEngine dbc;
    {
        project::ModificaProgetto esterna(lavoro);
        // The inner change confirms, but the outer one is never confirmed, so its end undoes the
        // zone in both stores.
        NuovaZona(dbc, 0); // confirms only its part
    }
    EXPECT_TRUE(RigheEEntita().first.isEmpty());
    EXPECT_TRUE(RigheEEntita().second.isEmpty());
}

// Killed before each file operation of a change: at the next opening the
// rows and the drawing are both as before or both as after.
TEST_F(Modifica, KilledAtEveryOperationTheOpeningFindsBeforeOrAfter)
{
    engine::DrawingEngine base;
    NuovaZona(base, 0);
    const auto prima = RigheEEntita();
    // A snapshot of the folder holding one zone. Each round starts from it, so every kill point
    // sees the same state.
    const QString originale = testsupport::CartellaTemporanea() + "/originale";
    CopiaCartella(cartella, originale);
    int uccisi = 0;
    // n is the file operation before which the child is killed. Each round moves the kill one
    // operation further.
    for (int n = 1; n < 100; ++n) {
        CopiaCartella(originale, cartella);
        const pid_t figlio = fork();
        ASSERT_GE(figlio, 0);
        if (figlio == 0) {
            // Only the child sets the kill point. Its _exit skips the test framework's exit
            // handlers, so the parent alone reports results.
            engine::ScritturaFile::SimulaArresto(n);
            engine::DrawingEngine dbc;
            NuovaZona(dbc, 10);
            ::_exit(0);
        }
        int stato = 0;
        ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
        // The child must either be killed by SIGKILL or end normally with status 0; any other end
        // fails the test.
        const bool ucciso = WIFSIGNALED(stato) && WTERMSIG(stato) == SIGKILL;
        ASSERT_TRUE(ucciso || (WIFEXITED(stato) && WEXITSTATUS(stato) == 0));
        // Recovers the folder as the next opening would, before either store is read.
        project::ModificaProgetto::Ripristina(cartella, lavoro);
        const auto trovato = RigheEEntita();
        EXPECT_EQ(trovato.first, trovato.second) << "killed before operation " << n;
        // Either both stores are as before, or both hold the two zones.
        EXPECT_TRUE(trovato == prima || trovato.first.size() == 2) << n;
        EXPECT_FALSE(engine::GiornaleRipristino::Esiste(main + ".dbf"));
        // A child that ran to the end was never killed: n has passed the change's last operation,
        // so the loop stops.
        if (!ucciso)
            break;
        ++uccisi;
    }
    EXPECT_GE(uccisi, 5);
}

TEST_F(Modifica, AFailedWriteAtEveryOperationLeavesBothAsBefore)
{
    engine::DrawingEngine dbc;
    NuovaZona(dbc, 0);
    const auto prima = RigheEEntita();
    int fallite = 0;
    for (int n = 1; n < 100; ++n) {
        // The n-th write fails with ENOSPC. The zone number 10 * n is new in each round; for
        // example n = 3 adds zone 30.
        engine::ScritturaFile::SimulaGuasto(n, ENOSPC);
        const int errore = testsupport::NumeroErrore([&] { NuovaZona(dbc, 10 * n); });
        // The failure is switched off before RigheEEntita, so its own reads are not failed.
        engine::ScritturaFile::SimulaGuasto(0, 0);
        const auto trovato = RigheEEntita();
        EXPECT_EQ(trovato.first, trovato.second) << "failed at operation " << n;
        // A change that raised no error wrote fewer than n times and completed, so the loop ends.
        if (errore == 0)
            break;
        EXPECT_EQ(errore, platform::codici::DiscoPieno);
        EXPECT_EQ(trovato, prima) << "failed at operation " << n;
        ++fallite;
    }
    EXPECT_GE(fallite, 5);
}

} // namespace
