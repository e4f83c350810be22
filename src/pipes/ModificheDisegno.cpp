#include "pipes/ModificheDisegno.h"

#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"

#include <algorithm>
#include <exception>

namespace pipes
{

ModificheDisegno::ModificheDisegno(engine::DrawingEngine& dbc, QString nomeDB)
    : dbc_(dbc), nomeDB_(std::move(nomeDB))
{
}

ModificheDisegno::~ModificheDisegno()
{
    Rilascia();
}

void ModificheDisegno::Seleziona()
{
    if (selezionato_)
        return;
    graphicdb::ApriDatabase(dbc_, nomeDB_);
    selezionato_ = true;
}

void ModificheDisegno::Rilascia() noexcept
{
    if (!selezionato_)
        return;
    selezionato_ = false;
    try {
        graphicdb::RilasciaDatabase(dbc_);
    } catch (const std::exception&) {
    }
}

QString ModificheDisegno::NomeLayer(const QString& idLayer)
{
    if (layer_.isEmpty()) {
        const QString l = QStringLiteral("L");
        for (dbc_.DbcCerca(l); graphicdb::InSezione(dbc_, l); dbc_.DbcAvanza(1))
            layer_.insert(graphicdb::CampoTesto(dbc_, "ID"), graphicdb::CampoTesto(dbc_, "DESCR"));
    }
    return layer_.value(idLayer.trimmed());
}

std::vector<std::array<double, 4>> ModificheDisegno::Linee(const QString& id)
{
    Seleziona();
    std::vector<std::array<double, 4>> linee;
    const QString e = QStringLiteral("E"), chiave = id.trimmed();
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
    const QString id = dbc_.DbcIDCorrente().trimmed();
    if (chiave.trimmed().isEmpty())
        aggiunte_.push_back(id);
    return id;
}

int ModificheDisegno::CancellaLinee(const QString& id)
{
    Seleziona();
    const QString e = QStringLiteral("E"), chiave = id.trimmed();
    std::vector<Linea> linee;
    for (bool ok = graphicdb::CercaEntitaEsatta(dbc_, chiave);
         ok && graphicdb::InSezione(dbc_, e) && graphicdb::CampoTesto(dbc_, "ID") == chiave;
         dbc_.DbcAvanza(1))
        if (graphicdb::CampoTesto(dbc_, "DESCR") == QLatin1String("LINE"))
            linee.push_back(
                {chiave, graphicdb::CampoTesto(dbc_, "LAYER"),
                 graphicdb::CampoNumerico(dbc_, "VX1"), graphicdb::CampoNumerico(dbc_, "VY1"),
                 graphicdb::CampoNumerico(dbc_, "VX2"), graphicdb::CampoNumerico(dbc_, "VY2")});
    if (linee.empty())
        return 0;
    for (Linea& l : linee)
        l.layer = NomeLayer(l.layer);
    // Only lines live under a pipe's id; the whole entity goes.
    graphicdb::CancellaRecordId(dbc_, e, chiave);
    cancellate_.insert(cancellate_.end(), linee.begin(), linee.end());
    dbc_.DbcAggiorna();
    return int(linee.size());
}

int ModificheDisegno::CancellaEntita(const QString& id)
{
    Seleziona();
    const int n = graphicdb::CancellaRecordId(dbc_, QStringLiteral("E"), id);
    if (n > 0)
        dbc_.DbcAggiorna();
    return n;
}

void ModificheDisegno::Annulla() noexcept
{
    try {
        Seleziona();
        for (const QString& id : aggiunte_)
            graphicdb::CancellaRecordId(dbc_, QStringLiteral("E"), id);
        for (const Linea& l : cancellate_) {
            // A line this command added and then replaced is not drawn again.
            if (std::find(aggiunte_.begin(), aggiunte_.end(), l.id) != aggiunte_.end())
                continue;
            dbc_.DbcLayerCorrente(l.layer);
            dbc_.DbcAggiungiLinea(l.id, l.x1, l.y1, l.x2, l.y2);
        }
        dbc_.DbcAggiorna();
    } catch (const std::exception&) {
        // Nothing more can be done for the drawing.
    }
    aggiunte_.clear();
    cancellate_.clear();
    Rilascia();
}

void ModificheDisegno::Conferma()
{
    // Releasing writes the database: a failure keeps the log for Annulla.
    if (selezionato_) {
        graphicdb::RilasciaDatabase(dbc_);
        selezionato_ = false;
    }
    aggiunte_.clear();
    cancellate_.clear();
}

} // namespace pipes
