/*
 * Carries out the popup's change-of-model and delete commands on the door unit whose block id is
 * selected. Each command reads the unit's DatiUSP row through LeggiRigaUSP and stops quietly when
 * there is none, then asks the designer through the model-choice dialog or a yes/no box.
 * ScriviTipoUSP and CancellaUSP change the drawing entities and working-database rows inside one
 * ModificaProgetto, whose Conferma is reached only after every step has run. ConGestioneErrori
 * catches a command's errors, and the unit's highlight is drawn again unless the unit is gone.
 */
#include "units/ModificheUSP.h"

#include "app/GestioneErrori.h"
#include "app/Impostazioni.h"
#include "app/TabellaStringhe.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "pipes/ModificheDisegno.h"
#include "pipes/NodoTubo.h"
#include "platform/MessageService.h"
#include "project/CalcoloRete.h"
#include "project/ModificaProgetto.h"
#include "project/mProgetto.h"
#include "units/CalcoloUSP.h"
#include "units/DisegnoUSP.h"
#include "units/EtichettaUSP.h"
#include "units/PosizionaUSP.h"
#include "units/PosizioniUSP.h"
#include "units/RigaUSP.h"
#include "units/mSceltaUSP.h"

#include <QPointer>

namespace units
{

namespace
{

// Draws entity `id` of the CALID drawing with DbcEvidenzia mode 256, opening and releasing the
// database around it; errors are ignored so restoring the highlight never interrupts the command
// ending with it.
void Normale(project::mProgetto& p, const QString& id)
{
    app::IgnoraErrori([&] {
        graphicdb::ApriDatabase(p.DBC(), p.NomeDBGraficoCALID);
        p.DBC().DbcEvidenzia(id, 256);
        graphicdb::RilasciaDatabase(p.DBC());
    });
}

// The pipes that start or end at a unit connection, each once.
QStringList TubiAlNodo(db::Database& dbLavoro, const QString& id)
{
    // A blank id returns the empty list before any query, so a unit without a connection id never
    // matches pipes whose node ids are blank too.
    QStringList tubi;
    if (id.trimmed().isEmpty())
        return tubi;
    // A pipe matches when its start or its end is this connection of the DBCalid drawing; the rows
    // come in OrdineTubo order.
    db::Recordset rs(dbLavoro,
                     QStringLiteral("SELECT id_grafico FROM DatiTubi WHERE (TRIM(id_graficoNodoI) "
                                    "= ? AND DBGraficoNodoI = ?) OR (TRIM(id_graficoNodoF) = ? "
                                    "AND DBGraficoNodoF = ?) ORDER BY OrdineTubo"),
                     {id.trimmed(), pipes::DBCalid, id.trimmed(), pipes::DBCalid});
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString tubo = rs["id_grafico"].Testo().trimmed();
        // A pipe with both ends at this connection is listed once, and blank ids are dropped.
        if (!tubo.isEmpty() && !tubi.contains(tubo))
            tubi << tubo;
    }
    return tubi;
}

double TemperaturaZona(project::mProgetto& p, qint32 IDZona)
{
    db::Database dbLavoro(p.NomeFileLavoro());
    const QVariant t =
        dbLavoro.Valore(QStringLiteral("SELECT Temperatura FROM DatiZone WHERE ID = ?"), {IDZona});
    // A null temperature gives -1, which CambiaTipo's positive-value test refuses.
    return t.isNull() ? -1 : t.toDouble();
}

double TempMandata(project::mProgetto& p)
{
    db::DataControl& generali = p.DataDatiGenerali();
    // The current row of the open general-data control comes first; the working file is read only
    // when there is none.
    if (generali.Aperto() && generali.RigaCorrente() >= 0)
        return generali.Rs()["TMandata"].Reale();
    db::Database dbLavoro(p.NomeFileLavoro());
    return dbLavoro.Valore(QStringLiteral("SELECT TMandata FROM DatiGenerali")).toDouble();
}

} // namespace

void ScriviTipoUSP(project::mProgetto& p, const RigaUSP& r, qint32 modello, const QString& nome,
                   qint16 materiale, const RisultatoUSP& dati)
{
    // The change opens before the drawing is touched, so label and row are written inside it and
    // confirmed together at the end.
    project::ModificaProgetto modifica(p.NomeFileLavoro());
    DisegnoUSP disegno(p.DBC(), p.NomeDBGraficoCALID);
    disegno.Scrivi(r.idTesto, QStringLiteral("TEXT"), TestoEtichetta(r.numeroSuDisegno, nome));
    // The new name may reach another label.
    LiberaEtichettaUSP(p, disegno, r.idUSP, r.idTesto);
    modifica.Db().Execute(QStringLiteral("UPDATE DatiUSP SET PortataUSP = ?, DpUSP = ?, ResaUSP = "
                                         "?, ContH2O = ?, PortataAriaUSP = ?, IDAerotermo = ?, "
                                         "NomeAerotermo = ?, TipoTubi = ? WHERE IDusp = ?"),
                          {dati.portata, dati.dp, dati.resa, dati.contH2O, dati.portataAria,
                           modello, nome, materiale, r.IDusp});
    modifica.Conferma();
}

void CancellaUSP(project::mProgetto& p, const RigaUSP& r)
{
    // Declared outside the block so the calculation can be reset after the change has been
    // confirmed and its scope left.
    QStringList daCancellare;
    {
        // The unit, its pipes and their rows go as one change.
        project::ModificaProgetto modifica(p.NomeFileLavoro());
        db::Database& dbLavoro = modifica.Db();
        DisegnoUSP disegno(p.DBC(), p.NomeDBGraficoCALID);
        pipes::ModificheDisegno linee(p.DBC(), p.NomeDBGraficoMAIN);
        // The pipes of both connections, each once even when one pipe joins the two.
        daCancellare = TubiAlNodo(dbLavoro, r.idAttacco1);
        for (const QString& t : TubiAlNodo(dbLavoro, r.idAttacco2))
            if (!daCancellare.contains(t))
                daCancellare << t;
        for (const QString& id : {r.idUSP, r.idTesto, r.idAttacco1, r.idAttacco2})
            disegno.Cancella(id);
        for (const QString& t : daCancellare)
            linee.CancellaLinee(t);
        dbLavoro.Execute(QStringLiteral("DELETE FROM DatiUSP WHERE IDusp = ?"), {r.IDusp});
        for (const QString& t : daCancellare)
            dbLavoro.Execute(QStringLiteral("DELETE FROM DatiTubi WHERE id_grafico = ?"), {t});
        // A terminal gone with its pipes: the calculation is stale. A unit
        // without pipes was in no network.
        linee.Conferma();
        // SvuotaCalcoloRete works on this same database, so emptying the calculation belongs to
        // the change.
        if (!daCancellare.isEmpty())
            project::SvuotaCalcoloRete(p, dbLavoro);
        modifica.Conferma();
    }
    if (!daCancellare.isEmpty())
        project::AzzeraCalcoloRete(p);
}

// --- The popup's commands ---------------------------------------------------------------

void ModificheUSP::mnCambiaTipoAerotermo_Click()
{
    p_.PopupAperto = false;
    const QString id = p_.IDUSPSelezionato.trimmed();
    if (id.isEmpty())
        return;
    bool cambiato = false;
    // cambiato stays false when CambiaTipo throws, so no redraw follows an error.
    app::ConGestioneErrori(QStringLiteral("CambiaTipoUSP"), [&] { cambiato = CambiaTipo(); });
    if (cambiato)
        p_.RidisegnaTutto();
    Normale(p_, id);
}

bool ModificheUSP::CambiaTipo()
{
    std::optional<RigaUSP> r;
    {
        // The working database is held only for the read, not while the dialog is open or while
        // ScriviTipoUSP writes.
        db::Database dbLavoro(p_.NomeFileLavoro());
        r = LeggiRigaUSP(dbLavoro, p_.IDUSPSelezionato);
    }
    if (!r)
        return false;
    const double temperatura = TemperaturaZona(p_, r->IDZona);
    // The negated test refuses a NaN temperature as well; nothing is shown to the designer.
    if (!(temperatura > 0))
        return false;
    // vivo turns null if the project is destroyed while the dialog is open, and then nothing is
    // written.
    QPointer<project::mProgetto> vivo(&p_);
    mSceltaUSP scelta(&p_);
    scelta.SetProgetto(&p_);
    scelta.SetDBName(app::IMPOSTAZIONI.ARCHIVIOTH);
    scelta.SetTempMandata(TempMandata(p_));
    scelta.SetUSPId(r->IDAerotermo);
    scelta.SetAggiornamento(true);
    scelta.SetMaterialeTubi(r->tipoTubi);
    scelta.ApriScelta(r->IDAerotermo, r->tipoTubi);
    if (!vivo || !scelta.ChiusoConOK())
        return false;
    // The new model is calculated at the zone's temperature before anything is written.
    const std::optional<RisultatoUSP> dati = CalcolaUSPProgetto(p_, scelta.USPId(), temperatura);
    // Never the old model's flow beside the new model's values.
    if (!dati || !(dati->portata > 0)) {
        AvvisoUSP(738);
        return false;
    }
    ScriviTipoUSP(p_, *r, scelta.USPId(), scelta.USPNome(), scelta.MaterialeTubi(), *dati);
    return true;
}

void ModificheUSP::mnCancellaAerotermo_Click()
{
    p_.PopupAperto = false;
    const QString id = p_.IDUSPSelezionato.trimmed();
    if (id.isEmpty())
        return;
    bool cancellata = false;
    app::ConGestioneErrori(QStringLiteral("CancellaUSP"), [&] { cancellata = Cancella(); });
    if (cancellata) {
        // The unit is gone, so the selection is cleared and the whole drawing redrawn; otherwise
        // only the highlight comes back.
        p_.IDUSPSelezionato.clear();
        p_.RidisegnaTutto();
    } else {
        Normale(p_, id);
    }
}

bool ModificheUSP::Cancella()
{
    std::optional<RigaUSP> r;
    {
        db::Database dbLavoro(p_.NomeFileLavoro());
        r = LeggiRigaUSP(dbLavoro, p_.IDUSPSelezionato);
    }
    if (!r)
        return false;
    // Yes destroys the unit: No is the default.
    if (platform::MsgBox(app::CaricaTesto(740), platform::Pulsanti::SiNo, platform::Icona::Domanda,
                         app::CaricaTesto(70), 2) != platform::rSi)
        return false;
    CancellaUSP(p_, *r);
    return true;
}

} // namespace units
