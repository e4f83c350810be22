#pragma once

#include "engine/ListaVisualizzazione.h"
#include "platform/Errore.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

namespace engine
{

// Numbers of the errors raised for a plan that cannot be shown.
namespace codiciDxf
{
constexpr int Dwg = 321;       // a DWG drawing
constexpr int Binario = 322;   // a binary DXF
constexpr int NonDxf = 323;    // not a DXF drawing
constexpr int Vuoto = 324;     // nothing to show
constexpr int Annullato = 18;  // loading cancelled by the user
constexpr int Troncato = 325;  // notice: shown up to the shape budget
constexpr int Omissioni = 327; // notice: shown without some of its contents
constexpr int Memoria = 328;   // not enough memory to read it
} // namespace codiciDxf

// What a plan holds that is not shown, and why: told to the user once.
struct OmissioniDxf {
    enum Motivo : unsigned {
        Annidati = 1,  // blocks nested deeper than the levels followed
        Esterni = 2,   // external references: their drawings are other files
        Matrici = 4,   // block arrays beyond the copies placed
        Immagini = 8,  // image files not found or too large
        Conteggi = 16, // counts larger than the file could hold: a damaged file
    };
    unsigned motivi = 0;
    QStringList esterni, immagini; // names, for the user
    void Nota(Motivo m, const QString& nome = QString());
    bool Vuote() const { return motivi == 0; }
};

// The blocks nested in each other that are followed; deeper ones are left out.
inline constexpr int kProfonditaBlocchiDxf = 8;
// Copies of a block array in each direction; more are left out.
inline constexpr int kMatriceMassimaDxf = 1000;

// Work allowed for expanding the blocks of a plan (shapes made plus block
// copies placed): arrays of blocks nested in each other could ask for
// millions of millions.
inline constexpr qint64 kPassiMassimiDxf = 2'000'000;

// Shared with a reading running in another thread: how far it is (0..1000)
// and whether it should stop.
struct AvanzamentoDxf {
    std::atomic<int> millesimi{0};
    std::atomic<bool> annulla{false};
};

struct PianoDxf {
    std::shared_ptr<ListaVisualizzazione> lista;
    bool troncato = false; // the block budget was reached
    OmissioniDxf omissioni;
};

// A plan with nothing to show, with what was left out of it.
class ErrorePianoDxf : public platform::Errore
{
public:
    ErrorePianoDxf(int numero, const QString& descrizione, OmissioniDxf omissioni)
        : platform::Errore(numero, descrizione), omissioni_(std::move(omissioni))
    {
    }
    const OmissioniDxf& Omissioni() const { return omissioni_; }

private:
    OmissioniDxf omissioni_;
};

// Refuses what dxflib cannot read (missing, unreadable, DWG, binary DXF,
// not a DXF at all) with the reason, as a platform::Errore.
void ControllaFileDxf(const QString& file);

// A DXF plan read for display under the drawing, as its CAD shows it: model
// space only, layers off or frozen left out, blocks, dimensions, hatches,
// texts, line types and referenced images. Throws platform::Errore when the
// file cannot be read (missing, a DWG, a binary DXF, not a DXF, nothing to
// show, cancelled, out of memory).
namespace dxf
{
// Thrown inside the reading when the user cancels it.
struct Annullamento {
};
// Throws Annullamento when the user asked to stop.
inline void Controlla(const std::atomic<bool>* annulla)
{
    if (annulla && annulla->load(std::memory_order_relaxed))
        throw Annullamento();
}
} // namespace dxf

PianoDxf LeggiPianoDxf(const QString& file, AvanzamentoDxf* avanzamento = nullptr);
std::shared_ptr<ListaVisualizzazione> LeggiRiferimentoDxf(const QString& file);

} // namespace engine
