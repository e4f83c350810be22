#pragma once

#include <QHash>
#include <QString>
#include <array>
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
// selected at the first change and held until Conferma or Annulla, so
// that it is written once; meanwhile nothing else may select a database.
class ModificheDisegno
{
public:
    ModificheDisegno(engine::DrawingEngine& dbc, QString nomeDB);
    ~ModificheDisegno();
    ModificheDisegno(const ModificheDisegno&) = delete;
    ModificheDisegno& operator=(const ModificheDisegno&) = delete;

    // The lines (x1, y1, x2, y2) of the entity, in route order.
    std::vector<std::array<double, 4>> Linee(const QString& id);
    // Adds a line on the layer under the key (empty: a new id) and returns
    // its trimmed id.
    QString AggiungiLinea(const QString& chiave, const QString& layer, double x1, double y1,
                          double x2, double y2);
    // Deletes the LINE records of the entity (exact id); returns how many.
    int CancellaLinee(const QString& id);
    // Deletes the entity's records of any type without keeping them (the
    // segment numbers, which a new calculation writes again).
    int CancellaEntita(const QString& id);

    // Takes the drawing back as it was and releases the database; never
    // throws.
    void Annulla() noexcept;
    // Keeps the changes and releases the database, which writes it; a
    // failure passes on with the changes still known to Annulla. Call it
    // before the rows' transaction commits.
    void Conferma();

private:
    struct Linea {
        QString id, layer;
        double x1, y1, x2, y2;
    };
    void Seleziona();
    void Rilascia() noexcept;
    QString NomeLayer(const QString& idLayer);

    engine::DrawingEngine& dbc_;
    QString nomeDB_;
    bool selezionato_ = false;
    std::vector<QString> aggiunte_;
    std::vector<Linea> cancellate_;
    QHash<QString, QString> layer_;
};

} // namespace pipes
