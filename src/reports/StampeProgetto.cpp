/*
 * Implements the project window's print extension. The label formatters hand on to the shared
 * functions, adding the execution type read from the current general data. StampaRelazioni saves
 * the general data, runs the print dialog and passes its drawing options to the replaceable
 * drawing print. InstallaStampe registers a factory that makes one of these for each project.
 */
#include "reports/StampeProgetto.h"

#include "db/DataControl.h"
#include "project/RegistroEstensioni.h"
#include "project/mProgetto.h"
#include "reports/EtichetteModelli.h"
#include "reports/OperazioniDisegno.h"
#include "reports/mStampe.h"

namespace reports
{

QString StampeProgetto::FormattaNomeCalid(const QString& NomeCalid, qint16 TipoAR)
{
    // The value is read on each call, so a label follows the latest saved execution type.
    const QVariant esecuzione = progetto_.DataDatiGenerali().Rs()["TipoEsecuzione"].Valore();
    return reports::FormattaNomeCalid(NomeCalid, TipoAR, esecuzione);
}

QString StampeProgetto::FormattaNomeUSP(const QString& NomeCalid, qint16 TipoAlette)
{
    return reports::FormattaNomeUSP(NomeCalid, TipoAlette);
}

void StampeProgetto::StampaRelazioni()
{
    progetto_.AggiornaDatiGenerali();
    mStampe dialogo(&progetto_);
    dialogo.SetProgetto(&progetto_);
    dialogo.SetStatoSfondo(progetto_.MostraSfondo);
    dialogo.exec();
    // The options are read only when the dialog was closed asking for the drawing; otherwise
    // nothing is printed.
    if (!dialogo.StampaDisegno())
        return;
    OpzioniStampaDisegno opzioni;
    opzioni.tutto = dialogo.StampaTutto();
    opzioni.adattato = dialogo.StampaAdattato();
    opzioni.sfondo = dialogo.StampaSfondo();
    opzioni.scala = dialogo.Scala();
    opzioni.penna = dialogo.TipoPenna();
    StampaDisegnoProgetto(progetto_, opzioni);
}

void InstallaStampe()
{
    project::InstallaEstensione<project::EstensioneStampe>(
        [](project::mProgetto& progetto) { return std::make_unique<StampeProgetto>(progetto); });
}

} // namespace reports
