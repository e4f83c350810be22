// A value typed on the general-data page that its field cannot store never
// reaches the designer as a run-time error: Save, Save as and the zip for
// e-mail say which box, what was typed and what it takes, and store
// nothing of it.

#include "Modali.h"
#include "ProgettoFixture.h"

#include "app/ComprimiFile.h"
#include "app/InputNumerico.h"
#include "app/RegistroLavori.h"
#include "app/SalvaLavoro.h"
#include "app/TabellaStringhe.h"
#include "app/mMain.h"
#include "project/PaginaDatiGenerali.h"
#include "project/StatoProgetto.h"
#include "ui/buttonbar/sdBar.h"

#include <QComboBox>
#include <functional>

using project::mProgetto;

namespace
{

// LINGUA is set before any window opens, so the page and the expected texts use the same language.
class ValoriDigitati : public ProgettoFixture
{
protected:
    void SetUp() override
    {
        ProgettoFixture::SetUp();
        app::IMPOSTAZIONI.LINGUA = 1000;
    }
    void TearDown() override
    {
        // Clears the save-as file picker that one case installs.
        app::ImpostaSceltaFileSalvataggio(nullptr);
        ProgettoFixture::TearDown();
    }
    mProgetto* Finestra()
    {
        // Kept in the fixture so that the main window, and the project in its area, live until the
        // test ends.
        m = std::make_unique<app::mMain>();
        m->resize(1100, 750);
        m->show();
        return ApriInArea(m->areaMdi(), false);
    }
    std::unique_ptr<app::mMain> m;
};

} // namespace

TEST_F(ValoriDigitati, LettersInATemperatureAreRefusedByTheCommandsThatStoreThePage)
{
    // Each command that stores the general-data page, run in turn on the same window with the same
    // bad value.
    const struct {
        const char* comando;
        std::function<void(mProgetto*)> esegui;
    } casi[] = {
        {"Save", [](mProgetto*) { app::SalvaLavoro(false); }},
        {"Save as a file",
         [this](mProgetto*) {
             // Save as takes its target from this hook; the path is outside the project folder and
             // must not exist after the refusal.
             app::ImpostaSceltaFileSalvataggio(
                 [this](const QString&) { return cartella + "../Copia.dat"; });
             app::SalvaLavoro(true);
         }},
        {"Zip for e-mail", [](mProgetto* p) { EXPECT_TRUE(app::ComprimiFile(*p).isEmpty()); }},
    };
    mProgetto* p = Finestra();
    const QVariant prima = Generale("TMandata");
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.comando);
        auto* combo = p->findChild<QComboBox*>("cmbTMandata");
        ASSERT_NE(combo, nullptr);
        // A letter O in place of a zero, so the text cannot be read as a number.
        combo->setEditText("8O");
        const int indice = p->Tag().toInt();
        // Marked as modified so that a save would go ahead and clear the flag; the flag still
        // being set afterwards shows that nothing was saved.
        app::StatoLavori[size_t(indice)].Modificato = true;
        testsupport::Messaggi().Azzera();
        // Answers the one expected message with OK.
        testsupport::Messaggi().Prevedi(platform::rOK);
        caso.esegui(p);
        ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
        const QString testo = testsupport::Messaggi().Messaggi().first().testo;
        EXPECT_EQ(testo, app::TestoValoreNonValido(app::NomeCampo(220), QString("8O"),
                                                   app::CaricaTesto(907)));
        // The message names the box by its caption, never by its database field or an internal
        // number.
        EXPECT_FALSE(testo.contains("TMandata") || testo.contains("3421"));
        EXPECT_EQ(Generale("TMandata"), prima);
        EXPECT_EQ(combo->currentText(), "8O") << "left for the designer to correct";
        EXPECT_TRUE(app::StatoLavori[size_t(indice)].Modificato) << "not saved";
        EXPECT_FALSE(QFile::exists(cartella + "../Copia.dat"));
    }
}

// Numbers out of range in the two boxes: the page switch names the box
// and the values it takes; a drop of 0 leaves the strips without a flow.
TEST_F(ValoriDigitati, ATemperatureOutOfRangeIsRefusedWithTheRangeItTakes)
{
    // Each case gives the box, the text typed, the caption key of its label and the range text the
    // message must show.
    const struct {
        const char* casella;
        const char* testo;
        int didascalia;
        const char* ammessi;
    } casi[] = {{"cmbTMandata", "-20", 220, "0 ... 200"},
                {"cmbTMandata", "999999", 220, "0 ... 200"},
                {"cmbSaltoTermico", "0", 221, "> 0 ... 100"}};
    mProgetto* p = Finestra();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        auto* combo = p->findChild<QComboBox*>(c.casella);
        ASSERT_NE(combo, nullptr);
        combo->setEditText(c.testo);
        testsupport::Messaggi().Azzera();
        testsupport::Messaggi().Prevedi(platform::rOK);
        // Presses button 1 of the page bar and emits its click, as a user changing page would; the
        // check refuses the value and the window stays on DatiGenerali.
        p->sdOptions()->SetBottonePremuto(1, true);
        emit p->sdOptions()->BtnClick(1, QString());
        ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
        EXPECT_EQ(
            testsupport::Messaggi().Messaggi().first().testo,
            app::TestoValoreNonValido(app::NomeCampo(c.didascalia), QString(c.testo), c.ammessi));
        EXPECT_EQ(p->PaginaCorrente, project::Pagina::DatiGenerali);
        // A valid value is put back, so the next case's message concerns only its own box.
        combo->setEditText(c.didascalia == 220 ? "80" : "10");
    }
}
