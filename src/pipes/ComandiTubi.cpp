#include "pipes/ComandiTubi.h"

#include "pipes/ControllaTipoAttacco.h"
#include "project/RegistroEstensioni.h"
#include "project/mProgetto.h"

namespace pipes
{

QString ComandiTubi::ControllaTipoAttacco(const QString& IDGrafico)
{
    return pipes::ControllaTipoAttacco(progetto_.DBC(), progetto_.NomeDirLavoro(), IDGrafico);
}

void InstallaTubi()
{
    project::InstallaEstensione<project::EstensioneTubi>(
        [](project::mProgetto& progetto) { return std::make_unique<ComandiTubi>(progetto); });
}

} // namespace pipes
