/*
 * Evaluates the drawn pipe network and reports on it. ValutaReteConDomanda asks first and then
 * calls AnalizzaRete. AnalizzaRete reads the drawing, builds the trees and, inside one project
 * change, writes their rows, saves them and replaces the drawn node numbers. Only after Conferma
 * does it hand the trees to the window, highlight pipes, move the pipe page to the supply network
 * and show each tree's outcome. TestoEsito builds those messages and Evidenzia does the
 * highlighting.
 */
#include "network/AnalisiRete.h"

#include "app/TabellaStringhe.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "network/LettoreRete.h"
#include "network/ReteProgetto.h"
#include "network/RetiSalvate.h"
#include "network/ScritturaRete.h"
#include "platform/MessageService.h"
#include "project/GriglieProgetto.h"
#include "project/ModificaProgetto.h"
#include "project/mProgetto.h"

#include <QRadioButton>

namespace network
{

namespace
{

// New texts of the evaluation.
constexpr int MsgPiuCentrali = 964;
constexpr int MsgAnello = 965;

// Plain message with an OK button only.
void Messaggio(const QString& testo)
{
    platform::MsgBox(testo, platform::Pulsanti::OK);
}

// What the evaluation of one tree tells the designer; nothing for a strip
// tree that found no pipe.
QString TestoEsito(int rete, const EsitoRete& e)
{
    const QString aCapo = QStringLiteral("\n");
    // Only the supply and return trees put their own "not evaluated" text before a failure
    // message; the other trees have none.
    const bool ar = rete == Andata || rete == Ritorno;
    const QString nonValutata = ar ? app::CaricaTesto(rete == Andata ? 354 : 355) : QString();
    switch (e.Esito) {
    case EsitoRete::Vuota:
        return {};
    case EsitoRete::SenzaCentrale:
        return app::CaricaTesto(358);
    case EsitoRete::PiuCentrali:
        return nonValutata + aCapo + app::CaricaTesto(MsgPiuCentrali).arg(e.NumeroCentrali);
    case EsitoRete::NienteTrovato:
        return nonValutata + aCapo + app::CaricaTesto(350);
    case EsitoRete::Anello: {
        const QString anello =
            app::CaricaTesto(MsgAnello).arg(e.TubiAnello.join(QStringLiteral(", ")));
        return ar ? nonValutata + aCapo + anello : anello;
    }
    case EsitoRete::Valutata:
        break;
    }
    // Indexed by the tree number, so rete must be 0 to 4, one entry per tree.
    static const int valutata[] = {356, 357, 359, 687, 688};
    return app::CaricaTesto(valutata[rete]);
}

void Evidenzia(project::mProgetto& p, const RisultatoValutazione& r)
{
    // Highlighted entities: the result's own list plus every pipe of each loop found, in any tree.
    QStringList ids = r.Evidenziare;
    for (const EsitoRete& e : r.Esiti)
        ids += e.TubiAnello;
    // With nothing to highlight, the database is never opened.
    if (ids.isEmpty())
        return;
    engine::DrawingEngine& dbc = p.DBC();
    // The main graphic database is selected for the highlights and released afterwards.
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
    for (const QString& id : std::as_const(ids))
        dbc.DbcEvidenzia(id, 1);
    graphicdb::RilasciaDatabase(dbc);
}

} // namespace

void ValutaReteConDomanda(ReteProgetto& Rete)
{
    // QChar(13) puts the two texts on separate lines of the question.
    const QString domanda = app::CaricaTesto(343) + QChar(13) + app::CaricaTesto(344);
    // The last argument makes the second button, No, the default. Any answer other than Yes
    // evaluates nothing.
    if (platform::MsgBox(domanda, platform::Pulsanti::SiNo, platform::Icona::Domanda, QString(),
                         2) == platform::rSi)
        AnalizzaRete(Rete);
}

void AnalizzaRete(ReteProgetto& Rete)
{
    project::mProgetto& p = Rete.Progetto();
    RisultatoValutazione r;
    {
        // The rows, the networks and the drawn numbers of one evaluation:
        // one change.
        project::ModificaProgetto modifica(p.NomeFileLavoro());
        db::Database& dbLavoro = modifica.Db();
        const DisegnoRete disegno =
            LeggiDisegnoRete(dbLavoro, p.DBC(), p.NomeDBGraficoMAIN, p.NomeDBGraficoCALID, p.Unita);
        r = ValutaRete(disegno, Rete.CalcoloAngoli());
        ScriviRigheRete(dbLavoro, r);
        SalvaReti(dbLavoro, r.Reti);
        // The numbers of the previous evaluation are deleted before the new ones are written, so
        // they never pile up.
        CancellaNumeriRete(p.DBC(), p.NomeDBGraficoMAIN, 3);
        // The text size is a project setting times Unita, which turns it into drawing units.
        ScriviNumeriRete(p.DBC(), p.NomeDBGraficoMAIN, r, p.DimTestoRete * p.Unita);
        modifica.Conferma();
    }
    // The window gets the new trees only after the change is confirmed.
    for (int i = 0; i < ReteProgetto::NumeroReti; ++i)
        Rete.ImpostaRete(i, r.Reti[std::size_t(i)]);

    Evidenzia(p, r);
    p.TrattoEvidenziato = 0;
    // The pipe page ends on the supply network, its rows read again.
    project::GriglieProgetto& griglie = p.Griglie();
    // Checking a button that is already checked emits no toggle. So when option 0 is already on,
    // Option_Click is called directly so the rows are read again.
    if (griglie.Opzione(0)->isChecked())
        griglie.Option_Click(0);
    else
        griglie.Opzione(0)->setChecked(true);
    // One message per tree in tree order; an empty text is skipped.
    for (int i = 0; i < ReteProgetto::NumeroReti; ++i) {
        const QString testo = TestoEsito(i, r.Esiti[std::size_t(i)]);
        if (!testo.isEmpty())
            Messaggio(testo);
    }
}

} // namespace network
