#pragma once

#include <QString>
#include <vector>

namespace sizing
{

// One row of a look-up list of the archive: its text in one language and
// its value.
struct VoceElenco {
    QString descr;
    double valore = 0;
};

// The archive's look-up lists of the simplified heat-requirement
// calculation in one language: structures with their transmittance,
// exposures with their coefficient, air-change rates. Read once, in the
// tables' stored order; the language column comes from the fixed list of
// ColonnaLingua.
class ElenchiArchivio
{
public:
    ElenchiArchivio() = default;
    // Throws the db layer's errors (missing file, table or column).
    ElenchiArchivio(const QString& percorsoArchivio, int lingua);

    const std::vector<VoceElenco>& Strutture() const { return strutture_; }
    const std::vector<VoceElenco>& Esposizioni() const { return esposizioni_; }
    const std::vector<VoceElenco>& Ricambi() const { return ricambi_; }

    // The first row whose text equals descr without regard to case;
    // nullptr when there is none.
    static const VoceElenco* Trova(const std::vector<VoceElenco>& elenco, const QString& descr);

private:
    std::vector<VoceElenco> strutture_;
    std::vector<VoceElenco> esposizioni_;
    std::vector<VoceElenco> ricambi_;
};

} // namespace sizing
