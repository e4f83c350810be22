/*
 * Clears the stored results of the network calculation in three ways. SvuotaRisultatiRete runs its
 * deletes in a database the caller already holds open. SvuotaCalcoloRete also clears the network
 * extension's numbering. AzzeraCalcoloRete prefers the extension's own reset, and otherwise
 * empties the tables in its own transaction on the working file and refreshes the pipe grid.
 */
#include "project/CalcoloRete.h"

#include "app/GestioneErrori.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "project/EstensioneMancante.h"
#include "project/EstensioneRete.h"
#include "project/mProgetto.h"

namespace project
{

void SvuotaRisultatiRete(db::Database& dbLavoro)
{
    dbLavoro.Execute(QStringLiteral("DELETE FROM DatiTubiCalcolo"));
    dbLavoro.Execute(QStringLiteral("DELETE FROM DatiIDGraficiTubi"));
    dbLavoro.Execute(QStringLiteral("DELETE FROM DatiAnalisiReti"));
    // What was worked out from them: the balancing table and the pump
    // figures, empty as never calculated.
    dbLavoro.Execute(QStringLiteral("DELETE FROM StampaDPBilanciamento"));
    dbLavoro.Execute(QStringLiteral("UPDATE DatiGenerali SET PortataPompa = NULL, "
                                    "PrevalenzaPompa_A = NULL, PrevalenzaPompa_R = NULL"));
}

void SvuotaCalcoloRete(mProgetto& p, db::Database& dbLavoro)
{
    SvuotaRisultatiRete(dbLavoro);
    if (auto* rete = p.Estensione<EstensioneRete>()) {
        try {
            // An extension that lacks this call throws EstensioneMancante, which is swallowed, so
            // the table deletes above are the whole effect.
            rete->CancellaNumerazione(3);
        } catch (const EstensioneMancante&) {
        }
    }
}

void AzzeraCalcoloRete(mProgetto& p)
{
    if (auto* rete = p.Estensione<EstensioneRete>()) {
        try {
            rete->AzzeraCalcoloTubi();
            // The extension's reset takes the place of the table deletes below.
            return;
        } catch (const EstensioneMancante&) {
            // Installed without its reset yet: the tables below.
        }
    }
    {
        db::Database dbLavoro(p.NomeFileLavoro());
        db::Transaction tx(dbLavoro);
        SvuotaRisultatiRete(dbLavoro);
        tx.Commit();
    }
    // The refresh runs only after the commit, so the grid reads the emptied tables. A failing
    // refresh does not undo the deletion.
    app::IgnoraErrori([&p] { p.DataDatiTubazioni().Refresh(); });
}

} // namespace project
