/*
 * Holds the owned, ordered segments that leave one node, and the operations that search, walk or
 * edit the tree below them. Checked 1-based positions map to vector indices. Estrai and Accoda
 * move ownership of a segment out of one list and into another. Cerca never descends below a
 * segment marked terminal, and the destructor and Cerca use explicit stacks instead of recursion.
 */
#include "network/TrattiDalNodo.h"

#include "network/PercorsoAlbero.h"
#include "network/TrattoRete.h"
#include "platform/Errore.h"

#include <algorithm>
#include <iterator>

namespace network
{

TrattiDalNodo::TrattiDalNodo() = default;

TrattiDalNodo::~TrattiDalNodo()
{
    // A chain of pipes in series is as deep as it is long: each segment's
    // children are taken out before it goes, so no destructor reaches down.
    Contenitore daLiberare = std::move(tratti_);
    // Each pass frees one segment after its children have been moved onto this stack. That
    // segment's own list is then empty, so no destructor ever reaches more than one level down.
    while (!daLiberare.empty()) {
        std::unique_ptr<TrattoRete> tratto = std::move(daLiberare.back());
        daLiberare.pop_back();
        if (tratto && tratto->TrattiAValle) {
            Contenitore& figli = tratto->TrattiAValle->tratti_;
            std::move(figli.begin(), figli.end(), std::back_inserter(daLiberare));
            figli.clear();
        }
    }
}

TrattoRete& TrattiDalNodo::Add()
{
    tratti_.push_back(std::make_unique<TrattoRete>());
    return *tratti_.back();
}

static void ControllaPosizione(int Posizione, int Numero)
{
    // Positions are 1-based. For a list of 3, positions 1 to 3 pass while 0 or 4 throw, and an
    // empty list rejects every position.
    if (Posizione < 1 || Posizione > Numero)
        throw platform::Errore(
            platform::codici::ChiamataNonValida,
            QStringLiteral("Segment position %1 outside 1 to %2").arg(Posizione).arg(Numero));
}

TrattoRete& TrattiDalNodo::Item(int Posizione) const
{
    ControllaPosizione(Posizione, Count());
    return *tratti_[std::size_t(Posizione - 1)];
}

void TrattiDalNodo::Remove(int Posizione)
{
    Estrai(Posizione);
}

void TrattiDalNodo::RemoveItem(qint32 Numero)
{
    // Erasing destroys the matching segment together with everything below it.
    auto it = std::find_if(tratti_.begin(), tratti_.end(),
                           [Numero](const auto& t) { return t->IDUnivoco == Numero; });
    if (it != tratti_.end())
        tratti_.erase(it);
}

std::unique_ptr<TrattoRete> TrattiDalNodo::Estrai(int Posizione)
{
    ControllaPosizione(Posizione, Count());
    auto it = tratti_.begin() + (Posizione - 1);
    // The pointer is moved out before the erase so that the segment survives it. The erase then
    // shifts the later items down one place.
    std::unique_ptr<TrattoRete> tratto = std::move(*it);
    tratti_.erase(it);
    return tratto;
}

void TrattiDalNodo::Accoda(std::unique_ptr<TrattoRete> Tratto)
{
    tratti_.push_back(std::move(Tratto));
}

TrattoRete* TrattiDalNodo::Cerca(qint32 ID_Tratto) const
{
    // Depth first without recursion, each list's items kept in reverse so
    // that the first comes off first.
    std::vector<TrattoRete*> daVisitare;
    const auto accoda = [&daVisitare](const Contenitore& lista) {
        for (auto it = lista.rbegin(); it != lista.rend(); ++it)
            daVisitare.push_back(it->get());
    };
    accoda(tratti_);
    while (!daVisitare.empty()) {
        TrattoRete* t = daVisitare.back();
        daVisitare.pop_back();
        // The match is tested before any descent, so a segment is found ahead of its children.
        // When numbers repeat, the first hit in depth-first order is returned.
        if (t->ID_Tratto == ID_Tratto)
            return t;
        if (!t->TrattoTerminale && t->TrattiAValle)
            accoda(t->TrattiAValle->tratti_);
    }
    return nullptr;
}

void TrattiDalNodo::PerOgniTratto(const std::function<void(TrattoRete&)>& Azione) const
{
    PercorriAlbero(*this, [&Azione](TrattoRete& t) {
        Azione(t);
        return !t.TrattoTerminale;
    });
}

bool TrattiDalNodo::MemorizzaCorrezioni(qint32 ID_Tratto, double Lunghezza, double CorrezLunghezza,
                                        double AltreCurve)
{
    TrattoRete* t = Cerca(ID_Tratto);
    if (!t)
        return false;
    t->Lunghezza = Lunghezza;
    t->CorrezLunghezza = CorrezLunghezza;
    t->AltreCurve = AltreCurve;
    return true;
}

void TrattiDalNodo::AzzeraCalcoliPrecedenti(bool Completo)
{
    PercorriAlbero(*this, [Completo](TrattoRete& t) {
        t.Bilanciato = false;
        t.DPBilanciamento = 0;
        t.DPAbbinamento = 0;
        t.DPTubo = 0;
        t.Velocita = 0;
        // Without Completo the chosen and imposed pipe survive the reset.
        if (Completo) {
            t.DNTubo.clear();
            t.NomeTubo.clear();
            t.IDTuboScelto = 0;
            t.TuboImposto = false;
            t.GiaAssegnato = false;
        }
        if (t.TrattoTerminale) {
            // DPAbbinamento was just zeroed, so a terminal segment's downstream drop ends equal to
            // its DPTerminale.
            t.DPAValle = t.DPAbbinamento + t.DPTerminale;
            return false;
        }
        // Non-terminal segments lose both their downstream drop and their downstream flow.
        t.DPAValle = 0;
        t.PortataAValle = 0;
        return true;
    });
}

bool TrattiDalNodo::SalvaCodiceTubo(qint32 ID_Tratto, qint32 IDTubo)
{
    TrattoRete* t = Cerca(ID_Tratto);
    if (!t)
        return false;
    t->IDTuboScelto = IDTubo;
    t->TuboImposto = true;
    return true;
}

qint32 TrattiDalNodo::CercaCodiceTubo(qint32 ID_Tratto) const
{
    const TrattoRete* t = Cerca(ID_Tratto);
    // A found segment whose IDTuboScelto is 0 gives the same result as no segment found.
    return t ? t->IDTuboScelto : 0;
}

void TrattiDalNodo::SetBilanciata(bool Bilanciata)
{
    // Only the direct items are set; deeper segments keep their flag.
    for (const auto& t : tratti_)
        t->Bilanciato = Bilanciata;
}

} // namespace network
