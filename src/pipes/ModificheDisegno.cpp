/*
 * Wraps one graphic database with lazy selection. Every operation selects the database on first
 * use, and the selection lasts until Conferma or the destructor releases it. Conferma lets a
 * release failure propagate, while the destructor swallows it.
 */
#include "pipes/ModificheDisegno.h"

#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"

#include <exception>

namespace pipes
{

ModificheDisegno::ModificheDisegno(engine::DrawingEngine& dbc, QString nomeDB)
    : dbc_(dbc), nomeDB_(std::move(nomeDB))
{
}

ModificheDisegno::~ModificheDisegno()
{
    // A selection left open by an exception or an early return is released here.
    Rilascia();
}

void ModificheDisegno::Seleziona()
{
    // Repeated operations select the database only once.
    if (selezionato_)
        return;
    graphicdb::ApriDatabase(dbc_, nomeDB_);
    selezionato_ = true;
}

void ModificheDisegno::Rilascia() noexcept
{
    if (!selezionato_)
        return;
    // The flag drops before the release, so a release that throws is not retried by the
    // destructor.
    selezionato_ = false;
    try {
        graphicdb::RilasciaDatabase(dbc_);
    } catch (const std::exception&) {
    }
}

std::vector<std::array<double, 4>> ModificheDisegno::Linee(const QString& id)
{
    Seleziona();
    std::vector<std::array<double, 4>> linee;
    const QString e = QStringLiteral("E"), chiave = id.trimmed();
    // Records sharing an id lie together. The walk starts at the exact match and stops at the
    // first record outside section E or with another id, keeping only the endpoints of LINE
    // records.
    for (bool ok = graphicdb::CercaEntitaEsatta(dbc_, chiave);
         ok && graphicdb::InSezione(dbc_, e) && graphicdb::CampoTesto(dbc_, "ID") == chiave;
         dbc_.DbcAvanza(1))
        if (graphicdb::CampoTesto(dbc_, "DESCR") == QLatin1String("LINE"))
            linee.push_back(
                {graphicdb::CampoNumerico(dbc_, "VX1"), graphicdb::CampoNumerico(dbc_, "VY1"),
                 graphicdb::CampoNumerico(dbc_, "VX2"), graphicdb::CampoNumerico(dbc_, "VY2")});
    return linee;
}

QString ModificheDisegno::AggiungiLinea(const QString& chiave, const QString& layer, double x1,
                                        double y1, double x2, double y2)
{
    Seleziona();
    dbc_.DbcLayerCorrente(layer);
    dbc_.DbcAggiungiLinea(chiave, x1, y1, x2, y2);
    return dbc_.DbcIDCorrente().trimmed();
}

int ModificheDisegno::CancellaLinee(const QString& id)
{
    Seleziona();
    const QString e = QStringLiteral("E"), chiave = id.trimmed();
    int linee = 0;
    for (bool ok = graphicdb::CercaEntitaEsatta(dbc_, chiave);
         ok && graphicdb::InSezione(dbc_, e) && graphicdb::CampoTesto(dbc_, "ID") == chiave;
         dbc_.DbcAvanza(1))
        if (graphicdb::CampoTesto(dbc_, "DESCR") == QLatin1String("LINE"))
            ++linee;
    // With no line under the id, nothing is deleted and nothing updated.
    if (linee == 0)
        return 0;
    // Only lines live under a pipe's id; the whole entity goes.
    graphicdb::CancellaRecordId(dbc_, e, chiave);
    dbc_.DbcAggiorna();
    return linee;
}

int ModificheDisegno::CancellaEntita(const QString& id)
{
    Seleziona();
    const int n = graphicdb::CancellaRecordId(dbc_, QStringLiteral("E"), id);
    // The database is updated only when some record was deleted.
    if (n > 0)
        dbc_.DbcAggiorna();
    return n;
}

void ModificheDisegno::Conferma()
{
    // Inside the command's change, releasing writes nothing yet.
    if (selezionato_) {
        selezionato_ = false;
        graphicdb::RilasciaDatabase(dbc_);
    }
}

} // namespace pipes
