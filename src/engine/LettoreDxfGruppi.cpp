#include "engine/LettoreDxf.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

// Groups looked at before dxflib reads them: what it must not see, and
// counts it would allocate for before reading what they count.

namespace engine::dxf
{

namespace
{

// The fewest bytes one counted item takes in the file: a group of a
// one-digit code and a one-digit value, each on its line.
constexpr qint64 kByteMinimiPerElemento = 5;

// Whether the group is a count dxflib allocates for.
bool Conteggio(const std::string& entita, unsigned int codice)
{
    return (entita == "LWPOLYLINE" && codice == 90) ||
           (entita == "SPLINE" && codice >= 72 && codice <= 74) ||
           (entita == "LEADER" && codice == 76);
}

} // namespace

bool Lettore::Gruppo(unsigned int codice, std::string& valore, qint64 resto)
{
    processCodeValuePair(codice, valore);
    if (codice == 0) {
        // dxflib passes on the entity just ended while it reads this group.
        lettiChiusa_ = letti_;
        letti_ = Letti();
        entita_ = valore;
        oltreOggetto_ = false;
        return true;
    }
    // From AutoCAD 2018 on, a text's own groups are followed by an embedded
    // object that repeats the point, direction and sizes with its columns' values.
    if (codice == 101 && (entita_ == "MTEXT" || entita_ == "ATTRIB"))
        oltreOggetto_ = true;
    if (oltreOggetto_)
        return false;
    // dxflib passes on as many points and knots as the counts say, read or not.
    if (codice == 10)
        ++letti_.punti;
    else if (codice == 11)
        ++letti_.adattamento;
    else if (codice == 40)
        ++letti_.nodi;
    if (Conteggio(entita_, codice)) {
        const long long n = std::strtoll(valore.c_str(), nullptr, 10);
        // dxflib multiplies the count by four in an int.
        const long long massimo = std::min<long long>(
            std::max<qint64>(resto, 0) / kByteMinimiPerElemento + 1, INT_MAX / 4);
        if (n > massimo) {
            espansore_.Omissioni().Nota(OmissioniDxf::Conteggi);
            valore = std::to_string(massimo);
        }
    }
    return true;
}

} // namespace engine::dxf
