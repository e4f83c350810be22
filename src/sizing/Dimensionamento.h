#pragma once

#include "project/EstensioneDimensionamento.h"

#include <functional>

namespace project
{
class mProgetto;
}

namespace sizing
{

// Zone loads and strip sizing for one project window: the dialogs its data
// pages open, reached through project::EstensioneDimensionamento.
class Dimensionamento : public project::EstensioneDimensionamento
{
public:
    explicit Dimensionamento(project::mProgetto& progetto) : progetto_(progetto) {}

    double MostraDatiZona(qint32 IDZona, double FabbisognoTotale) override;
    void MostraDatiCalidorane(qint32 IDCalid, bool DefinitoSottozone,
                              bool SalvatoSottozone) override;

private:
    project::mProgetto& progetto_;
};

// Installs the subsystem for the project windows made from now on.
void InstallaDimensionamento();

class mDatiCalidorane;
// Tests replace the showing of the strip dialog (nullptr restores exec).
void ImpostaEsecuzioneDatiCalidorane(std::function<void(mDatiCalidorane&)> esecuzione);

} // namespace sizing
