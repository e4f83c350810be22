#include "ProgettoFixture.h"

#include "GuastoSqlite.h"
#include "Modali.h"
#include "app/GestioneErrori.h"
#include "app/mOpzioni.h"
#include "platform/CausaSistema.h"
#include "platform/TestiMessaggi.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <cerrno>

namespace
{

class OpzioniDalProgetto : public ProgettoFixture
{
protected:
    void TearDown() override
    {
        app::ImpostaEsecuzioneOpzioni(nullptr);
        ProgettoFixture::TearDown();
    }
};

} // namespace

// The project database is gone (the folder was moved away while the project
// was open): the options command reports it instead of ending the program.
TEST_F(OpzioniDalProgetto, AProjectDatabaseGoneAfterTheDialogIsReported)
{
    auto p = Apri(false);
    const double prima = p->DpLineareTubi;
    app::ImpostaEsecuzioneOpzioni([&](app::mOpzioni& d) {
        QFile::remove(FileLavoro());
        d.btnAnnulla_Click();
    });
    testsupport::Messaggi().Prevedi(platform::rIgnora);
    EXPECT_NO_THROW(p->mnOpzioni_Click());
    ASSERT_FALSE(testsupport::Messaggi().Messaggi().isEmpty());
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().last().testo.contains("OPZIONI"))
        << testsupport::Messaggi().Messaggi().last().testo.toStdString();
    EXPECT_EQ(p->DpLineareTubi, prima);
}

// A full disk at the project database's own pages while the dialog stores
// the pressure drop, or converts the texts for a new language: one box,
// its cause in the designer's language, and the project as it was (the
// re-read after the dialog adds no second box for the same failure).
TEST_F(OpzioniDalProgetto, AFullDiskIsToldInOneBoxWithItsCauseInTheLanguage)
{
    const struct {
        const char* nome;
        int lingua;
        int risposta;
    } casi[] = {{"pressure drop", 0, platform::rOK}, {"language", 1000, platform::rIgnora}};
    app::InstallaTestiPulsanti(); // causes in the program's words, as it runs
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        app::IMPOSTAZIONI.LINGUA = 0;
        app::IMPOSTAZIONI.ARCHIVIOTH =
            testsupport::CartellaProgramma() + QStringLiteral("/archivi/ArchCalidorane.dat");
        testsupport::GuastoSqlite::Installa(); // the window's connections too
        auto p = Apri(false);
        const double prima = p->DpLineareTubi;
        const QVariant dpPrima = Generale("DpLineareTubi");
        testsupport::Messaggi().Azzera();
        testsupport::Messaggi().Prevedi(c.risposta);
        testsupport::Messaggi().Prevedi(platform::rIgnora); // a second box, if any
        testsupport::AlDialogo<app::mOpzioni>([&](app::mOpzioni& d) {
            testsupport::GuastoSqlite::Da(1, SQLITE_FULL, ENOSPC, "PrjCalidorane.dat");
            if (c.lingua) {
                d.cmbLingua->setCurrentIndex(d.cmbLingua->findData(c.lingua));
                d.cmbLingua_Click();
            } else {
                d.txtDpLin->setText("37");
            }
            d.btnOK->click();
        });
        p->mnOpzioni_Click();
        testsupport::GuastoSqlite::Fine();
        const auto& detti = testsupport::Messaggi().Messaggi();
        ASSERT_FALSE(detti.isEmpty());
        EXPECT_EQ(detti.size(), 1);
        EXPECT_TRUE(detti[0].testo.contains(platform::CausaSistema(ENOSPC)))
            << detti[0].testo.toStdString();
        EXPECT_FALSE(detti[0].testo.contains("database or disk is full"))
            << detti[0].testo.toStdString();
        EXPECT_EQ(Generale("DpLineareTubi"), dpPrima);
        EXPECT_EQ(p->DpLineareTubi, prima);
        if (c.lingua != 1000) {
            EXPECT_FALSE(detti[0].testo.contains("the disk is full"));
        }
    }
    platform::ImpostaTestiPulsanti({});
    platform::ImpostaTestiMessaggi({});
}
