#pragma once

#include "pipes/CancellazioneTubi.h"
#include "pipes/CollegamentoAutomatico.h"
#include "pipes/CollegamentoMultiplo.h"

#include <QString>

namespace project
{
class mProgetto;
}

namespace pipes
{

class AccettazioneNodi;

// The connection and deletion commands of the pipe page: the Connections
// menu (multiple connection, automatic header connections), the pipe
// deletion group and the pipe popup's deletion. Their modes (41 to 45,
// 47 to 49) are registered on the window's canvas when a command first
// needs them; every pick takes the point as the drawing reported it.
class ComandiCollegamenti
{
public:
    ComandiCollegamenti(project::mProgetto& p, StatoTubo& s, AccettazioneNodi& nodi);

    // Runs the menu item when it is one of these commands.
    bool Comando(const QString& voce, const QString& tuboSelezionato);

    CancellazioneTubi& Cancellazione() { return cancellazione_; }
    CollegamentoAutomatico& Automatico() { return automatico_; }
    CollegamentoMultiplo& Multiplo() { return multiplo_; }

    void RegistraModi();

private:
    project::mProgetto& p_;
    CancellazioneTubi cancellazione_;
    CollegamentoAutomatico automatico_;
    CollegamentoMultiplo multiplo_;
};

} // namespace pipes
