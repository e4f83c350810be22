/*
 * Drives whole project sessions through the command fixture to check two things: that the
 * confirmation questions before destructive commands keep the work when answered with Enter, and
 * that multiple selection of piping deletes only the picked branch. The fixture installs the pipe
 * and strip extensions before the base set-up and removes them after the base tear-down. Progetto
 * builds a building, one zone, a strip model written straight into the work file, the strip layout
 * and one main drawn from the plant room. Lavoro folds the work into one string of counts, so a
 * single equality shows that nothing was lost.
 */
#include "ComandiFixture.h"

#include "TestSupport.h"
#include "canvas/mSettaAreaDisegno.h"
#include "pipes/ComandiTubi.h"
#include "project/EstensioneStrisce.h"
#include "project/EstensioneTubi.h"
#include "strips/Strisce.h"
#include "ui/buttonbar/sdBarEX.h"

#include <QLineEdit>

// The questions whose Yes destroys the designer's work, met in a session:
// each defaults to No, so Enter keeps the work.
namespace
{

class SessioneDatiPersi : public ComandiFixture
{
protected:
    // The extensions go in before the base set-up and the archive path is set after it, in that
    // order.
    void SetUp() override
    {
        pipes::InstallaTubi();
        strips::InstallaStrisce();
        ComandiFixture::SetUp();
        app::IMPOSTAZIONI.ARCHIVIOTH =
            testsupport::CartellaProgramma() + "/archivi/ArchCalidorane.dat";
    }
    // Undoes SetUp in reverse: base tear-down first, then the extensions in the opposite order to
    // their install.
    void TearDown() override
    {
        ComandiFixture::TearDown();
        project::DisinstallaEstensione<project::EstensioneStrisce>();
        project::DisinstallaEstensione<project::EstensioneTubi>();
    }
    // A building with one zone, its strips laid out, and a supply and
    // return main from the plant room.
    void Progetto()
    {
        DisegnaLocale({{0, 0}, {80, 0}, {80, 60}, {0, 60}});
        ASSERT_TRUE(DisegnaZona(10, 10, 50, 50));
        {
            // The handle lives only in this block, so its lifetime ends before DisegnaStrisce
            // works on the same file through the project.
            db::Database d(FileLavoro());
            // With no WHERE clause, every row of DatiCalidorane gets this model.
            d.Execute("UPDATE DatiCalidorane SET Modello = 'Striscia radiante KV 300', "
                      "ModelloBreve = 'KV3', LarghezzaStriscia = 0.3, NLinee = 3, "
                      "LunghezzaLinee = 30, Orientamento = 'Verticale - Attacco superiore', "
                      "TipoAndataRitorno = 0, ValoreY = 1, TipoDiCalcolo = 1, Resa = 1200, "
                      "DpLinea = 250, InterasseLinee = 1");
        }
        DisegnaStrisce();
        p->sdOptions_BtnClick(
            qint16(project::mProgetto::IndicePagina(project::Pagina::DisegnoTubi)));
        // Queues (70, 5) as the reply to a later pick; the plant-room step further on right-clicks
        // at that same point.
        RispondiPick({{70, 5}});
        emit p->tlbFunzioniTubi()->BtnClick(0, QString());
        // Button 1 starts a pipe run, as in the branch test below; here the main is drawn from
        // (70, 6) to (70, 55).
        emit p->tlbFunzioniTubi()->BtnClick(1, QString());
        Punta(70, 6);
        Punta(70, 55);
        // The run is ended from the menu and then with a right click on its last point; exactly
        // one DatiTubi row must result.
        Scegli("mnTerminaIns");
        Destro(70, 55);
        ASSERT_EQ(Conta("DatiTubi"), 1);
    }
    void DisegnaStrisce()
    {
        // Takes the ID of the first row the query returns, which is the row the UPDATE above
        // filled.
        const qint32 id = Valore("SELECT ID FROM DatiCalidorane").toInt();
        bool ingresso = true;
        p->Sottosistema<project::EstensioneStrisce>().DisegnaStrisce(id, 1, ingresso, "0", 0);
    }
    // What a question must not destroy: rows and drawn entities.
    QString Lavoro()
    {
        // Five counts joined with '|', e.g. one zone and one pipe row give a string that starts
        // "1|1|", so a failure shows which count changed.
        return QStringList{QString::number(Conta("DatiZone")), QString::number(Conta("DatiTubi")),
                           QString::number(Conta("LunghezzeStriscie")),
                           QString::number(EntitaMain().size()),
                           QString::number(EntitaDi(p->NomeDBGraficoCALID).size())}
            .join('|');
    }
};

} // namespace

TEST_F(SessioneDatiPersi, EnterOnEveryDestroyingQuestionKeepsTheWork)
{
    Progetto();
    // Strips must exist, or a step that wiped them would leave Lavoro unchanged.
    ASSERT_GT(Conta("LunghezzeStriscie"), 0);
    // The steps run in order on one project, and each must leave the work whole, so every later
    // step still has something to destroy.
    const struct {
        const char* passo;
        std::function<void()> fai;
    } passi[] = {
        {"delete all pipes", [&] { p->azione("mnCancellaTubiTutti")->trigger(); }},
        {"delete the plant room with its pipe",
         [&] {
             Scegli("mnCancellaCentrale");
             Destro(70, 5);
         }},
        {"delete zone",
         [&] {
             RispondiPick({{20, 20}});
             p->azione("mnCancellaZona")->trigger();
         }},
        {"delete building", [&] { p->azione("mnCancellaLocale")->trigger(); }},
        {"lay out the strips again", [&] { DisegnaStrisce(); }},
        {"a new drawing area",
         [&] {
             // The dialog handler is registered before the command that opens the dialog.
             Dialogo<canvas::mSettaAreaDisegno>([](canvas::mSettaAreaDisegno& d) {
                 d.txtLatoX()->setText("150");
                 d.cmdOK_Click();
             });
             C().Comando("mnSettaAreaDisegno");
         }},
    };
    const QString prima = Lavoro();
    for (const auto& passo : passi) {
        SCOPED_TRACE(passo.passo);
        // Counts the questions asked so far; each step must add exactly one.
        const int domande = testsupport::Messaggi().Messaggi().size();
        // Scripts Enter as the answer to the next question.
        testsupport::Messaggi().Prevedi(platform::ScriptedResponder::Invio);
        passo.fai();
        ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), domande + 1);
        const auto& domanda = testsupport::Messaggi().Messaggi().last();
        EXPECT_EQ(domanda.pulsanti, platform::Pulsanti::SiNo);
        // The question's text is printed when its default button is not 2.
        EXPECT_EQ(domanda.pulsantePredefinito, 2) << domanda.testo.toStdString();
        EXPECT_EQ(Lavoro(), prima);
        // After the answer, the command must have left its mode.
        EXPECT_EQ(Modo(), 0);
    }
}

TEST_F(SessioneDatiPersi, SelectPipingTakesTheClickedBranchOnlyAndEnterOrRightClickConfirms)
{
    Progetto();
    // A branch from the middle of the main, across the zone.
    emit p->tlbFunzioniTubi()->BtnClick(1, QString());
    Punta(70, 30);
    Punta(30, 30);
    Scegli("mnTerminaIns");
    Destro(30, 30);
    ASSERT_EQ(Modo(), 0);
    // The branch is found by its end at x = 30; the main runs at x = 70.
    const QString ramo = Valore("SELECT id_grafico FROM DatiTubi WHERE VX2 = 30").toString();
    ASSERT_FALSE(ramo.isEmpty());
    const int tubi = Valore("SELECT COUNT(DISTINCT id_grafico) FROM DatiTubi").toInt();
    // The tee at (70, 30) splits the main into two graphic ids, plus one for the branch, which
    // makes three.
    ASSERT_EQ(tubi, 3) << "the main split at the tee, and the branch";

    struct Caso {
        const char* come;
        int risposta;
        std::function<void()> conferma;
        int rimasti;
    };
    // The cases share one state and run in order: Enter keeps all three pipes, then a right click
    // answered Yes deletes the branch and leaves two.
    const Caso casi[] = {
        {"Enter, default answer", platform::ScriptedResponder::Invio,
         [&] {
             QKeyEvent k(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
             QApplication::sendEvent(V(), &k);
         },
         3},
        {"right click, Yes", platform::rSi, [&] { Destro(10, 55); }, 2},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.come);
        p->azione("mnCancellazioneMultipla")->trigger();
        EXPECT_EQ(Prompt(), Testo(992));
        Punta(45, 30); // on the branch, near nothing else
        EXPECT_EQ(Modo(), 44) << "a click on a pipe takes it, no window";
        Punta(45, 30); // let go
        Punta(50, 30); // taken again
        // The answer is scripted before the confirmation that asks the question.
        testsupport::Messaggi().Prevedi(c.risposta);
        const int prima = testsupport::Messaggi().Messaggi().size();
        c.conferma();
        ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), prima + 1);
        EXPECT_EQ(testsupport::Messaggi().Messaggi().last().testo, Testo(689));
        EXPECT_EQ(testsupport::Messaggi().Messaggi().last().pulsantePredefinito, 2);
        EXPECT_EQ(Modo(), 0);
        EXPECT_EQ(Prompt(), "");
        EXPECT_EQ(Valore("SELECT COUNT(DISTINCT id_grafico) FROM DatiTubi").toInt(), c.rimasti);
    }
    // After both cases no row of the branch is left.
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM DatiTubi WHERE id_grafico = ?", {ramo}).toInt(), 0);
    // Esc lets the choice go: nothing asked, nothing deleted.
    p->azione("mnCancellazioneMultipla")->trigger();
    // A point is picked on the main before Esc, so a live selection is what gets dropped.
    Punta(70, 20);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(V(), &esc);
    EXPECT_EQ(Modo(), 0);
    // Still two: the count left by the right-click case.
    EXPECT_EQ(Valore("SELECT COUNT(DISTINCT id_grafico) FROM DatiTubi").toInt(), 2);
}
