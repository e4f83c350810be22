/*
 * Builds and rebuilds the scratch database that rubber bands, drag copies and outline checks write
 * into. CreaDatabaseAppoggio lays down four layers and three line-drawn blocks, then releases the
 * selection. RinnovaDatabaseAppoggio first checks the file size without opening anything. Only for
 * a large file does it open the database to read whether an entity is left and the line type of
 * layer "0". It calls the creator only when the file is both too large and empty.
 */
#include "graphicdb/DatabaseAppoggio.h"

#include "app/SimboloAerotermo.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"

#include "platform/Errore.h"

#include <QDebug>
#include <QFileInfo>

namespace graphicdb
{

namespace
{

// A square of half side s centred on the origin, as four lines.
void Quadrato(engine::DrawingEngine& dbc, double s)
{
    dbc.DbcAggiungiLinea(QString(), -s, -s, s, -s);
    dbc.DbcAggiungiLinea(QString(), s, -s, s, s);
    dbc.DbcAggiungiLinea(QString(), s, s, -s, s);
    dbc.DbcAggiungiLinea(QString(), -s, s, -s, -s);
}

// Size in bytes of the table file, trying the lower-case extension first and the upper-case one
// otherwise; when neither exists QFileInfo gives 0, so a missing file never counts as too large.
qint64 DimensioneFile(const QString& nome)
{
    const QFileInfo minuscolo(nome + QStringLiteral(".dbf"));
    return minuscolo.exists() ? minuscolo.size() : QFileInfo(nome + QStringLiteral(".DBF")).size();
}

} // namespace

void CreaDatabaseAppoggio(engine::DrawingEngine& dbc, const QString& nome, int tipoLinea)
{
    dbc.DbcPrepara(1);
    dbc.DbcCreaDatabase(nome, 50);
    dbc.DbcCreaLayer(QStringLiteral("0"), 7, tipoLinea);
    dbc.DbcCreaLayer(QStringLiteral("LINEA"), 1, tipoLinea);
    dbc.DbcCreaLayer(QStringLiteral("CROCE"), 3, tipoLinea);
    dbc.DbcCreaLayer(QStringLiteral("LINEEAEROTERMI"), 7, 1);

    // Every block starts on layer "0" so its lines go there; AEROTERMOSB switches layer midway,
    // which is why the layer is set again before each block rather than once.
    dbc.DbcLayerCorrente(QStringLiteral("0"));
    dbc.DbcIniziaBlocco(QStringLiteral("CENTRALE"));
    Quadrato(dbc, 1);
    dbc.DbcChiudiBlocco();

    dbc.DbcLayerCorrente(QStringLiteral("0"));
    dbc.DbcIniziaBlocco(QStringLiteral("CALIDORANA"));
    Quadrato(dbc, 0.5);
    dbc.DbcChiudiBlocco();

    dbc.DbcLayerCorrente(QStringLiteral("0"));
    dbc.DbcIniziaBlocco(QStringLiteral("AEROTERMOSB"));
    for (const app::LineaSimbolo& l : app::SimboloAerotermoTelaio)
        dbc.DbcAggiungiLinea(QString(), l.x1, l.y1, l.x2, l.y2);
    // The air lines go on LINEEAEROTERMI, made with line type 1 whatever `tipoLinea` is, while the
    // frame stays on "0".
    dbc.DbcLayerCorrente(QStringLiteral("LINEEAEROTERMI"));
    for (const app::LineaSimbolo& l : app::SimboloAerotermoAria)
        dbc.DbcAggiungiLinea(QString(), l.x1, l.y1, l.x2, l.y2);
    dbc.DbcChiudiBlocco();

    dbc.DbcSelezionaDatabase(QString());
}

bool RinnovaDatabaseAppoggio(engine::DrawingEngine& dbc, const QString& nome, qint64 massimo)
{
    // A file at or under the limit is left alone without being opened.
    if (DimensioneFile(nome) <= massimo)
        return false;
    ApriDatabase(dbc, nome);
    dbc.DbcCerca(QStringLiteral("E"));
    const bool vuoto = !InSezione(dbc, QStringLiteral("E"));
    int tipoLinea = 0;
    // The line type of layer "0" is carried over into the new database; a missing layer leaves 0.
    const QString layer = IdLayerPerNome(dbc, QStringLiteral("0"));
    if (CercaEsatta(dbc, QStringLiteral("L"), layer))
        tipoLinea = int(CampoNumerico(dbc, "ELINE"));
    RilasciaDatabase(dbc);
    // Any entity still present keeps the file as it is, however large.
    if (!vuoto)
        return false;
    // Only to keep the file small: when the disk refuses the new one, the
    // old one, left as it was, serves on.
    try {
        CreaDatabaseAppoggio(dbc, nome, tipoLinea);
    } catch (const platform::Errore& e) {
        qWarning() << "DatabaseAppoggio:" << e.Descrizione();
        // Releases whatever the failed creation left selected.
        dbc.DbcSelezionaDatabase(QString());
        return false;
    }
    return true;
}

} // namespace graphicdb
