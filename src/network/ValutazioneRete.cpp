/*
 * Builds the five analysed networks of a drawn project in one pass. Valutazione owns a SeguiTubi
 * follower and a result, and Esegui evaluates supply, return, paired strips, D-series headers and
 * B-series links in that order. Each network resets the follower and its highlights and fills a
 * fresh tree. On success the tree replaces that network's empty root and its pipes are added to
 * the highlight list. A pipe loop thrown as AnelloTubi records the looped pipes in that network's
 * outcome and leaves its root empty. contatore_ is shared by every follow, so segment numbers stay
 * unique across one evaluation.
 */
#include "network/ValutazioneRete.h"

#include <QPair>
#include <algorithm>
#include <map>

namespace network
{

namespace
{

using LineaStriscia = QPair<qint32, qint32>; // ID_Calidorane, NumeroStriscia

class Valutazione
{
public:
    Valutazione(const DisegnoRete& d, const SeguiTubi::CalcoloAngoli& angoli)
        : d_(d), segui_(d.Tubi, d.Terminali, d.Unita, angoli)
    {
        // Every root starts as an empty list, so a network that fails or finds nothing still has a
        // tree in the result.
        for (auto& rete : r_.Reti)
            rete = std::make_shared<TrattiDalNodo>();
    }

    RisultatoValutazione Esegui()
    {
        AndataRitorno(Andata, 2);
        AndataRitorno(Ritorno, 3);
        Strisce(Abbinate, [this](TrattiDalNodo& t) { ReteAbbinate(t); });
        Strisce(DSerie, [this](TrattiDalNodo& t) { ReteDSerie(t); });
        Strisce(BSerie, [this](TrattiDalNodo& t) { ReteBSerie(t); });
        // The result is moved out, so one Valutazione yields one result; ValutaRete uses a
        // temporary for each call.
        return std::move(r_);
    }

private:
    void AndataRitorno(Rete rete, qint16 tipo);
    void Strisce(Rete rete, const std::function<void(TrattiDalNodo&)>& valuta);
    void ReteAbbinate(TrattiDalNodo& albero);
    void ReteDSerie(TrattiDalNodo& albero);
    void ReteBSerie(TrattiDalNodo& albero);
    std::map<LineaStriscia, std::vector<const PezzoStriscia*>> Linee(qint16 tipo) const;
    const AttaccoDisegnato* Attacco(const QString& id) const
    {
        // Ids are trimmed before the look-up; nullptr is returned when the connection is not
        // drawn.
        auto it = d_.Attacchi.constFind(id.trimmed());
        return it == d_.Attacchi.constEnd() ? nullptr : &*it;
    }
    // The trimmed code of a connection; empty when it is not drawn.
    QString Codice(const QString& id) const
    {
        const AttaccoDisegnato* a = Attacco(id);
        return a ? a->Testo.trimmed() : QString();
    }
    void Segui(double x, double y, qint16 tipo, TrattiDalNodo& albero, const QString& attacco)
    {
        segui_.SeguiTubiDalPunto(x, y, tipo, contatore_, albero, attacco);
    }

    const DisegnoRete& d_;
    SeguiTubi segui_;
    RisultatoValutazione r_;
    qint32 contatore_ = 1;
};

void Valutazione::AndataRitorno(Rete rete, qint16 tipo)
{
    segui_.NuovaRete();
    segui_.AzzeraEvidenziati();
    EsitoRete& esito = r_.Esiti[rete];
    // Only exactly one plant room is followed. None gives SenzaCentrale, and more than one gives
    // PiuCentrali.
    esito.NumeroCentrali = int(d_.Centrali.size());
    if (d_.Centrali.empty()) {
        esito.Esito = EsitoRete::SenzaCentrale;
        return;
    }
    if (d_.Centrali.size() > 1) {
        esito.Esito = EsitoRete::PiuCentrali;
        return;
    }
    auto albero = std::make_shared<TrattiDalNodo>();
    const auto [x, y] = d_.Centrali.front();
    try {
        // A true return counts as nothing found and leaves the root empty. The start point has no
        // connection id.
        if (segui_.SeguiTubiDalPunto(x, y, tipo, contatore_, *albero, QString())) {
            esito.Esito = EsitoRete::NienteTrovato;
            return;
        }
    } catch (const AnelloTubi& anello) {
        esito.Esito = EsitoRete::Anello;
        esito.TubiAnello = anello.Tubi();
        return;
    }
    // Every segment leaving the plant room (node 1), one counter.
    qint32 n = 2;
    auto& numeri = rete == Andata ? r_.NumeriAndata : r_.NumeriRitorno;
    bool primo = true;
    for (const auto& radice : *albero) {
        // Compacting first means only the nodes left after merging get numbers.
        radice->CompattaDiramazione();
        radice->AssegnaNumerazioneEstremi(1, n);
        // Only the first root writes the start label, so node 1 is labelled once. Labels are
        // offset by 0.2 drawing units of d_.Unita.
        radice->VisualizzaNumerazioneEstremi(primo, 0.2 * d_.Unita, numeri);
        primo = false;
    }
    esito.Esito = EsitoRete::Valutata;
    r_.Reti[rete] = albero;
    r_.Evidenziare += segui_.DaEvidenziare();
}

void Valutazione::Strisce(Rete rete, const std::function<void(TrattiDalNodo&)>& valuta)
{
    segui_.NuovaRete();
    segui_.AzzeraEvidenziati();
    EsitoRete& esito = r_.Esiti[rete];
    auto albero = std::make_shared<TrattiDalNodo>();
    try {
        valuta(*albero);
    } catch (const AnelloTubi& anello) {
        esito.Esito = EsitoRete::Anello;
        esito.TubiAnello = anello.Tubi();
        return;
    }
    // An empty tree leaves both the outcome and the root unchanged.
    if (albero->Count() == 0)
        return;
    esito.Esito = EsitoRete::Valutata;
    r_.Reti[rete] = albero;
    r_.Evidenziare += segui_.DaEvidenziare();
}

// Each paired line once (strip row and line number), from the pair-side
// connection of the piece whose return-side connection is a return one.
void Valutazione::ReteAbbinate(TrattiDalNodo& albero)
{
    std::vector<LineaStriscia> avviate;
    const QString *ritorno = nullptr, *coppia = nullptr;
    for (const PezzoStriscia& p : d_.Terminali.Strisce()) {
        if (p.Tipo != 2)
            continue;
        const LineaStriscia linea{p.ID_Calidorane, p.NumeroStriscia};
        if (std::find(avviate.begin(), avviate.end(), linea) != avviate.end())
            continue;
        // Verso 4 puts the return side at connection 0 and the pair side at connection 1; Verso 8
        // swaps them.
        if (p.Verso == 4) {
            ritorno = &p.Attacco[0];
            coppia = &p.Attacco[1];
        } else if (p.Verso == 8) {
            ritorno = &p.Attacco[1];
            coppia = &p.Attacco[0];
        }
        if (!ritorno || Codice(*ritorno) != QLatin1String("R"))
            continue;
        // The line is marked started as soon as its return connection reads R. If the pair-side
        // checks below then fail, later pieces of the same line are still not tried.
        avviate.push_back(linea);
        const AttaccoDisegnato* a = Attacco(*coppia);
        // The pair connection must be a drawn insert of the configured block, with a Descr of
        // "INSERT    " plus the block id, and must be labelled ABB.
        if (!a || d_.IDBloccoAttacco.isEmpty() ||
            a->Descr != QStringLiteral("INSERT    ") + d_.IDBloccoAttacco ||
            a->Testo.trimmed() != QLatin1String("ABB"))
            continue;
        // The start point is the insert position plus the block's connection offset, scaled by the
        // insert's VX2 and VY2. For example, VX1 10, PuntoAttaccoX 0.5 and VX2 2 give x = 11. The
        // pipes are followed as kind 3.
        Segui(a->VX1 + d_.PuntoAttaccoX * a->VX2, a->VY1 + d_.PuntoAttaccoY * a->VY2, 3, albero,
              *coppia);
    }
}

std::map<LineaStriscia, std::vector<const PezzoStriscia*>> Valutazione::Linee(qint16 tipo) const
{
    std::map<LineaStriscia, std::vector<const PezzoStriscia*>> linee;
    // Pieces with a NumeroStriscia below 1 belong to no line and are left out. The map returns
    // lines in (ID_Calidorane, NumeroStriscia) order.
    for (const PezzoStriscia& p : d_.Terminali.Strisce())
        if (p.Tipo == tipo && p.NumeroStriscia >= 1)
            linee[{p.ID_Calidorane, p.NumeroStriscia}].push_back(&p);
    for (auto& [linea, pezzi] : linee)
        std::stable_sort(pezzi.begin(), pezzi.end(),
                         [](const PezzoStriscia* a, const PezzoStriscia* b) {
                             return a->Progr_DSerie < b->Progr_DSerie;
                         });
    return linee;
}

// The header pipes from each piece's connections 3 and 4 to the next
// piece's 1 and 2, when both ends carry the same code.
void Valutazione::ReteDSerie(TrattiDalNodo& albero)
{
    for (const auto& [linea, pezzi] : Linee(3)) {
        for (std::size_t j = 0; j + 1 < pezzi.size(); ++j) {
            // Side 0 links connection 3 of a piece to connection 1 of the next; side 1 links
            // connection 4 to connection 2.
            for (int lato = 0; lato < 2; ++lato) {
                const QString& a = pezzi[j]->Attacco[2 + lato];
                const QString& b = pezzi[j + 1]->Attacco[lato];
                if (a.isEmpty() || b.isEmpty())
                    continue;
                const AttaccoDisegnato* da = Attacco(a);
                const AttaccoDisegnato* verso = Attacco(b);
                // The codes are compared untrimmed here, so both ends must match exactly. DSA is
                // followed as kind 5 and DSR as kind 6; any other code is not followed.
                if (!da || !verso || verso->Testo != da->Testo)
                    continue;
                const QString codice = da->Testo.trimmed();
                if (codice == QLatin1String("DSA"))
                    Segui(da->VX1, da->VY1, 5, albero, a);
                else if (codice == QLatin1String("DSR"))
                    Segui(da->VX1, da->VY1, 6, albero, a);
            }
        }
    }
}

// The link pipes between consecutive pieces, on alternating sides, walked
// from the end that does not carry the supply connection.
void Valutazione::ReteBSerie(TrattiDalNodo& albero)
{
    // Pezzi is a copy, so the reverse below affects only this walk.
    for (auto [linea, pezzi] : Linee(4)) {
        if (pezzi.size() < 2)
            continue;
        const QString codice1 = Codice(pezzi.front()->Attacco[0]);
        // The line is reversed when its first piece's connection 0 reads A, or reads BSE while
        // connection 1 reads A. The walk then starts at the end without the supply connection.
        if (codice1 == QLatin1String("A") ||
            (codice1 == QLatin1String("BSE") &&
             Codice(pezzi.front()->Attacco[1]) == QLatin1String("A")))
            std::reverse(pezzi.begin(), pezzi.end());
        // Lato is 1-based: 1 means connection 0 and 2 means connection 1. A value of 0 means no
        // BSE was found where the walk starts, so the line is skipped.
        int lato = 0;
        if (Codice(pezzi.front()->Attacco[0]) == QLatin1String("BSE"))
            lato = 1;
        else if (!Codice(pezzi.front()->Attacco[0]).isEmpty() &&
                 Codice(pezzi.front()->Attacco[1]) == QLatin1String("BSE"))
            lato = 2;
        if (lato == 0)
            continue;
        std::size_t c = 0;
        // The current piece c moves on only when its connection on this side reads BSE, but the
        // side flips on every step. For example, starting on side 1, step 1 links pieces 0 and 1
        // if piece 0's connection 0 reads BSE. Step 2 then checks connection 1 of piece 1. If a
        // BSE is missing, the next step looks at the other side of the same piece.
        for (std::size_t j = 1; j < pezzi.size(); ++j) {
            const QString& a = pezzi[c]->Attacco[lato - 1];
            if (Codice(a) == QLatin1String("BSE") && c + 1 < pezzi.size()) {
                ++c;
                const QString& b = pezzi[c]->Attacco[lato - 1];
                const AttaccoDisegnato* da = Attacco(a);
                const AttaccoDisegnato* verso = Attacco(b);
                if (!b.isEmpty() && da && verso && verso->Testo == da->Testo)
                    Segui(da->VX1, da->VY1, 7, albero, a);
            }
            lato = lato == 1 ? 2 : 1;
        }
    }
}

} // namespace

RisultatoValutazione ValutaRete(const DisegnoRete& Disegno, const SeguiTubi::CalcoloAngoli& Angoli)
{
    // A temporary evaluator runs once per call.
    return Valutazione(Disegno, Angoli).Esegui();
}

} // namespace network
