#pragma once

#include "engine/BloccoChiavi.h"

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// The key order of a graphic database: (key, record number), so that
// records under one key follow each other in the order they were added.
// The entries are held in a sorted run of small blocks, each split when
// full and merged with a neighbour when nearly empty.
class IndiceChiavi
{
public:
    struct Voce {
        std::string chiave;
        uint32_t numero;
        bool operator<(const Voce& o) const
        {
            const int c = chiave.compare(o.chiave);
            return c != 0 ? c < 0 : numero < o.numero;
        }
    };

    void Svuota();
    // An entry already there is left as it is.
    void Inserisci(const std::string& chiave, uint32_t numero);
    void Rimuovi(const std::string& chiave, uint32_t numero);
    // Builds from entries already in key order (linear time).
    void CaricaOrdinato(std::vector<Voce>&& voci);
    size_t Conta() const { return conta_; }

    // First record whose key, padded with blanks, begins with the prefix; 0 when none.
    uint32_t Cerca(const std::string& prefisso) const;
    uint32_t Primo() const;
    // Record after the entry (key, number), which need not be in the index any more.
    uint32_t Successivo(const std::string& chiave, uint32_t numero) const;
    // The same without a search, when n is the entry reached last.
    bool SuccessivoRapido(uint32_t numero, uint32_t& successivo) const;
    // Grows whenever an entry is added or removed.
    uint64_t Versione() const { return versione_; }

    std::vector<uint32_t> Ordine() const;
    // Calls f with each record whose key begins with the prefix, in key
    // order, until f returns false; f must not change the index.
    template <typename F> void PerOgni(const std::string& prefisso, F&& f) const
    {
        for (Posizione p = Inferiore(prefisso, 0); p.blocco < blocchi_.size(); ++p.blocco) {
            const BloccoChiavi& b = blocchi_[p.blocco];
            for (; p.voce < b.Conta(); ++p.voce)
                if (!b.Chiave(p.voce).starts_with(prefisso) || !f(b.Numero(p.voce)))
                    return;
            p.voce = 0;
        }
    }

private:
    // An entry's place; the end is (number of blocks, 0).
    struct Posizione {
        size_t blocco = 0;
        size_t voce = 0;
    };
    // No block is ever empty.
    std::vector<BloccoChiavi> blocchi_;
    size_t conta_ = 0;
    uint64_t versione_ = 0;
    // The last entry reached, so that a scan moves on without a search.
    mutable uint64_t versioneUltimo_ = ~0ull;
    mutable Posizione ultimo_;

    // The first entry not before (key, number) / after it.
    Posizione Inferiore(std::string_view chiave, uint32_t numero) const;
    Posizione Superiore(std::string_view chiave, uint32_t numero) const;
    uint32_t Ricorda(Posizione p) const;
    // Merges block b, when nearly empty, with a neighbour.
    void Compatta(size_t b);
    // Merges blocks b and b + 1 when both fit in one with room to spare.
    bool Unisci(size_t b);
};

// The ".ndx" file: the record numbers of the live records in key order as
// they stood when it was last written whole, then one list per later
// release of the records whose place changed (added, deleted or re-keyed),
// appended to the end. It is only a hint: whoever reads it checks the order
// it gives against the keys of the ".dbf".
struct FileIndice {
    uint32_t recordFisici = 0; // of the ".dbf" when written whole
    std::vector<uint32_t> ordine;
    // The records of the appended lists, with repeats.
    std::vector<uint32_t> toccati;
    // Bytes read up to the end of the last whole list; -1 when nothing may be
    // appended (an earlier format, or a list cut short).
    qint64 fine = -1;
    // True for the earlier format, written whole at every release.
    bool senzaListe = false;

    static bool Leggi(const QString& percorso, FileIndice& out);
    // Written whole to a temporary file, synced (unless `sincronizza` is
    // false) and renamed over the old one; returns its length. Throws
    // platform::Errore with the cause.
    static qint64 Scrivi(const QString& percorso, uint32_t recordFisici,
                         const std::vector<uint32_t>& ordine, bool sincronizza = true);
    // Appends a list to a file whose whole content ends at `fine`; returns
    // the new end, or -1 (nothing written) when the file is no longer `fine`
    // bytes long. Throws platform::Errore with the cause of a failure.
    static qint64 Accoda(const QString& percorso, qint64 fine,
                         const std::vector<uint32_t>& toccati);
};

} // namespace engine
