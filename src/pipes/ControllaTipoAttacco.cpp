/*
 * Reads the connection code of one entity from the strip graphic database, never letting a
 * std::exception escape.
 */
#include "pipes/ControllaTipoAttacco.h"

#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "project/DatabaseGraficiProgetto.h"

#include <exception>

namespace pipes
{

QString ControllaTipoAttacco(engine::DrawingEngine& dbc, const QString& nomeDirLavoro,
                             const QString& IDGrafico)
{
    QString codice;
    try {
        const QString id = IDGrafico.trimmed();
        dbc.DbcSelezionaDatabase(nomeDirLavoro + QLatin1String(project::NomeDBCCalid));
        if (graphicdb::CercaEntitaEsatta(dbc, id))
            codice = dbc.DbcLeggiCampo(QStringLiteral("TEXT")).trimmed();
    } catch (const std::exception&) {
        // Any failure in selecting or searching yields an empty code.
        codice.clear();
    }
    try {
        // Deselecting runs on every path, and its own failure is ignored.
        dbc.DbcSelezionaDatabase(QString());
    } catch (const std::exception&) {
    }
    return codice;
}

} // namespace pipes
