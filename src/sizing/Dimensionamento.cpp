#include "sizing/Dimensionamento.h"

#include "project/RegistroEstensioni.h"
#include "project/mProgetto.h"
#include "sizing/DettaglioZona.h"

namespace sizing
{

double Dimensionamento::MostraDatiZona(qint32 IDZona, double FabbisognoTotale)
{
    return sizing::MostraDatiZona(
        {progetto_.NomeFileLavoro(), &progetto_.DataDatiZone(), &progetto_}, IDZona,
        FabbisognoTotale);
}

void InstallaDimensionamento()
{
    project::InstallaEstensione<project::EstensioneDimensionamento>(
        [](project::mProgetto& progetto) { return std::make_unique<Dimensionamento>(progetto); });
}

} // namespace sizing
