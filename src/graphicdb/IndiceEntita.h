#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace engine
{
class DrawingEngine;
class DatabaseGrafico;
} // namespace engine

namespace graphicdb
{

// The entity records ("E") of a graphic database, parsed once into a
// compact table and brought up to date from the database's change log, so
// that a search over a large drawing does not read every record's fields
// as text again. Searches collect candidates here and then keep the key
// order of a section scan (ChiaviInOrdine), so they answer as a walk of
// the "E" section would.
class IndiceEntita
{
public:
    enum Tipo : uint8_t { Altro, Linea, Punto, Testo, Poligono, Inserimento };
    struct Voce {
        bool viva = false; // a live "E" record
        Tipo tipo = Altro;
        QByteArray layer;  // trimmed LAYER
        QByteArray blocco; // block id of a reference
        double vx1 = 0, vy1 = 0, vx2 = 0, vy2 = 0, rad = 0;
    };

    // The table of the database selected on the engine (up to date); null
    // when none is selected.
    static const IndiceEntita* DelSelezionato(const engine::DrawingEngine& dbc);

    // Slot n - 1 describes record n.
    const std::vector<Voce>& Voci() const { return voci_; }
    // Record numbers sorted into key order (as the section scan meets them).
    void ChiaviInOrdine(std::vector<uint32_t>& records) const;
    // The trimmed ID of a record.
    QString Id(uint32_t record) const;
    // A field of a record as text.
    QString Campo(uint32_t record, const QString& nome) const;

private:
    friend struct RegistroIndici;
    void Aggiorna(const engine::DatabaseGrafico& db);
    void Leggi(uint32_t record);

    const engine::DatabaseGrafico* db_ = nullptr;
    uint64_t generazione_ = 0;
    std::vector<Voce> voci_;
};

} // namespace graphicdb
