/*
 * Implements a network segment's own bookkeeping and the tree edits built on it.
 * CompattaDiramazione collects non-terminal segments depth first and merges from the deepest up
 * through UnisciTrattoFiglio. That merge takes over the child's far end and combines ids through
 * AccodaIDGrafici and bends through AddAngolo. AssegnaNumerazioneEstremi sets NodoIniziale and
 * NodoFinale, which VisualizzaNumerazioneEstremi and Nodi later read. CopiaSenzaFigli duplicates a
 * segment's fields but none of its children.
 */
#include "network/TrattoRete.h"

#include "network/PercorsoAlbero.h"

namespace network
{

TrattoRete::TrattoRete() = default;
TrattoRete::~TrattoRete() = default;

void TrattoRete::AddAngolo(qint16 Angolo, qint16 Numero)
{
    // An index outside 0 to NumeroAngoli-1 leaves all the counts untouched.
    if (Angolo < 0 || Angolo >= NumeroAngoli)
        return;
    angoli_[Angolo] = qint16(angoli_[Angolo] + Numero);
}

qint16 TrattoRete::GetNumAngoli(qint16 Angolo) const
{
    if (Angolo < 0 || Angolo >= NumeroAngoli)
        return 0;
    return angoli_[Angolo];
}

void TrattoRete::AzzeraAngoli()
{
    angoli_.fill(0);
}

void TrattoRete::AddIDGrafico(const QString& ID)
{
    // The list is assumed to hold at least one entry. An empty last entry is filled in place;
    // otherwise a new slot is appended first. Starting from [""], adding "a" gives ["a"], and
    // adding "b" next gives ["a", "b"].
    if (!idGrafici_.last().isEmpty())
        idGrafici_.append(QString());
    idGrafici_.last() = ID;
}

QString TrattoRete::GetIDGrafico(int Indice) const
{
    if (Indice < 0 || Indice >= idGrafici_.size())
        return QString();
    return idGrafici_.at(Indice);
}

void TrattoRete::AccodaIDGrafici(QStringList& Altri)
{
    // Only the last entry of a list can be empty, and the next id fills
    // it: adding the ids one by one is dropping this list's empty last
    // entry and joining the two. The longer list is kept and grown.
    if (idGrafici_.last().isEmpty())
        idGrafici_.removeLast();
    // Prepending this list's entries in reverse keeps the order this list first, then Altri. For
    // example, this ["a"] and Altri ["b", "c"] give ["a", "b", "c"].
    if (idGrafici_.size() < Altri.size()) {
        for (auto it = idGrafici_.crbegin(); it != idGrafici_.crend(); ++it)
            Altri.prepend(*it);
        idGrafici_ = std::move(Altri);
    } else {
        idGrafici_ += Altri;
    }
    // Altri is left holding the one empty entry that AddIDGrafico needs as a last entry.
    Altri = QStringList{QString()};
}

TrattiDalNodo& TrattoRete::Figli()
{
    // The child list is created on first use. A null TrattiAValle counts as childless in the walks
    // of this file.
    if (!TrattiAValle)
        TrattiAValle = std::make_unique<TrattiDalNodo>();
    return *TrattiAValle;
}

void TrattoRete::CompattaDiramazione()
{
    // Every segment after all those below it, without recursion: a chain
    // of pipes in series is as deep as it is long. The segments in depth-
    // first order (each before its children), then merged from the last.
    std::vector<TrattoRete*> ordine;
    std::vector<TrattoRete*> daVisitare{this};
    while (!daVisitare.empty()) {
        TrattoRete* t = daVisitare.back();
        daVisitare.pop_back();
        // Terminal and childless segments are never merge targets. Their children are not pushed
        // either.
        if (t->TrattoTerminale || !t->TrattiAValle)
            continue;
        ordine.push_back(t);
        for (const auto& figlio : *t->TrattiAValle)
            daVisitare.push_back(figlio.get());
    }
    // A segment's children are already compacted: a merged child hands up
    // children that never form a one-child chain again.
    for (auto it = ordine.rbegin(); it != ordine.rend(); ++it)
        if ((*it)->TrattiAValle->Count() == 1)
            (*it)->UnisciTrattoFiglio((*it)->TrattiAValle->Item(1));
}

void TrattoRete::UnisciTrattoFiglio(TrattoRete& Figlio)
{
    // The child's far-end data replaces this segment's: downstream sums, kind, terminal node and
    // terminal drop. Length and bends add up instead, so lengths 3 and 4.5 give 7.5.
    DPAValle = Figlio.DPAValle;
    PortataAValle = Figlio.PortataAValle;
    Tipologia = Figlio.Tipologia;
    TipoDiTratto = Figlio.TipoDiTratto;
    TipoNodoCollegato = Figlio.TipoNodoCollegato;
    IDGraficoNodoEstremo = Figlio.IDGraficoNodoEstremo;
    DPTerminale = Figlio.DPTerminale;
    Lunghezza += Figlio.Lunghezza;
    Curve += Figlio.Curve;
    // The end shared with the child moves to the child's other end.
    const auto uguali = [](double x1, double y1, double x2, double y2) {
        return x1 == x2 && y1 == y2;
    };
    // The shared end is found by exact coordinate equality, trying this segment's stop end first.
    // If no pair matches, both ends stay as they were.
    if (uguali(XStop, YStop, Figlio.XStart, Figlio.YStart)) {
        XStop = Figlio.XStop;
        YStop = Figlio.YStop;
    } else if (uguali(XStop, YStop, Figlio.XStop, Figlio.YStop)) {
        XStop = Figlio.XStart;
        YStop = Figlio.YStart;
    } else if (uguali(XStart, YStart, Figlio.XStart, Figlio.YStart)) {
        XStart = Figlio.XStop;
        YStart = Figlio.YStop;
    } else if (uguali(XStart, YStart, Figlio.XStop, Figlio.YStop)) {
        XStart = Figlio.XStart;
        YStart = Figlio.YStart;
    }
    TrattoTerminale = Figlio.TrattoTerminale;
    NumeroEstremoCollegato = Figlio.NumeroEstremoCollegato;
    NumeroEstremoCollegatoBAbb = Figlio.NumeroEstremoCollegatoBAbb;
    // Moves the child's ids after this segment's own, leaving the child's list with one empty
    // entry.
    AccodaIDGrafici(Figlio.idGrafici_);
    for (qint16 a = 0; a < NumeroAngoli; ++a)
        AddAngolo(a, Figlio.angoli_[a]);
    // The child's own children become this segment's; the child goes.
    const qint32 numeroFiglio = Figlio.IDUnivoco;
    std::unique_ptr<TrattiDalNodo> vecchia;
    // When the child has children, this segment's old list, which still holds the child, moves to
    // vecchia. It is destroyed on return, taking the child with it, so Figlio must not be used
    // after this call. Otherwise the child is removed by its IDUnivoco.
    if (!Figlio.TrattoTerminale && Figlio.TrattiAValle && Figlio.TrattiAValle->Count() > 0) {
        vecchia = std::move(TrattiAValle);
        TrattiAValle = std::move(Figlio.TrattiAValle);
    } else {
        TrattiAValle->RemoveItem(numeroFiglio);
    }
}

void TrattoRete::AssegnaNumerazioneEstremi(qint32 NumeroIniziale, qint32& Contatore)
{
    // A segment's far node is where its children start.
    const auto numera = [&Contatore](TrattoRete& t, TrattoRete* padre) {
        // A root gets NumeroIniziale, and every other segment starts at its parent's NodoFinale.
        // Terminal segments consume no number. With Contatore 10, a root gets end node 10, and its
        // non-terminal children get 11, 12 and so on in walk order, each starting at 10.
        if (padre)
            t.NodoIniziale = padre->NodoFinale;
        if (t.TrattoTerminale)
            return false;
        t.NodoFinale = Contatore++;
        return true;
    };
    NodoIniziale = NumeroIniziale;
    if (numera(*this, nullptr) && TrattiAValle)
        PercorriAlbero(*TrattiAValle, [&](TrattoRete& t, TrattoRete* padre) {
            // The walk starts at this segment's children, so a null padre means a direct child,
            // and this segment is used as its parent.
            return numera(t, padre ? padre : this);
        });
}

void TrattoRete::VisualizzaNumerazioneEstremi(bool Primo, double Offset,
                                              std::vector<TestoNodo>& Testi) const
{
    // Only the first call adds the start label. Each non-terminal segment then labels its stop
    // point, shifted by Offset on both axes.
    if (Primo)
        Testi.push_back({QString::number(NodoIniziale), XStart + Offset, YStart + Offset});
    const auto fine = [&](const TrattoRete& t) {
        if (t.TrattoTerminale)
            return false;
        Testi.push_back({QString::number(t.NodoFinale), t.XStop + Offset, t.YStop + Offset});
        return true;
    };
    if (fine(*this) && TrattiAValle)
        PercorriAlbero(*TrattiAValle, fine);
}

QString TrattoRete::Nodi() const
{
    const QString separatore = QStringLiteral(" - ");
    // A non-terminal segment gives its start and end nodes, e.g. "4 - 7". A terminal segment gives
    // the terminal's number, preceded by NumeroEstremoCollegatoBAbb when that is not a single
    // blank, or else by the start node, e.g. "4 - 12".
    if (!TrattoTerminale)
        return QString::number(NodoIniziale) + separatore + QString::number(NodoFinale);
    if (NumeroEstremoCollegatoBAbb != QLatin1String(" "))
        return NumeroEstremoCollegatoBAbb + separatore + NumeroEstremoCollegato;
    return QString::number(NodoIniziale) + separatore + NumeroEstremoCollegato;
}

std::unique_ptr<TrattoRete> TrattoRete::CopiaSenzaFigli() const
{
    auto c = std::make_unique<TrattoRete>();
    c->NumeroEstremoCollegatoBAbb = NumeroEstremoCollegatoBAbb;
    c->NumeroEstremoCollegato = NumeroEstremoCollegato;
    c->DPTerminale = DPTerminale;
    c->DPAbbinamento = DPAbbinamento;
    c->IDGraficoNodoEstremo = IDGraficoNodoEstremo;
    c->TipoNodoCollegato = TipoNodoCollegato;
    c->TipoDiTratto = TipoDiTratto;
    c->IDUnivoco = IDUnivoco;
    c->GiaAssegnato = GiaAssegnato;
    c->DITubo = DITubo;
    c->DETubo = DETubo;
    c->DNTubo = DNTubo;
    c->NomeTubo = NomeTubo;
    c->Velocita = Velocita;
    c->DPTubo = DPTubo;
    c->IDTuboScelto = IDTuboScelto;
    c->TuboImposto = TuboImposto;
    c->Bilanciato = Bilanciato;
    c->NodoFinale = NodoFinale;
    c->NodoIniziale = NodoIniziale;
    c->ID_TrattoPadre = ID_TrattoPadre;
    c->DPBilanciamento = DPBilanciamento;
    c->DPAValle = DPAValle;
    c->PortataAValle = PortataAValle;
    c->Tipologia = Tipologia;
    c->TrattoTerminale = TrattoTerminale;
    // Keeps whether a child list exists, but copies none of its children.
    if (TrattiAValle)
        c->TrattiAValle = std::make_unique<TrattiDalNodo>();
    c->ID_Tratto = ID_Tratto;
    c->AltreCurve = AltreCurve;
    c->Curve = Curve;
    c->CorrezLunghezza = CorrezLunghezza;
    c->Lunghezza = Lunghezza;
    c->YStop = YStop;
    c->XStop = XStop;
    c->YStart = YStart;
    c->XStart = XStart;
    c->angoli_ = angoli_;
    c->idGrafici_ = idGrafici_;
    return c;
}

} // namespace network
