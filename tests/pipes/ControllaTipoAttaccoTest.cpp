#include "TestSupport.h"
#include "engine/DrawingEngine.h"
#include "engine/StatoMotore.h"
#include "pipes/ComandiTubi.h"
#include "project/RegistroEstensioni.h"
#include "project/mProgetto.h"

#include <QDir>
#include <gtest/gtest.h>

namespace
{

// A project folder whose strip graphic database holds connection entities
// (references of the block ATTACCO) with their codes in TEXT, looked up
// through a project window with the pipe subsystem installed.
class TipoAttacco : public testing::Test
{
protected:
    void SetUp() override
    {
        pipes::InstallaTubi();
        cartella = testsupport::CartellaTemporanea() + QStringLiteral("/Lavoro/");
        QDir().mkpath(cartella);
    }
    void TearDown() override { project::DisinstallaEstensione<project::EstensioneTubi>(); }

    // Connections by id and code, in a database named base.
    void Crea(const QString& base,
              std::initializer_list<std::pair<const char*, const char*>> attacchi)
    {
        engine::DrawingEngine dbc;
        dbc.DbcPrepara(1);
        dbc.DbcCreaDatabase(cartella + base, 50);
        dbc.DbcCreaLayer(QStringLiteral("0"), 7, 0);
        dbc.DbcLayerCorrente(QStringLiteral("0"));
        dbc.DbcIniziaBlocco(QStringLiteral("ATTACCO"));
        dbc.DbcAggiungiCerchio(QString(), 0, 0, 0.05);
        dbc.DbcChiudiBlocco();
        double x = 0;
        for (const auto& [id, codice] : attacchi) {
            dbc.DbcInserisciBlocco(id, QStringLiteral("ATTACCO"), x += 1, 0, 1, 1, 0, QString());
            dbc.DbcScriviCampo(QStringLiteral("TEXT"), codice);
        }
        dbc.DbcSelezionaDatabase(QString());
    }
    void Cancella(const QString& base, const QString& id)
    {
        engine::DrawingEngine dbc;
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(cartella + base);
        dbc.DbcCerca("E" + id);
        ASSERT_TRUE(dbc.DbcTrovato());
        ASSERT_EQ(dbc.DbcLeggiCampo("ID").trimmed(), id);
        dbc.DbcCancellaRecord();
        dbc.DbcSelezionaDatabase(QString());
    }

    QString cartella;
};

} // namespace

TEST_F(TipoAttacco, TheCodeOfAConnectionComesTrimmedFromTheStripDatabase)
{
    Crea("DBCCalid", {{"10", "A"},
                      {"11", "R"},
                      {"12", "AR"},
                      {"13", "DSA"},
                      {"14", "DSR"},
                      {"15", "BSE"},
                      {"16", "ABB"},
                      {"17", "USPA"},
                      {"18", "USPR"},
                      {"19", "  AR  "},
                      {"K10", "BSE"},
                      {"K2", "R"},
                      {"K20", "ABB"}});
    Cancella("DBCCalid", "K2");
    // The main database has an entity the strip database lacks.
    Crea("DBCMain", {{"M1", "A"}});
    const struct {
        const char* id;
        const char* codice;
    } casi[] = {
        {"10", "A"},
        {"11", "R"},
        {"12", "AR"},
        {"13", "DSA"},
        {"14", "DSR"},
        {"15", "BSE"},
        {"16", "ABB"},
        {"17", "USPA"},
        {"18", "USPR"},
        {"19", "AR"},
        {"K10", "BSE"},
        {"K20", "ABB"},
        // No such entity: an id that is the prefix of another, a deleted
        // one, one of the main database, one never made, an empty one.
        {"K1", ""},
        {"K2", ""},
        {"M1", ""},
        {"99", ""},
        {"", ""},
    };
    project::mProgetto p;
    p.SetNomeDirLavoro(cartella);
    for (const auto& c : casi) {
        EXPECT_EQ(p.ControllaTipoAttacco(c.id), QString(c.codice)) << c.id;
        // The database is released again.
        EXPECT_EQ(p.DBC().Stato().db, nullptr) << c.id;
    }
}

TEST_F(TipoAttacco, AMissingStripDatabaseGivesNoCodeAndNoMessage)
{
    project::mProgetto p;
    p.SetNomeDirLavoro(cartella);
    EXPECT_EQ(p.ControllaTipoAttacco("10"), QString());
    EXPECT_EQ(p.DBC().Stato().db, nullptr);
    EXPECT_FALSE(QFile::exists(cartella + "DBCCalid.dbf"));
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty());
}
