#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine
{
class DrawingEngine;
class DatabaseGrafico;
} // namespace engine

namespace graphicdb
{

// The entity and vertex records of a graphic database, parsed once into
// compact tables and brought up to date from the database's change log,
// so that a search over a large drawing does not read every record's
// fields as text again. Searches collect candidates here and then keep the
// key order of a section walk (ChiaviInOrdine), so they answer as a walk
// of the "E" section would.
class IndiceEntita
{
public:
    enum Tipo : uint8_t { Assente, Altro, Linea, Punto, Testo, Poligono, Inserimento, Vertice };

    // An id as records carry it (LAYER, block id of a reference, polygon id
    // of a vertex): compared as a number when both sides are plain decimal
    // numbers, as trimmed text otherwise.
    struct Id {
        int numero = NonNumerico;
        QByteArray testo;
        static constexpr int NonNumerico = -2;
        static Id Da(const QString& testo);
    };

    // Hot part of a record, scanned by every search.
    struct Voce {
        Tipo tipo = Assente; // Assente: deleted, or of another section
        int32_t layer = Id::NonNumerico;
        int32_t id = Id::NonNumerico; // block id of a reference, polygon id of a vertex
    };
    struct Coordinate {
        double vx1 = 0, vy1 = 0, vx2 = 0, vy2 = 0, rad = 0;
    };

    // The tables of the database selected on the engine, up to date; empty
    // tables when none is selected (a search then finds nothing, as the
    // engine's seek does).
    static const IndiceEntita& DelSelezionato(const engine::DrawingEngine& dbc);

    // Slot n - 1 describes record n.
    size_t Conta() const { return voci_.size(); }
    const Voce& At(size_t i) const { return voci_[i]; }
    const Coordinate& Coord(uint32_t record) const { return coord_[record - 1]; }
    bool SulLayer(size_t i, const Id& layer) const;
    bool ConId(size_t i, const Id& id) const;

    // The records of a kind (on one of the layers) that pass the test
    // (slot index, coordinates), in key order.
    template <typename F> std::vector<uint32_t> Trova(Tipo tipo, F&& test) const
    {
        std::vector<uint32_t> r;
        for (const auto& [chiave, posti] : secchi_)
            if (Tipo(chiave >> 32) == tipo)
                Raccogli(posti, r, test, nullptr);
        ChiaviInOrdine(r);
        return r;
    }
    template <typename F>
    std::vector<uint32_t> TrovaSuLayer(Tipo tipo, const std::vector<Id>& layers, F&& test) const
    {
        std::vector<uint32_t> r;
        for (const Id& l : layers) {
            const auto it = secchi_.find(Secchio(tipo, l.numero));
            if (it != secchi_.end())
                Raccogli(it->second, r, test, l.numero == Id::NonNumerico ? &l : nullptr);
        }
        ChiaviInOrdine(r);
        return r;
    }

    // Every entity on the layer, whatever its kind, in key order.
    std::vector<uint32_t> SulLayer(const Id& layer) const
    {
        std::vector<uint32_t> r;
        for (Tipo t : {Altro, Linea, Punto, Testo, Poligono, Inserimento}) {
            const auto it = secchi_.find(Secchio(t, layer.numero));
            if (it != secchi_.end())
                for (uint32_t i : it->second)
                    if (layer.numero != Id::NonNumerico || SulLayer(i, layer))
                        r.push_back(i + 1);
        }
        ChiaviInOrdine(r);
        return r;
    }

    // Record numbers sorted into key order (as the section walk meets them).
    void ChiaviInOrdine(std::vector<uint32_t>& records) const;
    // The trimmed ID of a record.
    QString IdRecord(uint32_t record) const;
    // A field of a record as text.
    QString Campo(uint32_t record, const QString& nome) const;
    // The box of a polygon's vertices; false when it has none.
    struct Box {
        double xmin, ymin, xmax, ymax;
    };
    bool BoxPoligono(const QString& id, Box& box) const;

private:
    friend struct RegistroIndici;
    static uint64_t Secchio(Tipo tipo, int32_t layer)
    {
        return (uint64_t(tipo) << 32) | uint32_t(layer);
    }
    template <typename F>
    void Raccogli(const std::vector<uint32_t>& posti, std::vector<uint32_t>& r, F& test,
                  const Id* layer) const
    {
        for (uint32_t i : posti)
            if ((!layer || SulLayer(i, *layer)) && test(size_t(i), coord_[i]))
                r.push_back(i + 1);
    }
    void Togli(size_t i);
    void Metti(size_t i);
    void Aggiorna(const engine::DatabaseGrafico& db);
    void Leggi(uint32_t record);
    void Leggi(uint32_t record, Voce& v);

    const engine::DatabaseGrafico* db_ = nullptr;
    uint64_t generazione_ = 0;
    std::vector<Voce> voci_;
    std::vector<Coordinate> coord_;
    struct Testi {
        QByteArray layer, id;
    };
    std::vector<Testi> testi_; // the texts of ids that are no plain numbers
    // The slots by kind and layer, so that a search reads only its own.
    std::unordered_map<uint64_t, std::vector<uint32_t>> secchi_;
    struct Posto {
        bool dentro = false;
        uint64_t secchio = 0;
        uint32_t pos = 0;
    };
    std::vector<Posto> posti_;
    mutable bool boxValidi_ = false;
    mutable QHash<QByteArray, Box> box_;
};

} // namespace graphicdb
