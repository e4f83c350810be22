/*
 * Damages one or both drawing files of a prepared project on disk, opens the project through
 * app::ApriLavoro, then checks the boxes recorded by the test message service and the bytes left
 * on disk. SetUp draws an outline and a zone, drops the fixture's window, and keeps the good bytes
 * of DBCMain, DBCCalid and the project database. Danneggia restores all three from those copies
 * before damaging one, so every case starts from the same files. The tests open the damaged
 * project, walk its pages with Percorri, run commands, close with Chiudi, and compare box counts,
 * texts and file bytes.
 */
#include "ComandiFixture.h"

#include "Modali.h"
#include "TestSupport.h"
#include "app/GestioneErrori.h"
#include "app/GestioneLavori.h"
#include "app/InterfacciaProgetto.h"
#include "app/mMain.h"
#include "pipes/ComandiTubi.h"
#include "project/EstensioneDimensionamento.h"
#include "project/EstensioneStampe.h"
#include "project/EstensioneStrisce.h"
#include "project/EstensioneTubi.h"
#include "project/FabbricaProgetto.h"
#include "project/GriglieProgetto.h"
#include "reports/StampeProgetto.h"
#include "reports/mStampe.h"
#include "sizing/Dimensionamento.h"
#include "sizing/mDatiZona.h"
#include "strips/Strisce.h"
#include "ui/buttonbar/sdBar.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>

// A project whose main or strip drawing is damaged on disk opens through
// the shell's real opening: the designer is told once, at the opening, in
// their language, which drawing cannot be read and what still works; the
// pages and redraws say nothing more, a command that needs the drawing is
// refused saying why, and the damaged file is never touched.
namespace
{

// Used both as the session language and as the project's own OffsetLingua.
constexpr int kTedesco = 3000;

QByteArray Leggi(const QString& file)
{
    QFile f(file);
    // A file that cannot be opened reads as empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Scrivi(const QString& file, const QByteArray& dati)
{
    QFile f(file);
    // The ASSERT returns from this void helper on failure; the file is truncated, so shorter
    // damaged bytes leave no old tail.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dati);
}

struct Danno {
    const char* caso;
    std::function<QByteArray(const QByteArray&)> applica;
};

const Danno danni[] = {
    {"a header that is not a dBASE header",
     [](const QByteArray& b) { return QByteArray(32, '\x7f') + b.mid(32); }},
    {"cut short", [](const QByteArray& b) { return b.left(b.size() - 50); }},
    {"records overwritten with garbage",
     [](const QByteArray& b) {
         QByteArray r = b;
         // Overwrites 119 bytes, from size-120 to size-2, keeping the last byte; the pattern
         // repeats every 7 bytes, e.g. i%7 = 0 gives 0xff and i%7 = 3 gives 0xfc.
         for (qsizetype i = r.size() - 120; i < r.size() - 1; ++i)
             r[i] = char(0xff - i % 7);
         return r;
     }},
};

class DisegnoDanneggiato : public ComandiFixture
{
protected:
    void SetUp() override
    {
        pipes::InstallaTubi();
        strips::InstallaStrisce();
        sizing::InstallaDimensionamento();
        reports::InstallaStampe();
        project::InstallaFinestraProgetto();
        ComandiFixture::SetUp();
        app::IMPOSTAZIONI.ARCHIVIOTH =
            testsupport::CartellaProgramma() + "/archivi/ArchCalidorane.dat";
        DisegnaLocale({{0, 0}, {80, 0}, {80, 60}, {0, 60}});
        ASSERT_TRUE(DisegnaZona(10, 10, 50, 50));
        // The fixture's window is dropped; each test opens its own through ApriDallaShell.
        p.reset();
        app::IMPOSTAZIONI.LINGUA = kTedesco;
        // The project's own language offset is set to German before its bytes are saved at the end
        // of SetUp, so every restored copy carries it.
        db::Database(FileLavoro()).Execute("UPDATE DatiGenerali SET OffsetLingua = ?", {kTedesco});
        for (const char* base : {"DBCMain", "DBCCalid"})
            buoni[base] = Leggi(File(base));
        lavoro = Leggi(FileLavoro());
        // Boxes from the setup are cleared, so the counts in the tests start at zero.
        testsupport::Messaggi().Azzera();
    }
    void TearDown() override
    {
        // The project factory and the report file chooser are reset, and the four extensions
        // installed in SetUp are removed.
        ComandiFixture::TearDown();
        app::ImpostaFabbricaProgetto(nullptr);
        reports::mStampe::ImpostaSceltaFile(nullptr);
        project::DisinstallaEstensione<project::EstensioneStampe>();
        project::DisinstallaEstensione<project::EstensioneDimensionamento>();
        project::DisinstallaEstensione<project::EstensioneStrisce>();
        project::DisinstallaEstensione<project::EstensioneTubi>();
    }

    // For example, DBCMain gives cartella + "DBCMain.dbf".
    QString File(const char* base) const { return cartella + base + ".dbf"; }
    // Damages one drawing (the other as it was made); returns its bytes.
    QByteArray Danneggia(const char* base, const Danno& danno)
    {
        // Both drawings and the project database are rewritten from the good copies first, so
        // damage from an earlier case never carries over.
        for (const auto& [b, dati] : buoni)
            Scrivi(File(b.c_str()), dati);
        Scrivi(FileLavoro(), lavoro);
        // The damage is always applied to the good copy, never to bytes already damaged.
        const QByteArray d = danno.applica(buoni[base]);
        Scrivi(File(base), d);
        return d;
    }
    // Opens the folder as File > Open does, in a main window.
    project::mProgetto* ApriDallaShell(app::mMain& m)
    {
        // The cast yields null when ApriLavoro gives no mProgetto, and the tests assert against
        // that.
        auto* w = dynamic_cast<project::mProgetto*>(app::ApriLavoro(cartella));
        if (w)
            w->resize(1200, 700);
        QApplication::processEvents();
        (void)m;
        return w;
    }
    // Every page twice, a full redraw, a zoom and a paint of the view.
    static void Percorri(project::mProgetto& w)
    {
        // Pages 0 to 6 are visited twice, each followed by its queued events.
        for (int giro = 0; giro < 2; ++giro)
            for (qint16 pagina = 0; pagina < 7; ++pagina) {
                w.sdOptions_BtnClick(pagina);
                QApplication::processEvents();
            }
        w.RidisegnaTutto();
        w.mnZoomAdatta_Click();
        // Grabbing the view forces a paint of it.
        w.DBC().Vista()->grab();
    }
    static void Chiudi(project::mProgetto* w)
    {
        if (auto* sotto = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            sotto->close();
        // Runs the pending deleteLater deletions now, so the window is gone before the files are
        // compared.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static int Scatole() { return int(testsupport::Messaggi().Messaggi().size()); }
    // Precondition: at least one box has been recorded.
    static const platform::RichiestaMessaggio& Ultima()
    {
        return testsupport::Messaggi().Messaggi().last();
    }

    // The entity records of a drawing as read from disk.
    int Entita(const char* base) const
    {
        // A separate engine reads the file from disk, independent of the window's own state.
        engine::DrawingEngine dbc;
        dbc.DbcSelezionaDatabase(cartella + base);
        int n = 0;
        // Counts records from the first SECTION "E" for as long as SECTION stays "E".
        for (dbc.DbcCerca("E"); !dbc.DbcFineRecord() && dbc.DbcLeggiCampo("SECTION") == "E";
             dbc.DbcAvanza(1))
            ++n;
        // Deselecting releases the file again.
        dbc.DbcSelezionaDatabase(QString());
        return n;
    }

    std::map<std::string, QByteArray> buoni;
    QByteArray lavoro;
};

} // namespace

TEST_F(DisegnoDanneggiato, ADamagedDrawingIsToldOnceAtTheOpeningNamingItAndItsFileIsKept)
{
    // Two drawings times three damages gives six cases, each opened in a fresh main window.
    for (const char* base : {"DBCMain", "DBCCalid"})
        for (const Danno& danno : danni) {
            SCOPED_TRACE(std::string(base) + ": " + danno.caso);
            const QByteArray danneggiato = Danneggia(base, danno);
            testsupport::Messaggi().Azzera();
            // One OK is queued for the single box expected at the opening.
            testsupport::Messaggi().Prevedi(platform::rOK);
            app::mMain m;
            project::mProgetto* w = ApriDallaShell(m);
            ASSERT_NE(w, nullptr);
            ASSERT_EQ(Scatole(), 1) << "at the opening";
            const bool main = QLatin1String(base) == QLatin1String("DBCMain");
            const auto& scatola = Ultima();
            EXPECT_EQ(scatola.titolo, app::CaricaTesto(1350));
            // The box names the damaged drawing's text (1351 for DBCMain, 1352 for DBCCalid) but
            // not the other's, plus the shared text 1353.
            EXPECT_TRUE(scatola.testo.contains(app::CaricaTesto(main ? 1351 : 1352)));
            EXPECT_FALSE(scatola.testo.contains(app::CaricaTesto(main ? 1352 : 1351)));
            EXPECT_TRUE(scatola.testo.contains(app::CaricaTesto(1353)));
            EXPECT_TRUE(scatola.testo.contains(File(base))) << scatola.testo.toStdString();
            EXPECT_TRUE(scatola.testo.contains("Datei")) << "in German";

            Percorri(*w);
            EXPECT_EQ(Scatole(), 1) << "the pages and redraws say nothing more";
            // What still works: the project's rows on their pages.
            w->sdOptions_BtnClick(2);
            EXPECT_EQ(w->DataDatiZone().Rs().RecordCount(), 1);
            Chiudi(w);
            EXPECT_EQ(Scatole(), 1);
            // The damaged file must be byte for byte as written.
            EXPECT_EQ(Leggi(File(base)), danneggiato);
        }
}

// With KV_FOTO set, the desktop's own box is shown and photographed, then
// the main window on the building page after it.
TEST_F(DisegnoDanneggiato, BothDamagedAreToldInOneBox)
{
    // DBCMain is cut short and DBCCalid gets the bad header, so one box must name both.
    Danneggia("DBCMain", danni[1]);
    const QByteArray calid = danni[0].applica(buoni["DBCCalid"]);
    Scrivi(File("DBCCalid"), calid);
    const QString foto = qEnvironmentVariable("KV_FOTO");
    std::shared_ptr<platform::MessageResponder> risponditore;
    if (!foto.isEmpty()) {
        app::InstallaTestiPulsanti();                       // as the main window does
        // ImpostaResponder(nullptr) returns the test responder and lets the desktop box show; the
        // responder is put back after the opening.
        risponditore = platform::ImpostaResponder(nullptr); // the desktop's box
        // After 300 ms the modal box is photographed and its first button is clicked, which ends
        // the modal run.
        QTimer::singleShot(300, [foto] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QApplication::processEvents();
            box->grab().save(foto + "/disegni-illeggibili-de.png");
            box->buttons().first()->click();
        });
    } else {
        testsupport::Messaggi().Prevedi(platform::rOK);
    }
    app::mMain m;
    m.resize(1366, 768);
    m.show();
    project::mProgetto* w = ApriDallaShell(m);
    ASSERT_NE(w, nullptr);
    if (risponditore) {
        platform::ImpostaResponder(risponditore);
    } else {
        ASSERT_EQ(Scatole(), 1);
        EXPECT_TRUE(Ultima().testo.contains(app::CaricaTesto(1351)));
        EXPECT_TRUE(Ultima().testo.contains(app::CaricaTesto(1352)));
    }
    Percorri(*w);
    // With photos, the desktop box is not recorded, so the count stays at 0.
    EXPECT_EQ(Scatole(), risponditore ? 0 : 1);
    if (!foto.isEmpty()) {
        w->sdOptions_BtnClick(1);
        QApplication::processEvents();
        m.grab().save(foto + "/finestra-dopo-disegni-illeggibili-de.png");
    }
    Chiudi(w);
    EXPECT_EQ(Leggi(File("DBCCalid")), calid);
}

TEST_F(DisegnoDanneggiato, ACommandThatNeedsTheDamagedDrawingIsRefusedOnceAndChangesNothing)
{
    struct Caso {
        const char* base;
        int rifiuto;
        int domande; // boxes the command asks before it is refused
        std::function<void(project::mProgetto&)> comando;
    };
    // rifiuto is the text id of the refusal; domande counts the boxes asked before it.
    const Caso casi[] = {
        {"DBCMain", 1354, 1,
         [](project::mProgetto& w) {
             testsupport::Messaggi().Prevedi(platform::rSi);
             testsupport::Messaggi().Prevedi(platform::rOK);
             w.azione("mnCancellaLocale")->trigger();
         }},
        {"DBCMain", 1354, 0,
         [this](project::mProgetto& w) {
             // The plant room placed with a click on the piping page.
             testsupport::Messaggi().Prevedi(platform::rOK);
             // The window is lent to the fixture's canvas helpers through p; release gives it back
             // without deleting it, since Chiudi closes it afterwards.
             p.reset(&w);
             w.show();
             w.sdOptions_BtnClick(5);
             QApplication::processEvents();
             Vista(-20, -20, 140, 140);
             RispondiPick({{70, 5}});
             emit w.tlbFunzioniTubi()->BtnClick(0, QString());
             QApplication::processEvents();
             (void)p.release();
         }},
        {"DBCMain", 1354, 0,
         [this](project::mProgetto& w) {
             // A zone's first corner: no building to place it in.
             testsupport::Messaggi().Prevedi(platform::rOK);
             p.reset(&w);
             C().Comando("mnCreaZona");
             Punta(55, 10);
             // Outside Modo 6: the click took no corner.
             EXPECT_NE(Modo(), 6) << "no corner taken";
             Destro(55, 10);
             (void)p.release();
         }},
        {"DBCCalid", 1355, 1,
         [](project::mProgetto& w) {
             testsupport::Messaggi().Prevedi(platform::rSi);
             testsupport::Messaggi().Prevedi(platform::rOK);
             w.azione("mnCancellaLocale")->trigger();
         }},
        {"DBCCalid", 1355, 0,
         [this](project::mProgetto& w) {
             // The canvas helpers drive the window held in p.
             testsupport::Messaggi().Prevedi(platform::rOK);
             p.reset(&w);
             const bool creata = DisegnaZona(55, 10, 75, 50);
             (void)p.release();
             EXPECT_FALSE(creata);
         }},
    };
    for (const Caso& c : casi) {
        // The case index comes from the element's offset in casi.
        SCOPED_TRACE(std::string(c.base) + ", case " + std::to_string(&c - casi));
        // The drawing under test is always cut short.
        const QByteArray danneggiato = Danneggia(c.base, danni[1]);
        const char* altro =
            QLatin1String(c.base) == QLatin1String("DBCMain") ? "DBCCalid" : "DBCMain";
        testsupport::Messaggi().Azzera();
        testsupport::Messaggi().Prevedi(platform::rOK);
        app::mMain m;
        project::mProgetto* w = ApriDallaShell(m);
        ASSERT_NE(w, nullptr);
        w->sdOptions_BtnClick(1);
        QApplication::processEvents();
        // Box count, zones and the other drawing's entities are taken before the command, to show
        // it changed nothing.
        const int prima = Scatole();
        const int zone = Conta("DatiZone");
        const int entita = Entita(altro);
        c.comando(*w);
        // For example, the first case asks one Yes and is then refused: prima + 2.
        ASSERT_EQ(Scatole(), prima + c.domande + 1) << "one refusal per attempt";
        EXPECT_EQ(Ultima().testo, app::CaricaTesto(c.rifiuto));
        EXPECT_EQ(Ultima().pulsanti, platform::Pulsanti::OK);
        EXPECT_EQ(Conta("DatiZone"), zone);
        EXPECT_EQ(Valore("SELECT LocaleDisegnato FROM DatiGenerali").toInt(), 1);
        Chiudi(w);
        EXPECT_EQ(Entita(altro), entita) << "the other drawing as it was";
        EXPECT_EQ(Leggi(File(c.base)), danneggiato);
    }
}

// What the opening's box says still works: the zone dialog, through its
// real modal run, stores a change; the whole report is written.
TEST_F(DisegnoDanneggiato, TheProjectsDataStillWorksWithBothDrawingsDamaged)
{
    // DBCMain is cut short and DBCCalid has garbage records.
    Danneggia("DBCMain", danni[1]);
    Scrivi(File("DBCCalid"), danni[2].applica(buoni["DBCCalid"]));
    // The zone's height, temperature and requirement are written straight into the file before the
    // project opens.
    db::Database(FileLavoro())
        .Execute("UPDATE DatiZone SET \"Altezza CL\" = 4, Temperatura = 20, Fabbisogno = 3300");
    app::IMPOSTAZIONI.AUTOOPENWORD = false;
    const QString relazione = cartella + "Relazione.rtf";
    // The report's file choice always returns the fixed path in the project folder.
    reports::mStampe::ImpostaSceltaFile([relazione](const QString&) { return relazione; });
    testsupport::Messaggi().Prevedi(platform::rOK);
    app::mMain m;
    project::mProgetto* w = ApriDallaShell(m);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(Scatole(), 1);

    w->sdOptions_BtnClick(2);
    w->DataDatiZone().ImpostaRigaCorrente(0);
    // When the zone dialog comes up, the handler sets the description and clicks option 0 inside
    // the dialog's modal run.
    testsupport::AlDialogo<sizing::mDatiZona>([](sizing::mDatiZona& d) {
        d.txtDescrizioneZona->setText("Werkstatt");
        d.tlbOpzioni_BtnClick(0);
    });
    w->Griglie().btnDettaglioZona()->click();
    EXPECT_EQ(Valore("SELECT Descrizione FROM DatiZone").toString(), "Werkstatt");
    EXPECT_EQ(Scatole(), 1);

    // The zero-delay shot runs inside the report dialog's modal loop.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<reports::mStampe*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        // Every report is ticked, so the whole report is written.
        for (QCheckBox* c : d->optStampe)
            c->click();
        testsupport::Messaggi().Prevedi(platform::rOK); // where the report is
        emit d->tlbOpzioni->BtnClick(1, QString());
        emit d->tlbOpzioni->BtnClick(0, QString());
    });
    w->azione("mnStampa")->trigger();
    // Exactly one box beyond the opening's: the one telling where the report is, which must name
    // its path.
    ASSERT_EQ(Scatole(), 2);
    EXPECT_TRUE(Ultima().testo.contains(relazione)) << Ultima().testo.toStdString();
    // Over 1000 bytes shows the report was actually written, not just created.
    EXPECT_GT(QFileInfo(relazione).size(), 1000);
    Chiudi(w);
}
