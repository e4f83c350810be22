#pragma once

#include "project/EstensioneUSP.h"
#include "units/ModificheUSP.h"
#include "units/PosizionaUSP.h"
#include "units/SpostaUSP.h"

namespace project
{
class mProgetto;
}

namespace units
{

// The door units of one project window: its command bar, the items of the
// unit popup, the unit calculation and the labels' placement, reached
// through project::EstensioneUSP.
class Aerotermi : public project::EstensioneUSP
{
public:
    explicit Aerotermi(project::mProgetto& p) : p_(p) {}

    void tlbFunzioniUSP_BtnClick(qint16 Indice, const QString& Chiave) override;
    bool CalcolaPortataDpUSP(qint32 USPId, double TAmbZona, double& Portata, double& DP,
                             double& Resa, double& ContH2O, double& PortAria) override;
    void RiposizionaTestiUSP() override;
    void Comando(const QString& voce) override;

    PosizionaUSP& Posiziona() { return posiziona_; }
    SpostaUSP& Sposta() { return sposta_; }
    ModificheUSP& Modifiche() { return modifiche_; }

    // The door units of a window, or nullptr when another one is installed.
    static Aerotermi* Di(project::mProgetto& p);

private:
    project::mProgetto& p_;
    PosizionaUSP posiziona_{p_};
    SpostaUSP sposta_{p_};
    ModificheUSP modifiche_{p_};
};

// Installs the door units for the project windows made from now on.
void InstallaAerotermi();

} // namespace units
