#include "project/DisegnoCalidorane.h"

#include "app/SimboloAerotermo.h"

#include "db/DataControl.h"
#include "engine/DrawingEngine.h"

namespace project
{

namespace
{

// A square of side 1 centred on the base point: scale factors equal to a
// strip's length and width give the strip's rectangle.
void QuadratoUnitario(engine::DrawingEngine& dbc)
{
    const double m = 1.0 / 2.0;
    dbc.DbcAggiungiLinea(QString(), -m, -m, m, -m);
    dbc.DbcAggiungiLinea(QString(), m, -m, m, m);
    dbc.DbcAggiungiLinea(QString(), m, m, -m, m);
    dbc.DbcAggiungiLinea(QString(), -m, m, -m, -m);
}

} // namespace

void InizializzaDBGraficoCalid(engine::DrawingEngine& dbc, DatiDisegno& dati,
                               db::DataControl& dataDatiGenerali)
{
    dbc.DbcPrepara(1);
    dbc.DbcCreaDatabase(dati.NomeDBGraficoCALID, 50);
    dbc.DbcCreaLayer(QStringLiteral("0"), 7, dati.TipoLineaCorrente);
    dbc.DbcCreaLayer(QStringLiteral("NUMERICALIDORANE"), 7, 1);
    dbc.DbcCreaLayer(QStringLiteral("LINEEAEROTERMI"), 7, 1);

    dbc.DbcLayerCorrente(QStringLiteral("0"));
    dbc.DbcIniziaBlocco(QStringLiteral("CALIDORANA"));
    QuadratoUnitario(dbc);
    dbc.DbcChiudiBlocco();
    dati.IDBloccoCalidorana = dbc.DbcIDCorrente().trimmed();

    db::Recordset& rs = dataDatiGenerali.Rs();
    rs.Edit();
    try {
        rs[QStringLiteral("IDCalidStriscia")] = dati.IDBloccoCalidorana;

        // Door air-curtain unit: casing and door, then the air curtain.
        dbc.DbcLayerCorrente(QStringLiteral("0"));
        dbc.DbcIniziaBlocco(QStringLiteral("AEROTERMOSB"));
        for (const app::LineaSimbolo& l : app::SimboloAerotermoTelaio)
            dbc.DbcAggiungiLinea(QString(), l.x1, l.y1, l.x2, l.y2);
        dbc.DbcLayerCorrente(QStringLiteral("LINEEAEROTERMI"));
        for (const app::LineaSimbolo& l : app::SimboloAerotermoAria)
            dbc.DbcAggiungiLinea(QString(), l.x1, l.y1, l.x2, l.y2);
        dbc.DbcChiudiBlocco();
        rs[QStringLiteral("IDBloccoAeroSoffittoBorean")] = dbc.DbcIDCorrente().trimmed();

        // Connection: a small circle and the connection point, on the layer
        // still current.
        dbc.DbcIniziaBlocco(QStringLiteral("ATTACCO"));
        dbc.DbcAggiungiCerchio(QString(), 0, 0, 0.05);
        dbc.DbcScriviCampo(QStringLiteral("ECOLOR"), QStringLiteral("0"));
        dbc.DbcAggiungiPunto(QString(), 0, 0);
        dbc.DbcScriviCampo(QStringLiteral("ECOLOR"), QStringLiteral("0"));
        dbc.DbcChiudiBlocco();
        dati.IDBloccoAttacco = dbc.DbcIDCorrente().trimmed();
        rs[QStringLiteral("IDBloccoStriscia")] = dati.IDBloccoAttacco;

        dbc.DbcCreaStileTesto(QStringLiteral("NUMERICALID"), QStringLiteral("Arial"), 400, 0, 1.0);
        dati.IDStileTesto = dbc.DbcIDCorrente().trimmed();

        rs.Update();
    } catch (...) {
        rs.CancelUpdate();
        throw;
    }
    dbc.DbcSelezionaDatabase(QString());
}

} // namespace project
