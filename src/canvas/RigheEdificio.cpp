/*
 * Helpers for removing a building. CancellaRigheEdificio empties the dependent tables in one
 * transaction. RifaiDisegni checks that the drawings really were replaced. DopoEdificioCancellato
 * then refreshes the window's data and controls.
 */
#include "canvas/RigheEdificio.h"

#include "app/GestioneErrori.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "engine/RegistroDatabase.h"
#include "platform/Errore.h"
#include "project/mProgetto.h"
#include "ui/buttonbar/sdBar.h"

namespace canvas
{

void CancellaRigheEdificio(project::mProgetto& p)
{
    db::Database dbLavoro(p.NomeFileLavoro());
    // If any statement throws, Commit is never reached and nothing is committed.
    db::Transaction tx(dbLavoro);
    for (const char* tabella :
         {"DatiTubi", "DatiTubiCalcolo", "DatiAnalisiReti", "DatiIDGraficiTubi", "DatiUSP",
          "DatiSottozone", "LunghezzeStriscie", "DatiCalidorane", "ZoneCalcSemplificato",
          "DatiZone"})
        dbLavoro.Execute(QStringLiteral("DELETE FROM ") + QLatin1String(tabella));
    dbLavoro.Execute(QStringLiteral("UPDATE DatiGenerali SET StatoBtn3 = 0, StatoBtn4 = 0, "
                                    "StatoBtn8 = 0, LocaleDisegnato = 0"));
    tx.Commit();
}

void RifaiDisegni(project::mProgetto& p, const std::function<void()>& rifai)
{
    using engine::RegistroDatabase;
    // Handles of the open databases are taken before rifai. After it, a handle still equal to the
    // old one means that database was not made anew. A database not open before is not checked.
    const auto main = RegistroDatabase::Aperto(p.NomeDBGraficoMAIN);
    const auto calid = RegistroDatabase::Aperto(p.NomeDBGraficoCALID);
    rifai();
    // One unchanged database is enough to raise.
    if ((main && RegistroDatabase::Aperto(p.NomeDBGraficoMAIN) == main) ||
        (calid && RegistroDatabase::Aperto(p.NomeDBGraficoCALID) == calid))
        throw platform::Errore(platform::codici::ErroreInterno,
                               QStringLiteral("The drawings could not be made anew"));
}

void DopoEdificioCancellato(project::mProgetto& p)
{
    // The general data refresh is unguarded. The three refreshes after it ignore errors, so one
    // failure does not stop the others.
    p.DataDatiGenerali().Refresh();
    for (db::DataControl* d : {&p.DataDatiZone(), &p.DataDatiCalid(), &p.DataDatiTubazioni()})
        app::IgnoraErrori([d] { d->Refresh(); });
    // Buttons 2 to 4 are turned off, since no zone rows remain.
    for (qint16 i = 2; i <= 4; ++i)
        p.sdOptions()->SetBottoneAbilitato(i, false);
    p.AggiornaStatoMenu();
}

} // namespace canvas
