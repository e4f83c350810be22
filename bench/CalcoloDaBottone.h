// The calculation alone as the Calculate button runs it on a project's
// analysed networks: results cleared, the catalogue read, the trees
// calculated and the rows, the balancing table and the networks written.
#pragma once

#include "app/Impostazioni.h"
#include "db/Database.h"
#include "network/CalcolaRete.h"
#include "network/ReteProgetto.h"
#include "network/TrattiDalNodo.h"
#include "project/mProgetto.h"

namespace banco
{

// False when a network did not balance.
inline bool CalcolaComeIlBottone(project::mProgetto& p)
{
    const network::RetiAnalizzate reti = network::ReteProgetto::Di(p)->Reti();
    const network::CodiceAttacco codice = [&p](const QString& id) {
        return p.ControllaTipoAttacco(id);
    };
    db::Database d(p.NomeFileLavoro());
    for (const auto& albero : reti)
        albero->AzzeraCalcoliPrecedenti(true);
    network::CatalogoTubi catalogo;
    {
        db::Database archivio(app::IMPOSTAZIONI.ARCHIVIOTH, db::Apertura::SolaLettura);
        catalogo = network::CatalogoTubi::Leggi(archivio, app::IMPOSTAZIONI.LINGUA);
    }
    const network::RisultatoCalcolo r =
        network::CalcolaReti(d, reti, catalogo, p.DpLineareTubi, codice);
    network::ScriviCalcolo(d, reti, r, codice);
    return r.andataBilanciata && r.ritornoBilanciato;
}

} // namespace banco
