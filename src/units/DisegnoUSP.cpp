/*
 * Makes single edits to one named graphic database. Each method selects the database, works
 * through the drawing engine and releases it again. The scope guard releases on every exit, early
 * false returns and raised errors alike, so calls can follow one another freely.
 */
#include "units/DisegnoUSP.h"

#include "app/modGenerale.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"

#include <QScopeGuard>

namespace units
{

DisegnoUSP::DisegnoUSP(engine::DrawingEngine& dbc, QString nomeDB)
    : dbc_(dbc), nomeDB_(std::move(nomeDB))
{
}

void DisegnoUSP::Apri()
{
    graphicdb::ApriDatabase(dbc_, nomeDB_);
}

void DisegnoUSP::Rilascia()
{
    graphicdb::RilasciaDatabase(dbc_);
}

QString DisegnoUSP::InserisciBlocco(const QString& layer, const QString& blocco, double x, double y,
                                    double scala, double rotazione)
{
    Apri();
    const auto fine = qScopeGuard([this] { Rilascia(); });
    dbc_.DbcLayerCorrente(layer);
    dbc_.DbcInserisciBlocco(QString(), blocco, x, y, scala, scala, rotazione, QString());
    // The engine's current id is that of the entity just inserted, trimmed as IngombriTesti
    // compares ids.
    return dbc_.DbcIDCorrente().trimmed();
}

QString DisegnoUSP::AggiungiTesto(const QString& layer, const QString& stile, double x, double y,
                                  double altezza, double rotazione, const QString& testo)
{
    Apri();
    const auto fine = qScopeGuard([this] { Rilascia(); });
    dbc_.DbcLayerCorrente(layer);
    dbc_.DbcStileCorrente(stile);
    // Justification "C": IngombriTesti reads this letter from DESCR and measures the text centred
    // on its point.
    dbc_.DbcAggiungiTesto(QString(), x, y, QStringLiteral("C"), altezza, 0, rotazione, testo);
    return dbc_.DbcIDCorrente().trimmed();
}

bool DisegnoUSP::Scrivi(const QString& id, const QString& campo, const QString& valore)
{
    Apri();
    const auto fine = qScopeGuard([this] { Rilascia(); });
    // The lookup makes the entity current; the field write acts on it, and DbcAggiorna stores the
    // change.
    if (!graphicdb::CercaEntitaEsatta(dbc_, id))
        return false;
    dbc_.DbcScriviCampo(campo, valore);
    dbc_.DbcAggiorna();
    return true;
}

bool DisegnoUSP::Scrivi(const QString& id, const QString& campo, double valore)
{
    // The number is written in the app's text form.
    return Scrivi(id, campo, app::TestoNumerico(valore));
}

bool DisegnoUSP::Punto(const QString& id, QPointF& punto)
{
    Apri();
    const auto fine = qScopeGuard([this] { Rilascia(); });
    if (!graphicdb::CercaEntitaEsatta(dbc_, id))
        return false;
    // VX1 and VY1 hold the insertion point, the same fields used to move a label.
    punto = {graphicdb::CampoNumerico(dbc_, "VX1"), graphicdb::CampoNumerico(dbc_, "VY1")};
    return true;
}

QString DisegnoUSP::Leggi(const QString& id, const QString& campo)
{
    Apri();
    const auto fine = qScopeGuard([this] { Rilascia(); });
    if (!graphicdb::CercaEntitaEsatta(dbc_, id))
        return {};
    return dbc_.DbcLeggiCampo(campo);
}

bool DisegnoUSP::Cancella(const QString& id)
{
    Apri();
    const auto fine = qScopeGuard([this] { Rilascia(); });
    if (!graphicdb::CercaEntitaEsatta(dbc_, id))
        return false;
    // Records of kind "E" with the trimmed id go, then the change is stored.
    graphicdb::CancellaRecordId(dbc_, QStringLiteral("E"), id.trimmed());
    dbc_.DbcAggiorna();
    return true;
}

} // namespace units
