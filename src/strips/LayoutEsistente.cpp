/*
 * Collects what an earlier layout of one strip row left behind, then removes it in two steps: the
 * database rows inside the caller's transaction, and afterwards the drawn entities.
 * LeggiLayoutEsistente reads the row ids, label and connection ids, then the pipes ending on those
 * connections, and EntitaDelLayer lists the zone layer's entities. CancellaRigheLayout deletes the
 * pipe and strip rows. CancellaEntitaLayout then removes the strip drawing's entities and labels,
 * the pipes' lines and the entities on the two numbers layers.
 */
#include "strips/LayoutEsistente.h"

#include "db/Database.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/IndiceEntita.h"
#include "graphicdb/RecordGrafici.h"
#include "project/CalcoloRete.h"
#include "strips/LetturaRighe.h"

namespace strips
{

namespace
{

// One "?" per value, joined by commas: n = 3 gives "?, ?, ?". Callers use it only with non-empty
// lists.
QString Segnaposti(qsizetype n)
{
    QStringList s;
    for (qsizetype i = 0; i < n; ++i)
        s << QStringLiteral("?");
    return s.join(QStringLiteral(", "));
}

QVariantList Valori(const QStringList& testi)
{
    QVariantList v;
    for (const QString& t : testi)
        v << t;
    return v;
}

// Each list keeps trimmed, non-blank, distinct ids, so its size matches the markers built from it.
void Aggiungi(QStringList& lista, const QString& id)
{
    const QString t = id.trimmed();
    if (!t.isEmpty() && !lista.contains(t))
        lista << t;
}

} // namespace

LayoutEsistente LeggiLayoutEsistente(db::Database& dbLavoro, qint32 IDCalid)
{
    LayoutEsistente l;
    PerOgniRiga(dbLavoro,
                QStringLiteral("SELECT ID, id_graficoTesto, id_graficoAttacco1, "
                               "id_graficoAttacco2, id_graficoAttacco3, id_graficoAttacco4 FROM "
                               "LunghezzeStriscie WHERE ID_Calidorane = ? ORDER BY ID"),
                {IDCalid}, [&l](const QSqlRecord& r) {
                    // Every row id is kept even when its graphic columns are blank, so the rows
                    // still get deleted.
                    l.righe << r.value(0);
                    Aggiungi(l.etichette, r.value(1).toString());
                    for (int c = 2; c <= 5; ++c)
                        Aggiungi(l.attacchi, r.value(c).toString());
                });
    // With no connection, no pipe can end on one, and the second query is skipped.
    if (l.attacchi.isEmpty())
        return l;
    const QVariantList attacchi = Valori(l.attacchi);
    // The marker list appears twice in the text, so the values are bound twice in order: two
    // connections a1, a2 give four markers bound as a1, a2, a1, a2. A pipe matches when either of
    // its nodes lies in the 'DBCCalid' database.
    PerOgniRiga(dbLavoro,
                QStringLiteral("SELECT DISTINCT id_grafico FROM DatiTubi WHERE "
                               "(DBGraficoNodoI = 'DBCCalid' AND id_graficoNodoI IN (%1)) OR "
                               "(DBGraficoNodoF = 'DBCCalid' AND id_graficoNodoF IN (%1))")
                    .arg(Segnaposti(attacchi.size())),
                attacchi + attacchi,
                [&l](const QSqlRecord& r) { Aggiungi(l.tubi, r.value(0).toString()); });
    return l;
}

QStringList EntitaDelLayer(engine::DrawingEngine& dbc, const QString& nomeDBCalid,
                           const QString& nomeLayer)
{
    QStringList ids;
    // A layer name that is not found leaves the list empty. The database is released in either
    // case.
    graphicdb::ApriDatabase(dbc, nomeDBCalid);
    const QString layer = graphicdb::IdLayerPerNome(dbc, nomeLayer.trimmed());
    if (!layer.isEmpty()) {
        const graphicdb::IndiceEntita& indice = graphicdb::IndiceEntita::DelSelezionato(dbc);
        for (uint32_t record : indice.SulLayer(graphicdb::IndiceEntita::Id::Da(layer)))
            Aggiungi(ids, indice.IdRecord(record));
    }
    graphicdb::RilasciaDatabase(dbc);
    return ids;
}

void CancellaRigheLayout(db::Database& dbLavoro, const LayoutEsistente& layout)
{
    // The pipe rows and the network results are touched only when pipes were found.
    if (!layout.tubi.isEmpty()) {
        const QVariantList tubi = Valori(layout.tubi);
        const QString in = Segnaposti(tubi.size());
        dbLavoro.Execute(QStringLiteral("DELETE FROM DatiTubi WHERE id_grafico IN (%1)").arg(in),
                         tubi);
        // The network no longer matches the pipes: its results go.
        project::SvuotaRisultatiRete(dbLavoro);
    }
    if (!layout.righe.isEmpty())
        dbLavoro.Execute(QStringLiteral("DELETE FROM LunghezzeStriscie WHERE ID IN (%1)")
                             .arg(Segnaposti(layout.righe.size())),
                         layout.righe);
}

void CancellaEntita(engine::DrawingEngine& dbc, const QString& nomeDB, const QStringList& ids)
{
    // An empty list returns before the database is opened.
    if (ids.isEmpty())
        return;
    graphicdb::ApriDatabase(dbc, nomeDB);
    for (const QString& id : ids)
        graphicdb::CancellaRecordId(dbc, QStringLiteral("E"), id);
    // The drawing is updated once, after all deletions.
    dbc.DbcAggiorna();
    graphicdb::RilasciaDatabase(dbc);
}

void CancellaEntitaLayout(engine::DrawingEngine& dbc, const QString& nomeDBMain,
                          const QString& nomeDBCalid, const LayoutEsistente& layout)
{
    // The strip database goes first. Without pipes, the main database is never opened.
    CancellaEntita(dbc, nomeDBCalid, layout.entitaZona + layout.etichette);
    if (layout.tubi.isEmpty())
        return;
    QStringList numeri;
    graphicdb::ApriDatabase(dbc, nomeDBMain);
    QStringList layerNumeri;
    // Either numbers layer may be missing, and only the layers found are matched. With neither
    // layer found, no scan runs.
    for (const char* nome : {"NUMERIANDATA", "NUMERIRITORNO"}) {
        const QString id = graphicdb::IdLayerPerNome(dbc, QString::fromLatin1(nome));
        if (!id.isEmpty())
            layerNumeri << id;
    }
    // Walks section "E" from its start until the records or the section end, collecting every
    // entity on a numbers layer, not only those of the removed pipes.
    if (!layerNumeri.isEmpty())
        for (dbc.DbcCerca(QStringLiteral("E"));
             !dbc.DbcFineRecord() && graphicdb::InSezione(dbc, QStringLiteral("E"));
             dbc.DbcAvanza(1))
            if (layerNumeri.contains(graphicdb::CampoTesto(dbc, "LAYER")))
                Aggiungi(numeri, graphicdb::CampoTesto(dbc, "ID"));
    // The main database is released here because CancellaEntita opens it again to delete the pipes
    // and numbers together.
    graphicdb::RilasciaDatabase(dbc);
    CancellaEntita(dbc, nomeDBMain, layout.tubi + numeri);
}

} // namespace strips
