#pragma once

#include "engine/ListaVisualizzazione.h"

#include <QString>
#include <atomic>
#include <memory>

namespace engine
{

// Numbers of the errors raised for a plan that cannot be shown.
namespace codiciDxf
{
constexpr int Dwg = 321;      // a DWG drawing
constexpr int Binario = 322;  // a binary DXF
constexpr int NonDxf = 323;   // not a DXF drawing
constexpr int Vuoto = 324;    // nothing to show
constexpr int Annullato = 18; // loading cancelled by the user
constexpr int Troncato = 325; // notice: shown up to the shape budget
} // namespace codiciDxf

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
};

// Refuses what dxflib cannot read (missing, unreadable, DWG, binary DXF,
// not a DXF at all) with the reason, as a platform::Errore.
void ControllaFileDxf(const QString& file);

// A DXF plan read for display under the drawing, as its CAD shows it: model
// space only, layers off or frozen left out, blocks, dimensions, hatches,
// texts, line types and referenced images. Throws platform::Errore when the
// file cannot be read (missing, a DWG, a binary DXF, not a DXF, nothing to
// show, cancelled).
PianoDxf LeggiPianoDxf(const QString& file, AvanzamentoDxf* avanzamento = nullptr);
std::shared_ptr<ListaVisualizzazione> LeggiRiferimentoDxf(const QString& file);

} // namespace engine
