// The general-data page as the designer meets it: a page switch with a
// temperature that is no number, the options dialog over typed data, the
// building menu once an outline is there.

#include "Modali.h"
#include "ProgettoFixture.h"

#include "app/InputNumerico.h"
#include "app/TabellaStringhe.h"
#include "app/mMain.h"
#include "app/mOpzioni.h"
#include "db/DataControl.h"
#include "project/PaginaDatiGenerali.h"
#include "project/StatoProgetto.h"
#include "ui/buttonbar/BarraPulsanti.h"
#include "ui/buttonbar/sdBar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

using project::mProgetto;

namespace
{

class PaginaGenerale : public ProgettoFixture
{
protected:
    void SetUp() override
    {
        ProgettoFixture::SetUp();
        app::IMPOSTAZIONI.LINGUA = 1000;
    }
    mProgetto* Finestra()
    {
        m = std::make_unique<app::mMain>();
        m->resize(1100, 750);
        m->show();
        return ApriInArea(m->areaMdi(), false);
    }
    // A click on page button i, as the bar delivers it.
    static void Pagina(mProgetto* p, qint16 i)
    {
        p->sdOptions()->SetBottonePremuto(i, true);
        emit p->sdOptions()->BtnClick(i, QString());
    }
    std::unique_ptr<app::mMain> m;
};

// Keys as the designer presses them, one after the other.
void Premi(QWidget* w, Qt::Key tasto, const QString& testo = {})
{
    QKeyEvent giu(QEvent::KeyPress, tasto, Qt::NoModifier, testo);
    QApplication::sendEvent(w, &giu);
    QKeyEvent su(QEvent::KeyRelease, tasto, Qt::NoModifier, testo);
    QApplication::sendEvent(w, &su);
}
void Scrivi(QComboBox* c, const QString& testo)
{
    c->lineEdit()->setFocus();
    c->lineEdit()->selectAll();
    for (const QChar ch : testo)
        Premi(c->lineEdit(), Qt::Key(ch.unicode()), QString(ch));
}

} // namespace

// Letters in either temperature: the page switch says which box and what
// it takes, and the designer stays on page 1 with its frame and button.
TEST_F(PaginaGenerale, ATemperatureThatIsNoNumberKeepsPageOne)
{
    struct Caso {
        const char* casella;
        const char* campo;
        int didascalia;
    } casi[] = {{"cmbTMandata", "TMandata", 220}, {"cmbSaltoTermico", "DT", 221}};
    mProgetto* p = Finestra();
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.casella);
        Pagina(p, 0);
        const QVariant prima = Generale(caso.campo);
        auto* combo = p->findChild<QComboBox*>(caso.casella);
        ASSERT_NE(combo, nullptr);
        combo->setEditText("8O");
        testsupport::Messaggi().Azzera();
        testsupport::Messaggi().Prevedi(platform::rOK);
        Pagina(p, 1);
        ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
        const QString testo = testsupport::Messaggi().Messaggi().first().testo;
        EXPECT_TRUE(testo.contains(app::CaricaTesto(900))) << testo.toStdString();
        EXPECT_TRUE(testo.contains(app::NomeCampo(caso.didascalia))) << testo.toStdString();
        EXPECT_EQ(p->PaginaCorrente, project::Pagina::DatiGenerali);
        EXPECT_TRUE(p->frmAzioni(0)->isVisible());
        EXPECT_TRUE(p->sdOptions()->Infossato(0));
        EXPECT_FALSE(p->sdOptions()->Infossato(1));
        EXPECT_EQ(Generale(caso.campo), prima);

        // Corrected, the switch goes on and stores it.
        combo->setEditText("45");
        Pagina(p, 1);
        EXPECT_EQ(p->PaginaCorrente, project::Pagina::DisegnoZone);
        EXPECT_DOUBLE_EQ(Generale(caso.campo).toDouble(), 45);
        combo->setEditText(caso.didascalia == 220 ? "80" : "10");
    }
}

// The options dialog (its real exec) changes the linear pressure drop: the
// window takes the new value, and what the designer typed on page 1 and
// has not stored stays in its box and is stored by the next page switch.
TEST_F(PaginaGenerale, OptionsKeepWhatWasTypedOnPageOne)
{
    mProgetto* p = Finestra();
    QLineEdit* edificio = p->PaginaGenerale().txtEdificio(0);
    edificio->setText("Scuola Verdi");
    testsupport::AlDialogo<app::mOpzioni>([](app::mOpzioni& o) {
        o.txtDpLin->setText("17");
        o.btnOK_Click();
    });
    p->mnOpzioni_Click();
    EXPECT_DOUBLE_EQ(p->DpLineareTubi, 17);
    EXPECT_EQ(edificio->text(), "Scuola Verdi");
    Pagina(p, 1);
    EXPECT_EQ(Generale("edificio1").toString(), "Scuola Verdi");
    EXPECT_DOUBLE_EQ(Generale("DpLineareTubi").toDouble(), 17);
}

// The building menu offers to draw an outline only while there is none.
TEST_F(PaginaGenerale, DrawBuildingPerimeterOnlyWithoutAnOutline)
{
    mProgetto* p = Finestra();
    Pagina(p, 1);
    EXPECT_TRUE(p->azione("mnDisegnaLocale")->isVisible());
    ScriviGenerale("LocaleDisegnato", true);
    p->DataDatiGenerali().Refresh();
    Pagina(p, 0);
    Pagina(p, 1);
    EXPECT_FALSE(p->azione("mnDisegnaLocale")->isVisible());
    EXPECT_TRUE(p->azione("mnCancellaLocale")->isVisible());
    EXPECT_TRUE(p->azione("mnCancellaTubi")->isVisible());
}

// The temperature boxes keep exactly what was typed: the list only offers
// values. "20" is not completed to "200" (the only entry that starts with
// it), "2" not to "20"; a value beyond the box's limits is refused with them.
TEST_F(PaginaGenerale, TypedTemperaturesAreKeptAsTyped)
{
    struct Caso {
        const char* casella;
        const char* campo;
        const char* testo;
        Qt::Key lascia; // Tab, or Return and then a click elsewhere
        double atteso;
    } casi[] = {
        {"cmbTMandata", "TMandata", "20", Qt::Key_Tab, 20},
        {"cmbSaltoTermico", "DT", "2", Qt::Key_Tab, 2},
        {"cmbTMandata", "TMandata", "65", Qt::Key_Tab, 65},
        {"cmbSaltoTermico", "DT", "3", Qt::Key_Return, 3},
        {"cmbTMandata", "TMandata", "4", Qt::Key_Return, 4},
    };
    mProgetto* p = Finestra();
    m->activateWindow();
    QApplication::setActiveWindow(m.get());
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.testo);
        Pagina(p, 0);
        auto* combo = p->findChild<QComboBox*>(caso.casella);
        ASSERT_NE(combo, nullptr);
        testsupport::Messaggi().Azzera();
        testsupport::Messaggi().Prevedi(platform::rOK); // a low return temperature
        Scrivi(combo, QString::fromLatin1(caso.testo));
        Premi(combo->lineEdit(), caso.lascia);
        if (caso.lascia == Qt::Key_Return)
            p->PaginaGenerale().txtEdificio(0)->setFocus();
        EXPECT_FALSE(combo->lineEdit()->hasFocus());
        EXPECT_EQ(combo->currentText(), QString::fromLatin1(caso.testo));
        Pagina(p, 1);
        EXPECT_DOUBLE_EQ(Generale(caso.campo).toDouble(), caso.atteso);
    }
    // Every supply temperature typed was at most 100: standard execution.
    EXPECT_EQ(Generale("TipoEsecuzione").toInt(), 0);
    EXPECT_TRUE(p->findChild<QRadioButton*>("optStandard")->isEnabled());

    // Beyond the limits: refused with them, nothing stored.
    Pagina(p, 0);
    auto* mandata = p->findChild<QComboBox*>("cmbTMandata");
    Scrivi(mandata, "250");
    Premi(mandata->lineEdit(), Qt::Key_Tab);
    testsupport::Messaggi().Azzera();
    testsupport::Messaggi().Prevedi(platform::rOK);
    Pagina(p, 1);
    ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
    const QString testo = testsupport::Messaggi().Messaggi().first().testo;
    EXPECT_TRUE(testo.contains("0 ... 200")) << testo.toStdString();
    EXPECT_DOUBLE_EQ(Generale("TMandata").toDouble(), 4);
}
