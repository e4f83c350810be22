// File > New over a project with a drawing, stopped at each of its file
// operations: reopened, the folder holds the old project whole or the new,
// empty one whole, and nothing of the attempt.
#include "ComandiAtomiciFixture.h"

#include "GuastoSqlite.h"
#include "app/DatabaseProgetto.h"
#include "app/GestioneLavori.h"
#include "app/OperazioniFile.h"
#include "app/RegistroLavori.h"
#include "app/ScambioProgetto.h"
#include "app/mGestioneProgetti.h"
#include "project/FabbricaProgetto.h"

#include <QDirIterator>

namespace
{

class NuovoProgettoInterrotto : public ComandiAtomici
{
protected:
    QString originale; // the old project, kept aside

    void SetUp() override
    {
        ComandiAtomici::SetUp();
        project::InstallaFinestraProgetto();
        app::InstallaTestiPulsanti(); // the causes of file operations in the language
        app::IMPOSTAZIONI.LAVORI = testsupport::CartellaTemporanea();
        app::IMPOSTAZIONI.MASTER = testsupport::CartellaTemporanea() + "/Master/";
        app::CreaMaster(app::IMPOSTAZIONI.MASTER + app::NomeFileMaster);
        app::ImpostaEsecuzioneGestione([this](app::mGestioneProgetti& d) {
            d.FilePath = cartella;
            d.ChiusoConOK = true;
        });
        // The old project: an outline, a zone and its strips.
        DisegnaLocale({{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}});
        ASSERT_TRUE(DisegnaZona(0, 0, 400, 800));
        Strisce(1);
        ASSERT_GT(Conta("LunghezzeStriscie"), 0);
        p.reset();
        originale = testsupport::CartellaTemporanea() + "/originale";
        Copia(cartella, originale);
    }
    void TearDown() override
    {
        app::ImpostaGuastoFile(nullptr);
        app::ImpostaEsecuzioneGestione(nullptr);
        app::ImpostaFabbricaProgetto(nullptr);
        platform::ImpostaTestiPulsanti({});
        platform::ImpostaTestiMessaggi({});
        ComandiAtomici::TearDown();
    }

    // Opens the folder as the program does (an interrupted swap mended,
    // what killed writers left removed), shown as the fixture shows it.
    bool Riapri()
    {
        p.reset();
        db::dettaglio::ConnessioniInattive::Chiudi();
        auto* f = dynamic_cast<project::mProgetto*>(app::ApriLavoro(cartella));
        if (!f)
            return false;
        p.reset(f);
        p->resize(1400, 900);
        p->show();
        p->sdOptions_BtnClick(1);
        QApplication::processEvents();
        p->Unita = U;
        p->StatoSnap = true;
        p->PassoHSnap = p->PassoVSnap = 1 / U;
        p->PrimoNodoSnapX = p->PrimoNodoSnapY = 0;
        Vista(-300, -300, 2300, 2300);
        return true;
    }
    // The old project back in the folder, nothing else.
    void Ripristina()
    {
        p.reset();
        db::dettaglio::ConnessioniInattive::Chiudi();
        QDir(cartella).removeRecursively();
        Copia(originale, cartella);
    }
    // What an attempt may leave: private folders, records, journals, copies.
    QStringList Resti() const
    {
        QStringList resti;
        QDirIterator it(testsupport::CartellaTemporanea(),
                        QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next(), nome = it.fileName();
            if (nome.contains(".salva") || nome.contains(".nuovo") || nome.contains(".vecchio") ||
                nome.contains("-journal") || nome.contains("~") || nome.endsWith(".tmp") ||
                nome.contains(".kv-copia") || nome == app::NomeRecordCopia ||
                nome == app::ScambioProgetto::NomeGiornale)
                resti << f;
        }
        return resti;
    }
    // The file operations (renames, removals) of a File > New counted, the
    // process killed before the n-th or each one failing from it on.
    static void FermaOperazioneFile(int n, bool uccidi)
    {
        static int contate;
        contate = 0;
        app::ImpostaGuastoFile([n, uccidi](const QString&, const QString&) {
            if (++contate < n || n == 0)
                return true;
            if (uccidi)
                ::kill(::getpid(), SIGKILL);
            errno = EIO;
            return false;
        });
    }
    struct Esito {
        int prove = 0, vecchi = 0, nuovi = 0, strisce = 0;
    };
    QString vecchio, nuovo; // the states of the old and the new project
    int scritture = 0;      // the writes of a whole File > New
    int operazioniFile = 0; // its renames and removals
    QMap<QString, Esito> esiti;

    // The old project's state, then the whole command once: the new
    // project's state and the operations.
    void Misura()
    {
        ASSERT_TRUE(Riapri());
        vecchio = Stato();
        const Uscita intera = Figlio(Fermata::Intero, 0, [] { Nuovo(); });
        ASSERT_EQ(intera.codice, 0);
        EXPECT_EQ(intera.detti, 0);
        ASSERT_TRUE(Riapri());
        nuovo = Stato();
        ASSERT_NE(nuovo, vecchio);
        EXPECT_TRUE(Resti().isEmpty()) << Resti().join('\n').toStdString();
        scritture = intera.operazioni;
        Ripristina();
        ASSERT_TRUE(Riapri());
        static int contate;
        contate = 0;
        operazioniFile = Figlio(Fermata::Intero, 0, [] {
                             app::ImpostaGuastoFile([](const QString&, const QString&) {
                                 ++contate;
                                 return true;
                             });
                             Nuovo();
                             ::_exit(contate);
                         }).codice;
        ASSERT_GT(scritture, 10);
        ASSERT_GT(operazioniFile, 5);
        std::printf("[ stops ] %d writes and %d renames or removals in a whole File > New\n",
                    scritture, operazioniFile);
    }

    // File > New over the old project, stopped at its n-th operation; then
    // the folder reopened.
    void Prova(const QString& modo, int n, Fermata fermata, const std::function<void()>& comando)
    {
        SCOPED_TRACE((modo + " at operation %1").arg(n).toStdString());
        Ripristina();
        ASSERT_TRUE(Riapri());
        testsupport::Messaggi().Azzera();
        const Uscita u = Figlio(fermata, n, comando);
        ASSERT_TRUE(u.codice == -1 || u.codice == 0 || u.codice == 1) << u.codice;
        // A failure is told once at most, a full disk as such.
        EXPECT_LE(u.detti, 1);
        if (fermata == Fermata::Pieno)
            EXPECT_EQ(u.pieni, u.detti);
        testsupport::Messaggi().Azzera();
        for (int i = 0; i < 3; ++i)
            testsupport::Messaggi().Prevedi(platform::rOK); // an interrupted swap mended
        ASSERT_TRUE(Riapri());
        // A swap it finished or undid is told as a new project's.
        const QString c = QDir::cleanPath(cartella);
        for (const auto& m : testsupport::Messaggi().Messaggi())
            EXPECT_TRUE(m.testo == app::CaricaTesto(1374).arg(c) ||
                        m.testo == app::CaricaTesto(1375).arg(c))
                << m.testo.toStdString();
        const QString stato = Stato();
        Esito& e = esiti[modo];
        ++e.prove;
        EXPECT_TRUE(stato == vecchio || stato == nuovo);
        EXPECT_EQ(DiscordanzeSuDisco(), QStringList());
        EXPECT_TRUE(Resti().isEmpty()) << Resti().join('\n').toStdString();
        if (stato == vecchio) {
            // A command that ran to its end without the new project said so.
            if (u.codice != -1)
                EXPECT_EQ(u.detti, 1);
            ++e.vecchi;
            return;
        }
        ++e.nuovi;
        // In the new project, a few times per kind of stop: Draw draws a
        // zone's strips.
        if (e.nuovi % 8 != 1)
            return;
        testsupport::Messaggi().Azzera();
        DisegnaLocale({{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}});
        ASSERT_TRUE(DisegnaZona(0, 0, 400, 800));
        Strisce(1);
        EXPECT_GT(Conta("LunghezzeStriscie"), 0);
        EXPECT_EQ(DiscordanzeInMemoria(), QStringList());
        EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty());
        ++e.strisce;
    }
    // What the runs of a kind of stop found: some left the old project, and
    // with `nuovi` some the new one.
    void Riassumi(const QString& modo, bool nuovi)
    {
        const Esito& e = esiti[modo];
        std::printf("[ stops ] %s: %d runs, %d old, %d new (%d drew strips)\n", qPrintable(modo),
                    e.prove, e.vecchi, e.nuovi, e.strisce);
        EXPECT_GT(e.vecchi, 0) << modo.toStdString();
        if (nuovi)
            EXPECT_GT(e.strisce, 0) << modo.toStdString();
    }

    static void Nuovo()
    {
        for (int i = 0; i < 4; ++i)
            testsupport::Messaggi().Prevedi(platform::rIgnora);
        app::NuovoLavoro2();
        if (qEnvironmentVariableIsSet("KV_DEBUG"))
            for (const auto& m : testsupport::Messaggi().Messaggi())
                std::fprintf(stderr, "[ box ] %s | %s\n", qPrintable(m.titolo),
                             qPrintable(m.testo));
    }
};

} // namespace

// Killed before each write, and with the disk full from each write on.
TEST_F(NuovoProgettoInterrotto, KilledAtAnyWriteItOpensAsTheOldProjectOrTheNewOneWhole)
{
    Misura();
    for (int n = 1; n <= scritture; ++n)
        Prova("killed at a write", n, Fermata::Arresto, [] { Nuovo(); });
    Riassumi("killed at a write", true);
}

TEST_F(NuovoProgettoInterrotto, WithTheDiskFullFromAnyWriteItOpensAsTheOldProjectOrTheNewOneWhole)
{
    Misura();
    for (int n = 1; n <= scritture; ++n)
        Prova("disk full from a write", n, Fermata::Pieno, [] { Nuovo(); });
    Riassumi("disk full from a write", true);
}

// Killed before each rename or removal, each failing from one on, and the
// project database's writes failing from each one on.
TEST_F(NuovoProgettoInterrotto, StoppedAtAnyRenameRemovalOrDatabaseWriteItOpensWhole)
{
    Misura();
    for (int n = 1; n <= operazioniFile; ++n) {
        Prova("killed at a rename or removal", n, Fermata::Intero, [n] {
            FermaOperazioneFile(n, true);
            Nuovo();
        });
        Prova("failing from a rename or removal", n, Fermata::Intero, [n] {
            FermaOperazioneFile(n, false);
            Nuovo();
        });
    }
    for (int n = 1; n <= 200 && esiti["database writes failing"].nuovi == 0; ++n)
        Prova("database writes failing", n, Fermata::Intero, [n] {
            testsupport::GuastoSqlite::Da(n);
            Nuovo();
            testsupport::GuastoSqlite::Fine();
        });
    Riassumi("killed at a rename or removal", true);
    Riassumi("failing from a rename or removal", true);
    Riassumi("database writes failing", true);
}
