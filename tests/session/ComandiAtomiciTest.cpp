#include "CanvasFixture.h"

#include "engine/DatabaseGrafico.h"
#include "engine/GiornaleRipristino.h"
#include "engine/RegistroDatabase.h"
#include "engine/ScritturaFile.h"
#include "pipes/ComandiTubi.h"
#include "platform/MessageService.h"
#include "project/EstensioneStrisce.h"
#include "project/ModificaProgetto.h"
#include "strips/Strisce.h"
#include "ui/buttonbar/sdBarEX.h"

#include <QHash>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

// The five commands that write the project database and the drawing,
// stopped at every file operation: the process killed there, or the write
// failing there. Reopened, every zone, strip, connection and pipe row has
// its entities and every such entity its rows: the project is as before the
// command or as after it, never between.
namespace
{

using Lettore = std::function<std::shared_ptr<engine::DatabaseGrafico>(const QString&)>;

class ComandiAtomici : public CanvasFixture
{
protected:
    static constexpr double U = 100;

    void SetUp() override
    {
        pipes::InstallaTubi();
        strips::InstallaStrisce();
        CanvasFixture::SetUp();
        app::IMPOSTAZIONI.ARCHIVIOTH = QStringLiteral(CV_PROGRAM_DIR "/archivi/ArchCalidorane.dat");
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
        db::Database d(FileLavoro(), db::Apertura::SolaLettura);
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
        db::Database d(FileLavoro(), db::Apertura::SolaLettura);
        for (const char* t : {"DatiZone", "DatiCalidorane", "LunghezzeStriscie", "DatiUSP",
                              "DatiSottozone"})
            r << QString::number(d.Valore(QString("SELECT COUNT(*) FROM ") + t).toInt());
        r << d.Valore("SELECT LocaleDisegnato FROM DatiGenerali").toString();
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
                for (const char* c : {"ID", "LAYER", "DESCR", "VX1", "VY1", "VX2", "VY2", "RAD"})
                    campi << db->Campo(n, c).trimmed();
                e << campi.join('|');
            }
            for (QString& x : e)
                x = x.section('|', 0, 0) + '|' + layer.value(x.section('|', 1, 1)) + '|' +
                    x.section('|', 2);
            e.sort();
            r << e.join('\n');
        }
        return r.join('\n');
    }
    // Files written over in place (connections open on them stay valid);
    // files the source lacks go.
    static void Copia(const QString& da, const QString& a)
    {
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

    // Runs the command in a child: stopped before its n-th file operation
    // (modo 0: killed there; 1: the write fails there, and the child checks
    // its own memory, exiting 3 when it does not match), or whole (modo 2).
    // -1 for a child killed, else its exit code.
    int Figlio(int modo, int n, const std::function<void()>& comando)
    {
        const pid_t figlio = fork();
        if (figlio == 0) {
            if (modo == 0)
                engine::ScritturaFile::SimulaArresto(n);
            else if (modo == 1)
                engine::ScritturaFile::SimulaGuasto(n, ENOSPC);
            comando();
            engine::ScritturaFile::SimulaGuasto(0, 0);
            const bool fallito = engine::ScritturaFile::GuastoAvvenuto();
            ::_exit(fallito && !DiscordanzeInMemoria().isEmpty() ? 3 : fallito ? 1 : 0);
        }
        int stato = 0;
        if (figlio < 0 || waitpid(figlio, &stato, 0) != figlio)
            return -2;
        if (WIFSIGNALED(stato) && WTERMSIG(stato) == SIGKILL)
            return -1;
        return WIFEXITED(stato) ? WEXITSTATUS(stato) : -3;
    }

    // Runs the command whole, then stopped at each of its file operations in
    // turn until one run completes: killed there, then with a write failing
    // there. After each, the folder is reopened (what a crash left settled)
    // and must hold the project exactly as before the command or exactly as
    // after it, with every row matching its entities. Finally the command
    // runs here. What the runs found is printed.
    void Prova(const char* nome, const std::function<void()>& comando)
    {
        SCOPED_TRACE(nome);
        p->DBC().SalvaTutto();
        const QString prima = Stato();
        const QString originale = testsupport::CartellaTemporanea() + "/originale";
        Copia(cartella, originale);
        ASSERT_EQ(Figlio(2, 0, comando), 0);
        project::ModificaProgetto::Ripristina(cartella, FileLavoro());
        const QString dopo = Stato();
        ASSERT_NE(dopo, prima);
        ASSERT_EQ(DiscordanzeSuDisco(), QStringList());
        int fermate[2] = {0, 0}, comeDopo[2] = {0, 0};
        for (int modo = 0; modo < 2; ++modo) {
            for (int n = 1; n < 400; ++n) {
                Copia(originale, cartella);
                const int uscita = Figlio(modo, n, comando);
                ASSERT_TRUE(uscita == -1 || uscita == 0 || uscita == 1)
                    << "mode " << modo << " at " << n << " exit " << uscita;
                project::ModificaProgetto::Ripristina(cartella, FileLavoro());
                EXPECT_EQ(DiscordanzeSuDisco(), QStringList()) << "mode " << modo << " at " << n;
                const QString stato = Stato();
                if (uscita == 0) {
                    EXPECT_EQ(stato, dopo) << "mode " << modo << " at " << n;
                    break;
                }
                ++fermate[modo];
                if (stato == dopo)
                    ++comeDopo[modo];
                else
                    EXPECT_EQ(stato, prima) << "mode " << modo << " at " << n;
            }
        }
        EXPECT_GT(fermate[0], 2);
        EXPECT_GT(fermate[1], 2);
        std::printf("[ kill ] %s: killed at %d operations (%d as after, %d as before); a write "
                    "failing at %d (%d as after)\n",
                    nome, fermate[0], comeDopo[0], fermate[0] - comeDopo[0], fermate[1],
                    comeDopo[1]);
        Copia(originale, cartella);
        comando();
        p->DBC().SalvaTutto();
        EXPECT_EQ(Stato(), dopo);
        EXPECT_EQ(DiscordanzeSuDisco(), QStringList());
    }
};

} // namespace

TEST_F(ComandiAtomici, EachCommandIsWholeOrNotAtAllWhereverItStops)
{
    Edificio();
    ASSERT_EQ(DiscordanzeSuDisco(), QStringList());

    Prova("pipe run dividing a main", [&] {
        emit p->tlbFunzioniTubi()->BtnClick(1, QString());
        Punta(1000, 1000);
        Punta(1000, 1500);
        Scegli("mnTerminaIns");
        Destro(1000, 1500);
    });
    Prova("multiple connection", [&] {
        p->azione("mnCollegamentoMultiplo")->trigger();
        Punta(1500, 1000);
        Punta(-100, 100);
        Punta(900, 900);
    });
    Prova("strip Draw replacing a layout", [&] {
        testsupport::Messaggi().Prevedi(platform::rSi);
        Strisce(1);
    });
    Prova("plant room moved with its pipe", [&] {
        RispondiPick({{-200, 600}});
        emit p->tlbFunzioniTubi()->BtnClick(0, QString());
    });
    Prova("plant room deleted with its pipe", [&] {
        testsupport::Messaggi().Prevedi(platform::rSi);
        Scegli("mnCancellaCentrale");
        Destro(-150, 550);
    });
    p->sdOptions_BtnClick(1);
    Prova("zone creation", [&] { DisegnaZona(800, 0, 1200, 800); });
    Prova("zone deletion", [&] {
        testsupport::Messaggi().Prevedi(platform::rSi);
        RispondiPick({{600, 400}});
        C().Comando("mnCancellaZona");
    });
    Prova("pillar placed", [&] {
        RispondiPick({{1500, 1500}, {0, 0, Qt::Key_Escape}});
        C().Comando("mnDisegnaPilastri");
    });
}

TEST_F(ComandiAtomici, TheOutlineIsClosedWholeOrNotAtAll)
{
    Prova("outline closed", [&] {
        DisegnaLocale({{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}});
    });
}
