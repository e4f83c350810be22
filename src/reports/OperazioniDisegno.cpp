#include "reports/OperazioniDisegno.h"

#include "app/TabellaStringhe.h"
#include "platform/MessageService.h"

namespace reports
{
namespace
{

StampaDisegnoFn& Stampa()
{
    static StampaDisegnoFn f;
    return f;
}

SalvaDisegnoFn& Salva()
{
    static SalvaDisegnoFn f;
    return f;
}

void NonDisponibile()
{
    platform::MsgBox(app::CaricaTesto(955), platform::Pulsanti::OK, platform::Icona::Informazione);
}

} // namespace

void ImpostaOperazioniDisegno(StampaDisegnoFn stampa, SalvaDisegnoFn salva)
{
    Stampa() = std::move(stampa);
    Salva() = std::move(salva);
}

void StampaDisegnoProgetto(project::mProgetto& progetto, const OpzioniStampaDisegno& opzioni)
{
    if (Stampa())
        Stampa()(progetto, opzioni);
    else
        NonDisponibile();
}

void SalvaDisegnoProgetto(project::mProgetto& progetto, QWidget* dialogo)
{
    if (Salva())
        Salva()(progetto, dialogo);
    else
        NonDisponibile();
}

} // namespace reports
