/*
 * Cursor helpers over the drawing engine: opening and releasing a database, testing the current
 * record's section, reading trimmed or numeric fields, seeking an exact id, finding an id by name
 * and deleting all records under an id.
 */
#include "graphicdb/RecordGrafici.h"

#include "app/modGenerale.h"
#include "engine/DrawingEngine.h"

namespace graphicdb
{

void ApriDatabase(engine::DrawingEngine& dbc, const QString& nomeDB)
{
    dbc.DbcPrepara(1);
    dbc.DbcSelezionaDatabase(nomeDB);
}

void RilasciaDatabase(engine::DrawingEngine& dbc)
{
    dbc.DbcSelezionaDatabase(QString());
}

bool InSezione(const engine::DrawingEngine& dbc, const QString& sezione)
{
    return dbc.DbcFineRecord() == 0 && dbc.DbcLeggiCampo(QStringLiteral("SECTION")) == sezione;
}

double CampoNumerico(const engine::DrawingEngine& dbc, const char* campo)
{
    return app::ValoreNumerico(dbc.DbcLeggiCampo(QLatin1String(campo)));
}

QString CampoTesto(const engine::DrawingEngine& dbc, const char* campo)
{
    return dbc.DbcLeggiCampo(QLatin1String(campo)).trimmed();
}

bool CercaEsatta(engine::DrawingEngine& dbc, const QString& sezione, const QString& id)
{
    const QString chiave = id.trimmed();
    // An empty id is refused before any seek, since the bare section prefix would land on the
    // section's first record.
    if (chiave.isEmpty())
        return false;
    // Keys sort shortest first, so an exact key is the first its prefix
    // reaches; anything else the seek lands on is a longer id.
    dbc.DbcCerca(sezione + chiave);
    return dbc.DbcTrovato() != 0 && InSezione(dbc, sezione) && CampoTesto(dbc, "ID") == chiave;
}

bool CercaEntitaEsatta(engine::DrawingEngine& dbc, const QString& id)
{
    return CercaEsatta(dbc, QStringLiteral("E"), id);
}

namespace
{

QString IdPerNome(engine::DrawingEngine& dbc, const QString& sezione, const QString& nome)
{
    const QString cercato = nome.trimmed();
    // Walks the whole section in key order and returns the first exact DESCR match, leaving the
    // cursor on it.
    for (dbc.DbcCerca(sezione); InSezione(dbc, sezione); dbc.DbcAvanza(1))
        if (CampoTesto(dbc, "DESCR") == cercato)
            return CampoTesto(dbc, "ID");
    return {};
}

} // namespace

QString IdLayerPerNome(engine::DrawingEngine& dbc, const QString& nome)
{
    return IdPerNome(dbc, QStringLiteral("L"), nome);
}

QString IdBloccoPerNome(engine::DrawingEngine& dbc, const QString& nome)
{
    return IdPerNome(dbc, QStringLiteral("N"), nome);
}

int CancellaRecordId(engine::DrawingEngine& dbc, const QString& sezione, const QString& id)
{
    int n = 0;
    if (!CercaEsatta(dbc, sezione, id))
        return 0;
    const QString chiave = id.trimmed();
    // Deletes from the exact match onward, one record at a time, stopping at the first record
    // whose id or section differs.
    while (InSezione(dbc, sezione) && CampoTesto(dbc, "ID") == chiave) {
        dbc.DbcCancellaRecord();
        ++n;
        dbc.DbcAvanza(1);
    }
    return n;
}

} // namespace graphicdb
