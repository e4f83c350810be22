// The members of the network subsystem that store and reload the analysed
// networks, calculate them and serve the other subsystems' checks.
#include "network/ReteProgetto.h"

#include "app/TabellaStringhe.h"
#include "db/Database.h"
#include "network/AngoliTratto.h"
#include "network/CalcolaRete.h"
#include "network/ControlliIdraulici.h"
#include "network/RetiSalvate.h"
#include "platform/Errore.h"
#include "platform/MessageService.h"
#include "project/mProgetto.h"

namespace network
{

void ReteProgetto::SalvaAnalisiReti()
{
    // The window closes whatever happens here: a failure keeps the networks
    // stored before and says so.
    try {
        db::Database dbLavoro(progetto_.NomeFileLavoro());
        db::Transaction tx(dbLavoro);
        SalvaReti(dbLavoro, reti_);
        tx.Commit();
    } catch (const platform::Errore& e) {
        platform::MsgBox(app::CaricaTesto(866).arg(e.Descrizione()), platform::Pulsanti::OK,
                         platform::Icona::Esclamazione);
    }
}

void ReteProgetto::CaricaAnalisiReti()
{
    db::Database dbLavoro(progetto_.NomeFileLavoro());
    QList<qint32> danneggiate;
    reti_ = CaricaReti(dbLavoro, &danneggiate);
    if (!danneggiate.isEmpty()) {
        QStringList righe;
        for (qint32 id : danneggiate)
            righe << QString::number(id);
        platform::MsgBox(app::CaricaTesto(868).arg(righe.join(QStringLiteral(", "))),
                         platform::Pulsanti::OK, platform::Icona::Esclamazione);
    }
}

bool ReteProgetto::CalcolaRete(bool ControllaCollegamenti)
{
    if (ControllaCollegamenti)
        return network::CalcolaRete(progetto_, reti_);
    return network::CalcolaReteControllata(progetto_, reti_);
}

bool ReteProgetto::ControllaCollegamenti()
{
    return network::ControllaCollegamenti(progetto_, reti_);
}

RetiAnalizzate ReteProgetto::Reti() const
{
    return reti_;
}

void ReteProgetto::RicalcolaAngoliTubo(const QString& IDTubo, qint32 ID_Tratto)
{
    Q_UNUSED(IDTubo); // every pipe of the segment is read again, this one too
    db::Database dbLavoro(progetto_.NomeFileLavoro());
    for (const auto& albero : reti_)
        if (albero && RicalcolaAngoliTratto(dbLavoro, *albero, ID_Tratto))
            return;
}

double ReteProgetto::CalcolaContH2O()
{
    db::Database dbLavoro(progetto_.NomeFileLavoro());
    return network::CalcolaContH2O(dbLavoro);
}

bool ReteProgetto::ControllaPortataPerTubo(double GTubo, bool ShowMessage, bool& Eccessiva)
{
    return network::ControllaPortataPerTubo(progetto_, GTubo, ShowMessage, Eccessiva);
}

} // namespace network
