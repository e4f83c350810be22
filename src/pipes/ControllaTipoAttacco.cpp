#include "pipes/ControllaTipoAttacco.h"

#include "engine/DrawingEngine.h"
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
        dbc.DbcCerca(QStringLiteral("E") + id);
        // The seek matches a key prefix: "E1" finds "E10" when "E1" is gone.
        if (dbc.DbcTrovato() && dbc.DbcLeggiCampo(QStringLiteral("SECTION")).trimmed() == "E" &&
            dbc.DbcLeggiCampo(QStringLiteral("ID")).trimmed() == id)
            codice = dbc.DbcLeggiCampo(QStringLiteral("TEXT")).trimmed();
    } catch (const std::exception&) {
        codice.clear();
    }
    try {
        dbc.DbcSelezionaDatabase(QString());
    } catch (const std::exception&) {
    }
    return codice;
}

} // namespace pipes
