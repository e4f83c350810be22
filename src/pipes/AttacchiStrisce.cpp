/*
 * Reads connection points of a graphic database and names them for messages. LeggiAttacco takes
 * one connection's position and code, AttacchiOccupati lists the strip-database nodes already used
 * by pipe rows, and NomeAttacco turns a drawing number and a code into readable text.
 */
#include "pipes/AttacchiStrisce.h"

#include "app/TabellaStringhe.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "pipes/NodoTubo.h"

#include <QHash>

namespace pipes
{

Attacco LeggiAttacco(engine::DrawingEngine& dbc, const QString& nomeDB, const QString& id)
{
    Attacco a;
    graphicdb::ApriDatabase(dbc, nomeDB);
    // When the id is not found, trovato stays false with zero coordinates and an empty code; the
    // database is released either way.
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
    // UNION drops duplicates, and the alias of the first SELECT names the column for both halves.
    db::Recordset rs(dbLavoro,
                     QStringLiteral("SELECT id_graficoNodoI AS id FROM DatiTubi WHERE "
                                    "DBGraficoNodoI = ? UNION SELECT id_graficoNodoF FROM "
                                    "DatiTubi WHERE DBGraficoNodoF = ?"),
                     {DBCalid, DBCalid});
    for (; !rs.EOF_(); rs.MoveNext())
        ids.insert(rs["id"].Testo().trimmed());
    return ids;
}

QString NomeAttacco(const QString& numero, const QString& codice, bool usp)
{
    // Flow, Return, Flow-Return; the series codes by the side they feed.
    static const QHash<QString, int> tipo = {{"A", 293},  {"USPA", 293}, {"DSA", 293},
                                             {"R", 294},  {"USPR", 294}, {"DSR", 294},
                                             {"AR", 292}, {"USPAR", 292}};
    QString nome = app::CaricaTesto(usp ? 911 : 910).arg(numero.trimmed());
    // An unknown or empty code adds no bracketed side, so the name is just the strip or door unit
    // with its number.
    const int chiave = tipo.value(codice.trimmed(), 0);
    if (chiave != 0)
        nome += QStringLiteral(" (") + app::CaricaTesto(chiave) + QLatin1Char(')');
    return nome;
}

} // namespace pipes
