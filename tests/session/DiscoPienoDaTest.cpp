#include "CanvasFixture.h"

#include "GuastoSqlite.h"
#include "app/GestioneErrori.h"
#include "app/InterfacciaProgetto.h"
#include "app/SalvaLavoro.h"
#include "app/ScambioProgetto.h"
#include "engine/ScritturaFile.h"
#include "platform/MessageService.h"
#include "project/EstensioneUSP.h"
#include "project/FabbricaProgetto.h"
#include "project/ModificaProgetto.h"
#include "units/Aerotermi.h"
#include "units/PosizionaUSP.h"

#include <QThreadPool>
#include <cerrno>
#include <functional>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

// A disk that fills up during a command and stays full: every write from
// the n-th file operation of the command on fails, the project database's
// own pages and journals as well as the drawing's files. Whatever n, the
// failed command is told in one box, with the full disk as its cause.
namespace
{

// SQLite's writes counted among the file operations of the test hooks
// (engine::ScritturaFile::SimulaGuasto), so that one count covers both
// stores: a layer over the tests' SQLite shim whose write asks the hook
// first, refused as SQLite's file layer refuses a full disk.
class ScrittureContate
{
public:
    static void Installa()
    {
        testsupport::GuastoSqlite::Installa();
        Stato& s = S();
        if (!s.sotto) {
            s.sotto = sqlite3_vfs_find(nullptr);
            s.vfs = *s.sotto;
            s.vfs.zName = "kv-contate";
            s.vfs.pNext = nullptr;
            s.vfs.xOpen = &Apri;
        }
        sqlite3_vfs_register(&s.vfs, 1);
        db::dettaglio::ConnessioniInattive::Chiudi();
    }
    static void Togli()
    {
        db::dettaglio::ConnessioniInattive::Chiudi();
        sqlite3_vfs_unregister(&S().vfs);
    }

private:
    struct Stato {
        sqlite3_vfs* sotto = nullptr;
        sqlite3_vfs vfs{};
        sqlite3_io_methods metodi{};
        int (*scrivi)(sqlite3_file*, const void*, int, sqlite3_int64) = nullptr;
    };
    static Stato& S()
    {
        static Stato s;
        return s;
    }
    static int Scrivi(sqlite3_file* f, const void* dati, int n, sqlite3_int64 posizione)
    {
        try {
            engine::ScritturaFile::Operazione(QStringLiteral("sqlite"));
        } catch (const platform::Errore& e) {
            errno = e.Numero() == platform::codici::DiscoPieno ? ENOSPC : EIO;
            return e.Numero() == platform::codici::DiscoPieno ? SQLITE_FULL : SQLITE_IOERR_WRITE;
        }
        return S().scrivi(f, dati, n, posizione);
    }
    // The file as the shim opens it, with the shim's own methods but the write.
    static int Apri(sqlite3_vfs*, sqlite3_filename nome, sqlite3_file* f, int flag, int* uscita)
    {
        Stato& s = S();
        const int rc = s.sotto->xOpen(s.sotto, nome, f, flag, uscita);
        if (rc != SQLITE_OK || !f->pMethods)
            return rc;
        if (!s.scrivi) {
            s.metodi = *f->pMethods;
            s.scrivi = s.metodi.xWrite;
            s.metodi.xWrite = &Scrivi;
        }
        f->pMethods = &s.metodi;
        return SQLITE_OK;
    }
};

class DiscoPienoDa : public CanvasFixture
{
protected:
    static constexpr double U = 100;

    void SetUp() override
    {
        ScrittureContate::Installa();
        units::InstallaAerotermi();
        CanvasFixture::SetUp();
        app::IMPOSTAZIONI.ARCHIVIOTH =
            testsupport::CartellaProgramma() + "/archivi/ArchCalidorane.dat";
        p->Unita = U;
        p->PassoHSnap = p->PassoVSnap = 1 / U;
        Vista(-300, -300, 2300, 2300);
        DisegnaLocale({{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}});
        ASSERT_TRUE(DisegnaZona(0, 0, 400, 800));
        app::IMPOSTAZIONI.LINGUA = 3000; // German
        app::InstallaTestiPulsanti();
    }
    void TearDown() override
    {
        engine::ScritturaFile::SimulaGuasto(0, 0);
        platform::ImpostaTestiPulsanti({});
        platform::ImpostaTestiMessaggi({});
        CanvasFixture::TearDown();
        project::DisinstallaEstensione<project::EstensioneUSP>();
        ScrittureContate::Togli();
    }

    // What a run in a child told: its file operations and its boxes.
    struct Esito {
        int operazioni = 0;
        QStringList scatole; // "title: text" of each error or warning box
        bool pieno = true;   // every box names the full disk (error 61) as its cause
    };

    // Runs the command in a child, the disk full from its n-th file
    // operation on (none when n = 0); boxes are answered Ignore.
    Esito Figlio(int n, const std::function<void()>& comando)
    {
        QCoreApplication::processEvents();
        while (p->DBC().CompletaResa())
            QCoreApplication::processEvents();
        testsupport::SvuotaPoolQt();
        int canale[2];
        if (::pipe(canale) != 0)
            return Esito{-1, {}, true};
        const pid_t figlio = ::fork();
        if (figlio == 0) {
            ::close(canale[0]);
            ::alarm(120);
            for (int r = 0; r < 5; ++r)
                testsupport::Messaggi().Prevedi(platform::rIgnora);
            engine::ScritturaFile::SimulaGuasto(n, ENOSPC, true);
            comando();
            // What the command left to the event loop (a redraw, a paint).
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            QStringList righe{QString::number(engine::ScritturaFile::OperazioniContate())};
            for (const auto& m : testsupport::Messaggi().Messaggi())
                if (m.icona == platform::Icona::Critica || m.icona == platform::Icona::Esclamazione)
                    righe << m.titolo + ": " + m.testo;
            const QByteArray b = righe.join(QChar(0x1e)).toUtf8();
            ::_exit(::write(canale[1], b.constData(), size_t(b.size())) == b.size() ? 0 : 4);
        }
        ::close(canale[1]);
        QByteArray b;
        char buf[4096];
        for (ssize_t r; (r = ::read(canale[0], buf, sizeof buf)) > 0;)
            b.append(buf, r);
        ::close(canale[0]);
        int stato = 0;
        ::waitpid(figlio, &stato, 0);
        EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << "child status " << stato;
        QStringList righe = QString::fromUtf8(b).split(QChar(0x1e));
        Esito e;
        e.operazioni = righe.takeFirst().toInt();
        e.scatole = righe;
        const QString titolo = app::TitoloMostraErrore(platform::codici::DiscoPieno);
        for (const QString& s : e.scatole)
            e.pieno = e.pieno && s.contains(titolo) && s.contains(app::CaricaTesto(891));
        return e;
    }

    // The command with the disk full from each of its file operations on:
    // one box at most, naming the full disk. Each run starts from the
    // project's files as they were (the child writes the parent's).
    void Prova(const char* nome, const std::function<void()>& comando)
    {
        SCOPED_TRACE(nome);
        p->DBC().SalvaTutto();
        const QMap<QString, QByteArray> originale = File();
        const Esito intero = Figlio(0, comando);
        ASSERT_GT(intero.operazioni, 2);
        ASSERT_EQ(intero.scatole, QStringList());
        int detti = 0;
        for (int n = 1; n <= intero.operazioni; ++n) {
            const std::string dove = "disk full from operation " + std::to_string(n) + " of " +
                                     std::to_string(intero.operazioni);
            Rimetti(originale);
            const Esito e = Figlio(n, comando);
            EXPECT_LE(e.scatole.size(), 1) << dove << ":\n" << e.scatole.join('\n').toStdString();
            EXPECT_TRUE(e.pieno) << dove << ":\n" << e.scatole.join('\n').toStdString();
            detti += !e.scatole.isEmpty();
        }
        EXPECT_GT(detti, 0);
        Rimetti(originale);
    }

    // The project folder's files by name.
    QMap<QString, QByteArray> File() const
    {
        QMap<QString, QByteArray> file;
        for (const QString& f : QDir(cartella).entryList(QDir::Files | QDir::Hidden)) {
            QFile in(cartella + f);
            file[f] = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
        }
        return file;
    }
    // Puts them back, each written over in place (the window keeps its
    // connections on them); a file made since goes.
    void Rimetti(const QMap<QString, QByteArray>& file) const
    {
        db::dettaglio::ConnessioniInattive::Chiudi();
        for (const QString& f : QDir(cartella).entryList(QDir::Files | QDir::Hidden))
            if (!file.contains(f))
                QFile::remove(cartella + f);
        for (auto it = file.begin(); it != file.end(); ++it) {
            QFile out(cartella + it.key());
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(it.value());
        }
    }
};

} // namespace

TEST_F(DiscoPienoDa, ZoneCreationIsToldOnce)
{
    Prova("zone creation", [&] {
        p->azione("mnCreaZona")->trigger();
        Punta(800, 0);
        Muovi(1000, 400);
        Punta(1200, 800);
        Muovi(1100, 700);
        if (Modo() == 6)
            Destro(1100, 700);
    });
}

TEST_F(DiscoPienoDa, ADoorUnitTurnedIsToldOnce)
{
    units::RisultatoUSP dati;
    dati.portata = 346;
    dati.dp = 1859;
    dati.resa = 5200;
    const units::NuovaUSP u{200,
                            600,
                            Valore("SELECT id_grafico FROM DatiZone WHERE Zona = 1").toString(),
                            Valore("SELECT ID FROM DatiZone WHERE Zona = 1").toInt(),
                            1,
                            1,
                            "KVA 08-2",
                            1,
                            dati};
    ASSERT_TRUE(app::ConGestioneErrori("PosizionaUSP", [&] { units::InserisciUSP(*p, u); }));
    ASSERT_EQ(Conta("DatiUSP"), 1);
    p->sdOptions_BtnClick(qint16(project::mProgetto::IndicePagina(project::Pagina::DisegnoUSP)));
    Prova("door unit turned", [&] {
        Scegli("mnRuotaP180");
        Destro(200, 600);
    });
}

// A save-as into a new folder, the disk full from each of its file
// operations on: told once, with the full disk as the cause; a copy that
// is in place whole is not told as failed.
TEST_F(DiscoPienoDa, ASaveAsIsToldOnce)
{
    project::InstallaFinestraProgetto();
    const QString copia = testsupport::CartellaTemporanea() + "/Copia";
    const QString fallito = app::CaricaTesto(792).arg(copia);
    const auto salva = [&] {
        QDir(copia).removeRecursively();
        app::CopiaFileLavoro(*p, copia);
    };
    p->DBC().SalvaTutto();
    const Esito intero = Figlio(0, salva);
    ASSERT_GT(intero.operazioni, 2);
    ASSERT_EQ(intero.scatole, QStringList());
    int detti = 0, complete = 0;
    for (int n = 1; n <= intero.operazioni; ++n) {
        const std::string dove = "disk full from operation " + std::to_string(n) + " of " +
                                 std::to_string(intero.operazioni);
        const Esito e = Figlio(n, salva);
        const QString tutte = e.scatole.join('\n');
        EXPECT_LE(e.scatole.size(), 1) << dove << ":\n" << tutte.toStdString();
        EXPECT_TRUE(e.pieno) << dove << ":\n" << tutte.toStdString();
        // The copy's database moves in last: there and no swap pending, it is whole.
        if (QFileInfo::exists(copia + "/PrjCalidorane.dat") && !app::ScambioInterrotto(copia)) {
            ++complete;
            EXPECT_FALSE(tutte.contains(fallito)) << dove << ":\n" << tutte.toStdString();
        }
        detti += !e.scatole.isEmpty();
    }
    EXPECT_GT(detti, 0);
    EXPECT_GT(complete, 0); // the disk filled up after the copy was in, too
    app::ImpostaFabbricaProgetto(nullptr);
}
