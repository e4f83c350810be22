/*
 * Tests how a project window hands its work to pluggable subsystems: mouse events on the drawing
 * view, menu and popup actions, command-bar clicks and forwarded members each reach the subsystem
 * that owns them. Installed fakes record each call as a line of text. A test clears
 * installati.registro.chiamate before acting and then compares the list with the exact calls
 * expected. With nothing installed, members raise an error naming themselves, while events are
 * dropped without a message box. Further tests cover per-window instances, network roots by index,
 * and the load, store and release order around binding and closing.
 */
#include "ProgettoFixture.h"
#include "SottosistemiFinti.h"

#include "project/EstensioneMancante.h"
#include "ui/buttonbar/sdBarEX.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <functional>

using project::mProgetto;

namespace
{

// DisinstallaTutti runs after the base setup and again before the base teardown. The tests that
// expect nothing installed rely on this, including after EachWindowHasInstancesOfItsOwn installs a
// factory directly.
class Estensioni : public ProgettoFixture
{
protected:
    void SetUp() override
    {
        ProgettoFixture::SetUp();
        finti::Installati::DisinstallaTutti();
    }
    void TearDown() override
    {
        finti::Installati::DisinstallaTutti();
        ProgettoFixture::TearDown();
    }
};

// Builds a mouse event at a widget-local point, with the matching screen point from mapToGlobal,
// and delivers it synchronously through sendEvent. The event can therefore live on the stack, and
// whatever it triggers is recorded before the call returns.
void Invia(QWidget* w, QEvent::Type tipo, QPointF pos, Qt::MouseButton b, Qt::MouseButtons bb,
           Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QMouseEvent e(tipo, pos, w->mapToGlobal(pos), b, bb, m);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST_F(Estensioni, TheViewsMouseEventsReachTheCanvasInDrawingUnits)
{
    finti::Installati installati;
    mProgetto p;
    QWidget* vista = p.VistaDBC();
    vista->resize(200, 200);
    vista->show();
    // What the drawing component reports, to compare with what arrives.
    QStringList motore;
    // The outer lambda returns one slot per event kind. The inner one copies the tipo pointer,
    // because the outer call's parameter no longer exists when the signal fires, and it keeps
    // motore by reference so appends land in the list checked below.
    auto nota = [&](const char* tipo) {
        return [&motore, tipo](int b, int s, double x, double y) {
            motore << QStringLiteral("canvas %1 %2 %3 %4 %5")
                          .arg(tipo)
                          .arg(b)
                          .arg(s)
                          .arg(finti::N(x), finti::N(y));
        };
    };
    // Each engine signal appends text in the same format the test expects from the record, so the
    // two lists can be compared whole.
    QObject::connect(&p.DBC(), &engine::DrawingEngine::MouseDown, nota("down"));
    QObject::connect(&p.DBC(), &engine::DrawingEngine::MouseUp, nota("up"));
    QObject::connect(&p.DBC(), &engine::DrawingEngine::MouseMove, nota("move"));

    Invia(vista, QEvent::MouseButtonPress, {30, 40}, Qt::LeftButton, Qt::LeftButton);
    Invia(vista, QEvent::MouseMove, {60, 90}, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    Invia(vista, QEvent::MouseButtonRelease, {60, 90}, Qt::LeftButton, Qt::NoButton);
    Invia(vista, QEvent::MouseButtonPress, {10, 10}, Qt::RightButton, Qt::RightButton);

    const QStringList& arrivati = installati.registro.chiamate;
    // Asserting the count first keeps the indexing of arrivati[0] to arrivati[3] below in range.
    ASSERT_EQ(arrivati.size(), 4) << arrivati.join("; ").toStdString();
    EXPECT_EQ(arrivati, motore);
    // Left maps to 1 and right to 2 in the first number. The second number is 1 only for the
    // Shift-held move. The move has no changing button, yet it still reports 1 because Left is
    // held. Co-ordinates are checked only by matching the engine's own list.
    EXPECT_TRUE(arrivati[0].startsWith("canvas down 1 0 ")) << arrivati[0].toStdString();
    EXPECT_TRUE(arrivati[1].startsWith("canvas move 1 1 ")) << arrivati[1].toStdString();
    EXPECT_TRUE(arrivati[2].startsWith("canvas up 1 0 ")) << arrivati[2].toStdString();
    EXPECT_TRUE(arrivati[3].startsWith("canvas down 2 0 ")) << arrivati[3].toStdString();
}

TEST_F(Estensioni, MenuAndPopupItemsGoToTheSubsystemThatOwnsThem)
{
    // Each action name is paired with the prefix its owning fake writes. Triggering it must leave
    // exactly the one line "owner name", e.g. "tubi mnCancellaTubo".
    const struct {
        const char* voce;
        const char* proprietario;
    } casi[] = {
        {"mnDisegnaLocale", "canvas"},
        {"mnDisegnaPilastri", "canvas"},
        {"mnSpostaPilastro", "canvas"},
        {"mnCancellaTubiTutti", "tubi"},
        {"mnCancellazioneMultipla", "tubi"},
        {"mnCancellaLocale", "canvas"},
        {"mnCreaZona", "canvas"},
        {"mnCancellaZona", "canvas"},
        {"mnCollegamentoMultiplo", "tubi"},
        {"mnCollegaAutoBAbbinati", "tubi"},
        {"mnDisegnaPolilinea", "canvas"},
        {"mnModificaTesto", "canvas"},
        {"mnMisuraDistanza", "canvas"},
        {"mnSettaAreaDisegno", "canvas"},
        {"mnImpostaGriglia", "canvas"},
        {"mnMostraSfondo", "canvas"},
        {"mnChiudiLocale", "canvas"},
        {"mnAnnullaInsLocale", "canvas"},
        {"mnTerminaIns", "tubi"},
        {"mnAnnullaIns", "tubi"},
        {"mnSpostaCalidorana", "strisce"},
        {"mnModificaCalidorana", "strisce"},
        {"mnCancellaTubo", "tubi"},
        {"mnRuotaCentrale", "tubi"},
        {"mnCancellaCentrale", "tubi"},
        {"mnEliminaVestizione", "canvas"},
        {"mnCambiaProprieta", "canvas"},
        {"mnFineDefinizione", "canvas"},
        {"mnAnnullaDefinizione", "canvas"},
        {"mnSpostaAerotermo", "usp"},
        {"mnRuotaM45", "usp"},
        {"mnCancellaAerotermo", "usp"},
    };
    finti::Installati installati;
    mProgetto p;
    for (const auto& c : casi) {
        // Cleared on every case, so a leftover line from the previous trigger cannot hide a
        // missing or extra call.
        installati.registro.chiamate.clear();
        QAction* a = p.azione(c.voce);
        // ASSERT stops at the first action the window lacks, before trigger would be called
        // through a null pointer.
        ASSERT_NE(a, nullptr) << c.voce;
        a->trigger();
        EXPECT_EQ(installati.registro.chiamate,
                  QStringList{QStringLiteral("%1 %2").arg(c.proprietario, c.voce)})
            << c.voce;
    }
    // The window's own items reach no subsystem.
    installati.registro.chiamate.clear();
    p.azione("mnZoomIn")->trigger();
    EXPECT_TRUE(installati.registro.chiamate.isEmpty());
}

TEST_F(Estensioni, CommandBarsGoToTheirSubsystems)
{
    finti::Installati installati;
    mProgetto p;
    // The signals are emitted directly, without a click. Each bar's index and caption appear
    // verbatim after "barra", so the empty caption leaves the trailing space in "usp barra 0 ".
    emit p.tlbFunzioniTubi()->BtnClick(2, "Mandata");
    emit p.tlbCalcoli()->BtnClick(4, "Pompa");
    emit p.tlbFunzioniUSP()->BtnClick(0, "");
    EXPECT_EQ(installati.registro.chiamate,
              QStringList({"tubi barra 2 Mandata", "rete barra 4 Pompa", "usp barra 0 "}));
}

TEST_F(Estensioni, MembersOfTheWindowAreForwardedWithTheirResults)
{
    finti::Installati installati;
    mProgetto p;
    // Each case pairs a call with the text its result gives and the single record it must leave.
    // Numeric results and out-parameters are turned into text inside the lambda, so one comparison
    // fits every case.
    const struct {
        std::function<QString()> chiama;
        QString risultato, chiamata;
    } casi[] = {
        {[&] { return p.FormattaNomeCalid("M", 3); }, "M/calid", "stampe calid M 3"},
        {[&] { return p.FormattaNomeUSP("U", 2); }, "U/usp", "stampe usp U 2"},
        {[&] { return p.ControllaTipoAttacco("E12"); }, "codice E12", "tubi attacco E12"},
        {[&] { return QString::number(p.DefinisciSottozone(7, 8, "Z1", 1)); }, "1",
         "canvas sottozone 7 8 Z1 1"},
        {[&] { return QString::number(p.CalcolaContH2O()); }, "12.5", "rete acqua"},
        {[&] { return QString::number(p.CancellaTrattoDiTubo("A1", "")); }, "1",
         "rete cancella A1 "},
        {[&] {
             bool eccessiva = false;
             // The fake answers false and sets eccessiva, which formats as "0 1".
             const bool ok = p.ControllaPortataPerTubo(700, true, eccessiva);
             return QStringLiteral("%1 %2").arg(ok).arg(eccessiva);
         },
         "0 1", "rete portata 700 1"},
        {[&] {
             double portata = 0, dp = 0, resa = 0, acqua = 0, aria = 0;
             // Only portata and dp are compared; the fake hands back 5 and 18, the values it was
             // given.
             p.CalcolaPortataDpUSP(5, 18, portata, dp, resa, acqua, aria);
             return QStringLiteral("%1 %2").arg(portata).arg(dp);
         },
         "5 18", "usp calcola 5 18"},
        {[&] {
             // Members with no result return an empty string, so only their record is compared.
             p.CancellaNumerazione(3);
             return QString();
         },
         "", "rete numeri 3"},
        {[&] {
             p.RicalcolaRese(false);
             return QString();
         },
         "", "strisce rese 0"},
        {[&] {
             p.StampaRelazioni();
             return QString();
         },
         "", "stampe stampa"},
        {[&] {
             p.mnPan_Click();
             return QString();
         },
         "", "canvas pan"},
    };
    for (const auto& c : casi) {
        installati.registro.chiamate.clear();
        EXPECT_EQ(c.chiama(), c.risultato) << c.chiamata.toStdString();
        EXPECT_EQ(installati.registro.chiamate, QStringList{c.chiamata});
    }
}

TEST_F(Estensioni, WithNothingInstalledAMemberRaisesNamingItself)
{
    mProgetto p;
    // No finti::Installati here. Every forwarded member, GetTrattiRete included, must raise
    // NumeroEstensioneMancante with a description containing the member's name.
    const std::pair<const char*, std::function<void()>> casi[] = {
        {"FormattaNomeCalid", [&] { p.FormattaNomeCalid("M", 0); }},
        {"FormattaNomeUSP", [&] { p.FormattaNomeUSP("U", 1); }},
        {"ControllaTipoAttacco", [&] { p.ControllaTipoAttacco("E1"); }},
        {"DefinisciSottozone", [&] { p.DefinisciSottozone(1, 1, "Z", 1); }},
        {"ControllaPortataPerTubo",
         [&] {
             bool e = false;
             p.ControllaPortataPerTubo(100, false, e);
         }},
        {"CalcolaContH2O", [&] { p.CalcolaContH2O(); }},
        {"CancellaTrattoDiTubo", [&] { p.CancellaTrattoDiTubo("A", "B"); }},
        {"CancellaNumerazione", [&] { p.CancellaNumerazione(1); }},
        {"RicalcolaRese", [&] { p.RicalcolaRese(true); }},
        {"CalcolaPortataDpUSP",
         [&] {
             double a = 0, b = 0, c = 0, d = 0, e = 0;
             p.CalcolaPortataDpUSP(1, 20, a, b, c, d, e);
         }},
        {"GetTrattiRete",
         [&] {
             std::shared_ptr<network::TrattiDalNodo> t;
             p.GetTrattiRete(0, t);
         }},
    };
    for (const auto& [membro, chiama] : casi) {
        QString descrizione;
        EXPECT_EQ(testsupport::NumeroErrore(chiama, &descrizione),
                  project::NumeroEstensioneMancante)
            << membro;
        EXPECT_TRUE(descrizione.contains(membro)) << descrizione.toStdString();
    }
}

TEST_F(Estensioni, WithNothingInstalledEventsDoNothing)
{
    // The project is opened with nothing installed. Every event below, mnRuotaP90 and mnStampa
    // included, must be dropped without a box and must not stop close from succeeding.
    auto p = Apri(false);
    QWidget* vista = p->VistaDBC();
    vista->resize(100, 100);
    Invia(vista, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    Invia(vista, QEvent::MouseMove, {6, 6}, Qt::NoButton, Qt::NoButton);
    for (const char* voce : {"mnDisegnaLocale", "mnCancellaTubo", "mnRuotaP90", "mnStampa"})
        p->azione(voce)->trigger();
    emit p->tlbCalcoli()->BtnClick(1, "");
    p->mnPan_Click();
    EXPECT_TRUE(p->close());
    // No box: the scripted responder fails the test on any.
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty());
}

TEST_F(Estensioni, AnInstalledSubsystemRaisesForWhatItDoesNotProvideYet)
{
    finti::Installati installati;
    mProgetto p;
    // The fake pipes provide the code look-up, not the nodes.
    EXPECT_EQ(p.ControllaTipoAttacco("E3"), "codice E3");
    QString descrizione;
    // Calling a member the fake pipes subsystem lacks still raises the missing-extension error.
    // The description names both the member and the subsystem's Nome().
    EXPECT_EQ(testsupport::NumeroErrore(
                  [&] { p.Sottosistema<project::EstensioneTubi>().EsisteTuboAlNodo("E3", "X"); },
                  &descrizione),
              project::NumeroEstensioneMancante);
    EXPECT_TRUE(descrizione.contains("EsisteTuboAlNodo")) << descrizione.toStdString();
    EXPECT_TRUE(descrizione.contains(project::EstensioneTubi::Nome())) << descrizione.toStdString();
}

TEST_F(Estensioni, AFailingCommandIsReportedWithItsLabel)
{
    finti::Installati installati;
    mProgetto p;
    // dynamic_cast to a reference throws std::bad_cast if the installed printing subsystem is not
    // the fake, so fallisci cannot end up set on some other object.
    auto& stampe = dynamic_cast<finti::Stampe&>(p.Sottosistema<project::EstensioneStampe>());
    stampe.fallisci = true;
    // One scripted Ignore reply answers the single box the failing command raises, and that box
    // must carry the command's label.
    testsupport::Messaggi().Prevedi(platform::rIgnora);
    p.azione("mnStampa")->trigger();
    ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
    EXPECT_TRUE(testsupport::Messaggi().Messaggi()[0].testo.contains("STAMPA DISEGNO"))
        << testsupport::Messaggi().Messaggi()[0].testo.toStdString();
}

TEST_F(Estensioni, EachWindowHasInstancesOfItsOwn)
{
    std::vector<const mProgetto*> fattePer;
    // The factory records the window it is built for. Constructing a and b calls it once each, in
    // that order, and each window gets its own instance.
    project::InstallaEstensione<project::EstensioneTubi>([&](mProgetto& p) {
        fattePer.push_back(&p);
        return std::make_unique<project::EstensioneTubi>();
    });
    mProgetto a, b;
    ASSERT_EQ(fattePer, (std::vector<const mProgetto*>{&a, &b}));
    EXPECT_NE(a.Estensione<project::EstensioneTubi>(), b.Estensione<project::EstensioneTubi>());
    // Only the pipes subsystem was installed, so the canvas lookup yields null.
    EXPECT_EQ(a.Estensione<project::EstensioneCanvas>(), nullptr);
}

TEST_F(Estensioni, NetworkRootsAreHandedOutByIndex)
{
    finti::Installati installati;
    mProgetto p;
    // -1 and 5 lie outside the five roots 0 to 4. The pointer starts non-null to show that the
    // call resets it rather than leaving it untouched.
    for (const qint16 fuori : {qint16(-1), qint16(5)}) {
        auto tratti = std::make_shared<network::TrattiDalNodo>();
        p.GetTrattiRete(fuori, tratti);
        EXPECT_EQ(tratti, nullptr);
    }
    // Two calls with one index return the same object, and neighbouring indices return different
    // ones.
    for (qint16 i = 0; i < 5; ++i) {
        std::shared_ptr<network::TrattiDalNodo> a, b;
        p.GetTrattiRete(i, a);
        p.GetTrattiRete(i, b);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a, b);
        if (i > 0) {
            std::shared_ptr<network::TrattiDalNodo> precedente;
            p.GetTrattiRete(qint16(i - 1), precedente);
            EXPECT_NE(a, precedente);
        }
    }
}

TEST_F(Estensioni, BindingLoadsAndClosingStoresThenReleasesTheNetworks)
{
    finti::Installati installati;
    // Binding loads the networks once. Closing stores them and then releases them, in that order,
    // after which root 0 is no longer handed out.
    auto p = Apri(false);
    EXPECT_EQ(installati.registro.chiamate, QStringList{"rete carica"});
    installati.registro.chiamate.clear();
    EXPECT_TRUE(p->close());
    EXPECT_EQ(installati.registro.chiamate, QStringList({"rete salva", "rete rilascia"}));
    std::shared_ptr<network::TrattiDalNodo> tratti;
    p->GetTrattiRete(0, tratti);
    EXPECT_EQ(tratti, nullptr);
}
