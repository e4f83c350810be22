#pragma once

#include "network/RetiSalvate.h"
#include "network/SeguiTubi.h"
#include "network/TrattiDalNodo.h"
#include "project/EstensioneRete.h"

#include <array>
#include <memory>

namespace project
{
class mProgetto;
}

namespace network
{

// The network subsystem of one project window: the five analysed trees
// (see TrattoRete.h) and what the window and the other subsystems reach
// through project::EstensioneRete.
class ReteProgetto : public project::EstensioneRete
{
public:
    static constexpr int NumeroReti = 5;

    explicit ReteProgetto(project::mProgetto& progetto);

    // The calculation bar: Evaluate, Calculate, Recalculate, Modify DN and
    // Pump data; the grid's pending edit is written first, whatever the
    // button. The balancing window.
    void tlbCalcoli_BtnClick(qint16 Indice, const QString& Chiave) override;
    void btnDPBilComplessivi_Click() override;

    // Root Pos, 0 to 4; nullptr for any other index.
    std::shared_ptr<TrattiDalNodo> TrattiRete(int Pos) override;
    // Replaces root Pos (0 to 4) by the list (a new empty one for nullptr).
    void ImpostaRete(int Pos, std::shared_ptr<TrattiDalNodo> Rete);
    // Every root becomes a new empty list.
    void RilasciaReti() override;
    // The five roots become the trees (ImpostaRete of each).
    void ImpostaReti(const RetiAnalizzate& Reti);

    // The whole calculation goes: its rows (DatiTubiCalcolo,
    // DatiIDGraficiTubi, DatiAnalisiReti), the five trees and the drawn
    // node numbers; the pipe grid is read again.
    void AzzeraCalcoloTubi() override;
    // Deletes the node-number texts: bit 1 supply, bit 2 return.
    void CancellaNumerazione(qint16 Quale) override;
    // Deletes the drawn pipe pieces (rows and lines) that start or end at
    // either strip connection; true when a line was deleted. The main
    // graphic database stays selected as the caller left it. Pipes gone,
    // the calculation goes with them.
    bool CancellaTrattoDiTubo(const QString& IDGraficoAttacco1,
                              const QString& IDGraficoAttacco2) override;
    // The supply and return trees an evaluation would make of the pipes as
    // drawn now, read on a connection of their own; nothing is written.
    project::RaggiuntiDallaCentrale Raggiunti() override;

    // How the follower counts the bends of a new segment (none by default).
    const SeguiTubi::CalcoloAngoli& CalcoloAngoli() const { return angoli_; }
    void ImpostaCalcoloAngoli(SeguiTubi::CalcoloAngoli Angoli) { angoli_ = std::move(Angoli); }

    // The saved networks (all five trees): stored at closing in one
    // transaction (a failure keeps the earlier ones and is shown), reloaded
    // at binding.
    void SalvaAnalisiReti() override;
    void CaricaAnalisiReti() override;
    // Calculates the five trees, their previous results already cleared
    // (Calculate, Recalculate); the connections checked first unless the
    // caller did. True once the results are written.
    bool CalcolaRete(bool ControllaCollegamenti = true);
    // The connection check of a calculation: false when the user stops.
    bool ControllaCollegamenti();
    // The five trees, as the saved networks hold them.
    RetiAnalizzate Reti() const;
    // The bends of segment ID_Tratto again, from every pipe it covers.
    void RicalcolaAngoliTubo(const QString& IDTubo, qint32 ID_Tratto) override;
    double CalcolaContH2O() override;
    bool ControllaPortataPerTubo(double GTubo, bool ShowMessage, bool& Eccessiva) override;

    project::mProgetto& Progetto() { return progetto_; }

    // The subsystem of a window, or nullptr when another one is installed.
    static ReteProgetto* Di(project::mProgetto& progetto);

private:
    project::mProgetto& progetto_;
    std::array<std::shared_ptr<TrattiDalNodo>, NumeroReti> reti_;
    SeguiTubi::CalcoloAngoli angoli_;
};

// Installs the network subsystem for the project windows made from now on.
void InstallaRete();

} // namespace network
