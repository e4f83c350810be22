#pragma once

#include "project/EstensioneTubi.h"

namespace project
{
class mProgetto;
}

namespace pipes
{

// The pipe subsystem of one project window: what the window and the other
// subsystems reach through project::EstensioneTubi.
class ComandiTubi : public project::EstensioneTubi
{
public:
    explicit ComandiTubi(project::mProgetto& progetto) : progetto_(progetto) {}

    QString ControllaTipoAttacco(const QString& IDGrafico) override;

private:
    project::mProgetto& progetto_;
};

// Installs the pipe subsystem for the project windows made from now on.
void InstallaTubi();

} // namespace pipes
