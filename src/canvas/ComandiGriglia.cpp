/*
 * Registers the eight switch labels and the grid command. A label click is routed by the suffix of
 * its name to flip one project flag, refresh the indicators and write the flag into the
 * DatiGenerali row; the grid switch also redraws. The grid command shows the steps dialog. When
 * the user asks to pick a node, the project asks for the point and the command reopens itself
 * through a short timer. Meanwhile nodoX_ and nodoY_ keep the node the grid was built through, so
 * that an OK can put it back before the project rebuilds the grid.
 */
#include "canvas/ComandiGriglia.h"

#include "canvas/Canvas.h"
#include "canvas/mPassiGrigliaESnap.h"
#include "db/DataControl.h"
#include "db/Recordset.h"
#include "project/mProgetto.h"

#include <QPointer>
#include <QTimer>

namespace canvas
{

ComandiGriglia::ComandiGriglia(Canvas& canvas) : c_(canvas)
{
    // The window hands over a click on an indicator by the label's name.
    for (const char* nome : {"lblGriglia", "lblTubiGriglia", "lblUSPGriglia", "lblSnap",
                             "lblTubiSnap", "lblUSPSnap", "lblORTHO", "lbltubiORTHO"})
        c_.RegistraComando(QLatin1String(nome),
                           [this, nome] { EtichettaCliccata(QLatin1String(nome)); });
    c_.RegistraComando(QStringLiteral("mnImpostaGriglia"), [this] { mnImpostaGriglia_Click(); });
}

void ComandiGriglia::EtichettaCliccata(const QString& nome)
{
    project::mProgetto& p = c_.Progetto();
    // Matching by suffix lets the general, pipe and door-unit labels of one kind flip the same
    // flag.
    if (nome.endsWith(QLatin1String("Griglia"))) {
        p.StatoGriglia = !p.StatoGriglia;
        AggiornaStatoGriglia();
    } else if (nome.endsWith(QLatin1String("Snap"))) {
        p.StatoSnap = !p.StatoSnap;
        AggiornaStatoSnap();
    } else if (nome.endsWith(QLatin1String("ORTHO"))) {
        p.StatoORTHO = !p.StatoORTHO;
        AggiornaStatoOrtho();
    }
}

void ComandiGriglia::AggiornaStatoGriglia()
{
    project::mProgetto& p = c_.Progetto();
    p.AggiornaIndicatori();
    p.RidisegnaTutto();
    db::Recordset& rs = p.DataDatiGenerali().Rs();
    rs.Edit();
    // Besides the grid flag, the row also takes the snap flag.
    rs["StatoGriglia"] = p.StatoGriglia;
    rs["StatoSnap"] = p.StatoSnap;
    rs.Update();
}

void ComandiGriglia::AggiornaStatoOrtho()
{
    project::mProgetto& p = c_.Progetto();
    p.AggiornaIndicatori();
    db::Recordset& rs = p.DataDatiGenerali().Rs();
    rs.Edit();
    rs["StatoORTHO"] = p.StatoORTHO;
    rs.Update();
}

void ComandiGriglia::AggiornaStatoSnap()
{
    project::mProgetto& p = c_.Progetto();
    p.AggiornaIndicatori();
    db::Recordset& rs = p.DataDatiGenerali().Rs();
    rs.Edit();
    rs["StatoSnap"] = p.StatoSnap;
    rs.Update();
}

void ComandiGriglia::mnImpostaGriglia_Click()
{
    project::mProgetto& p = c_.Progetto();
    // The node is saved only on a fresh opening. On a reopening after a pick, the saved value is
    // still the node the grid runs through.
    if (!nodoScelto_) {
        nodoX_ = p.PosizioneXNodo;
        nodoY_ = p.PosizioneYNodo;
    }
    mPassiGrigliaESnap dialogo(&p);
    dialogo.SetUnita(QStringLiteral("m"));
    dialogo.SetValoreUnita(p.Unita);
    dialogo.SetPassoHGrid(p.PassoHGrid);
    dialogo.SetPassoVGrid(p.PassoVGrid);
    dialogo.SetPosXGrid(p.PosizioneXNodo);
    dialogo.SetPosYGrid(p.PosizioneYNodo);
    dialogo.SetPassoHSnap(p.PassoHSnap);
    dialogo.SetPassoVSnap(p.PassoVSnap);
    // The area is given in metres only when Unita is positive, which avoids a division by zero.
    if (p.Unita > 0)
        dialogo.SetArea(p.DimensioneDisegnoH / p.Unita, p.DimensioneDisegnoV / p.Unita);
    // After a pick the window holds the picked node; the grid still runs
    // through the old one, so that OK compares against that and rebuilds
    // the grid whenever the node moved.
    QPointer<project::mProgetto> vivo(&p);
    dialogo.Esegui();
    // If the project was destroyed while the dialog ran, the QPointer is null and the method stops
    // without touching it.
    if (!vivo)
        return;
    if (dialogo.ChiusoConOK()) {
        // The grid's old node is put back, so SettaggioGrigliaChiuso compares the dialog's node
        // against it and sees any move.
        if (nodoScelto_) {
            p.PosizioneXNodo = nodoX_;
            p.PosizioneYNodo = nodoY_;
            nodoScelto_ = false;
        }
        project::ValoriGrigliaSnap v;
        v.ChiusoConOK = true;
        v.PassoHGrid = dialogo.PassoHGrid();
        v.PassoVGrid = dialogo.PassoVGrid();
        v.PosXGrid = dialogo.PosXGrid();
        v.PosYGrid = dialogo.PosYGrid();
        v.PassoHSnap = dialogo.PassoHSnap();
        v.PassoVSnap = dialogo.PassoVSnap();
        p.SettaggioGrigliaChiuso(v);
        return;
    }
    if (!dialogo.PickRichiesto())
        return;
    // The dialog comes back after every pick, taken or abandoned.
    p.AskGrigliaPoints();
    if (!vivo)
        return;
    nodoScelto_ = true;
    // The project's reopen timer is stopped, and the reopening comes from the single shot instead.
    // Qt drops that call if the project is destroyed first, and the 10 ms delay lets this call
    // unwind before the dialog opens again.
    p.timerRiapriGriglia()->stop();
    QTimer::singleShot(10, &p, [this] { mnImpostaGriglia_Click(); });
}

} // namespace canvas
