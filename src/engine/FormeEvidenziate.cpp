/*
 * Keeps one display list per database for the highlighted entities, so a repaint reuses lists that
 * are still valid. Liste regroups the highlights by database only when their version changes or on
 * the first call. It then walks the groups and drops those whose database is gone. A group is read
 * again when it has no list yet, or when its database's generation moved and Toccata finds a
 * change that concerns it. Leggi builds a list from the records whose id field matches one of the
 * group's ids.
 */
#include "engine/FormeEvidenziate.h"

#include "engine/DatabaseGrafico.h"
#include "engine/ListaVisualizzazione.h"

#include <algorithm>

namespace engine
{

const std::vector<std::shared_ptr<ListaVisualizzazione>>&
FormeEvidenziate::Liste(const std::vector<StatoVista::Evidenza>& evidenziati, uint64_t versione)
{
    bool cambiate = false;
    if (!fatte_ || versione != versione_) {
        // The highlights grouped by database, in the order they came.
        voci_.clear();
        for (const auto& e : evidenziati) {
            const auto db = e.db.lock();
            if (!db)
                continue;
            // Groups are found by a linear search on the locked database; repeated ids for one
            // database merge in the QSet.
            auto it = std::find_if(voci_.begin(), voci_.end(),
                                   [&](const Voce& v) { return v.db.lock() == db; });
            if (it == voci_.end())
                it = voci_.insert(voci_.end(), Voce{db, {}, 0, nullptr});
            it->ids.insert(e.id);
        }
        versione_ = versione;
        fatte_ = cambiate = true;
    }
    for (auto it = voci_.begin(); it != voci_.end();) {
        const auto db = it->db.lock();
        if (!db) {
            it = voci_.erase(it);
            cambiate = true;
            continue;
        }
        if (!it->lista || (it->generazione != db->Generazione() && Toccata(*it, *db))) {
            Leggi(*it, *db);
            cambiate = true;
        }
        // Recorded even when the list was kept, so the next Toccata looks only at writes made
        // after this one.
        it->generazione = db->Generazione();
        ++it;
    }
    // liste_ is rebuilt only on a change, so callers get the same vector and the same pointers
    // while nothing moved.
    if (cambiate) {
        liste_.clear();
        for (const Voce& v : voci_)
            liste_.push_back(v.lista);
    }
    return liste_;
}

void FormeEvidenziate::Leggi(Voce& v, const DatabaseGrafico& db)
{
    std::vector<uint32_t> records;
    const int campoId = db.Tracciato().id;
    for (const QString& id : std::as_const(v.ids))
        db.Indice().PerOgni(("E" + id).toStdString(), [&](uint32_t n) {
            if (db.Campo(n, campoId) == id)
                records.push_back(n);
            return true;
        });
    // Sorted so the list is built in record order, whatever the order of the ids in the set.
    std::sort(records.begin(), records.end());
    v.lista = ListaVisualizzazione::DaRecord(db, records);
}

bool FormeEvidenziate::Toccata(const Voce& v, const DatabaseGrafico& db)
{
    std::vector<uint32_t> cambiati;
    // When the database cannot give the records changed since that generation, the list counts as
    // touched and is read again.
    if (!db.ModificheDa(v.generazione, cambiati))
        return true; // read again from its files, or too long ago
    std::sort(cambiati.begin(), cambiati.end());
    cambiati.erase(std::unique(cambiati.begin(), cambiati.end()), cambiati.end());
    const int campoId = db.Tracciato().id;
    for (uint32_t n : cambiati) {
        // The list holds pieces of record n, so that record's new contents must be shown.
        if (v.lista->PezziDi(n).second > 0)
            return true; // a highlighted record, whatever it became
        const char sezione = db.Sezione(n);
        // An entity, or a vertex of a polygon, under a highlighted id.
        if (sezione == 'E' || sezione == 'P') {
            if (v.ids.contains(db.Campo(n, campoId)))
                return true;
        } else if (sezione != ' ') {
            return true; // layers, blocks and styles change how entities are drawn
        }
    }
    return false;
}

} // namespace engine
