#include "ProgettoFixture.h"

#include "app/GestioneLavori.h"
#include "app/InterfacciaProgetto.h"
#include "app/mGestioneProgetti.h"
#include "app/mMain.h"
#include "platform/MessageService.h"
#include "project/FabbricaProgetto.h"
#include "ui/buttonbar/sdBar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QMenuBar>

using project::mProgetto;

namespace
{

// The shell's new and open routines with the project window installed.
class AperturaDallaShell : public ProgettoFixture
{
protected:
    void SetUp() override
    {
        ProgettoFixture::SetUp();
        project::InstallaFinestraProgetto();
        app::IMPOSTAZIONI.MASTER = testsupport::CartellaTemporanea() + "/Master";
        app::IMPOSTAZIONI.LAVORI = testsupport::CartellaTemporanea();
    }
    void TearDown() override
    {
        app::ImpostaEsecuzioneGestione(nullptr);
        app::ImpostaFabbricaProgetto(nullptr);
        ProgettoFixture::TearDown();
    }
    static mProgetto* Attivo(app::mMain& m)
    {
        QMdiSubWindow* sotto = m.areaMdi()->activeSubWindow();
        return sotto ? qobject_cast<mProgetto*>(sotto->widget()) : nullptr;
    }
};

} // namespace

TEST_F(AperturaDallaShell, NewProjectOpensInAProjectWindow)
{
    app::mMain m;
    const QString nuova = testsupport::CartellaTemporanea() + "/Nuovo";
    app::ImpostaEsecuzioneGestione([&](app::mGestioneProgetti& d) {
        d.FilePath = nuova;
        d.ChiusoConOK = true;
    });
    app::NuovoLavoro2();
    mProgetto* p = Attivo(m);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->NomeDirLavoro(), nuova + "/");
    EXPECT_EQ(p->windowTitle(), "Nuovo");
    EXPECT_EQ(app::Lavoro(p->Tag().toInt()), p);
    for (const char* base : {"DBCMain", "DBCAppoggio", "DBCGrid", "DBCCalid"})
        EXPECT_TRUE(QFile::exists(nuova + "/" + base + ".dbf")) << base;
    EXPECT_EQ(p->PaginaCorrente, project::Pagina::DatiGenerali);
    EXPECT_EQ(m.menuBar()->actions().first(), p->menu("mnFile")->menuAction());
    EXPECT_TRUE(m.azione("stampa")->isVisible());
    // Closing it from its own File menu gives the main window its menus back.
    p->azione("mnChiudi")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(app::CiSonoLavoriAperti());
    EXPECT_EQ(m.menuBar()->actions().first(), m.menu("mnFile")->menuAction());
    EXPECT_FALSE(m.azione("stampa")->isVisible());
}

TEST_F(AperturaDallaShell, ExistingProjectOpensWithItsStoredSettings)
{
    Apri(false).reset(); // the fixture's folder, set up as a new project
    ScriviGenerale("PassoHGrid", 5.0);
    ScriviGenerale("StatoBtn2", false);
    app::mMain m;
    app::InterfacciaProgetto* aperto = app::ApriLavoro(cartella);
    auto* p = dynamic_cast<mProgetto*>(aperto);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Attivo(m), p);
    EXPECT_EQ(p->PassoHGrid, 5);
    EXPECT_FALSE(p->sdOptions()->BottoneAbilitato(1));
    // Opening the same folder again activates the same window.
    EXPECT_EQ(app::ApriLavoro(cartella), aperto);
    EXPECT_EQ(m.areaMdi()->subWindowList().size(), 1);
}

// A project whose stored language is none of the ten (a damaged or edited
// file) opens through File > Open in German: its texts stay as they are,
// since nothing tells which language they are in, and the project records
// German from now on.
TEST_F(AperturaDallaShell, AnUnknownStoredLanguageOpensWithItsTextsKept)
{
    Apri(false).reset();
    {
        db::Database d(FileLavoro());
        d.Execute("INSERT INTO DatiCalidorane (IDZona, Orientamento, Modello, lblAndataRitorno) "
                  "VALUES (1, 'Orizzontale', 'Modello A', 'Attacco')");
        d.Execute("INSERT INTO DatiTubiCalcolo (ID_Tratto, NomeTubo) VALUES (1, 'Rame 14x1')");
    }
    ScriviGenerale("OffsetLingua", 1500);
    const auto testi = [this] {
        db::Database d(FileLavoro());
        return QStringList{
            d.Valore("SELECT Orientamento || '|' || Modello || '|' || lblAndataRitorno "
                     "FROM DatiCalidorane")
                .toString(),
            d.Valore("SELECT NomeTubo FROM DatiTubiCalcolo").toString()};
    };
    const QStringList prima = testi();

    app::IMPOSTAZIONI.LINGUA = 3000;
    app::IMPOSTAZIONI.ARCHIVIOTH =
        testsupport::CartellaProgramma() + QStringLiteral("/archivi/ArchCalidorane.dat");
    app::mMain m;
    app::ImpostaEsecuzioneGestione([&](app::mGestioneProgetti& d) {
        d.FilePath = cartella;
        d.ChiusoConOK = true;
    });
    // An error box, should one come, is passed over once rather than retried.
    testsupport::Messaggi().Prevedi(platform::rIgnora);
    m.azione("mnApri")->trigger();

    EXPECT_EQ(testsupport::Messaggi().RisposteNonUsate(), 1) << "no box was shown";
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty())
        << testsupport::Messaggi().Messaggi().value(0).testo.toStdString();
    mProgetto* p = Attivo(m);
    ASSERT_NE(p, nullptr) << "the project is open";
    EXPECT_EQ(testi(), prima);
    EXPECT_EQ(Generale("OffsetLingua").toInt(), 3000);
    app::IMPOSTAZIONI.LINGUA = 0;
}
