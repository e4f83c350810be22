/*
 * Builds or completes the strip graphic database. impostaCalid creates the layers and looks up
 * existing blocks by name in section N, drawing only the missing ones. It also creates the text
 * style and writes the resulting ids both into DatiDisegno and into the current DatiGenerali row
 * within one Edit and Update. InizializzaDBGraficoCalid runs it on a freshly created database and
 * CompletaDBGraficoCalid on the existing one. DBGraficoCalidImpostato checks the same layer, block
 * and style names, read back from sections L, N and S.
 */
#include "project/DisegnoCalidorane.h"

#include "app/SimboloAerotermo.h"

#include "db/DataControl.h"
#include "engine/DrawingEngine.h"

#include <QHash>
#include <QStringList>
#include <functional>

namespace project
{

namespace
{

// A square of side 1 centred on the base point: scale factors equal to a
// strip's length and width give the strip's rectangle.
void QuadratoUnitario(engine::DrawingEngine& dbc)
{
    const double m = 1.0 / 2.0;
    // The four sides follow one another round the square, each starting at the corner where the
    // last ended.
    dbc.DbcAggiungiLinea(QString(), -m, -m, m, -m);
    dbc.DbcAggiungiLinea(QString(), m, -m, m, m);
    dbc.DbcAggiungiLinea(QString(), m, m, -m, m);
    dbc.DbcAggiungiLinea(QString(), -m, m, -m, -m);
}

// The names (DESCR) and ids of one section of the selected database.
QHash<QString, QString> sezioneCalid(engine::DrawingEngine& dbc, const QString& sezione)
{
    QHash<QString, QString> nomi;
    // The loop reads records from DbcCerca onward and stops at the end or at the first record of
    // another section. A name found twice keeps the id read last.
    for (dbc.DbcCerca(sezione);
         !dbc.DbcFineRecord() && dbc.DbcLeggiCampo(QStringLiteral("SECTION")).trimmed() == sezione;
         dbc.DbcAvanza(1))
        nomi.insert(dbc.DbcLeggiCampo(QStringLiteral("DESCR")).trimmed(),
                    dbc.DbcLeggiCampo(QStringLiteral("ID")).trimmed());
    return nomi;
}

const QStringList layerCalid = {QStringLiteral("0"), QStringLiteral("NUMERICALIDORANE"),
                                QStringLiteral("LINEEAEROTERMI")};
const QStringList blocchiCalid = {QStringLiteral("CALIDORANA"), QStringLiteral("AEROTERMOSB"),
                                  QStringLiteral("ATTACCO")};

// The set-up of the selected strip database; a block already there is kept.
void impostaCalid(engine::DrawingEngine& dbc, DatiDisegno& dati, db::DataControl& dataDatiGenerali)
{
    const QHash<QString, QString> blocchi = sezioneCalid(dbc, QStringLiteral("N"));
    // A block found under its name keeps its id and is not drawn again. Otherwise it is drawn, and
    // the engine's current id, trimmed, becomes the new block's id.
    const auto blocco = [&](const QString& nome, const std::function<void()>& disegna) {
        if (blocchi.contains(nome))
            return blocchi.value(nome);
        dbc.DbcIniziaBlocco(nome);
        disegna();
        dbc.DbcChiudiBlocco();
        return dbc.DbcIDCorrente().trimmed();
    };
    // Layers are created on every call, completion included. Only layer "0" takes the window's
    // current line type.
    dbc.DbcCreaLayer(QStringLiteral("0"), 7, dati.TipoLineaCorrente);
    dbc.DbcCreaLayer(QStringLiteral("NUMERICALIDORANE"), 7, 1);
    dbc.DbcCreaLayer(QStringLiteral("LINEEAEROTERMI"), 7, 1);

    dbc.DbcLayerCorrente(QStringLiteral("0"));
    dati.IDBloccoCalidorana = blocco(QStringLiteral("CALIDORANA"), [&] { QuadratoUnitario(dbc); });

    db::Recordset& rs = dataDatiGenerali.Rs();
    // The row is edited before the remaining blocks are drawn. Any throw below cancels the edit
    // and passes on, so DatiGenerali keeps its previous ids.
    rs.Edit();
    try {
        rs[QStringLiteral("IDCalidStriscia")] = dati.IDBloccoCalidorana;

        // Door air-curtain unit: casing and door, then the air curtain.
        dbc.DbcLayerCorrente(QStringLiteral("0"));
        rs[QStringLiteral("IDBloccoAeroSoffittoBorean")] =
            blocco(QStringLiteral("AEROTERMOSB"), [&] {
                for (const app::LineaSimbolo& l : app::SimboloAerotermoTelaio)
                    dbc.DbcAggiungiLinea(QString(), l.x1, l.y1, l.x2, l.y2);
                // Switching layer inside the block puts the air lines of AEROTERMOSB on
                // LINEEAEROTERMI, while the casing stays on layer "0".
                dbc.DbcLayerCorrente(QStringLiteral("LINEEAEROTERMI"));
                for (const app::LineaSimbolo& l : app::SimboloAerotermoAria)
                    dbc.DbcAggiungiLinea(QString(), l.x1, l.y1, l.x2, l.y2);
            });

        // Connection: a small circle and the connection point, on the
        // air-curtain layer.
        dbc.DbcLayerCorrente(QStringLiteral("LINEEAEROTERMI"));
        dati.IDBloccoAttacco = blocco(QStringLiteral("ATTACCO"), [&] {
            dbc.DbcAggiungiCerchio(QString(), 0, 0, 0.05);
            // Each ECOLOR write comes right after the entity just added.
            dbc.DbcScriviCampo(QStringLiteral("ECOLOR"), QStringLiteral("0"));
            dbc.DbcAggiungiPunto(QString(), 0, 0);
            dbc.DbcScriviCampo(QStringLiteral("ECOLOR"), QStringLiteral("0"));
        });
        // IDBloccoStriscia takes the ATTACCO block's id. The CALIDORANA id went to IDCalidStriscia
        // above.
        rs[QStringLiteral("IDBloccoStriscia")] = dati.IDBloccoAttacco;

        // The text style is created on completion too, and its id is read from the engine right
        // after.
        dbc.DbcCreaStileTesto(QStringLiteral("NUMERICALID"), QStringLiteral("Arial"), 400, 0, 1.0);
        dati.IDStileTesto = dbc.DbcIDCorrente().trimmed();

        rs.Update();
    } catch (...) {
        rs.CancelUpdate();
        throw;
    }
}

} // namespace

void InizializzaDBGraficoCalid(engine::DrawingEngine& dbc, DatiDisegno& dati,
                               db::DataControl& dataDatiGenerali)
{
    dbc.DbcPrepara(1);
    dbc.DbcCreaDatabase(dati.NomeDBGraficoCALID, 50);
    impostaCalid(dbc, dati, dataDatiGenerali);
    dbc.DbcSelezionaDatabase(QString());
}

bool DBGraficoCalidImpostato(engine::DrawingEngine& dbc, const QString& nomeDB)
{
    dbc.DbcPrepara(1);
    dbc.DbcSelezionaDatabase(nomeDB);
    const auto layer = sezioneCalid(dbc, QStringLiteral("L"));
    const auto blocchi = sezioneCalid(dbc, QStringLiteral("N"));
    const auto stili = sezioneCalid(dbc, QStringLiteral("S"));
    dbc.DbcSelezionaDatabase(QString());
    // The database counts as set up only if it has the NUMERICALID style and every name in
    // layerCalid and blocchiCalid. Any one missing calls for completion.
    bool impostato = stili.contains(QStringLiteral("NUMERICALID"));
    for (const QString& l : layerCalid)
        impostato = impostato && layer.contains(l);
    for (const QString& b : blocchiCalid)
        impostato = impostato && blocchi.contains(b);
    return impostato;
}

void CompletaDBGraficoCalid(engine::DrawingEngine& dbc, DatiDisegno& dati,
                            db::DataControl& dataDatiGenerali)
{
    dbc.DbcPrepara(1);
    dbc.DbcSelezionaDatabase(dati.NomeDBGraficoCALID);
    impostaCalid(dbc, dati, dataDatiGenerali);
    dbc.DbcSelezionaDatabase(QString());
}

} // namespace project
