/*
 * A test fixture that builds a new strip project in a temporary folder and opens a window on it,
 * then offers helpers to draw zones, insert strip and sub-zone rows, and run the strip drawing
 * command. SetUp resets the global settings, installs the strip extension and creates the master
 * project file before ApriFinestra registers the project. Zona must come before Striscia, because
 * the strip row copies the zone's polygon id. The reading helpers each open a database connection
 * and close it again. Leggi, Elenco and Righe return entities, graphic records and table rows as
 * values, so tests can compare snapshots as values.
 */
#pragma once

#include "TestSupport.h"
#include "app/DatabaseProgetto.h"
#include "app/Impostazioni.h"
#include "app/RegistroLavori.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "graphicdb/modLGestioneDatabaseGrafico.h"
#include "project/EstensioneStrisce.h"
#include "project/RegistroEstensioni.h"
#include "project/mProgetto.h"
#include "strips/DisegnaStrisceZona.h"
#include "strips/Strisce.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace provastrisce
{

// Orientation texts of the sample archive (Italian, language offset 0).
inline const QString OrizzSinistro = QStringLiteral("Orizzontale - Attacco sinistro"); // 1, 4
inline const QString OrizzDestro = QStringLiteral("Orizzontale - Attacco destro");     // 1, 8
inline const QString VertSuperiore = QStringLiteral("Verticale - Attacco superiore");  // 2, 4
inline const QString VertInferiore = QStringLiteral("Verticale - Attacco inferiore");  // 2, 8
inline const QString Modello = QStringLiteral("Striscia radiante KV 300");

// A strip row as the strip dialog leaves it after sizing.
struct RigaStriscia {
    int tipo = 0;
    QString orientamento = VertInferiore;
    double nLinee = 1;
    int valoreY = 1;
    double lunghezza = 6;
    double larghezza = 0.3;
    double interasse = 1;
    double resa = 1200;
    double dpLinea = 250;
};

// One entity of a graphic database as stored.
struct Entita {
    // False when the id is not found, in which case every other field keeps its default value.
    bool trovata = false;
    double x = 0, y = 0, vx2 = 0, vy2 = 0, rad = 0;
    QString text, ecolor, layer, descr;
};

// A new project in a window with the strip layout installed, whose zones
// are drawn through the graphic-database layer and given their rows.
class StrisceFixture : public testing::Test
{
protected:
    // Drawing units per metre: a 300 x 1000 zone is 3 m x 10 m.
    static constexpr double U = 100;

    void SetUp() override
    {
        // The settings object is global, so it is reassigned on every SetUp; a test that changes
        // it and then fails cannot leak the change into the next test.
        app::IMPOSTAZIONI = app::Impostazioni{};
        app::IMPOSTAZIONI.ARCHIVIOTH = testsupport::CartellaProgramma() + "/archivi/ArchCalidorane.dat";
        app::CreaRegistro();
        // The mail-availability hook is replaced with one that always returns 1.
        project::mProgetto::DisponibilitaPostaElettronica = [] { return 1; };
        strips::InstallaStrisce();
        cartella = testsupport::CartellaTemporanea() + QStringLiteral("/Prova/");
        QDir().mkpath(cartella);
        app::CreaMaster(cartella + QStringLiteral("PrjCalidorane.dat"));
        ApriFinestra();
    }
    // A window on the project of the folder (after the last one closed).
    void ApriFinestra()
    {
        // The project is registered under the first free index, and that index becomes its tag.
        progetto = std::make_unique<project::mProgetto>();
        const int indice = app::TrovaIndiceLibero();
        app::RegistraLavoro(indice, progetto.get());
        progetto->SetNomeFileLavoro(cartella + QStringLiteral("PrjCalidorane.dat"));
        progetto->SetNomeDirLavoro(cartella);
        progetto->SetNomeFileLavoroTemp(cartella + QStringLiteral("PrjCalidorane.dat"));
        progetto->SetTag(QString::number(indice));
        progetto->AssegnaDatabaseName(false);
    }
    void TearDown() override
    {
        // The project is released before the strip extension is uninstalled.
        progetto.reset();
        project::DisinstallaEstensione<project::EstensioneStrisce>();
    }

    QString File() const { return progetto->NomeFileLavoro(); }
    engine::DrawingEngine& Dbc() { return progetto->DBC(); }
    project::EstensioneStrisce& Strisce()
    {
        return progetto->Sottosistema<project::EstensioneStrisce>();
    }

    // A zone rectangle (drawing units) with its DatiZone row; the polygon id
    // goes to idGrafico.
    qint32 Zona(int numero, double x1, double y1, double x2, double y2,
                QString* idGrafico = nullptr)
    {
        // The returned id is trimmed before it is stored and handed back. The empty selection then
        // leaves no graphic database selected.
        const QString id = graphicdb::DisegnaZona(Dbc(), progetto->NomeDBGraficoMAIN,
                                                  progetto->NomeDBGraficoAPP, x1, y1, x2, y2);
        Dbc().DbcSelezionaDatabase(QString());
        if (idGrafico)
            *idGrafico = id.trimmed();
        db::Database d(File());
        d.Execute(QStringLiteral("INSERT INTO DatiZone (Zona, id_grafico, Temperatura, "
                                 "Fabbisogno) VALUES (?, ?, 18, 3000)"),
                  {numero, id.trimmed()});
        // The new row's ID is read back as the largest ID in the table, which holds only while
        // nothing else inserts rows between the two statements.
        return d.Valore(QStringLiteral("SELECT max(ID) FROM DatiZone")).toInt();
    }

    qint32 Striscia(qint32 zona, const RigaStriscia& r)
    {
        db::Database d(File());
        // The strip row takes the zone's polygon id, so the zone row must already exist.
        const QString idGrafico =
            d.Valore(QStringLiteral("SELECT id_grafico FROM DatiZone WHERE ID = ?"), {zona})
                .toString();
        d.Execute(QStringLiteral(
                      "INSERT INTO DatiCalidorane (IDZona, id_grafico, Modello, ModelloBreve, "
                      "LarghezzaStriscia, NLinee, LunghezzaLinee, Orientamento, "
                      "TipoAndataRitorno, ValoreY, TipoDiCalcolo, Resa, DpLinea, InterasseLinee) "
                      "VALUES (?, ?, ?, 'KV3', ?, ?, ?, ?, ?, ?, 1, ?, ?, ?)"),
                  {zona, idGrafico, Modello, r.larghezza, r.nLinee, r.lunghezza, r.orientamento,
                   r.tipo, r.valoreY, r.resa, r.dpLinea, r.interasse});
        return d.Valore(QStringLiteral("SELECT max(ID) FROM DatiCalidorane")).toInt();
    }

    void Sottozone(qint32 zona, const std::vector<std::pair<double, double>>& s)
    {
        db::Database d(File());
        // Existing sub-zones of the zone are deleted first, and Progressivo is numbered from 1 in
        // vector order. An empty vector leaves the zone with no sub-zones.
        d.Execute(QStringLiteral("DELETE FROM DatiSottozone WHERE IDZona = ?"), {zona});
        int k = 1;
        for (const auto& [lunghezza, calid] : s)
            d.Execute(QStringLiteral("INSERT INTO DatiSottozone (IDZona, Progressivo, Lunghezza, "
                                     "LunghezzaCalid) VALUES (?, ?, ?, ?)"),
                      {zona, k++, lunghezza, calid});
    }

    // Draws the strips of one DatiCalidorane row at scale U. ingresso is passed through a local
    // variable because DisegnaStrisce receives it as risposta.
    void Disegna(qint32 idCalid, bool ingresso = true, const QString& codice = QStringLiteral("0"),
                 qint16 colore = 0)
    {
        bool risposta = ingresso;
        Strisce().DisegnaStrisce(idCalid, U, risposta, codice, colore);
    }

    Entita Leggi(const QString& nomeDB, const QString& id)
    {
        Entita e;
        engine::DrawingEngine& dbc = Dbc();
        graphicdb::ApriDatabase(dbc, nomeDB);
        if (graphicdb::CercaEntitaEsatta(dbc, id)) {
            e.trovata = true;
            e.x = graphicdb::CampoNumerico(dbc, "VX1");
            e.y = graphicdb::CampoNumerico(dbc, "VY1");
            e.vx2 = graphicdb::CampoNumerico(dbc, "VX2");
            e.vy2 = graphicdb::CampoNumerico(dbc, "VY2");
            e.rad = graphicdb::CampoNumerico(dbc, "RAD");
            e.text = graphicdb::CampoTesto(dbc, "TEXT");
            e.ecolor = graphicdb::CampoTesto(dbc, "ECOLOR");
            e.layer = graphicdb::CampoTesto(dbc, "LAYER");
            e.descr = graphicdb::CampoTesto(dbc, "DESCR");
        }
        graphicdb::RilasciaDatabase(dbc);
        return e;
    }
    Entita Calid(const QString& id) { return Leggi(progetto->NomeDBGraficoCALID, id); }

    // Every "E" record of a graphic database: "id|layer|descr|x|y|text".
    QStringList Elenco(const QString& nomeDB)
    {
        QStringList r;
        engine::DrawingEngine& dbc = Dbc();
        graphicdb::ApriDatabase(dbc, nomeDB);
        // Starts at the first E record and stops at the end of the records or at the first record
        // outside section E. The coordinates are read as text, so comparisons depend on the exact
        // stored form.
        for (dbc.DbcCerca(QStringLiteral("E"));
             !dbc.DbcFineRecord() && graphicdb::InSezione(dbc, QStringLiteral("E"));
             dbc.DbcAvanza(1))
            r << QStringList{graphicdb::CampoTesto(dbc, "ID"),
                             graphicdb::CampoTesto(dbc, "LAYER"),
                             graphicdb::CampoTesto(dbc, "DESCR"),
                             graphicdb::CampoTesto(dbc, "VX1"),
                             graphicdb::CampoTesto(dbc, "VY1"),
                             graphicdb::CampoTesto(dbc, "TEXT")}
                     .join('|');
        graphicdb::RilasciaDatabase(dbc);
        return r;
    }

    // Every row of a table, each as its values joined.
    QStringList Righe(const QString& tabella)
    {
        QStringList r;
        db::Database d(File());
        // Sorting by the first column keeps the order of the rows stable from one snapshot to the
        // next. Every value is converted to a string with QVariant::toString.
        db::Recordset rs(d, QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(tabella));
        for (; !rs.EOF_(); rs.MoveNext()) {
            QStringList v;
            for (int i = 0; i < rs.FieldCount(); ++i)
                v << rs[i].Valore().toString();
            r << v.join('|');
        }
        return r;
    }

    // The id of the layer named after the zone polygon in the strip database.
    QString IdLayerZona(const QString& idGrafico)
    {
        graphicdb::ApriDatabase(Dbc(), progetto->NomeDBGraficoCALID);
        const QString id = graphicdb::IdLayerPerNome(Dbc(), idGrafico);
        graphicdb::RilasciaDatabase(Dbc());
        return id;
    }

    QString cartella;
    std::unique_ptr<project::mProgetto> progetto;
};

} // namespace provastrisce
