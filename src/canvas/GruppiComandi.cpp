/*
 * Builds the command groups, each bound to the same canvas and owned here. Two Canvas members are
 * also defined here: the background file choice, passed on to the area group, and the registration
 * of external command handlers by menu entry.
 */
#include "canvas/GruppiComandi.h"

#include "canvas/Canvas.h"
#include "canvas/ComandiArea.h"
#include "canvas/ComandiDimensioneTesti.h"
#include "canvas/ComandiFrecce.h"
#include "canvas/ComandiGriglia.h"
#include "canvas/ComandiTesti.h"
#include "canvas/ComandiVestizione.h"

namespace canvas
{

GruppiComandi::GruppiComandi(Canvas& canvas)
    : griglia_(std::make_unique<ComandiGriglia>(canvas)),
      area_(std::make_unique<ComandiArea>(canvas)),
      vestizione_(std::make_unique<ComandiVestizione>(canvas)),
      testi_(std::make_unique<ComandiTesti>(canvas)),
      dimensioneTesti_(std::make_unique<ComandiDimensioneTesti>(canvas)),
      frecce_(std::make_unique<ComandiFrecce>(canvas))
{
}

// Defined here, where every group type is complete, because the unique_ptr members need complete
// types to delete them.
GruppiComandi::~GruppiComandi() = default;

bool Canvas::ScegliFileSfondo(QString& NomeFile, bool Vettoriale)
{
    return gruppi_->Area().ScegliFileSfondo(NomeFile, Vettoriale);
}

void Canvas::RegistraComando(const QString& voce, std::function<void()> gestore)
{
    comandiEsterni_.insert(voce, std::move(gestore));
}

} // namespace canvas
