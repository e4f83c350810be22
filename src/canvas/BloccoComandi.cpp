#include "canvas/BloccoComandi.h"

#include "app/GestioneErrori.h"
#include "project/mProgetto.h"

namespace canvas
{

namespace
{
// Locks held on a window: only the outermost one locks and unlocks.
const char* const proprietaBlocchi = "cvBlocchiComandi";
} // namespace

BloccoComandi::BloccoComandi(project::mProgetto& progetto) : p_(&progetto)
{
    const int blocchi = progetto.property(proprietaBlocchi).toInt();
    progetto.setProperty(proprietaBlocchi, blocchi + 1);
    if (blocchi == 0)
        progetto.BloccaComandi();
}

BloccoComandi::~BloccoComandi()
{
    if (!p_)
        return;
    const int blocchi = p_->property(proprietaBlocchi).toInt() - 1;
    p_->setProperty(proprietaBlocchi, blocchi);
    if (blocchi <= 0)
        app::IgnoraErrori([this] { p_->SbloccaComandi(); });
}

} // namespace canvas
