/*
 * Deletes the zone found at a point. CancellaZona takes the first polygon whose extent meets (x,
 * y). In one transaction on the work database, Raccogli gathers the IDs of the zone rows, their
 * strips, the connection entities, the door-unit entities and the pipes joined to those
 * connections, and CancellaRighe deletes the rows, ending with DatiZone. After the commit, the
 * zone's entity and polygon record go from the graphic database, then the pipe entities, and then
 * the door-unit entities from the strip database.
 */
#include "graphicdb/CancellazioneZona.h"

#include "db/Database.h"
#include "db/Recordset.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/Geometria.h"
#include "graphicdb/RecordGrafici.h"
#include "graphicdb/modLGestioneDatabaseGrafico.h"

#include <QStringList>

namespace graphicdb
{

namespace
{

// What goes with a zone, gathered before anything is deleted.
struct DaCancellare {
    QVariantList zone;       // DatiZone.ID
    QVariantList strisce;    // DatiCalidorane.ID
    QStringList attacchi;    // connection entities of strips and door units
    QStringList entitaUnita; // door-unit entities of the strip database
    QStringList tubi;        // DatiTubi.id_grafico
};

// One placeholder per value: n = 3 gives "?, ?, ?".
QString Segnaposti(qsizetype n)
{
    QStringList s;
    for (qsizetype i = 0; i < n; ++i)
        s << QStringLiteral("?");
    return s.join(QStringLiteral(", "));
}

// The first column of every row, in order.
QVariantList Colonna(db::Database& dbLavoro, const QString& sql, const QVariantList& valori)
{
    QVariantList r;
    db::Recordset rs(dbLavoro, sql, valori);
    for (; !rs.EOF_(); rs.MoveNext())
        r << rs[0].Valore();
    return r;
}

// Trimmed, non-empty IDs from the named fields, each added once, in the order first seen.
void AggiungiIds(QStringList& lista, db::Recordset& rs, std::initializer_list<const char*> campi)
{
    for (; !rs.EOF_(); rs.MoveNext())
        for (const char* c : campi) {
            const QString id = rs[c].Testo().trimmed();
            if (!id.isEmpty() && !lista.contains(id))
                lista << id;
        }
}

DaCancellare Raccogli(db::Database& d, const QString& id)
{
    DaCancellare z;
    z.zone = Colonna(d, QStringLiteral("SELECT ID FROM DatiZone WHERE id_grafico = ?"), {id});
    const QString inZone = Segnaposti(z.zone.size());
    // Strips joined by graphic id or by zone; the values follow the placeholders, id first, then
    // the zone IDs.
    z.strisce = Colonna(d,
                        QStringLiteral("SELECT ID FROM DatiCalidorane WHERE id_grafico = ? "
                                       "OR IDZona IN (%1)")
                            .arg(inZone),
                        QVariantList{id} + z.zone);
    {
        // Strip IDs then zone IDs, matching the %1 and %2 lists in order.
        db::Recordset rs(d,
                         QStringLiteral("SELECT * FROM LunghezzeStriscie WHERE ID_Calidorane "
                                        "IN (%1) OR ID_Zona IN (%2)")
                             .arg(Segnaposti(z.strisce.size()), inZone),
                         z.strisce + z.zone);
        AggiungiIds(z.attacchi, rs,
                    {"id_graficoAttacco1", "id_graficoAttacco2", "id_graficoAttacco3",
                     "id_graficoAttacco4"});
    }
    {
        const QString sql = QStringLiteral("SELECT * FROM DatiUSP WHERE ID_Zona IN (%1) OR "
                                           "id_graficoZona = ?")
                                .arg(inZone);
        db::Recordset rs(d, sql, z.zone + QVariantList{id});
        AggiungiIds(z.attacchi, rs, {"id_graficoAttacco1", "id_graficoAttacco2"});
        // Requery reads again from the first row, since the pass before ran the recordset to its
        // end.
        rs.Requery();
        AggiungiIds(
            z.entitaUnita, rs,
            {"id_graficoUSP", "id_graficoAttacco1", "id_graficoAttacco2", "id_graficoTesto"});
    }
    QVariantList attacchi;
    for (const QString& a : z.attacchi)
        attacchi << a;
    const QString inAttacchi = Segnaposti(attacchi.size());
    // The connection list is used twice in the query, so its values are bound twice. Only pipes
    // with a node in 'DBCCalid' at one of those connections count.
    for (const QVariant& t :
         Colonna(d,
                 QStringLiteral("SELECT DISTINCT id_grafico FROM DatiTubi WHERE "
                                "(DBGraficoNodoI = 'DBCCalid' AND id_graficoNodoI IN (%1)) OR "
                                "(DBGraficoNodoF = 'DBCCalid' AND id_graficoNodoF IN (%1))")
                     .arg(inAttacchi),
                 attacchi + attacchi))
        if (!t.toString().trimmed().isEmpty())
            z.tubi << t.toString().trimmed();
    return z;
}

void CancellaRighe(db::Database& d, const QString& id, const DaCancellare& z)
{
    QVariantList tubi;
    for (const QString& t : z.tubi)
        tubi << t;
    const QString inTubi = Segnaposti(tubi.size());
    const QString inZone = Segnaposti(z.zone.size());
    const QString inStrisce = Segnaposti(z.strisce.size());
    // Pipe computation rows and pipes go first, then strip lengths, strips, door units, the two
    // zone child tables and the zones last.
    d.Execute(QStringLiteral("DELETE FROM DatiTubiCalcolo WHERE id_grafico IN (%1)").arg(inTubi),
              tubi);
    d.Execute(QStringLiteral("DELETE FROM DatiTubi WHERE id_grafico IN (%1)").arg(inTubi), tubi);
    d.Execute(QStringLiteral("DELETE FROM LunghezzeStriscie WHERE ID_Calidorane IN (%1) OR "
                             "ID_Zona IN (%2)")
                  .arg(inStrisce, inZone),
              z.strisce + z.zone);
    d.Execute(QStringLiteral("DELETE FROM DatiCalidorane WHERE ID IN (%1)").arg(inStrisce),
              z.strisce);
    d.Execute(QStringLiteral("DELETE FROM DatiUSP WHERE ID_Zona IN (%1) OR id_graficoZona = ?")
                  .arg(inZone),
              z.zone + QVariantList{id});
    for (const char* t : {"DatiSottozone", "ZoneCalcSemplificato"})
        d.Execute(
            QStringLiteral("DELETE FROM %1 WHERE IDZona IN (%2)").arg(QLatin1String(t), inZone),
            z.zone);
    d.Execute(QStringLiteral("DELETE FROM DatiZone WHERE ID IN (%1)").arg(inZone), z.zone);
}

// Opens the database in the engine, deletes each ID's 'E' record, updates, and releases it.
void CancellaEntitaDi(engine::DrawingEngine& dbc, const QString& nomeDB, const QStringList& ids)
{
    ApriDatabase(dbc, nomeDB);
    for (const QString& id : ids)
        CancellaRecordId(dbc, QStringLiteral("E"), id);
    dbc.DbcAggiorna();
    RilasciaDatabase(dbc);
}

} // namespace

void CancellaZona(engine::DrawingEngine& dbc, const QString& nomeDB, const QString& nomeDBCalid,
                  const QString& fileLavoro, double x, double y, QString& idZona)
{
    const ListaVertici v = LeggiVerticiPoligoni(dbc, nomeDB);
    QString id;
    // Vertices come four per polygon; the first and third of each group go to
    // IngombriSiSovrappongono with the point, and the first match wins.
    for (qsizetype i = 0; i + 3 < v.size() && id.isEmpty(); i += 4)
        if (IngombriSiSovrappongono(x, y, v[i].X, v[i].Y, v[i + 2].X, v[i + 2].Y))
            id = v[i].IDPoligono.trimmed();
    // No polygon at the point: nothing is deleted and idZona is left as it was.
    if (id.isEmpty())
        return;

    DaCancellare z;
    {
        // The block closes the work database before the graphic databases change; idZona is set
        // only once the commit has run.
        db::Database dbLavoro(fileLavoro);
        db::Transaction tx(dbLavoro);
        z = Raccogli(dbLavoro, id);
        CancellaRighe(dbLavoro, id, z);
        tx.Commit();
    }
    idZona = id;
    ApriDatabase(dbc, nomeDB);
    // The entity is deleted only when an exact match is found; the 'P' record is removed either
    // way.
    if (CercaEntitaEsatta(dbc, id))
        dbc.DbcCancellaRecord();
    CancellaRecordId(dbc, QStringLiteral("P"), id);
    RilasciaDatabase(dbc);
    CancellaEntitaDi(dbc, nomeDB, z.tubi);
    // The strip database is opened only when there are door-unit entities to delete.
    if (!z.entitaUnita.isEmpty())
        CancellaEntitaDi(dbc, nomeDBCalid, z.entitaUnita);
}

} // namespace graphicdb
