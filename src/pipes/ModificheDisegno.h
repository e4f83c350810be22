#pragma once

#include <QHash>
#include <QString>
#include <vector>

namespace engine
{
class DrawingEngine;
}

namespace pipes
{

// The LINE records one command adds to and deletes from a graphic
// database, kept so that a command that fails half-way can take its
// drawing back: Annulla deletes what was added and draws again, under
// their own ids and layers, the lines that were deleted. The database is
// selected around each change and released afterwards.
class ModificheDisegno
{
public:
    ModificheDisegno(engine::DrawingEngine& dbc, QString nomeDB);

    // Adds a line on the layer under the key (empty: a new id) and returns
    // its trimmed id.
    QString AggiungiLinea(const QString& chiave, const QString& layer, double x1, double y1,
                          double x2, double y2);
    // Deletes the LINE records of the entity (exact id); returns how many.
    int CancellaLinee(const QString& id);
    // Deletes the entity's records of any type without keeping them (the
    // segment numbers, which a new calculation writes again).
    int CancellaEntita(const QString& id);

    // Takes the drawing back as it was; never throws.
    void Annulla() noexcept;
    // Forgets the changes (the command succeeded).
    void Conferma();

    const std::vector<QString>& Aggiunte() const { return aggiunte_; }

private:
    struct Linea {
        QString id, layer;
        double x1, y1, x2, y2;
    };
    QString NomeLayer(const QString& idLayer);

    engine::DrawingEngine& dbc_;
    QString nomeDB_;
    std::vector<QString> aggiunte_;
    std::vector<Linea> cancellate_;
    QHash<QString, QString> layer_;
};

} // namespace pipes
