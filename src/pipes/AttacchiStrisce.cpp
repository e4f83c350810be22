#include "pipes/AttacchiStrisce.h"

#include "db/Database.h"
#include "db/Recordset.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "pipes/NodoTubo.h"

namespace pipes
{

Attacco LeggiAttacco(engine::DrawingEngine& dbc, const QString& nomeDB, const QString& id)
{
    Attacco a;
    graphicdb::ApriDatabase(dbc, nomeDB);
    if (graphicdb::CercaEntitaEsatta(dbc, id)) {
        a.trovato = true;
        a.x = graphicdb::CampoNumerico(dbc, "VX1");
        a.y = graphicdb::CampoNumerico(dbc, "VY1");
        a.codice = graphicdb::CampoTesto(dbc, "TEXT");
    }
    graphicdb::RilasciaDatabase(dbc);
    return a;
}

QSet<QString> AttacchiOccupati(db::Database& dbLavoro)
{
    QSet<QString> ids;
    db::Recordset rs(dbLavoro,
                     QStringLiteral("SELECT id_graficoNodoI AS id FROM DatiTubi WHERE "
                                    "DBGraficoNodoI = ? UNION SELECT id_graficoNodoF FROM "
                                    "DatiTubi WHERE DBGraficoNodoF = ?"),
                     {DBCalid, DBCalid});
    for (; !rs.EOF_(); rs.MoveNext())
        ids.insert(rs["id"].Testo().trimmed());
    return ids;
}

} // namespace pipes
