/*
 * Tests the per-pipe flow check and the water-content total against project data. The fixture
 * resets the global settings, the registry and the initial names before each test, and stubs out
 * e-mail availability. `Finestra` then makes a fresh project from the master database, writes a
 * zone, one strip row of a given connection type and the general `TMandata`/`DT`, and registers a
 * `mProgetto` window on it. `ControllaPortataPerTubo` is checked for its result, its excess flag
 * and its message box, both with and without warnings. `CalcolaContH2O` is checked as a sum over
 * pipe rows and strip rows.
 */
#include "TestSupport.h"

#include "app/DatabaseProgetto.h"
#include "app/Impostazioni.h"
#include "app/NomiIniziali.h"
#include "app/RegistroLavori.h"
#include "app/TabellaStringhe.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "network/ControlliIdraulici.h"
#include "project/mProgetto.h"

#include <QDir>
#include <gtest/gtest.h>

namespace
{

class ControlliIdraulici : public testing::Test
{
protected:
    void SetUp() override
    {
        // Starts each test from default settings, so no test sees another's.
        app::IMPOSTAZIONI = app::Impostazioni{};
        app::CreaRegistro();
        app::RiempiNomiIniziali();
        // Reports e-mail as unavailable for the project window.
        project::mProgetto::DisponibilitaPostaElettronica = [] { return 0; };
        NuovoProgetto();
    }
    // A new project folder made from the master database.
    void NuovoProgetto()
    {
        // The static counter gives every project its own folder, Prova1, Prova2 and so on, for the
        // whole test run.
        static int numero = 0;
        cartella = testsupport::CartellaTemporanea() + QStringLiteral("/Prova%1/").arg(++numero);
        QDir().mkpath(cartella);
        app::CreaMaster(File());
    }
    QString File() const { return cartella + QStringLiteral("PrjCalidorane.dat"); }

    // A window on the project whose strip row has connection type `tipo`
    // (Null for a Null) and general data TMandata / DT.
    std::unique_ptr<project::mProgetto> Finestra(const QVariant& tipo, const QVariant& tMandata,
                                                 const QVariant& dt)
    {
        // Each call starts a new project, so rows from earlier cases never pile up.
        NuovoProgetto();
        {
            // The connection goes out of scope before the window is set up on the same file.
            db::Database d(File());
            d.Execute(QStringLiteral("INSERT INTO DatiZone (ID, Zona) VALUES (1, 1)"));
            d.Execute(QStringLiteral(
                          "INSERT INTO DatiCalidorane (IDZona, TipoAndataRitorno) VALUES (1, ?)"),
                      {tipo});
            d.Execute(QStringLiteral("UPDATE DatiGenerali SET TMandata = ?, DT = ?"),
                      {tMandata, dt});
        }
        auto p = std::make_unique<project::mProgetto>();
        // The window is registered under a free index, and its tag is set to that same index.
        const int indice = app::TrovaIndiceLibero();
        app::RegistraLavoro(indice, p.get());
        p->SetNomeFileLavoro(File());
        p->SetNomeDirLavoro(cartella);
        p->SetNomeFileLavoroTemp(File());
        p->SetTag(QString::number(indice));
        p->AssegnaDatabaseName(true);
        return p;
    }

    QString cartella;
};

QVariant Nullo()
{
    // A null QVariant of type double, used where a column must be left empty.
    return QVariant(QMetaType(QMetaType::Double));
}

} // namespace

// Minimum by the return temperature (TMandata - DT), doubled flow for type
// 0, 600 kg/h at most for B series; the limit shown to the nearest unit.
TEST_F(ControlliIdraulici, PortataPerTubo)
{
    struct Caso {
        const char* nome;
        int tipo;
        double tMandata, dt, portata;
        bool esito, eccessiva;
        QString messaggio; // "" for none
    };
    // The message texts are loaded by number, so the expected boxes match whatever the string
    // table holds.
    const QString poca = app::CaricaTesto(74), troppa = app::CaricaTesto(774),
                  riduci = app::CaricaTesto(75);
    // The minimum depends on TMandata − DT. At 40 the minimum is 99.09 and is shown rounded as 99,
    // so a flow of 99 fails while 99.1 passes.
    const Caso casi[] = {
        {"40 C: minimum 99.09, shown 99", 1, 50, 10, 99, false, false, poca + "99 kg/h\n" + riduci},
        {"40 C, just above", 1, 50, 10, 99.1, true, false, ""},
        {"30 C: exactly the minimum passes", 1, 40, 10, 110, true, false, ""},
        {"85 C: 50", 1, 95, 10, 49.9, false, false, poca + "50 kg/h\n" + riduci},
        {"type 0 doubles the flow", 0, 95, 10, 30, true, false, ""},
        {"B series at 600 passes", 4, 95, 10, 600, true, false, ""},
        {"B series at 700 is too much", 4, 95, 10, 700, false, true,
         troppa + "600 kg/h\n" + riduci},
        {"700 on another type passes", 1, 95, 10, 700, true, false, ""},
        {"150 C: 26.36", 2, 160, 10, 26.3, false, false, poca + "26 kg/h\n" + riduci},
    };
    for (const Caso& c : casi) {
        auto p = Finestra(c.tipo, c.tMandata, c.dt);
        testsupport::Messaggi().Azzera();
        if (!c.messaggio.isEmpty())
            testsupport::Messaggi().Prevedi(platform::rOK);
        // The flag starts opposite to the expected value, so the test sees that the function set
        // it.
        bool eccessiva = !c.eccessiva;
        EXPECT_EQ(network::ControllaPortataPerTubo(*p, c.portata, true, eccessiva), c.esito)
            << c.nome;
        if (!c.esito) {
            EXPECT_EQ(eccessiva, c.eccessiva) << c.nome;
        }
        const auto& box = testsupport::Messaggi().Messaggi();
        ASSERT_EQ(box.size(), c.messaggio.isEmpty() ? 0 : 1) << c.nome;
        if (!c.messaggio.isEmpty()) {
            EXPECT_EQ(box[0].testo, c.messaggio) << c.nome;
            EXPECT_EQ(box[0].icona, platform::Icona::Esclamazione);
        }
        // Without warnings: the same answer, no box.
        testsupport::Messaggi().Azzera();
        bool silenziosa = !c.eccessiva;
        // The silent check must give the same result and flag without showing any box.
        EXPECT_EQ(network::ControllaPortataPerTubo(*p, c.portata, false, silenziosa), c.esito);
        EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty());
        if (!c.esito) {
            EXPECT_EQ(silenziosa, c.eccessiva) << c.nome;
        }
    }
}

// Missing data never fails the caller: the check passes without a warning.
TEST_F(ControlliIdraulici, DatiMancantiPassano)
{
    // Each of the three projects leaves exactly one of the three inputs empty.
    const QVariant tipi[] = {Nullo(), 1, 1};
    const QVariant mandate[] = {95, Nullo(), 95};
    const QVariant salti[] = {10, 10, Nullo()};
    for (int i = 0; i < 3; ++i) {
        auto p = Finestra(tipi[i], mandate[i], salti[i]);
        bool eccessiva = false;
        // A flow of 1 lies far below any minimum, yet the check passes because data are missing.
        EXPECT_TRUE(network::ControllaPortataPerTubo(*p, 1, true, eccessiva)) << i;
        EXPECT_FALSE(eccessiva);
    }
}

TEST_F(ControlliIdraulici, ContenutoAcqua)
{
    db::Database d(File());
    // A new project has no pipes and no strips, so the total is zero.
    EXPECT_EQ(network::CalcolaContH2O(d), 0);
    // 10 m of 16.1 mm in two trees are one group; a row without a diameter
    // adds nothing.
    d.Execute(QStringLiteral("INSERT INTO DatiTubiCalcolo (ID_Tratto, TipoDiRete, LunghezzaTot, "
                             "DITubo) VALUES (1, 2, 4, 16.1), (2, 3, 6, 16.1), (3, 2, 9, NULL)"));
    // 2.036 is the volume in litres of 10 m of 16.1 mm bore: π × 8.05² mm² × 10000 mm.
    EXPECT_NEAR(network::CalcolaContH2O(d), 2.036, 0.0005);
    d.Execute(QStringLiteral("INSERT INTO DatiZone (ID, Zona) VALUES (1, 1)"));
    d.Execute(QStringLiteral("INSERT INTO DatiCalidorane (IDZona, ContH2O) VALUES (1, 3.5), (1, "
                             "NULL), (1, 1)"));
    d.Execute(QStringLiteral("INSERT INTO DatiUSP (ID_Zona, ContH2O) VALUES (1, 1.25)"));
    // The strip rows add 3.5 + 1, with the empty one skipped, and the other table adds 1.25.
    EXPECT_NEAR(network::CalcolaContH2O(d), 2.036 + 4.5 + 1.25, 0.0005);
}
