/*
 * Drives editing commands of a building project through the ComandiAtomici fixture. Each test
 * builds the starting project with Edificio, switches page where the command needs it, and hands
 * the command's steps to Prova as a lambda under a label. The steps are picks, moves and right
 * clicks by coordinate, menu actions triggered by name, or toolbar signals emitted directly.
 * Answers to the boxes a command asks are queued with Prevedi before the action that asks them.
 * After a Prova, the tests read tables back with Conta and Valore to check the state the command
 * left. ProvaDiscoPieno takes the same kind of lambda for the full-disk case.
 */
#include "ComandiAtomiciFixture.h"

#include "app/GestioneErrori.h"
#include "canvas/mSettaAreaDisegno.h"
#include "pipes/ArchivioTubi.h"
#include "platform/MessageService.h"
#include "units/ModificheUSP.h"
#include "units/PosizionaUSP.h"
#include "units/RigaUSP.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <optional>

// The commands that write the project database and the drawing, each
// stopped at its file operations: kept whole or undone whole.

TEST_F(ComandiAtomici, APipeRunDividingAMain)
{
    Edificio();
    // The starting building must leave DiscordanzeSuDisco empty, so that any later failure belongs
    // to the command and not to the setup.
    ASSERT_EQ(DiscordanzeSuDisco(), QStringList());
    Prova("pipe run dividing a main", [&] { Tubo(1, 1000, 1000, 1000, 1500); });
}

TEST_F(ComandiAtomici, AMultipleConnection)
{
    Edificio();
    Prova("multiple connection", [&] {
        p->azione("mnCollegamentoMultiplo")->trigger();
        Punta(1500, 1000);
        Punta(-100, 100);
        Punta(900, 900);
    });
}

TEST_F(ComandiAtomici, AStripDrawReplacingALayout)
{
    Edificio();
    Prova("strip Draw replacing a layout", [&] {
        // Replacing the layout asks a yes/no box first; the queued rSi answers it Yes so the Draw
        // goes on.
        testsupport::Messaggi().Prevedi(platform::rSi);
        Strisce(1);
    });
}

TEST_F(ComandiAtomici, ThePlantRoomMovedAndDeletedWithItsPipe)
{
    Edificio();
    Prova("plant room moved with its pipe", [&] {
        // The point the move asks for is queued before the toolbar click that starts the move,
        // because the click consumes it.
        RispondiPick({{-200, 600}});
        emit p->tlbFunzioniTubi()->BtnClick(0, QString());
    });
    Prova("plant room deleted with its pipe", [&] {
        // rSi answers the confirmation of the delete; the item is chosen by the right click at
        // -150,550, near the plant room moved to -200,600.
        testsupport::Messaggi().Prevedi(platform::rSi);
        Scegli("mnCancellaCentrale");
        Destro(-150, 550);
    });
}

TEST_F(ComandiAtomici, AZoneCreatedAndDeleted)
{
    Edificio();
    // Zone commands run on page 1; later tests reach other pages through IndicePagina.
    p->sdOptions_BtnClick(1);
    const auto creaZona = [&] {
        p->azione("mnCreaZona")->trigger();
        Punta(800, 0);
        Punta(1200, 800);
        // If the window is still in Modo 6 after the second corner, a right click at the same
        // point ends the command; in any other mode nothing more is needed.
        if (Modo() == 6)
            Destro(1200, 800);
    };
    Prova("zone creation", creaZona, true); // at every file operation
    Prova("zone deletion", [&] {
        testsupport::Messaggi().Prevedi(platform::rSi);
        // The zone pick at 600,400 is queued before the delete action, which reads it once it has
        // been triggered.
        RispondiPick({{600, 400}});
        p->azione("mnCancellaZona")->trigger();
    });
}

TEST_F(ComandiAtomici, AFullDiskIsToldOnceWithItsCauseByTheCommandItUndoes)
{
    Edificio();
    app::IMPOSTAZIONI.LINGUA = 3000; // German
    // Button texts are installed after LINGUA, so they come out in German; the end of the test
    // installs empty button and message lists so that no later test is left in German.
    app::InstallaTestiPulsanti();
    p->sdOptions_BtnClick(1);
    ProvaDiscoPieno("zone creation", [&] {
        p->azione("mnCreaZona")->trigger();
        Punta(800, 0);
        // The moves between picks are part of what runs with the disk full, unlike the zone test
        // above, which only picks.
        Muovi(1000, 400);
        Punta(1200, 800);
        Muovi(1100, 700);
        if (Modo() == 6)
            Destro(1100, 700);
    });
    p->sdOptions_BtnClick(qint16(project::mProgetto::IndicePagina(project::Pagina::DisegnoTubi)));
    ProvaDiscoPieno("multiple connection", [&] {
        p->azione("mnCollegamentoMultiplo")->trigger();
        Punta(1500, 1000);
        Punta(-100, 100);
        Muovi(500, 500);
        Punta(900, 900);
        Muovi(800, 800);
        // Here, any Modo other than 0 gets the closing right click.
        if (Modo() != 0)
            Destro(800, 800);
    });
    platform::ImpostaTestiPulsanti({});
    platform::ImpostaTestiMessaggi({});
}

TEST_F(ComandiAtomici, APillarPlaced)
{
    Edificio();
    p->sdOptions_BtnClick(1);
    Prova("pillar placed", [&] {
        // The second answer is an Escape key, which ends the pillar command after the one pillar
        // at 1500,1500.
        RispondiPick({{1500, 1500}, {0, 0, Qt::Key_Escape}});
        p->azione("mnDisegnaPilastri")->trigger();
    });
}

TEST_F(ComandiAtomici, TheOutlineIsClosedWholeOrNotAtAll)
{
    // Each side is stored as it is drawn; the closing is the change.
    C().Comando("mnDisegnaLocale");
    // No Edificio here: the four corners of a 2000 by 2000 square are the only thing drawn before
    // Prova.
    for (auto [x, y] : {std::pair{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}})
        Punta(x, y);
    Prova("outline closed", [&] {
        Scegli("mnChiudiLocale");
        Destro(0, 2000);
    });
    // After Prova the closing must be in the database, so LocaleDisegnato reads 1.
    EXPECT_EQ(Valore("SELECT LocaleDisegnato FROM DatiGenerali").toInt(), 1);
}

TEST_F(ComandiAtomici, ADoorUnitPlacedTurnedChangedAndDeleted)
{
    Edificio();
    units::RisultatoUSP dati;
    dati.portata = 346;
    dati.dp = 1859;
    dati.resa = 5200;
    // The unit sits at 200,600 in zone 1; its graphic id and row ID are read from DatiZone; the
    // model name is KVA 08-2; the other 1s are passed as they stand.
    const units::NuovaUSP u{200,
                            600,
                            Valore("SELECT id_grafico FROM DatiZone WHERE Zona = 1").toString(),
                            Valore("SELECT ID FROM DatiZone WHERE Zona = 1").toInt(),
                            1,
                            1,
                            "KVA 08-2",
                            1,
                            dati};
    Prova("door unit placed",
          [&] { app::ConGestioneErrori("PosizionaUSP", [&] { units::InserisciUSP(*p, u); }); });
    // Its supply connection carries a pipe.
    p->sdOptions_BtnClick(qint16(project::mProgetto::IndicePagina(project::Pagina::DisegnoTubi)));
    // A type-2 pipe from 225,545 to 225,1000 starts near the unit; the assertion below checks that
    // it reached the supply connection's node in DBCCalid.
    Tubo(2, 225, 545, 225, 1000);
    const QString mandata = Valore("SELECT id_graficoAttacco1 FROM DatiUSP").toString().trimmed();
    ASSERT_TRUE(pipes::EsisteTuboAlNodo(*p, mandata, "DBCCalid"));
    // The count is taken after the pipe exists, so the deletion can be checked to remove exactly
    // one pipe.
    const int tubi = Conta("DatiTubi");
    p->sdOptions_BtnClick(qint16(project::mProgetto::IndicePagina(project::Pagina::DisegnoUSP)));
    Prova("door unit turned with its pipe", [&] {
        Scegli("mnRuotaP180");
        Destro(200, 600);
    });
    std::optional<units::RigaUSP> riga;
    {
        // The Database lives in its own block, so its connection ends before the next Prova writes
        // the file.
        db::Database d(FileLavoro());
        riga = units::LeggiRigaUSP(d, Valore("SELECT id_graficoUSP FROM DatiUSP").toString());
    }
    ASSERT_TRUE(riga);
    dati.portata = 410;
    Prova("door unit's model changed", [&] {
        app::ConGestioneErrori("CambiaTipoUSP", [&] {
            // The model goes up by one from the placed unit's, and the name becomes KVA 10-2; dati
            // now carries portata 410, seen through the lambda's reference capture.
            units::ScriviTipoUSP(*p, *riga, u.modello + 1, "KVA 10-2", 1, dati);
        });
    });
    Prova("door unit deleted with its pipe", [&] {
        testsupport::Messaggi().Prevedi(platform::rSi);
        Scegli("mnCancellaAerotermo");
        Destro(200, 600);
    });
    EXPECT_EQ(Conta("DatiUSP"), 0);
    // Deleting the unit takes its one pipe with it, so DatiTubi drops by exactly one.
    EXPECT_EQ(Conta("DatiTubi"), tubi - 1);
}

TEST_F(ComandiAtomici, TheOutlineDeletedWithAllItHolds)
{
    Edificio();
    p->sdOptions_BtnClick(1);
    Prova("outline deleted", [&] {
        testsupport::Messaggi().Prevedi(platform::rSi);
        p->azione("mnCancellaLocale")->trigger();
    });
    // Deleting the outline empties zones, strip lengths and pipes alike.
    for (const char* t : {"DatiZone", "LunghezzeStriscie", "DatiTubi"})
        EXPECT_EQ(Conta(t), 0) << t;
    EXPECT_EQ(Valore("SELECT LocaleDisegnato FROM DatiGenerali").toInt(), 0);
}

TEST_F(ComandiAtomici, TheNetworkEvaluatedThenAPipeRunDropsItsNumbers)
{
    Edificio();
    // The connection is made outside Prova as setup; only the evaluation is run under test.
    p->azione("mnCollegamentoMultiplo")->trigger();
    Punta(1500, 1000);
    Punta(-100, 100);
    Punta(900, 900);
    Prova("network evaluated", [&] {
        testsupport::Messaggi().Prevedi(platform::rSi);
        // After the first Yes, one OK is queued per network, two in all.
        for (int rete = 0; rete < 2; ++rete)
            testsupport::Messaggi().Prevedi(platform::rOK); // supply and return evaluated
        emit p->tlbCalcoli()->BtnClick(0, QString());
    });
    ASSERT_GT(Conta("DatiTubiCalcolo"), 0);
    // The evaluation's networks went with its rows: one row per segment.
    EXPECT_EQ(Conta("DatiAnalisiReti"), Conta("DatiTubiCalcolo"));

    // Calculated (each strip line 120 kg/h): the saved networks carry the
    // pipes the rows show.
    Valore("UPDATE DatiCalidorane SET PortataLinea = 120");
    testsupport::Messaggi().Azzera();
    testsupport::Messaggi().Prevedi(platform::rSi);
    emit p->tlbCalcoli()->BtnClick(1, QString());
    // Only the queued Yes box may appear: the calculation ends without any other box.
    ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
    const int calcolate =
        Conta("DatiTubiCalcolo WHERE TipoDiRete IN (2, 3) AND TRIM(DNTubo) <> ''");
    ASSERT_GT(calcolate, 0);
    // Each calculated row of networks 2 and 3 must find a saved network row with the same trimmed
    // DN.
    EXPECT_EQ(Conta("DatiAnalisiReti a JOIN DatiTubiCalcolo c ON c.ID_Tratto = a.ID_Tratto WHERE "
                    "c.TipoDiRete IN (2, 3) AND TRIM(a.DNTubo) = TRIM(c.DNTubo)"),
              calcolate);
    Prova("pipe run after a calculation", [&] { Tubo(1, 1000, 1000, 1000, 1500); });
    // A pipe run after a calculation clears both result tables and leaves PortataPompa null.
    EXPECT_EQ(Conta("DatiTubiCalcolo"), 0);
    EXPECT_EQ(Conta("DatiAnalisiReti"), 0);
    EXPECT_TRUE(Valore("SELECT PortataPompa FROM DatiGenerali").isNull());
}

TEST_F(ComandiAtomici, ANewDrawingAreaEmptiesTheBuildingWholeOrNotAtAll)
{
    Edificio();
    p->sdOptions_BtnClick(1);
    Prova("a new drawing area", [&] {
        testsupport::Messaggi().Prevedi(platform::rSi);
        // The dialog answered each time it is up: the error handler's
        // retry opens it again.
        QTimer dialogo;
        QObject::connect(&dialogo, &QTimer::timeout, [] {
            if (auto* d =
                    qobject_cast<canvas::mSettaAreaDisegno*>(QApplication::activeModalWidget())) {
                // The side is set to 30, which DimensioneDisegnoH is checked against below.
                d->txtLatoX()->setText("30");
                d->cmdOK_Click();
            }
        });
        // A repeating 10 ms timer, not a single shot, so a second opening of the dialog is
        // answered too; it stops when dialogo goes out of scope at the end of the lambda.
        dialogo.start(10);
        p->azione("mnSettaAreaDisegno")->trigger();
    });
    for (const char* t : {"DatiZone", "LunghezzeStriscie", "DatiTubi"})
        EXPECT_EQ(Conta(t), 0) << t;
    EXPECT_EQ(Valore("SELECT DimensioneDisegnoH FROM DatiGenerali").toDouble(), 30);
}

// The window before and after the building is deleted and after a new
// drawing area, for a person to look at: written only when KV_SCHERMATE
// names a folder.
TEST_F(ComandiAtomici, Schermate)
{
    const QString cartella = qEnvironmentVariable("KV_SCHERMATE");
    if (cartella.isEmpty())
        GTEST_SKIP() << "KV_SCHERMATE not set";
    QDir().mkpath(cartella);
    Edificio();
    // A fixed window size gives every picture the same dimensions.
    p->resize(1366, 768);
    p->sdOptions_BtnClick(1);
    auto Foto = [&](const char* nome) {
        p->RidisegnaTutto();
        // Five passes let the queued paints from the redraw run before the grab.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        ASSERT_TRUE(p->grab().save(cartella + "/" + nome + ".png"));
    };
    Foto("edificio");
    testsupport::Messaggi().Prevedi(platform::rSi);
    p->azione("mnCancellaLocale")->trigger();
    EXPECT_EQ(Conta("DatiZone"), 0);
    Foto("edificio-cancellato");
    // The zero-delay shot fires inside the modal dialog's own event loop, once the trigger below
    // has opened it.
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<canvas::mSettaAreaDisegno*>(QApplication::activeModalWidget())) {
            d->txtLatoX()->setText("30");
            d->cmdOK_Click();
        }
    });
    p->azione("mnSettaAreaDisegno")->trigger();
    Foto("nuova-area");
}
