/*
 * Connects the door-unit parts to one project window. Bar clicks go to PosizionaUSP, popup items
 * go to SpostaUSP or ModificheUSP, and the unit calculation goes to CalcolaUSPProgetto.
 * InstallaAerotermi registers the factory that builds one Aerotermi per window.
 */
#include "units/Aerotermi.h"

#include "project/RegistroEstensioni.h"
#include "project/mProgetto.h"
#include "units/CalcoloUSP.h"
#include "units/PosizioniUSP.h"

namespace units
{

void Aerotermi::tlbFunzioniUSP_BtnClick(qint16 Indice, const QString&)
{
    posiziona_.tlbFunzioniUSP_BtnClick(Indice);
}

bool Aerotermi::CalcolaPortataDpUSP(qint32 USPId, double TAmbZona, double& Portata, double& DP,
                                    double& Resa, double& ContH2O, double& PortAria)
{
    // On failure the out parameters are left as the caller passed them.
    const std::optional<RisultatoUSP> r = CalcolaUSPProgetto(p_, USPId, TAmbZona);
    if (!r)
        return false;
    Portata = r->portata;
    DP = r->dp;
    Resa = r->resa;
    ContH2O = r->contH2O;
    PortAria = r->portataAria;
    return true;
}

void Aerotermi::RiposizionaTestiUSP()
{
    units::RiposizionaTestiUSP(p_);
}

void Aerotermi::Comando(const QString& voce)
{
    // Tested in this order, and an item that matches none is ignored. Every item that
    // DeltaRotazione gives a nonzero turn for goes to Ruota.
    if (voce == QLatin1String("mnSpostaAerotermo"))
        sposta_.mnSpostaAerotermo_Click();
    else if (DeltaRotazione(voce) != 0)
        sposta_.Ruota(voce);
    else if (voce == QLatin1String("mnCambiaTipoAerotermo"))
        modifiche_.mnCambiaTipoAerotermo_Click();
    else if (voce == QLatin1String("mnCancellaAerotermo"))
        modifiche_.mnCancellaAerotermo_Click();
}

Aerotermi* Aerotermi::Di(project::mProgetto& p)
{
    // nullptr when the window's EstensioneUSP is of another type.
    return dynamic_cast<Aerotermi*>(p.Estensione<project::EstensioneUSP>());
}

void InstallaAerotermi()
{
    project::InstallaEstensione<project::EstensioneUSP>(
        [](project::mProgetto& p) { return std::make_unique<Aerotermi>(p); });
}

} // namespace units
