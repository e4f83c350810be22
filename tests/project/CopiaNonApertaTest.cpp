#include "ProgettoFixture.h"

#include "app/GestioneErrori.h"
#include "app/GestioneLavori.h"
#include "app/SalvaLavoro.h"
#include "app/ScambioProgetto.h"
#include "app/TabellaStringhe.h"
#include "app/mGestioneProgetti.h"
#include "app/mMain.h"
#include "engine/ScritturaFile.h"
#include "platform/CausaSistema.h"
#include "platform/Errore.h"
#include "platform/TestiMessaggi.h"
#include "project/FabbricaProgetto.h"

#include <cerrno>

namespace
{

class CopiaNonAperta : public ProgettoFixture
{
protected:
    void SetUp() override
    {
        ProgettoFixture::SetUp();
        project::InstallaFinestraProgetto();
        app::InstallaTestiPulsanti();
        app::IMPOSTAZIONI.LAVORI = testsupport::CartellaTemporanea();
        app::IMPOSTAZIONI.MASTER = testsupport::CartellaTemporanea() + "/Master/";
    }
    void TearDown() override
    {
        engine::ScritturaFile::SimulaGuasto(0, 0);
        app::ChiudiTuttiLavori();
        app::ImpostaEsecuzioneGestione(nullptr);
        app::ImpostaFabbricaProgetto(nullptr);
        platform::ImpostaTestiPulsanti({});
        platform::ImpostaTestiMessaggi({});
        ProgettoFixture::TearDown();
    }
};

} // namespace

// The disk fills up once the copy is in its folder, while the copy opens:
// one box says the copy is made there and why it did not open.
TEST_F(CopiaNonAperta, ASaveAsWhoseCopyDoesNotOpenSaysTheCopyIsMadeAndWhy)
{
    Apri(false).reset();
    ScriviGenerale("edificio1", "Scuola");
    app::mMain m;
    const QString sorgente = QDir::cleanPath(cartella);
    auto* p = app::ApriLavoro(sorgente);
    ASSERT_NE(p, nullptr);
    engine::ScritturaFile::SimulaGuasto(0, 0);
    ASSERT_NE(app::CopiaFileLavoro(*p, sorgente + "-intera"), nullptr);
    const int totale = engine::ScritturaFile::OperazioniContate();
    ASSERT_GT(totale, 0);
    app::ChiudiTuttiLavori();

    bool trovato = false;
    for (int n = totale; n >= 1 && !trovato; --n) {
        SCOPED_TRACE("disk full from operation " + std::to_string(n));
        const QString destinazione = sorgente + QString("-copia%1").arg(n);
        p = app::ApriLavoro(sorgente);
        ASSERT_NE(p, nullptr);
        testsupport::Messaggi().Azzera();
        testsupport::Messaggi().Prevedi(platform::rOK);
        for (int i = 0; i < 3; ++i) // a box that asks whether to retry is told no
            testsupport::Messaggi().Prevedi(platform::rIgnora);
        engine::ScritturaFile::SimulaGuasto(n, ENOSPC, true);
        const auto* copia = app::CopiaFileLavoro(*p, destinazione);
        engine::ScritturaFile::SimulaGuasto(0, 0);
        const bool fatta = !app::ScambioInterrotto(destinazione) &&
                           QFile::exists(destinazione + "/PrjCalidorane.dat") &&
                           db::Database(destinazione + "/PrjCalidorane.dat")
                                   .Valore("SELECT edificio1 FROM DatiGenerali")
                                   .toString() == "Scuola";
        if (copia || !fatta) {
            app::ChiudiTuttiLavori();
            continue;
        }
        trovato = true;
        const auto& boxes = testsupport::Messaggi().Messaggi();
        ASSERT_EQ(boxes.size(), 1);
        const QString detto = boxes.first().testo;
        EXPECT_TRUE(detto.startsWith(app::CaricaTesto(1373).arg(destinazione)))
            << detto.toStdString();
        EXPECT_TRUE(detto.contains(platform::CausaSistema(ENOSPC))) << detto.toStdString();
        EXPECT_EQ(boxes.first().titolo, app::TitoloMostraErrore(platform::codici::DiscoPieno));
        app::ChiudiTuttiLavori();
        // The copy opens once the disk has room.
        EXPECT_NE(app::ApriLavoro(destinazione), nullptr);
    }
    EXPECT_TRUE(trovato);
}

// The disk fills up once a new project is in its folder, in place of the old
// one, while it opens for the first time: one box says the new project is
// made there and why it did not open.
TEST_F(CopiaNonAperta, ANewProjectWhoseFirstOpeningFailsSaysTheProjectIsMadeAndWhy)
{
    Apri(false).reset();
    ScriviGenerale("edificio1", "Scuola");
    app::CreaMaster(app::IMPOSTAZIONI.MASTER + app::NomeFileMaster);
    app::mMain m;
    QString destinazione;
    app::ImpostaEsecuzioneGestione([&destinazione](app::mGestioneProgetti& d) {
        d.FilePath = destinazione;
        d.ChiusoConOK = true;
    });
    // The old project in a folder of its own; the building its database names.
    const auto vecchio = [this](const QString& nome) {
        const QString c = testsupport::CartellaTemporanea() + '/' + nome;
        QDir().mkpath(c);
        QFile::copy(FileLavoro(), c + "/PrjCalidorane.dat");
        return c;
    };
    const auto edificio = [](const QString& c) {
        return db::Database(c + "/PrjCalidorane.dat")
            .Valore("SELECT edificio1 FROM DatiGenerali")
            .toString();
    };
    destinazione = vecchio("Intero");
    engine::ScritturaFile::SimulaGuasto(0, 0);
    app::NuovoLavoro2();
    const int totale = engine::ScritturaFile::OperazioniContate();
    ASSERT_NE(app::FinestraDelLavoro(destinazione), nullptr);
    app::ChiudiTuttiLavori();
    const QString nuovo = edificio(destinazione);
    ASSERT_NE(nuovo, "Scuola");

    int nonAperti = 0;
    for (int n = totale; n >= 1; --n) {
        SCOPED_TRACE("disk full from operation " + std::to_string(n));
        destinazione = vecchio(QString("Casa%1").arg(n));
        testsupport::Messaggi().Azzera();
        testsupport::Messaggi().Prevedi(platform::rOK);
        for (int i = 0; i < 3; ++i) // a box that asks whether to retry is told no
            testsupport::Messaggi().Prevedi(platform::rIgnora);
        engine::ScritturaFile::SimulaGuasto(n, ENOSPC, true);
        app::NuovoLavoro2();
        engine::ScritturaFile::SimulaGuasto(0, 0);
        const bool aperto = app::FinestraDelLavoro(destinazione) != nullptr;
        app::ChiudiTuttiLavori();
        if (aperto)
            continue;
        if (app::ScambioInterrotto(destinazione) || edificio(destinazione) != nuovo)
            break; // stopped before the new project was in place
        ++nonAperti;
        const auto& boxes = testsupport::Messaggi().Messaggi();
        QStringList detti;
        for (const auto& b : boxes)
            detti << b.titolo + " | " + b.testo;
        ASSERT_EQ(boxes.size(), 1) << detti.join('\n').toStdString();
        const QString detto = boxes.first().testo;
        EXPECT_TRUE(detto.startsWith(app::CaricaTesto(1407).arg(destinazione)))
            << detto.toStdString();
        EXPECT_TRUE(detto.contains(platform::CausaSistema(ENOSPC))) << detto.toStdString();
        EXPECT_EQ(boxes.first().titolo, app::TitoloMostraErrore(platform::codici::DiscoPieno));
        // The new project opens once the disk has room.
        EXPECT_NE(app::ApriLavoro(destinazione), nullptr);
        app::ChiudiTuttiLavori();
    }
    EXPECT_GT(nonAperti, 0);
}
