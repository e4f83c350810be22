/*
 * Tests of the project database schema. Most tests build a master with NuovoMaster and open it
 * with db::Database, read-only where they only inspect. They check the table and field lists
 * against TabellaProgetto, that the commands' lookups use indexes, and the new project's general
 * row. They also check column defaults, field names with two spellings, auto-numbers and yes/no
 * values. The AssicuraMaster tests point the global IMPOSTAZIONI.MASTER elsewhere, then copy the
 * settings back at their end so later tests see them unchanged.
 */
#include "app/DatabaseProgetto.h"
#include "TestSupport.h"
#include "app/CodiciProgetto.h"
#include "app/Impostazioni.h"
#include "app/modGenerale.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "platform/Sistema.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace app;

namespace
{

// Makes a master with CreaMaster at Master/Master.dat under the temporary test folder and returns
// that path for the caller to open.
QString NuovoMaster()
{
    const QString percorso = QDir(testsupport::CartellaTemporanea()).filePath("Master/Master.dat");
    CreaMaster(percorso);
    return percorso;
}

// Field counts of the fourteen tables (LunghezzeStriscie lists twenty fields).
TEST(DatabaseProgetto, MasterHoldsTheFourteenTablesWithTheirFields)
{
    // Each pair is a table name and its field count; the loop below also compares the names, in
    // order, with TabellaProgetto's definition.
    const QList<QPair<QString, int>> attese = {{"_Info", 1},
                                               {"DatiGenerali", 50},
                                               {"DatiZone", 20},
                                               {"ZoneCalcSemplificato", 7},
                                               {"DatiCalidorane", 24},
                                               {"LunghezzeStriscie", 20},
                                               {"DatiSottozone", 6},
                                               {"DatiTubi", 16},
                                               {"DatiTubiCalcolo", 23},
                                               {"DatiIDGraficiTubi", 2},
                                               {"DatiAnalisiReti", 40},
                                               {"DatiUSP", 17},
                                               {"StampaComputo", 7},
                                               {"StampaDPBilanciamento", 3}};
    db::Database master(NuovoMaster(), db::Apertura::SolaLettura);
    // sqlite_sequence is left out because SQLite makes it by itself for AUTOINCREMENT tables, so
    // it is not one of the fourteen.
    EXPECT_EQ(master
                  .Valore("SELECT count(*) FROM sqlite_master WHERE type = 'table'"
                          " AND name <> 'sqlite_sequence'")
                  .toInt(),
              14);
    for (const auto& [tabella, campi] : attese) {
        SCOPED_TRACE(tabella.toStdString());
        const QStringList nomi = master.Campi(tabella);
        EXPECT_EQ(nomi.size(), campi);
        QStringList schema;
        for (const DefCampo& c : TabellaProgetto(tabella).campi)
            schema << c.nome;
        // QStringList equality depends on order, so a field defined at another position fails here
        // even when the count matches.
        EXPECT_EQ(nomi, schema);
    }
}

// What the strip, pipe and zone commands look up goes through an index,
// never a scan of the whole table.
TEST(DatabaseProgetto, TheCommandsLookUpsUseIndexes)
{
    // The ? placeholders stay unbound: EXPLAIN QUERY PLAN plans the query without running it.
    const char* ricerche[] = {
        "SELECT ID FROM LunghezzeStriscie WHERE ID_Calidorane = ? ORDER BY ID",
        "SELECT * FROM LunghezzeStriscie WHERE ID_Calidorane IN (?, ?) OR ID_Zona IN (?)",
        "SELECT * FROM LunghezzeStriscie WHERE id_graficoStriscia = ?",
        "SELECT DISTINCT id_grafico FROM DatiTubi WHERE (DBGraficoNodoI = 'DBCCalid' AND "
        "id_graficoNodoI IN (?, ?)) OR (DBGraficoNodoF = 'DBCCalid' AND id_graficoNodoF IN (?, ?))",
        "SELECT * FROM DatiTubi WHERE id_grafico = ?",
        "SELECT * FROM DatiSottozone WHERE IDZona = ? ORDER BY Progressivo",
        "SELECT ID FROM DatiCalidorane WHERE IDZona = ?",
        "SELECT ID FROM DatiZone WHERE id_grafico = ?",
        "SELECT * FROM DatiUSP WHERE ID_Zona IN (?, ?)",
    };
    db::Database master(NuovoMaster(), db::Apertura::SolaLettura);
    for (const char* sql : ricerche) {
        SCOPED_TRACE(sql);
        // SQLite gives one row per plan step in its detail column; a whole-table read starts with
        // "SCAN ", a lookup through an index does not.
        db::Recordset piano(master, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        QStringList passi;
        for (; !piano.EOF_(); piano.MoveNext())
            passi << piano["detail"].Testo();
        // An empty plan would pass the loop below with nothing checked, so at least one step is
        // required first.
        ASSERT_FALSE(passi.isEmpty());
        for (const QString& p : passi)
            EXPECT_FALSE(p.startsWith("SCAN ")) << p.toStdString();
    }
}

TEST(DatabaseProgetto, MasterHasVersionAndOneGeneralRowOfANewProject)
{
    db::Database master(NuovoMaster(), db::Apertura::SolaLettura);
    // The version is compared as the text "2.0"; the build test compares it with VersioneProgetto.
    EXPECT_EQ(master.Valore("SELECT Versione FROM _Info").toString(), "2.0");
    EXPECT_EQ(master.Valore("SELECT count(*) FROM _Info").toInt(), 1);
    // Given a table name, the Recordset reads that table's rows, and a new project must have
    // exactly one.
    db::Recordset g(master, "DatiGenerali");
    ASSERT_EQ(g.RecordCount(), 1);
    // The values the project window uses for a new project.
    EXPECT_DOUBLE_EQ(g["Unita"].Reale(), 1);
    EXPECT_DOUBLE_EQ(g["StartX"].Reale(), 0);
    EXPECT_DOUBLE_EQ(g["StartY"].Reale(), 0);
    EXPECT_EQ(g["OpzioneSfondo"].Intero(), OpzioneSfondo::Nessuno);
    EXPECT_FALSE(g["AreaDimensionata"].Booleano());
    EXPECT_FALSE(g["LocaleDisegnato"].Booleano());
    EXPECT_DOUBLE_EQ(g["DimensioneDisegnoH"].Reale(), 100);
    EXPECT_DOUBLE_EQ(g["PassoHGrid"].Reale(), 2);
    EXPECT_DOUBLE_EQ(g["PassoVSnap"].Reale(), 1);
    EXPECT_DOUBLE_EQ(g["DimTestoRete"].Reale(), 0.2);
    EXPECT_EQ(g["TipoEsecuzione"].Intero(), TipoEsecuzione::Standard);
    EXPECT_TRUE(g["StatoBtn2"].Booleano()); // the building page is always reachable
    EXPECT_FALSE(g["StatoBtn3"].Booleano());
    EXPECT_GT(g["DpLineareTubi"].Reale(), 0);
    EXPECT_GE(g["TMandata"].Reale() - g["DT"].Reale(), 35); // no "return too low" warning
    EXPECT_EQ(g["OffsetLingua"].Intero(), 0);
    EXPECT_EQ(g["IDBloccoPilastro"].Testo(), "");
    // Only that the field holds a value is checked, not which text it holds.
    EXPECT_FALSE(g["NomeFileSfondo"].IsNull());
}

TEST(DatabaseProgetto, NewRowsGetTheDefaults)
{
    // Opened writable, as the loop adds rows.
    db::Database d(NuovoMaster());
    struct Caso {
        const char* tabella;
        const char* campo;
        QVariant atteso;
    };
    const Caso casi[] = {
        {"DatiZone", "MostraSuddivisioni", true},
        {"DatiZone", "TipoDiCalcolo", CalcoloZona::ValoreQ},
        {"DatiCalidorane", "DaRicalcolare", 0},
        {"DatiCalidorane", "ValoreY", 1},
        {"DatiCalidorane", "TipoAndataRitorno", TipoAttacco::D},
        {"DatiCalidorane", "TipoDiCalcolo", VarianteCalcolo::Automatico},
        {"DatiCalidorane", "ModelloBreve", ""},
        {"LunghezzeStriscie", "Progr_DSerie", 1},
        {"LunghezzeStriscie", "id_graficoAttacco3", ""},
        {"DatiSottozone", "Progressivo", 0},
        {"DatiSottozone", "id_graficoSuddivisione", ""},
        {"DatiUSP", "PortataUSP", 1.0},
        {"DatiUSP", "TipoTubi", TipoTubiUSP::Acciaio},
        {"DatiUSP", "NomeAerotermo", ""},
        {"DatiTubi", "TipoNodoI", 0},
        {"DatiTubiCalcolo", "DITubo", 0.0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.tabella) + "." + c.campo);
        db::Recordset rs(d, c.tabella);
        rs.AddNew();
        // The zone key is set under either spelling the table uses; every field of the case is
        // left unset so that Update fills in the default.
        if (rs.HaCampo("IDZona"))
            rs["IDZona"] = 1;
        if (rs.HaCampo("ID_Zona"))
            rs["ID_Zona"] = 1;
        rs.Update();
        // Read back from the same recordset after Update, so the value checked is the one the
        // database filled in.
        const QVariant v = rs[c.campo].Valore();
        ASSERT_FALSE(v.isNull());
        if (c.atteso.typeId() == QMetaType::QString)
            EXPECT_EQ(v.toString(), c.atteso.toString());
        else
            EXPECT_DOUBLE_EQ(v.toDouble(), c.atteso.toDouble());
    }
}

TEST(DatabaseProgetto, DoubleSpellingsReachOneField)
{
    db::Database d(NuovoMaster());
    // Each row holds a table, one spelling, and another spelling that must reach the same column.
    const char* coppie[][3] = {
        {"DatiGenerali", "StatoGriglia", "statoGriglia"},
        {"DatiGenerali", "StatoSnap", "statoSnap"},
        {"DatiGenerali", "StatoORTHO", "statoOrtho"},
        {"DatiGenerali", "edificio1", "Edificio1"},
        {"DatiGenerali", "indirizzo1", "Indirizzo1"},
        {"DatiGenerali", "indirizzo2", "Indirizzo2"},
        {"DatiZone", "id_grafico", "id_Grafico"},
        {"DatiZone", "Sup_pianta", "sup_pianta"},
        {"DatiTubi", "DBGraficoNodoI", "DBgraficoNodoI"},
        {"DatiTubi", "DBGraficoNodoF", "DBgraficoNodoF"},
        {"DatiSottozone", "IDSottozona", "IDSottoZona"},
    };
    for (auto& c : coppie) {
        SCOPED_TRACE(std::string(c[0]) + "." + c[1]);
        db::Recordset rs(d, c[0]);
        // The first spelling must be found, so two equal results cannot both be the not-found
        // index.
        ASSERT_GE(rs.IndiceCampo(c[1]), 0);
        EXPECT_EQ(rs.IndiceCampo(c[1]), rs.IndiceCampo(c[2]));
    }
    // In SQL text too.
    d.Execute("UPDATE DatiGenerali SET statogriglia = 1, EDIFICIO1 = ?", {"Scuola"});
    db::Recordset g(d, "SELECT StatoGriglia, edificio1 FROM DatiGenerali");
    EXPECT_TRUE(g["statoGriglia"].Booleano());
    EXPECT_EQ(g["Edificio1"].Testo(), "Scuola");
}

TEST(DatabaseProgetto, AutoNumbersAreReadableAfterAddNew)
{
    db::Database d(NuovoMaster());
    const char* chiavi[][2] = {
        {"DatiZone", "ID"},        {"DatiCalidorane", "ID"},         {"LunghezzeStriscie", "ID"},
        {"DatiAnalisiReti", "ID"}, {"DatiSottozone", "IDSottozona"}, {"DatiUSP", "IDusp"}};
    for (auto& c : chiavi) {
        SCOPED_TRACE(c[0]);
        db::Recordset rs(d, c[0]);
        // The tables are empty in a new master, so the keys are 1 and then 2.
        for (qlonglong atteso : {1, 2}) {
            rs.AddNew();
            // The key is read right after AddNew, before Update; the max() below checks that the
            // saved row got that same number.
            EXPECT_EQ(rs[c[1]].Lungo(), atteso);
            if (rs.HaCampo("IDZona"))
                rs["IDZona"] = 7;
            if (rs.HaCampo("ID_Zona"))
                rs["ID_Zona"] = 7;
            rs.Update();
            EXPECT_EQ(d.Valore(QString("SELECT max(%1) FROM %2").arg(c[1], c[0])).toLongLong(),
                      atteso);
        }
    }
}

TEST(DatabaseProgetto, YesNoRoundTripAndNamesWithBlanks)
{
    db::Database d(NuovoMaster());
    db::Recordset zone(d, "DatiZone");
    zone.AddNew();
    // A field name with a blank is used as it stands here; the SQL below needs it in double
    // quotes.
    zone["Altezza CL"] = 4.5;
    zone["MostraSuddivisioni"] = false;
    zone["Descrizione"] = "Z-1";
    zone.Update();
    db::Recordset letto(d,
                        "SELECT \"Altezza CL\", MostraSuddivisioni FROM DatiZone"
                        " WHERE Descrizione = ?",
                        {"z-1"}); // texts compare without regard to case
    ASSERT_EQ(letto.RecordCount(), 1);
    // The column name is found regardless of case, as "altezza cl" reaches "Altezza CL".
    EXPECT_DOUBLE_EQ(letto["altezza cl"].Reale(), 4.5);
    // The yes/no field comes back as a boolean QVariant; after the edit it is read from the
    // database as the integer 1.
    EXPECT_EQ(letto["MostraSuddivisioni"].Valore(), QVariant(false));
    letto.Edit();
    letto["MostraSuddivisioni"] = true;
    letto.Update();
    EXPECT_EQ(d.Valore("SELECT MostraSuddivisioni FROM DatiZone").toInt(), 1);
}

// Relies on the build having written Master.dat into the program's folder. Every table of
// SchemaProgetto must have as many fields there as the schema lists.
TEST(DatabaseProgetto, TheBuildWritesMasterBesideTheProgram)
{
    const QString percorso = testsupport::CartellaProgramma() + "/Master/Master.dat";
    ASSERT_TRUE(QFile::exists(percorso));
    db::Database master(percorso, db::Apertura::SolaLettura);
    EXPECT_EQ(master.Valore("SELECT Versione FROM _Info").toString(), VersioneProgetto);
    for (const DefTabella& t : SchemaProgetto())
        EXPECT_EQ(master.Campi(t.nome).size(), t.campi.size()) << t.nome.toStdString();
}

TEST(DatabaseProgetto, AMissingMasterIsMadeAgain)
{
    // IMPOSTAZIONI is global; the copy is put back at the test's end.
    const Impostazioni salvate = IMPOSTAZIONI;
    IMPOSTAZIONI.MASTER = testsupport::CartellaTemporanea() + "/altro/Master";
    const QString percorso = AssicuraMaster();
    EXPECT_EQ(percorso, IMPOSTAZIONI.MASTER + "/Master.dat");
    ASSERT_TRUE(QFile::exists(percorso));
    {
        db::Database d(percorso);
        d.Execute("UPDATE DatiGenerali SET Note = 'tenuto'");
    }
    // The Note written above survives only if this call kept the existing file.
    AssicuraMaster(); // an existing master is left alone
    EXPECT_EQ(db::Database(percorso).Valore("SELECT Note FROM DatiGenerali").toString(), "tenuto");
    IMPOSTAZIONI = salvate;
}

} // namespace

// A master folder that cannot be written (an installed program): the
// master is made among the user's data and found there the next time.
TEST(DatabaseProgetto, AMissingMasterInAFolderThatCannotBeWrittenGoesAmongTheUsersData)
{
    // The master folder is a path under /proc, where nothing can be written; AssicuraMaster is
    // expected to make the file under CartellaDatiUtente(), which the test puts inside the
    // temporary folder.
    const Impostazioni salvate = IMPOSTAZIONI;
    IMPOSTAZIONI.MASTER = "/proc/non-scrivibile/";
    const QString percorso = AssicuraMaster();
    EXPECT_EQ(percorso, platform::CartellaDatiUtente() + "Master/Master.dat");
    EXPECT_TRUE(percorso.startsWith(testsupport::CartellaTemporanea()));
    ASSERT_TRUE(EsisteFile(percorso));
    EXPECT_EQ(db::Database(percorso).Valore("SELECT Versione FROM _Info").toString(),
              VersioneProgetto);
    // A second call finds the master made there and returns the same path.
    EXPECT_EQ(AssicuraMaster(), percorso);
    IMPOSTAZIONI = salvate;
}
