#include "ProgettoFixture.h"

#include "app/mOpzioni.h"

#include <QFile>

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
