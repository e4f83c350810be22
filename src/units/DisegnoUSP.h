#pragma once

#include <QPointF>
#include <QString>
#include <vector>

namespace engine
{
class DrawingEngine;
}

namespace units
{

// The changes one door-unit command makes to a graphic database (the strip
// database, where units stand), kept so that a command that fails half-way
// takes its drawing back: Annulla deletes what was added, writes back the
// fields that were changed and puts back, under their own ids, the
// entities that were deleted. Each change selects the database and
// releases it.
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

    // Takes the drawing back as it was; never throws.
    void Annulla() noexcept;

private:
    struct Campo {
        QString id, campo, vecchio;
    };
    struct Record {
        QString id;
        std::vector<std::pair<QString, QString>> campi;
    };
    void Apri();
    void Rilascia();

    engine::DrawingEngine& dbc_;
    QString nomeDB_;
    std::vector<QString> aggiunte_;
    std::vector<Campo> campi_;
    std::vector<Record> cancellate_;
};

} // namespace units
