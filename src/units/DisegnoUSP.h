#pragma once

#include <QPointF>
#include <QString>

namespace engine
{
class DrawingEngine;
}

namespace units
{

// The changes a door-unit command makes to a graphic database (the strip
// database, where units stand). Each change selects the database and
// releases it; the command makes them inside its project::ModificaProgetto,
// which keeps or undoes them with its rows.
class DisegnoUSP
{
public:
    DisegnoUSP(engine::DrawingEngine& dbc, QString nomeDB);

    // New entities on layer `layer`; each returns its trimmed id.
    QString InserisciBlocco(const QString& layer, const QString& blocco, double x, double y,
                            double scala, double rotazione);
    QString AggiungiTesto(const QString& layer, const QString& stile, double x, double y,
                          double altezza, double rotazione, const QString& testo);
    // Writes fields of an entity ("VX1", "TEXT", ...): false when it is not there.
    bool Scrivi(const QString& id, const QString& campo, const QString& valore);
    bool Scrivi(const QString& id, const QString& campo, double valore);
    // The insertion point of an entity; false when it is not there.
    bool Punto(const QString& id, QPointF& punto);
    // A field of an entity as text; empty when it is not there.
    QString Leggi(const QString& id, const QString& campo);
    // Deletes every record of the entity; false when there was none.
    bool Cancella(const QString& id);

private:
    void Apri();
    void Rilascia();

    engine::DrawingEngine& dbc_;
    QString nomeDB_;
};

} // namespace units
