#pragma once

#include "project/Estensione.h"

#include <QSet>
#include <QString>
#include <memory>

namespace network
{
class TrattiDalNodo;
}

namespace project
{

// What the drawn pipes join to the plant room: the graphic ids of the
// pipes in the supply and return trees an evaluation would make, and the
// strip and door-unit connections those trees end at.
struct RaggiuntiDallaCentrale {
    QSet<QString> tubi, attacchi;
};

// Pipe-network analysis, sizing and balancing (src/network/): the
// calculation bar and the balancing window, the roots of the analysed
// networks (which the subsystem owns: the window only hands them out),
// their storing at closing and reloading at binding, and the network
// members of the window.
class EstensioneRete : public Estensione
{
public:
    static QString Nome();
    QString NomeSottosistema() const override { return Nome(); }

    // A click on the calculation bar tlbCalcoli; the balancing button.
    virtual void tlbCalcoli_BtnClick(qint16 Indice, const QString& Chiave);
    virtual void btnDPBilComplessivi_Click();

    // Network root Pos, 0 to 4: 0 supply, 1 return, 2 paired strips,
    // 3 D series, 4 B series.
    virtual std::shared_ptr<network::TrattiDalNodo> TrattiRete(int Pos);
    // Stores the analysed networks (the window's query-unload), reloads
    // them (the end of the binding), releases the roots (the unload).
    virtual void SalvaAnalisiReti();
    virtual void CaricaAnalisiReti();
    virtual void RilasciaReti();
    // Invalidates the network calculation after a change of the pipes.
    virtual void AzzeraCalcoloTubi();

    virtual bool CancellaTrattoDiTubo(const QString& IDGraficoAttacco1,
                                      const QString& IDGraficoAttacco2);
    virtual void CancellaNumerazione(qint16 Quale);
    // What the pipes as drawn now join to the plant room; nothing is
    // written. Empty when no tree can be made (no plant room, several, a
    // loop).
    virtual RaggiuntiDallaCentrale Raggiunti();
    // Recomputes the bends of the analysed segment ID_Tratto from the rows
    // of the pipe IDTubo (after one of its ends moved).
    virtual void RicalcolaAngoliTubo(const QString& IDTubo, qint32 ID_Tratto);
    virtual double CalcolaContH2O();
    virtual bool ControllaPortataPerTubo(double GTubo, bool ShowMessage, bool& Eccessiva);
};

} // namespace project
