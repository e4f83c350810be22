#pragma once

#include "CanvasFixture.h"

#include "TestSupport.h"
#include "app/GestioneErrori.h"
#include "db/ConnessioniInattive.h"
#include "engine/DatabaseGrafico.h"
#include "engine/GiornaleRipristino.h"
#include "engine/RegistroDatabase.h"
#include "engine/ScritturaFile.h"
#include "network/ReteProgetto.h"
#include "pipes/ComandiTubi.h"
#include "platform/MessageService.h"
#include "platform/TestiMessaggi.h"
#include "project/EstensioneRete.h"
#include "project/EstensioneStrisce.h"
#include "project/EstensioneUSP.h"
#include "project/ModificaProgetto.h"
#include "strips/Strisce.h"
#include "ui/buttonbar/sdBarEX.h"
#include "units/Aerotermi.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QKeyEvent>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// A building of two zones with their strips under a supply-and-return
// main, and the runs that stop a command at every file operation: the
// process killed there, or the write failing there. Reopened, every zone,
// strip, connection and pipe row has its entities and every such entity
// its rows: the project is as before the command or as after it, never
// between.
class ComandiAtomici : public CanvasFixture
{
protected:
    using Lettore = std::function<std::shared_ptr<engine::DatabaseGrafico>(const QString&)>;
    static constexpr double U = 100;

    void SetUp() override
    {
        pipes::InstallaTubi();
        strips::InstallaStrisce();
        units::InstallaAerotermi();
        network::InstallaRete();
        CanvasFixture::SetUp();
        app::IMPOSTAZIONI.ARCHIVIOTH =
            testsupport::CartellaProgramma() + "/archivi/ArchCalidorane.dat";
        p->Unita = U;
        p->PassoHSnap = p->PassoVSnap = 1 / U;
        Vista(-300, -300, 2300, 2300);
    }
    void TearDown() override
    {
        engine::ScritturaFile::SimulaGuasto(0, 0);
        CanvasFixture::TearDown();
        project::DisinstallaEstensione<project::EstensioneStrisce>();
        project::DisinstallaEstensione<project::EstensioneTubi>();
        project::DisinstallaEstensione<project::EstensioneUSP>();
        project::DisinstallaEstensione<project::EstensioneRete>();
    }

    // Sizes the zone's strips (three vertical lines, same-side connections
    // at the top) and lays them out.
    void Strisce(int zona)
    {
        qint32 calid = 0;
        {
            db::Database d(FileLavoro());
            const QVariant id = d.Valore("SELECT ID FROM DatiZone WHERE Zona = ?", {zona});
            d.Execute("UPDATE DatiCalidorane SET Modello = 'Striscia radiante KV 300', "
                      "ModelloBreve = 'KV3', LarghezzaStriscia = 0.3, NLinee = 3, "
                      "LunghezzaLinee = 6, Orientamento = 'Verticale - Attacco superiore', "
                      "TipoAndataRitorno = 0, ValoreY = 1, TipoDiCalcolo = 1, Resa = 1200, "
                      "DpLinea = 250, InterasseLinee = 1 WHERE IDZona = ?",
                      {id});
            calid = d.Valore("SELECT ID FROM DatiCalidorane WHERE IDZona = ?", {id}).toInt();
        }
        bool ingresso = true;
        p->Sottosistema<project::EstensioneStrisce>().DisegnaStrisce(calid, U, ingresso, "0", 0);
    }

    // Zones A and B laid out under a supply-and-return main from the plant
    // room along y = 1000.
    void Edificio()
    {
        DisegnaLocale({{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}});
        ASSERT_TRUE(DisegnaZona(0, 0, 400, 800));
        ASSERT_TRUE(DisegnaZona(400, 0, 800, 800));
        Strisce(1);
        Strisce(2);
        p->sdOptions_BtnClick(
            qint16(project::mProgetto::IndicePagina(project::Pagina::DisegnoTubi)));
        RispondiPick({{-200, 1000}});
        emit p->tlbFunzioniTubi()->BtnClick(0, QString());
        emit p->tlbFunzioniTubi()->BtnClick(1, QString());
        Punta(-200, 1110);
        Punta(2000, 1000);
        Punta(-100, 1000);
        Scegli("mnTerminaIns");
        Destro(2000, 1000);
        ASSERT_EQ(Conta("DatiTubi"), 2);
        ASSERT_TRUE(testsupport::Messaggi().Messaggi().isEmpty());
    }

    // A pipe run of the pipe bar's button from node to node.
    void Tubo(int pulsante, double x1, double y1, double x2, double y2)
    {
        emit p->tlbFunzioniTubi()->BtnClick(qint16(pulsante), QString());
        Punta(x1, y1);
        Punta(x2, y2);
        Scegli("mnTerminaIns");
        Destro(x2, y2);
    }

    // Entities of a database by trimmed id: layer name and type.
    struct Entita {
        QString layer, tipo;
    };
    static QHash<QString, Entita> LeggiEntita(const engine::DatabaseGrafico& db)
    {
        QHash<QString, QString> layer;
        QHash<QString, Entita> e;
        for (uint32_t n = db.Primo(); n; n = db.Successivo(n)) {
            const QString s = db.Campo(n, "SECTION").trimmed(), id = db.Campo(n, "ID").trimmed();
            if (s == "L")
                layer[id] = db.Campo(n, "DESCR").trimmed();
            else if (s == "E" && !e.contains(id))
                e[id] = {db.Campo(n, "LAYER").trimmed(), db.Campo(n, "DESCR").trimmed()};
        }
        for (Entita& x : e)
            x.layer = layer.value(x.layer);
        return e;
    }
    QStringList Colonna(db::Database& d, const QString& sql)
    {
        QStringList r;
        db::Recordset rs(d, sql);
        for (; !rs.EOF_(); rs.MoveNext())
            for (int i = 0; i < rs.FieldCount(); ++i)
                if (!rs[i].Testo().trimmed().isEmpty())
                    r << rs[i].Testo().trimmed();
        return r;
    }

    // What does not match between rows and entities; empty when all does.
    QStringList Discordanze(const Lettore& leggi)
    {
        const auto main = LeggiEntita(*leggi(p->NomeDBGraficoMAIN));
        const auto calid = LeggiEntita(*leggi(p->NomeDBGraficoCALID));
        db::Database d(FileLavoro());
        const QStringList zone = Colonna(d, "SELECT id_grafico FROM DatiZone");
        const QStringList strisce = Colonna(
            d, "SELECT id_graficoStriscia, id_graficoAttacco1, id_graficoAttacco2, "
               "id_graficoAttacco3, id_graficoAttacco4, id_graficoTesto FROM LunghezzeStriscie");
        const QStringList unita = Colonna(d, "SELECT id_graficoUSP, id_graficoAttacco1, "
                                             "id_graficoAttacco2, id_graficoTesto FROM DatiUSP");
        const QStringList tubi = Colonna(d, "SELECT id_grafico FROM DatiTubi");
        QStringList r;
        for (const QString& z : zone)
            if (!main.contains(z))
                r << "zone row without polygon " + z;
        for (const QString& s : strisce + unita)
            if (!calid.contains(s))
                r << "strip row without entity " + s;
        for (const QString& t : tubi)
            if (!main.contains(t))
                r << "pipe row without lines " + t;
        for (auto it = main.begin(); it != main.end(); ++it) {
            if (it->layer == "ZONA" && !zone.contains(it.key()))
                r << "zone polygon without row " + it.key();
            if ((it->layer.contains("ANDATA") || it->layer.contains("RITORNO")) &&
                it->tipo == "LINE" && !tubi.contains(it.key()))
                r << "pipe line without row " + it.key() + " on " + it->layer;
        }
        for (auto it = calid.begin(); it != calid.end(); ++it)
            if (!(strisce + unita).contains(it.key()))
                r << "strip entity without row " + it.key() + " on " + it->layer;
        // Node numbers are drawn from the network's results, never without.
        const bool risultati = d.Valore("SELECT COUNT(*) FROM DatiTubiCalcolo").toInt() > 0;
        for (auto it = main.begin(); it != main.end(); ++it)
            if (it->layer.startsWith("NUMERI") && !risultati)
                r << "node number without results " + it.key();
        return r;
    }
    QStringList DiscordanzeSuDisco()
    {
        return Discordanze([](const QString& n) { return engine::DatabaseGrafico::Apri(n); });
    }
    QStringList DiscordanzeInMemoria()
    {
        return Discordanze([](const QString& n) {
            auto db = engine::RegistroDatabase::Aperto(n);
            return db ? db : engine::DatabaseGrafico::Apri(n);
        });
    }
    // What the command changes, exactly: the rows it writes and every
    // entity of the two drawings (id, layer, type, geometry).
    QString Stato()
    {
        QStringList r;
        db::Database d(FileLavoro());
        for (const char* t : {"DatiZone", "DatiCalidorane", "LunghezzeStriscie", "DatiUSP",
                              "DatiSottozone", "DatiTubiCalcolo", "DatiAnalisiReti"})
            r << QString::number(d.Valore(QString("SELECT COUNT(*) FROM ") + t).toInt());
        r << d.Valore("SELECT LocaleDisegnato FROM DatiGenerali").toString();
        // The results: the pipes of the saved networks and the pump figures.
        r << Colonna(d, "SELECT QualeRete || ':' || ID_Tratto || ':' || TRIM(DNTubo) FROM "
                        "DatiAnalisiReti ORDER BY QualeRete, ID_Tratto")
                 .join(' ');
        r << d.Valore("SELECT COALESCE(PortataPompa, 'null') || ' ' || COALESCE(PrevalenzaPompa_A, "
                      "'null') FROM DatiGenerali")
                 .toString();
        r << Colonna(d, "SELECT NomeAerotermo || ':' || PortataUSP FROM DatiUSP").join(' ');
        r << Colonna(d, "SELECT id_grafico || ':' || OrdineSegmento || ':' || "
                        "round(VX1, 2) || ',' || round(VY1, 2) || ',' || round(VX2, 2) || ',' "
                        "|| round(VY2, 2) FROM DatiTubi ORDER BY id_grafico, OrdineSegmento")
                 .join(' ');
        for (const QString& nome : {p->NomeDBGraficoMAIN, p->NomeDBGraficoCALID}) {
            const auto db = engine::DatabaseGrafico::Apri(nome);
            QHash<QString, QString> layer;
            QStringList e;
            for (uint32_t n = db->Primo(); n; n = db->Successivo(n)) {
                const QString s = db->Campo(n, "SECTION").trimmed();
                if (s == "L")
                    layer[db->Campo(n, "ID").trimmed()] = db->Campo(n, "DESCR").trimmed();
                if (s != "E")
                    continue;
                QStringList campi;
                for (const char* c :
                     {"ID", "LAYER", "DESCR", "VX1", "VY1", "VX2", "VY2", "RAD", "ECOLOR"})
                    campi << db->Campo(n, c).trimmed();
                e << campi.join('|');
            }
            for (QString& x : e)
                x = x.section('|', 0, 0) + '|' + layer.value(x.section('|', 1, 1)) + '|' +
                    x.section('|', 2);
            e.sort();
            r << e.join('\n');
            QStringList nomi = layer.values(); // a zone's own layer too
            nomi.sort();
            r << nomi.join(' ');
        }
        return r.join('\n');
    }
    // Files written over in place (connections open on them stay valid);
    // files the source lacks go. Idle connections kept on them are closed:
    // a program opening a project after a crash has none.
    static void Copia(const QString& da, const QString& a)
    {
        db::dettaglio::ConnessioniInattive::Chiudi();
        QDir().mkpath(a);
        const QStringList sorgenti = QDir(da).entryList(QDir::Files | QDir::Hidden);
        for (const QString& f : QDir(a).entryList(QDir::Files | QDir::Hidden))
            if (!sorgenti.contains(f))
                QFile::remove(a + "/" + f);
        for (const QString& f : sorgenti) {
            QFile in(da + "/" + f), out(a + "/" + f);
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(in.readAll());
        }
    }

    enum class Fermata { Arresto, Guasto, Intero, Casuale, Pieno }; // Pieno: full from n on
    struct Uscita {
        int codice = 0;     // -1: killed; else the child's exit code
        int operazioni = 0; // the file operations of a whole run
        qint64 durata = 0;  // of a whole run, in microseconds
        int detti = 0;      // error and warning boxes the child showed
        int pieni = 0;      // of those, the ones telling a full disk as its cause
    };

    // Runs the command in a child: killed before its n-th file operation
    // (Arresto), the write failing there (Guasto: the child checks its own
    // memory, exiting 3 when it does not match), whole (Intero), or killed
    // from here n microseconds after it began (Casuale). The child hands
    // back its file operations and the error and warning boxes it showed.
    Uscita Figlio(Fermata modo, qint64 n, const std::function<void()>& comando)
    {
        // No painting in flight at the fork, and no idle thread of Qt's
        // pool: threads are not copied. The child paints on its own thread
        // (the engine's bands) or on pool threads it starts.
        QCoreApplication::processEvents();
        while (p->DBC().CompletaResa())
            QCoreApplication::processEvents();
        testsupport::SvuotaPoolQt();
        int canale[2];
        if (::pipe(canale) != 0)
            return {-2};
        QElapsedTimer tempo;
        tempo.start();
        const pid_t figlio = fork();
        if (figlio == 0) {
            ::close(canale[0]);
            // A child that waits for nothing ends (-3); a whole command under the
            // sanitizers on a busy machine can take well over 30 s.
            ::alarm(120);
            // A command that asks for a point again after a failure is
            // left with Escape once the script has no more answers.
            QTimer fuga;
            int attese = 0;
            QObject::connect(&fuga, &QTimer::timeout, [this, &attese] {
                attese = V() && V()->InScelta() && risposte.empty() ? attese + 1 : 0;
                if (attese < 10)
                    return;
                attese = 0;
                QKeyEvent k(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(V(), &k);
            });
            fuga.start(50);
            if (modo == Fermata::Arresto)
                engine::ScritturaFile::SimulaArresto(int(n));
            else if (modo == Fermata::Guasto || modo == Fermata::Pieno)
                engine::ScritturaFile::SimulaGuasto(int(n), ENOSPC, modo == Fermata::Pieno);
            else
                engine::ScritturaFile::SimulaGuasto(0, 0);
            try {
                comando();
            } catch (...) {
                ::_exit(5); // passed the program's error handling
            }
            const bool fallito = engine::ScritturaFile::GuastoAvvenuto();
            int detti = 0, pieni = 0;
            for (const auto& m : testsupport::Messaggi().Messaggi()) {
                detti +=
                    m.icona == platform::Icona::Critica || m.icona == platform::Icona::Esclamazione;
                pieni += m.titolo == app::TitoloMostraErrore(platform::codici::DiscoPieno) &&
                         m.testo.contains(app::CaricaTesto(891));
            }
            const int operazioni = engine::ScritturaFile::OperazioniContate();
            engine::ScritturaFile::SimulaGuasto(0, 0);
            if (modo == Fermata::Intero)
                for (const auto& m : testsupport::Messaggi().Messaggi())
                    std::fprintf(stderr, "[ child ] %s\n", qPrintable(m.testo));
            const int dati[3] = {operazioni, detti, pieni};
            if (::write(canale[1], dati, sizeof dati) != sizeof dati)
                ::_exit(4);
            ::_exit(fallito && !DiscordanzeInMemoria().isEmpty() ? 3 : fallito ? 1 : 0);
        }
        ::close(canale[1]);
        if (figlio > 0 && modo == Fermata::Casuale) {
            ::usleep(useconds_t(n));
            ::kill(figlio, SIGKILL);
        }
        Uscita u;
        int stato = 0;
        if (figlio < 0 || waitpid(figlio, &stato, 0) != figlio)
            u.codice = -2;
        else if (WIFSIGNALED(stato) && WTERMSIG(stato) == SIGKILL)
            u.codice = -1;
        else
            u.codice = WIFEXITED(stato) ? WEXITSTATUS(stato) : -3;
        u.durata = tempo.nsecsElapsed() / 1000;
        int dati[3] = {0, 0, 0};
        if (::read(canale[0], dati, sizeof dati) == sizeof dati) {
            u.operazioni = dati[0];
            u.detti = dati[1];
            u.pieni = dati[2];
        }
        ::close(canale[0]);
        return u;
    }

    // A number from the environment, or the default.
    static int Ambiente(const char* nome, int predefinito)
    {
        bool ok = false;
        const int v = qEnvironmentVariableIntValue(nome, &ok);
        return ok ? v : predefinito;
    }

    // Runs the command whole in a child, then stopped at its file
    // operations, killed there and then with a write failing there, and
    // killed at random moments. After each, the folder is reopened (what a
    // stop left settled) and must hold the project exactly as before the
    // command or exactly as after it, with every row matching its entities.
    // Finally the command runs here. The stops: every operation with
    // CV_FERMATE=0 or ogniOperazione, else that many spread evenly from a
    // random first one (CV_SEME repeats a run); CV_CASUALI random kills.
    // What the runs found is printed.
    void Prova(const char* nome, const std::function<void()>& comando, bool ogniOperazione = false)
    {
        SCOPED_TRACE(nome);
        QElapsedTimer tempo;
        tempo.start();
        p->DBC().SalvaTutto();
        const QString prima = Stato();
        const QString originale = testsupport::CartellaTemporanea() + "/originale";
        Copia(cartella, originale);
        const Uscita intero = Figlio(Fermata::Intero, 0, comando);
        ASSERT_EQ(intero.codice, 0);
        ASSERT_GT(intero.operazioni, 2);
        project::ModificaProgetto::Ripristina(cartella, FileLavoro());
        const QString dopo = Stato();
        ASSERT_NE(dopo, prima);
        ASSERT_EQ(DiscordanzeSuDisco(), QStringList());

        const int seme = Ambiente("CV_SEME", int(std::random_device()() % 100000));
        std::mt19937 caso(seme);
        SCOPED_TRACE("CV_SEME=" + std::to_string(seme));
        const int quante =
            ogniOperazione ? 0 : std::min(Ambiente("CV_FERMATE", 16), intero.operazioni);
        std::vector<int> fermate;
        if (quante <= 0 || quante == intero.operazioni) {
            for (int n = 1; n <= intero.operazioni; ++n)
                fermate.push_back(n);
        } else {
            const double passo = double(intero.operazioni) / quante;
            const double primo = std::uniform_real_distribution<double>(0, passo)(caso);
            for (int k = 0; k < quante; ++k)
                fermate.push_back(1 + int(primo + k * passo));
        }
        const int casuali = Ambiente("CV_CASUALI", 4);

        // Per kind of stop: runs stopped, and of those, found as after.
        int fermati[3] = {0, 0, 0}, comeDopo[3] = {0, 0, 0};
        auto controlla = [&](int tipo, const Uscita& u, const std::string& dove) {
            ASSERT_TRUE(u.codice == -1 || u.codice == 0 || u.codice == 1)
                << dove << " exit " << u.codice;
            project::ModificaProgetto::Ripristina(cartella, FileLavoro());
            EXPECT_EQ(DiscordanzeSuDisco(), QStringList()) << dove;
            const QString stato = Stato();
            if (u.codice == 0) {
                EXPECT_EQ(stato, dopo) << dove;
                return;
            }
            ++fermati[tipo];
            if (stato == dopo)
                ++comeDopo[tipo];
            else
                EXPECT_EQ(stato, prima) << dove;
            if (tipo != 1)
                return;
            // A failed write is told once: a command it undid says why, and
            // no failure is told twice.
            EXPECT_LE(u.detti, intero.detti + 1) << dove << ": told more than once";
            if (stato != dopo)
                EXPECT_GE(u.detti, 1) << dove << ": undone without a word";
        };
        for (Fermata modo : {Fermata::Arresto, Fermata::Guasto})
            for (int n : fermate) {
                Copia(originale, cartella);
                const std::string dove =
                    std::string(modo == Fermata::Arresto ? "killed" : "failing") +
                    " at operation " + std::to_string(n);
                controlla(modo == Fermata::Arresto ? 0 : 1, Figlio(modo, n, comando), dove);
            }
        for (int k = 0; k < casuali; ++k) {
            Copia(originale, cartella);
            const qint64 t = std::uniform_int_distribution<qint64>(0, intero.durata)(caso);
            controlla(2, Figlio(Fermata::Casuale, t, comando),
                      "killed after " + std::to_string(t) + " us");
        }
        EXPECT_EQ(fermati[0], int(fermate.size()));
        EXPECT_GT(fermati[1], 0);
        std::printf("[ kill ] %s: %d file operations; killed at %d (%d as after, %d as before); "
                    "a write failing at %d (%d as after); killed at %d random moments (%d as "
                    "after, %d as before); %lld ms\n",
                    nome, intero.operazioni, fermati[0], comeDopo[0], fermati[0] - comeDopo[0],
                    fermati[1], comeDopo[1], fermati[2], comeDopo[2], fermati[2] - comeDopo[2],
                    qint64(tempo.elapsed()));
        Copia(originale, cartella);
        comando();
        risposte.clear();
        p->DBC().SalvaTutto();
        EXPECT_EQ(Stato(), dopo);
        EXPECT_EQ(DiscordanzeSuDisco(), QStringList());
    }

    // The command run with the disk full from its n-th file operation on, the
    // pointer moving on: kept or undone, memory matching rows; undone, it says
    // why once, the full disk as the cause. Boxes answered Ignore (Retry fails).
    void ProvaDiscoPieno(const char* nome, const std::function<void()>& comando)
    {
        SCOPED_TRACE(nome);
        p->DBC().SalvaTutto();
        const QString prima = Stato();
        const QString originale = testsupport::CartellaTemporanea() + "/originale";
        Copia(cartella, originale);
        const Uscita intero = Figlio(Fermata::Intero, 0, comando);
        ASSERT_EQ(intero.codice, 0);
        project::ModificaProgetto::Ripristina(cartella, FileLavoro());
        const QString dopo = Stato();
        ASSERT_NE(dopo, prima);
        const int quante = std::min(intero.operazioni, 24);
        int disfatti = 0;
        for (int k = 0; k < quante; ++k) {
            const int n = 1 + int(double(k) * intero.operazioni / quante);
            const std::string dove = "disk full from operation " + std::to_string(n);
            Copia(originale, cartella);
            for (int r = 0; r < 5; ++r)
                testsupport::Messaggi().Prevedi(platform::rIgnora);
            const Uscita u = Figlio(Fermata::Pieno, n, comando);
            testsupport::Messaggi().Azzera();
            ASSERT_TRUE(u.codice == 0 || u.codice == 1) << dove << " exit " << u.codice;
            project::ModificaProgetto::Ripristina(cartella, FileLavoro());
            const QString stato = Stato();
            EXPECT_TRUE(stato == prima || stato == dopo) << dove;
            EXPECT_LE(u.detti, 1) << dove << ": told more than once";
            EXPECT_EQ(u.pieni, u.detti) << dove << ": told without its cause";
            if (stato != dopo) {
                ++disfatti;
                EXPECT_EQ(u.detti, 1) << dove << ": undone without a word";
            }
        }
        EXPECT_GT(disfatti, 0);
        Copia(originale, cartella);
        project::ModificaProgetto::Ripristina(cartella, FileLavoro());
    }
};
