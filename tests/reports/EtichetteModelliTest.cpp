/*
 * Checks the labels a project window formats for strips and door units. Before each case, the
 * TipoEsecuzione of the master file's DatiGenerali row is rewritten, and a new mProgetto is opened
 * on that file so its general-data control reads the new value. SetUp installs the report
 * subsystem and creates the master file in a fresh working folder, and TearDown uninstalls the
 * report extension.
 */
#include "TestSupport.h"
#include "app/DatabaseProgetto.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "project/RegistroEstensioni.h"
#include "project/mProgetto.h"
#include "reports/StampeProgetto.h"

#include <QDir>
#include <gtest/gtest.h>

namespace
{

// Labels through a project window with the report subsystem installed,
// the execution type read from the project's DatiGenerali row.
class Etichette : public testing::Test
{
protected:
    void SetUp() override
    {
        reports::InstallaStampe();
        cartella = testsupport::CartellaTemporanea() + QStringLiteral("/Lavoro/");
        QDir().mkpath(cartella);
        app::CreaMaster(File());
    }
    void TearDown() override { project::DisinstallaEstensione<project::EstensioneStampe>(); }

    QString File() const { return cartella + QStringLiteral("PrjCalidorane.dat"); }

    // A window whose general-data control reads the row with this type.
    std::unique_ptr<project::mProgetto> Finestra(const QVariant& tipoEsecuzione)
    {
        {
            // The database object lives in its own scope, so it is destroyed before the window
            // reads the file.
            db::Database d(File());
            // There is no WHERE clause, so every DatiGenerali row gets the value.
            d.Execute(QStringLiteral("UPDATE DatiGenerali SET TipoEsecuzione = ?"),
                      {tipoEsecuzione});
        }
        auto p = std::make_unique<project::mProgetto>();
        p->DataDatiGenerali().SetDatabaseName(File());
        p->DataDatiGenerali().Refresh();
        return p;
    }

    QString cartella;
};

} // namespace

TEST_F(Etichette, StripLabelFollowsExecutionAndConnectionType)
{
    // Execution 0 adds "ST/" and 1 adds "SP/", while 2, -1 and null add nothing. Connection types
    // 0 and 3 end in "D", 1, 2 and 4 in "B", and others in nothing. For example, {1, 3} gives
    // "M/SP/D".
    const struct {
        QVariant esecuzione;
        qint16 tipo;
        const char* etichetta;
    } casi[] = {
        {0, 0, "M/ST/D"},      {0, 1, "M/ST/B"}, {0, 2, "M/ST/B"}, {0, 3, "M/ST/D"},
        {0, 4, "M/ST/B"},      {0, 5, "M/ST/"},  {0, -1, "M/ST/"}, {1, 3, "M/SP/D"},
        {1, 2, "M/SP/B"},      {2, 0, "M/D"},    {-1, 1, "M/B"},   {QVariant(), 3, "M/D"},
        {QVariant(), 7, "M/"},
    };
    for (const auto& c : casi) {
        // Each case gets a new window, so no value read for an earlier case is carried over.
        auto p = Finestra(c.esecuzione);
        EXPECT_EQ(p->FormattaNomeCalid("M", c.tipo), QString(c.etichetta))
            << c.esecuzione.toString().toStdString() << " " << c.tipo;
    }
}

TEST_F(Etichette, DoorUnitLabelFollowsTheTubeKind)
{
    // Tube kind 1 adds "SX" and 2 adds "SP". Any other kind, negative ones included, leaves just
    // the prefix and a space.
    const std::pair<qint16, const char*> casi[] = {
        {1, "U SX"}, {2, "U SP"}, {0, "U "}, {3, "U "}, {-2, "U "}};
    auto p = Finestra(0);
    for (const auto& [tipo, etichetta] : casi)
        EXPECT_EQ(p->FormattaNomeUSP("U", tipo), QString(etichetta)) << tipo;
}
