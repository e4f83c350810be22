#pragma once

#include "project/EstensioneStampe.h"

namespace project
{
class mProgetto;
}

namespace reports
{

// The printing and report subsystem of one project window: what the
// window and the other subsystems reach through project::EstensioneStampe.
class StampeProgetto : public project::EstensioneStampe
{
public:
    explicit StampeProgetto(project::mProgetto& progetto) : progetto_(progetto) {}

    // Saves the general data, shows the print dialog and, when it was
    // closed asking for it, prints the drawing.
    void StampaRelazioni() override;
    // The execution type comes from the window's current DatiGenerali row.
    QString FormattaNomeCalid(const QString& NomeCalid, qint16 TipoAR) override;
    QString FormattaNomeUSP(const QString& NomeCalid, qint16 TipoAlette) override;

private:
    project::mProgetto& progetto_;
};

// Installs the report subsystem for the project windows made from now on.
void InstallaStampe();

} // namespace reports
