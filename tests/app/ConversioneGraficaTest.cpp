/*
 * Tests the graphic step of a project conversion. SetUp builds an older-format project folder with
 * three small graphic databases that all hold the same layer and block. Each test then runs the
 * step by one of three routes: the whole check in ControllaVersioneLavoro, ConvertiGraficaLavoro
 * alone, or mDBCAppoggio::CercaIDBlocchi. The results are read back with BlocchiDiNome for the
 * graphic databases and Generale for the project database. TearDown restores the global
 * IMPOSTAZIONI and clears any installed graphic-conversion hook, so no test sees another's
 * settings.
 */
#include "app/ConversioneGrafica.h"
#include "FormatoPrecedente.h"
#include "app/ConversioneLavoro.h"
#include "app/Impostazioni.h"
#include "db/Recordset.h"
#include "engine/CampiGrafici.h"
#include "engine/DatabaseGrafico.h"
#include "engine/DrawingEngine.h"
#include "platform/Errore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace app;

namespace
{

// SHA-256 of the whole file. A file that cannot be opened gives an empty array, so two missing
// files compare equal.
QByteArray Impronta(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A block of a graphic database as read back: its id and its lines
// (layer name, x1, y1, x2, y2).
struct Blocco {
    QString id;
    QList<QPair<QString, QList<double>>> linee;
};

// Makes two passes over the records. The first maps layer ids to names from "L" records and
// collects the ids of "N" records whose trimmed descr equals nome. The second pass gathers, for
// each such block, the "B" records with that id, in record order. No match gives an empty list.
QList<Blocco> BlocchiDiNome(const QString& base, const QString& nome)
{
    auto db = engine::DatabaseGrafico::Apri(base);
    const auto& t = db->Tracciato();
    QHash<QString, QString> nomiLayer; // id -> name
    QList<Blocco> blocchi;
    // A zero record number ends the walk, so an empty database yields no blocks.
    for (uint32_t n = db->Primo(); n; n = db->Successivo(n)) {
        const QString sezione = db->Campo(n, t.section).trimmed();
        if (sezione == "L")
            nomiLayer[db->Campo(n, t.id).trimmed()] = db->Campo(n, t.descr).trimmed();
        if (sezione == "N" && db->Campo(n, t.descr).trimmed() == nome)
            blocchi.append({db->Campo(n, t.id).trimmed(), {}});
    }
    for (Blocco& b : blocchi)
        for (uint32_t n = db->Primo(); n; n = db->Successivo(n))
            if (db->Campo(n, t.section).trimmed() == "B" && db->Campo(n, t.id).trimmed() == b.id) {
                const QString layer = db->Campo(n, t.layer).trimmed();
                // Layer "0" is kept as the text "0". Any other layer id becomes its name, or stays
                // the raw id when no "L" record names it.
                b.linee.append({layer == "0" ? QStringLiteral("0") : nomiLayer.value(layer, layer),
                                {db->Numero(n, t.vx1), db->Numero(n, t.vy1), db->Numero(n, t.vx2),
                                 db->Numero(n, t.vy2)}});
            }
    return blocchi;
}

// Fixture with a fresh project folder per test. Its path, the project database file and a copy of
// the global settings are kept for TearDown.
class ConversioneGraficaTest : public testing::Test
{
protected:
    QString cartella;
    QString fileDb;
    // SetUp points ARCHIVIOTH at a temporary archive, so the saved copy is written back in
    // TearDown.
    Impostazioni salvate;

    void SetUp() override
    {
        salvate = IMPOSTAZIONI;
        cartella = testsupport::CartellaTemporanea() + "/lavori/Vecchio";
        fileDb = CreaProgettoFormatoPrecedente(cartella);
        IMPOSTAZIONI.ARCHIVIOTH =
            CreaArchivioTubi(testsupport::CartellaTemporanea() + "/ArchCalidorane.dat");
        // An older strip and scratch drawing: layers and a strip block, no unit heater.
        for (const char* nome : {"DBCCalid", "DBCAppoggio", "DBCGrid"}) {
            // A fresh engine per database. Each of the three gets a layer, a block holding one
            // line, and one line outside the block, so tests can check that the conversion keeps
            // what was there.
            engine::DrawingEngine dbc;
            dbc.DbcCreaDatabase(base(nome), 0);
            dbc.DbcCreaLayer("CALIDORANE", 1, 1);
            dbc.DbcLayerCorrente("CALIDORANE");
            dbc.DbcIniziaBlocco("CALIDORANA");
            dbc.DbcAggiungiLinea("", 0, 0, 1, 0);
            dbc.DbcChiudiBlocco();
            dbc.DbcAggiungiLinea("", 5, 5, 6, 6);
            dbc.DbcSelezionaDatabase("");
        }
    }
    void TearDown() override
    {
        IMPOSTAZIONI = salvate;
        // Clears any hook installed by InstallaConversioneGrafica, so it cannot carry over into
        // the next test.
        ImpostaConversioneGrafica(nullptr);
    }
    // Path of a graphic database without its extension; tests append ".dbf" when they touch the
    // file itself.
    QString base(const QString& nome) const { return cartella + "/" + nome; }

    // The main drawing with block-name records in this order; returns their ids.
    QStringList CreaMain(const QStringList& blocchi)
    {
        engine::DrawingEngine dbc;
        dbc.DbcCreaDatabase(base("DBCMain"), 0);
        dbc.DbcCreaLayer("ZONE", 3, 1);
        // A layer and a loose line come before any block, so even an empty list leaves a non-empty
        // database. The "no block-name records at all" case relies on this.
        dbc.DbcAggiungiLinea("", 0, 0, 10, 10);
        QStringList ids;
        for (const QString& nome : blocchi) {
            dbc.DbcIniziaBlocco(nome);
            dbc.DbcAggiungiLinea("", 0, 0, 1, 1);
            dbc.DbcChiudiBlocco();
            // The id is read right after the block is closed and trimmed, matching the trimmed ids
            // that BlocchiDiNome and the project fields are compared with.
            ids << dbc.DbcIDCorrente().trimmed();
        }
        dbc.DbcSelezionaDatabase("");
        return ids;
    }
    // Opens its own connection on each call, so it sees what a conversion has just written. campo
    // is pasted into the SQL unquoted.
    QVariant Generale(const QString& campo)
    {
        db::Database d(fileDb);
        return d.Valore(QStringLiteral("SELECT %1 FROM DatiGenerali").arg(campo));
    }
};

// Compares the block line by line, in record order, with the 21 expected lines: 12 on layer "0"
// and 9 on LINEEAEROTERMI. A block drawn in another order fails even if it has the same lines.
void ControllaAerotermo(const Blocco& b)
{
    // A unit at a door: casing behind the wall, the wall broken by the
    // door opening, three air streams with arrow heads across it.
    const QList<QPair<QString, QList<double>>> attese = {
        {"0", {-0.5, -0.5, 0.5, -0.5}},
        {"0", {0.5, -0.5, 0.5, -0.2}},
        {"0", {0.5, -0.2, -0.5, -0.2}},
        {"0", {-0.5, -0.2, -0.5, -0.5}},
        {"0", {-0.45, -0.25, 0.45, -0.25}},
        {"0", {-1.1, -0.1, -0.5, -0.1}},
        {"0", {-1.1, 0.1, -0.5, 0.1}},
        {"0", {-0.5, -0.1, -0.5, 0.1}},
        {"0", {0.5, -0.1, 1.1, -0.1}},
        {"0", {0.5, 0.1, 1.1, 0.1}},
        {"0", {0.5, -0.1, 0.5, 0.1}},
        {"0", {-0.5, 0.0, 0.5, 0.0}},
        {"LINEEAEROTERMI", {-0.3, -0.15, -0.3, 0.45}},
        {"LINEEAEROTERMI", {-0.36, 0.37, -0.3, 0.45}},
        {"LINEEAEROTERMI", {-0.24, 0.37, -0.3, 0.45}},
        {"LINEEAEROTERMI", {0.0, -0.15, 0.0, 0.45}},
        {"LINEEAEROTERMI", {-0.06, 0.37, 0.0, 0.45}},
        {"LINEEAEROTERMI", {0.06, 0.37, 0.0, 0.45}},
        {"LINEEAEROTERMI", {0.3, -0.15, 0.3, 0.45}},
        {"LINEEAEROTERMI", {0.24, 0.37, 0.3, 0.45}},
        {"LINEEAEROTERMI", {0.36, 0.37, 0.3, 0.45}}};
    // A fatal check, so the indexing below stays in range when the counts differ.
    ASSERT_EQ(b.linee.size(), attese.size());
    for (int i = 0; i < attese.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b.linee[i].first, attese[i].first);
        for (int k = 0; k < 4; ++k)
            EXPECT_DOUBLE_EQ(b.linee[i].second[k], attese[i].second[k]);
    }
}

} // namespace

TEST_F(ConversioneGraficaTest, ConversionAddsTheUnitHeaterAndFindsTheBlockIds)
{
    // PILASTRO first and CENTRALE second, so ids[0] and ids[1] are what the pillar and central
    // fields must hold afterwards.
    const QStringList ids = CreaMain({"PILASTRO", "CENTRALE", "ALTRO"});
    InstallaConversioneGrafica();
    // One queued answer, for the question asking whether to convert.
    testsupport::Messaggi().Prevedi(platform::rSi);
    ASSERT_TRUE(ControllaVersioneLavoro(cartella, fileDb));

    for (const char* nome : {"DBCCalid", "DBCAppoggio"}) {
        SCOPED_TRACE(nome);
        auto db = engine::DatabaseGrafico::Apri(base(nome));
        // A non-negative layer id shows the conversion added the layer to both databases.
        EXPECT_GE(db->IdLayer("LINEEAEROTERMI"), 0);
        const QList<Blocco> blocchi = BlocchiDiNome(base(nome), "AEROTERMOSB");
        ASSERT_EQ(blocchi.size(), 1);
        ControllaAerotermo(blocchi.first());
        // What the drawing held before is still there.
        EXPECT_EQ(BlocchiDiNome(base(nome), "CALIDORANA").size(), 1);
    }
    // The stored id is the one of the block in DBCCalid; the id of the copy in DBCAppoggio is not
    // compared.
    EXPECT_EQ(Generale("IDBloccoAeroSoffittoBorean").toString(),
              BlocchiDiNome(base("DBCCalid"), "AEROTERMOSB").first().id);
    EXPECT_EQ(Generale("IDBloccoPilastro").toString(), ids[0]);
    EXPECT_EQ(Generale("IDBloccoCentrale").toString(), ids[1]);
    // The grid drawing is not part of the conversion.
    EXPECT_TRUE(BlocchiDiNome(base("DBCGrid"), "AEROTERMOSB").isEmpty());
}

TEST_F(ConversioneGraficaTest, BlockIdsCases)
{
    struct Caso {
        const char* nome;
        QStringList blocchi;
        int centrale; // index into the ids, -1 = empty
        int pilastro;
    };
    // Traced: {"CENTRALE","PILASTRO","CENTRALE"} gives centrale = ids[2] and pilastro = ids[1].
    // {"ALTRO","PILASTRO"} needs the very last record to be read to find the pillar at ids[1].
    const Caso casi[] = {
        {"the later of two CENTRALE wins", {"CENTRALE", "PILASTRO", "CENTRALE"}, 2, 1},
        {"no PILASTRO gives empty text", {"CENTRALE"}, 0, -1},
        {"the last record of the database is examined", {"ALTRO", "PILASTRO"}, -1, 1},
        {"no block-name records at all", {}, -1, -1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QStringList ids = CreaMain(c.blocchi);
        {
            db::Database d(fileDb);
            // The fields are added and set to 'x', so a case that finds nothing proves the field
            // is overwritten with empty text rather than left as it was.
            d.Execute("ALTER TABLE DatiGenerali ADD COLUMN IDBloccoPilastro VARCHAR(10)");
            d.Execute("ALTER TABLE DatiGenerali ADD COLUMN IDBloccoCentrale VARCHAR(10)");
            d.Execute("UPDATE DatiGenerali SET IDBloccoPilastro = 'x', IDBloccoCentrale = 'x'");
            mDBCAppoggio appoggio;
            // The inner scope closes this connection before Generale opens another one to read the
            // result.
            EXPECT_TRUE(appoggio.CercaIDBlocchi(cartella, d));
        }
        EXPECT_EQ(Generale("IDBloccoCentrale").toString(), c.centrale < 0 ? "" : ids[c.centrale]);
        EXPECT_EQ(Generale("IDBloccoPilastro").toString(), c.pilastro < 0 ? "" : ids[c.pilastro]);
        db::Database d(fileDb);
        // Dropped again so that the next case's ADD COLUMN does not fail on a field that already
        // exists.
        d.Execute("ALTER TABLE DatiGenerali DROP COLUMN IDBloccoPilastro");
        d.Execute("ALTER TABLE DatiGenerali DROP COLUMN IDBloccoCentrale");
    }
}

TEST_F(ConversioneGraficaTest, PaddedBlockNameStillMatches)
{
    CreaMain({});
    QString id;
    {
        engine::DrawingEngine dbc;
        dbc.DbcSelezionaDatabase(base("DBCMain"));
        dbc.DbcIniziaBlocco("PILASTRO");
        dbc.DbcChiudiBlocco();
        id = dbc.DbcIDCorrente().trimmed();
        // DESCR is rewritten with spaces around the name after the block is closed; the lookup
        // must trim it to match.
        dbc.DbcScriviCampo("DESCR", "  PILASTRO    ");
        dbc.DbcSelezionaDatabase("");
    }
    db::Database d(fileDb);
    d.Execute("ALTER TABLE DatiGenerali ADD COLUMN IDBloccoPilastro VARCHAR(10)");
    d.Execute("ALTER TABLE DatiGenerali ADD COLUMN IDBloccoCentrale VARCHAR(10)");
    mDBCAppoggio appoggio;
    appoggio.CercaIDBlocchi(cartella, d);
    EXPECT_EQ(d.Valore("SELECT IDBloccoPilastro FROM DatiGenerali").toString(), id);
}

TEST_F(ConversioneGraficaTest, MissingGraphicDatabaseFailsTheConversionAndLeavesTheProject)
{
    CreaMain({"PILASTRO"});
    // Removing one graphic database makes the conversion fail partway through the files it
    // handles.
    ASSERT_TRUE(QFile::remove(base("DBCAppoggio") + ".dbf"));
    const QByteArray dbPrima = Impronta(fileDb);
    const QByteArray calidPrima = Impronta(base("DBCCalid") + ".dbf");
    InstallaConversioneGrafica();

    db::Database d(fileDb);
    try {
        // The third argument is true, as it is when the step runs inside ControllaVersioneLavoro.
        ConvertiGraficaLavoro(cartella, d, true);
        // Reached only if no error was thrown.
        FAIL() << "a missing graphic database must fail the conversion";
    } catch (const platform::Errore& e) {
        EXPECT_EQ(e.Numero(), platform::codici::FileNonTrovato);
        // The description must name the missing database; it is printed on failure.
        EXPECT_TRUE(e.Descrizione().contains("DBCAppoggio")) << e.Descrizione().toStdString();
    }
    // Neither the other graphic database nor the project database may differ by even one byte
    // after the failure.
    EXPECT_EQ(Impronta(base("DBCCalid") + ".dbf"), calidPrima);
    EXPECT_EQ(Impronta(fileDb), dbPrima);
}

TEST_F(ConversioneGraficaTest, RunningTheGraphicStepAgainKeepsOneUnitHeaterBlock)
{
    CreaMain({"PILASTRO", "CENTRALE"});
    db::Database d(fileDb);
    // The step is called directly, without the schema conversion, so the fields it writes are
    // created here.
    d.Execute(
        QStringLiteral("ALTER TABLE DatiGenerali ADD COLUMN IDBloccoAeroSoffittoBorean TEXT"));
    d.Execute(QStringLiteral("ALTER TABLE DatiGenerali ADD COLUMN IDBloccoPilastro TEXT"));
    d.Execute(QStringLiteral("ALTER TABLE DatiGenerali ADD COLUMN IDBloccoCentrale TEXT"));
    ConvertiGraficaLavoro(cartella, d, true);
    const QString primo =
        d.Valore(QStringLiteral("SELECT IDBloccoAeroSoffittoBorean FROM DatiGenerali")).toString();
    // A second run must find the block already there: one block per database and the same id
    // stored.
    ConvertiGraficaLavoro(cartella, d, true);
    for (const char* nome : {"DBCCalid", "DBCAppoggio"})
        EXPECT_EQ(BlocchiDiNome(base(nome), "AEROTERMOSB").size(), 1) << nome;
    EXPECT_EQ(
        d.Valore(QStringLiteral("SELECT IDBloccoAeroSoffittoBorean FROM DatiGenerali")).toString(),
        primo);
    EXPECT_FALSE(primo.isEmpty());
}
