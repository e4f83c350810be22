#include "units/DisegnoUSP.h"

#include "app/GestioneErrori.h"
#include "app/modGenerale.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"

#include <QScopeGuard>

namespace units
{

namespace
{

const char* const CampiRecord[] = {"DESCR", "LAYER", "VX1",  "VY1",    "VX2",
                                   "VY2",   "RAD",   "TEXT", "ECOLOR", "ELINE"};

} // namespace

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
    const QString id = dbc_.DbcIDCorrente().trimmed();
    aggiunte_.push_back(id);
    return id;
}

QString DisegnoUSP::AggiungiTesto(const QString& layer, const QString& stile, double x, double y,
                                  double altezza, double rotazione, const QString& testo)
{
    Apri();
    const auto fine = qScopeGuard([this] { Rilascia(); });
    dbc_.DbcLayerCorrente(layer);
    dbc_.DbcStileCorrente(stile);
    dbc_.DbcAggiungiTesto(QString(), x, y, QStringLiteral("C"), altezza, 0, rotazione, testo);
    const QString id = dbc_.DbcIDCorrente().trimmed();
    aggiunte_.push_back(id);
    return id;
}

bool DisegnoUSP::Scrivi(const QString& id, const QString& campo, const QString& valore)
{
    Apri();
    const auto fine = qScopeGuard([this] { Rilascia(); });
    if (!graphicdb::CercaEntitaEsatta(dbc_, id))
        return false;
    campi_.push_back({id.trimmed(), campo, dbc_.DbcLeggiCampo(campo)});
    dbc_.DbcScriviCampo(campo, valore);
    dbc_.DbcAggiorna();
    return true;
}

bool DisegnoUSP::Scrivi(const QString& id, const QString& campo, double valore)
{
    return Scrivi(id, campo, app::TestoNumerico(valore));
}

bool DisegnoUSP::Punto(const QString& id, QPointF& punto)
{
    Apri();
    const auto fine = qScopeGuard([this] { Rilascia(); });
    if (!graphicdb::CercaEntitaEsatta(dbc_, id))
        return false;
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
    Record r{id.trimmed(), {}};
    for (const char* campo : CampiRecord)
        r.campi.emplace_back(QLatin1String(campo), dbc_.DbcLeggiCampo(QLatin1String(campo)));
    graphicdb::CancellaRecordId(dbc_, QStringLiteral("E"), r.id);
    cancellate_.push_back(std::move(r));
    dbc_.DbcAggiorna();
    return true;
}

void DisegnoUSP::Annulla() noexcept
{
    for (auto c = campi_.rbegin(); c != campi_.rend(); ++c)
        app::IgnoraErrori([&] {
            Apri();
            const auto fine = qScopeGuard([this] { Rilascia(); });
            if (graphicdb::CercaEntitaEsatta(dbc_, c->id))
                dbc_.DbcScriviCampo(c->campo, c->vecchio);
        });
    for (const QString& id : aggiunte_)
        app::IgnoraErrori([&] {
            Apri();
            const auto fine = qScopeGuard([this] { Rilascia(); });
            graphicdb::CancellaRecordId(dbc_, QStringLiteral("E"), id);
        });
    // A deleted entity comes back under its own id with every field it had.
    for (const Record& r : cancellate_)
        app::IgnoraErrori([&] {
            Apri();
            const auto fine = qScopeGuard([this] { Rilascia(); });
            dbc_.DbcAggiungiPunto(r.id, 0, 0);
            for (const auto& [campo, valore] : r.campi)
                dbc_.DbcScriviCampo(campo, valore);
        });
    app::IgnoraErrori([this] {
        Apri();
        dbc_.DbcAggiorna();
        Rilascia();
    });
    campi_.clear();
    aggiunte_.clear();
    cancellate_.clear();
}

} // namespace units
