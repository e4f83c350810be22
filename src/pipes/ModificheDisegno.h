#pragma once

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
// database, inside the command's project::ModificaProgetto (which keeps or
// undoes them with the rows). The database is selected at the first change
// and held until Conferma or the end; meanwhile nothing else may select a
// database.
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

    // Releases the database; a failure passes on.
    void Conferma();

private:
    void Seleziona();
    void Rilascia() noexcept;

    engine::DrawingEngine& dbc_;
    QString nomeDB_;
    bool selezionato_ = false;
};

} // namespace pipes
