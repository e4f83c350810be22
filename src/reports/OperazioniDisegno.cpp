/*
 * Sends the print dialog's drawing print and drawing save through two replaceable function slots,
 * which start as StampaDisegno and SalvaDisegno. ImpostaOperazioniDisegno swaps them, and the two
 * entry points call whatever is set.
 */
#include "reports/OperazioniDisegno.h"

#include "reports/drawing/SalvaDisegno.h"
#include "reports/drawing/StampaDisegno.h"

namespace reports
{
namespace
{

StampaDisegnoFn& Stampa()
{
    // A function-local static is set on first use, so the slot holds the default even before
    // ImpostaOperazioniDisegno is called.
    static StampaDisegnoFn f = StampaDisegno;
    return f;
}

SalvaDisegnoFn& Salva()
{
    static SalvaDisegnoFn f = SalvaDisegno;
    return f;
}

} // namespace

void ImpostaOperazioniDisegno(StampaDisegnoFn stampa, SalvaDisegnoFn salva)
{
    Stampa() = stampa ? std::move(stampa) : StampaDisegnoFn(StampaDisegno);
    Salva() = salva ? std::move(salva) : SalvaDisegnoFn(SalvaDisegno);
}

void StampaDisegnoProgetto(project::mProgetto& progetto, const OpzioniStampaDisegno& opzioni)
{
    Stampa()(progetto, opzioni);
}

void SalvaDisegnoProgetto(project::mProgetto& progetto, QWidget* dialogo)
{
    Salva()(progetto, dialogo);
}

} // namespace reports
