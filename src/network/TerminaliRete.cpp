/*
 * Builds lookup tables of strip pieces and door units as they are added, then answers, by
 * connection id, what terminal lies at a pipe end. Each add appends to an owned vector and maps
 * every non-empty connection id to the index of the first piece or unit holding it, so a later
 * duplicate never replaces an earlier entry. Queries trim the id, look it up and fill a
 * DatiTerminale or a drawing number, returning the defaults when the id is unknown.
 */
#include "network/TerminaliRete.h"

namespace network
{

void TerminaliRete::AggiungiStriscia(const PezzoStriscia& Pezzo)
{
    const int i = int(strisce_.size());
    strisce_.push_back(Pezzo);
    for (int a = 0; a < 4; ++a) {
        const QString& id = Pezzo.Attacco[a];
        if (id.isEmpty())
            continue;
        // Only pieces with a strip row can be found by connection; a piece without one is still
        // stored and still adds to its line's drop.
        if (Pezzo.HaCalidorana && !perAttacco_.contains(id))
            perAttacco_.insert(id, i);
        if (a < 2 && Pezzo.HaCalidorana && !perAttacco12_.contains(id))
            perAttacco12_.insert(id, i);
    }
    // Every piece adds its drop to the sum kept for its strip row and line number. For example,
    // pieces of 1.5 and 2.0 on one line give 3.5, which Striscia returns for series strips.
    dpLinea_[qMakePair(Pezzo.ID_Calidorane, Pezzo.NumeroStriscia)] += Pezzo.DPStriscia;
}

void TerminaliRete::AggiungiUnita(const UnitaPorta& Unita)
{
    const int i = int(unita_.size());
    unita_.push_back(Unita);
    for (const QString& id : {Unita.IDGraficoAttacco1, Unita.IDGraficoAttacco2})
        if (!id.isEmpty() && !unitaPerAttacco_.contains(id))
            unitaPerAttacco_.insert(id, i);
}

DatiTerminale TerminaliRete::Striscia(const QString& IDAttacco, qint16 Tipo) const
{
    DatiTerminale d;
    const int i = perAttacco_.value(IDAttacco.trimmed(), -1);
    if (i < 0)
        return d;
    const PezzoStriscia& p = strisce_[std::size_t(i)];
    d.Trovato = true;
    d.TipoCollegato = p.TipoAndataRitorno;
    d.Numero = p.NumeroStrisciaSuDisegno;
    d.Portata = p.PortataLinea;
    // A series strip's drop depends on the network kind asked for; any other strip type gives its
    // own piece's drop whatever the kind.
    if (p.TipoAndataRitorno == 3 || p.TipoAndataRitorno == 4)
        d.DP = Tipo == 2 ? dpLinea_.value(qMakePair(p.ID_Calidorane, p.NumeroStriscia)) : 0;
    else
        d.DP = p.DPStriscia;
    return d;
}

QString TerminaliRete::NumeroStriscia(const QString& IDAttacco) const
{
    const int i = perAttacco12_.value(IDAttacco.trimmed(), -1);
    return i < 0 ? QStringLiteral(" ") : strisce_[std::size_t(i)].NumeroStrisciaSuDisegno;
}

DatiTerminale TerminaliRete::Unita(const QString& IDAttacco) const
{
    DatiTerminale d;
    const int i = unitaPerAttacco_.value(IDAttacco.trimmed(), -1);
    if (i < 0)
        return d;
    const UnitaPorta& u = unita_[std::size_t(i)];
    d.Trovato = true;
    d.TipoCollegato = 1000;
    d.Numero = u.NumeroAerotermoSuDisegno;
    d.DP = u.DpUSP;
    d.Portata = u.PortataUSP;
    return d;
}

QString TerminaliRete::NumeroUnita(const QString& IDAttacco) const
{
    const int i = unitaPerAttacco_.value(IDAttacco.trimmed(), -1);
    return i < 0 ? QStringLiteral(" ") : unita_[std::size_t(i)].NumeroAerotermoSuDisegno;
}

} // namespace network
