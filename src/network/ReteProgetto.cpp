/*
 * Carries the network extension of a project window. It holds the five analysed trees, sends the
 * calculation bar's buttons to the network commands, and clears the calculation state.
 * Work-database changes go through a project::ModificaProgetto that is confirmed at the end of its
 * block. Once results are cleared, the trees become empty lists and the pipe grid is read again,
 * with refresh errors ignored. InstallaRete registers a factory that gives each project window
 * made afterwards one instance.
 */
#include "network/ReteProgetto.h"

#include "app/GestioneErrori.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "network/AnalisiRete.h"
#include "network/AngoliTratto.h"
#include "network/CalcolaRete.h"
#include "network/ComandiCalcolo.h"
#include "network/LettoreRete.h"
#include "network/ScritturaRete.h"
#include "network/ValutazioneRete.h"
#include "project/CalcoloRete.h"
#include "project/ModificaProgetto.h"
#include "project/RegistroEstensioni.h"
#include "project/mProgetto.h"
#include "strips/LetturaRighe.h"

#include <QSqlRecord>

namespace network
{

ReteProgetto::ReteProgetto(project::mProgetto& progetto) : progetto_(progetto)
{
    // Each root starts as an empty list, and ImpostaRete keeps it so, so TrattiRete(0..4) never
    // returns nullptr; the bend counter starts as CalcolaAngoliPezzi.
    RilasciaReti();
    ImpostaCalcoloAngoli(&CalcolaAngoliPezzi);
}

void ReteProgetto::tlbCalcoli_BtnClick(qint16 Indice, const QString&)
{
    ScriviModificaGriglia(progetto_);
    // Indices 1 and 2 share CalcolaDaBarra, with the flag true for 2; any other index still writes
    // the pending edit and then does nothing.
    switch (Indice) {
    case 0:
        ValutaReteConDomanda(*this);
        break;
    case 1:
    case 2:
        CalcolaDaBarra(*this, Indice == 2);
        break;
    case 3:
        CambiaDiametroTratto(*this);
        break;
    case 4:
        MostraDatiPompa(*this);
        break;
    default:
        break;
    }
}

void ReteProgetto::btnDPBilComplessivi_Click()
{
    MostraBilanciamento(*this);
}

std::shared_ptr<TrattiDalNodo> ReteProgetto::TrattiRete(int Pos)
{
    if (Pos < 0 || Pos >= NumeroReti)
        return nullptr;
    return reti_[std::size_t(Pos)];
}

void ReteProgetto::ImpostaRete(int Pos, std::shared_ptr<TrattiDalNodo> Rete)
{
    if (Pos < 0 || Pos >= NumeroReti)
        return;
    // A null tree becomes a new empty list, so no slot is ever null.
    reti_[std::size_t(Pos)] = Rete ? std::move(Rete) : std::make_shared<TrattiDalNodo>();
}

void ReteProgetto::RilasciaReti()
{
    for (auto& rete : reti_)
        rete = std::make_shared<TrattiDalNodo>();
}

void ReteProgetto::ImpostaReti(const RetiAnalizzate& Reti)
{
    for (int i = 0; i < NumeroReti; ++i)
        ImpostaRete(i, Reti[std::size_t(i)]);
}

void ReteProgetto::AzzeraCalcoloTubi()
{
    {
        // The results and the numbers drawn from them go together.
        project::ModificaProgetto modifica(progetto_.NomeFileLavoro());
        project::SvuotaRisultatiRete(modifica.Db());
        // Quale 3 clears both bits, supply and return numbers.
        CancellaNumerazione(3);
        modifica.Conferma();
    }
    // The trees are emptied only after the modification block has been left.
    RilasciaReti();
    // Errors from the grid refresh are ignored here.
    app::IgnoraErrori([this] { progetto_.DataDatiTubazioni().Refresh(); });
}

void ReteProgetto::CancellaNumerazione(qint16 Quale)
{
    CancellaNumeriRete(progetto_.DBC(), progetto_.NomeDBGraficoMAIN, Quale);
}

bool ReteProgetto::CancellaTrattoDiTubo(const QString& IDGraficoAttacco1,
                                        const QString& IDGraficoAttacco2)
{
    engine::DrawingEngine& dbc = progetto_.DBC();
    // The SQL trims the stored ids too, so both sides are compared trimmed.
    const QString a = IDGraficoAttacco1.trimmed(), b = IDGraficoAttacco2.trimmed();
    bool cancellata = false;
    int righe = 0;
    {
        // The rows, their lines and the stale results: one change.
        project::ModificaProgetto modifica(progetto_.NomeFileLavoro());
        db::Database& dbLavoro = modifica.Db();
        QStringList tubi;
        // The pipe ids are gathered before the DELETE removes their rows. A piece is taken only
        // when its node database at the matching end is DBCCalid, in any letter case.
        strips::PerOgniRiga(dbLavoro,
                            QStringLiteral("SELECT TRIM(id_grafico) AS id FROM DatiTubi WHERE "
                                           "(DBGraficoNodoI = 'DBCCalid' COLLATE NOCASE AND "
                                           "TRIM(id_graficoNodoI) IN (?, ?)) OR "
                                           "(DBGraficoNodoF = 'DBCCalid' COLLATE NOCASE AND "
                                           "TRIM(id_graficoNodoF) IN (?, ?))"),
                            {a, b, a, b},
                            [&](const QSqlRecord& r) { tubi << r.value(0).toString(); });
        righe = dbLavoro.Execute(QStringLiteral("DELETE FROM DatiTubi WHERE "
                                                "(DBGraficoNodoI = 'DBCCalid' COLLATE NOCASE AND "
                                                "TRIM(id_graficoNodoI) IN (?, ?)) OR "
                                                "(DBGraficoNodoF = 'DBCCalid' COLLATE NOCASE AND "
                                                "TRIM(id_graficoNodoF) IN (?, ?))"),
                                 {a, b, a, b});
        // One line of the pipe for each of its rows.
        for (const QString& id : std::as_const(tubi)) {
            // An id without a graphic entity is skipped, so the function can return false even
            // when rows were deleted.
            if (graphicdb::CercaEntitaEsatta(dbc, id)) {
                dbc.DbcCancellaRecord();
                dbc.DbcAggiorna();
                cancellata = true;
            }
        }
        // Results and node numbers are cleared only when at least one row went.
        if (righe > 0) {
            project::SvuotaRisultatiRete(dbLavoro);
            CancellaNumerazione(3);
        }
        modifica.Conferma();
    }
    if (righe > 0) {
        RilasciaReti();
        app::IgnoraErrori([this] { progetto_.DataDatiTubazioni().Refresh(); });
        // With rows deleted, the main graphic database is opened again before returning.
        graphicdb::ApriDatabase(dbc, progetto_.NomeDBGraficoMAIN);
    }
    return cancellata;
}

project::RaggiuntiDallaCentrale ReteProgetto::Raggiunti()
{
    db::Database dbLavoro(progetto_.NomeFileLavoro());
    const DisegnoRete disegno =
        LeggiDisegnoRete(dbLavoro, progetto_.DBC(), progetto_.NomeDBGraficoMAIN,
                         progetto_.NomeDBGraficoCALID, progetto_.Unita);
    // Only the supply and return trees are kept; the evaluation's other trees are dropped before
    // TubiNelleReti.
    const RisultatoValutazione r = ValutaRete(disegno);
    RetiAnalizzate reti;
    reti[Andata] = r.Reti[Andata];
    reti[Ritorno] = r.Reti[Ritorno];
    return TubiNelleReti(reti);
}

ReteProgetto* ReteProgetto::Di(project::mProgetto& progetto)
{
    // dynamic_cast gives nullptr when the installed EstensioneRete is of another type.
    return dynamic_cast<ReteProgetto*>(progetto.Estensione<project::EstensioneRete>());
}

void InstallaRete()
{
    // Each new project window calls this factory and owns the ReteProgetto it returns.
    project::InstallaEstensione<project::EstensioneRete>(
        [](project::mProgetto& progetto) { return std::make_unique<ReteProgetto>(progetto); });
}

} // namespace network
