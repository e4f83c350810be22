/*
 * Checks that File > New, given the name of the project already open and followed by Enter twice,
 * leaves that project in place. The fixture installs the project window, points the master and
 * project folders at the temporary folder, and stores one zone, so Zone() returns 1 only if the
 * project survived. A timer drives the modal dialog while NuovoLavoro2 waits in it. A scripted
 * Enter answers the overwrite question with its default button.
 */
#include "ProgettoFixture.h"

#include "app/GestioneLavori.h"
#include "app/TabellaStringhe.h"
#include "app/mGestioneProgetti.h"
#include "project/FabbricaProgetto.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace
{

class NuovoSuEsistente : public ProgettoFixture
{
protected:
    void SetUp() override
    {
        ProgettoFixture::SetUp();
        project::InstallaFinestraProgetto();
        app::IMPOSTAZIONI.MASTER = testsupport::CartellaTemporanea() + "/Master";
        app::IMPOSTAZIONI.LAVORI = testsupport::CartellaTemporanea();
        db::Database d(FileLavoro());
        d.Execute("INSERT INTO DatiZone (Zona, Descrizione) VALUES (1, 'Ufficio')");
    }
    void TearDown() override
    {
        app::ChiudiTuttiLavori();
        ProgettoFixture::TearDown();
    }
    // Counts the zone rows on a fresh connection, so the count reflects what is stored in the
    // file.
    int Zone()
    {
        db::Database d(FileLavoro());
        return d.Valore("SELECT COUNT(*) FROM DatiZone").toInt();
    }
};

// File > New with the name of the existing project, then Enter twice: the
// overwrite question defaults to No, so the project stays; the dialog is
// then cancelled.
TEST_F(NuovoSuEsistente, EnterTwiceKeepsTheExistingProject)
{
    int passo = 0;
    // NuovoLavoro2 blocks in the dialog's modal loop, so a timer firing every 10 ms acts on the
    // dialog from inside that loop.
    QTimer t;
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [&] {
        auto* d = qobject_cast<app::mGestioneProgetti*>(QApplication::activeModalWidget());
        if (!d)
            return;
        // passo counts only the ticks that found the dialog. The first types the name and presses
        // Return; any later tick clicks Cancel to close it.
        if (passo++ == 0) {
            d->findChild<QLineEdit*>("txtNome")->setText("Prova");
            QKeyEvent invio(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(d->findChild<QLineEdit*>("txtNome"), &invio);
        } else {
            d->findChild<QPushButton*>("Cancel")->click();
        }
    });
    t.start();
    testsupport::Messaggi().Prevedi(platform::ScriptedResponder::Invio);
    app::NuovoLavoro2();
    ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
    const auto& domanda = testsupport::Messaggi().Messaggi().first();
    EXPECT_EQ(domanda.testo, app::CaricaTesto(130) + '\n' + app::CaricaTesto(131));
    // 2 is the index the recorded message gives to its default button; the test expects it to be
    // No.
    EXPECT_EQ(domanda.pulsantePredefinito, 2) << "No is the default";
    EXPECT_EQ(Zone(), 1) << "the project is kept";
    // At least two ticks ran, so the Cancel click was reached.
    EXPECT_GE(passo, 2);
}

} // namespace
