#include "CalcoloFixture.h"

#include "TestSupport.h"
#include "app/NomiIniziali.h"
#include "app/RegistroLavori.h"
#include "app/TabellaStringhe.h"
#include "network/ReteProgetto.h"
#include "project/RegistroEstensioni.h"
#include "project/mProgetto.h"

// The calculation as the window runs it: the connection check and its
// question, the refusals in the user's language.
class CalcolaReteFinestra : public CalcoloFixture
{
protected:
    void SetUp() override
    {
        CalcoloFixture::SetUp();
        app::CreaRegistro();
        app::RiempiNomiIniziali();
        project::mProgetto::DisponibilitaPostaElettronica = [] { return 0; };
        app::IMPOSTAZIONI.ARCHIVIOTH =
            testsupport::CartellaProgramma() + "/archivi/ArchCalidorane.dat";
        p = std::make_unique<project::mProgetto>();
        const int indice = app::TrovaIndiceLibero();
        app::RegistraLavoro(indice, p.get());
        p->SetNomeFileLavoro(File());
        p->SetNomeDirLavoro(cartella);
        p->SetNomeFileLavoroTemp(File());
        p->SetTag(QString::number(indice));
        p->AssegnaDatabaseName(false);
        p->DpLineareTubi = 10;
    }
    void TearDown() override { p.reset(); }

    // A strip whose connections "A" and "R" end the two pipes (a row of
    // DatiTubi each, when collegata), one segment on each side.
    void Circuito(double portata, bool collegata)
    {
        Striscia(1, portata, {{"A", "R", "", "", 310}});
        if (collegata)
            d->Execute("INSERT INTO DatiTubi (id_grafico, OrdineSegmento, Tipologia, "
                       "id_graficoNodoI, DBGraficoNodoI, id_graficoNodoF, DBGraficoNodoF) VALUES "
                       "('T1', 1, 2, 'C', 'DBCMain', 'A', 'DBCCalid'), "
                       "('T2', 1, 3, 'C', 'DBCMain', 'R', 'DBCCalid')");
        Tratto(*reti[0], 1, 2, 10, 1, "A");
        Tratto(*reti[1], 2, 3, 12, 1, "R");
    }
    static QStringList Mostrati()
    {
        QStringList r;
        for (const auto& m : testsupport::Messaggi().Messaggi())
            r << m.testo;
        return r;
    }

    std::unique_ptr<project::mProgetto> p;
};

TEST_F(CalcolaReteFinestra, StrisciaNonCollegataChiedeSeProseguire)
{
    Circuito(95.5, false);
    const QString domanda = app::CaricaTesto(360) + QChar(13) + app::CaricaTesto(361);
    testsupport::Messaggi().Prevedi(platform::rNo);
    network::CalcolaRete(*p, reti);
    EXPECT_EQ(Mostrati(), QStringList({domanda}));
    EXPECT_EQ(testsupport::Messaggi().Messaggi()[0].pulsanti, platform::Pulsanti::SiNo);
    EXPECT_TRUE(Campo(1, "DNTubo").toString().isEmpty()); // nothing written

    testsupport::Messaggi().Azzera();
    testsupport::Messaggi().Prevedi(platform::rSi);
    network::CalcolaRete(*p, reti);
    EXPECT_EQ(Mostrati(), QStringList({domanda}));
    // The sample archive: 95.5 kg/h fits the 12 mm multilayer pipe by its
    // own formula (11.62 mm at 10 daPa/m).
    EXPECT_EQ(Campo(1, "DNTubo").toString(), "ML 16x2");
}

// A strip not sized: each side says it could not be balanced and why,
// naming the segment.
TEST_F(CalcolaReteFinestra, ReteNonBilanciataDiceQualeTratto)
{
    Circuito(0, true);
    testsupport::Messaggi().Prevedi(platform::rOK);
    testsupport::Messaggi().Prevedi(platform::rOK);
    network::CalcolaRete(*p, reti);
    EXPECT_EQ(Mostrati(),
              QStringList({app::CaricaTesto(267) + QChar(13) +
                               app::CaricaTesto(860).arg(reti[0]->Item(1).Nodi().trimmed()),
                           app::CaricaTesto(268) + QChar(13) +
                               app::CaricaTesto(860).arg(reti[1]->Item(1).Nodi().trimmed())}));
    EXPECT_TRUE(Generale("PrevalenzaPompa_A").isNull());
    EXPECT_TRUE(Generale("PrevalenzaPompa_R").isNull());
}
