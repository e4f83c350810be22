#include "network/Bilanciamento.h"

#include "network/PercorsoAlbero.h"
#include "network/TrattiDalNodo.h"
#include "network/TrattoRete.h"

#include <unordered_map>

namespace network
{

namespace
{

bool HaFigli(const TrattoRete& t)
{
    return t.TrattiAValle && t.TrattiAValle->Count() > 0;
}

// The drop from the segment's near end down, from the values it holds.
double Valore(const TrattoRete& t)
{
    if (t.TrattoTerminale)
        return t.DPTubo + t.DPBilanciamento + (ContaDPAValle(t) ? t.DPAValle : 0);
    return t.DPTubo + t.DPAValle + t.DPBilanciamento;
}

// A non-terminal segment's DPAValle from its children's values, which the
// balancing below it has already made final.
double ValoreDaiFigli(TrattoRete& t)
{
    double somma = 0;
    if (HaFigli(t))
        for (const auto& figlio : *t.TrattiAValle)
            somma += Valore(*figlio);
    t.DPAValle = HaFigli(t) ? somma / t.TrattiAValle->Count() : 0;
    return Valore(t);
}

void Indicizza(const TrattiDalNodo& lista, QHash<qint32, TrattoRete*>& tutti,
               QHash<qint32, TrattoRete*>& terminali)
{
    PercorriAlbero(lista, [&](TrattoRete& t) {
        if (!tutti.contains(t.ID_Tratto))
            tutti.insert(t.ID_Tratto, &t);
        if (!t.TrattoTerminale)
            return true;
        if (!terminali.contains(t.ID_Tratto))
            terminali.insert(t.ID_Tratto, &t);
        return false;
    });
}

} // namespace

IndiceTratti::IndiceTratti(const TrattiDalNodo& albero)
{
    Indicizza(albero, tutti_, terminali_);
}

bool AggiornaDpEPortata(const IndiceTratti& indice, qint32 ID_Tratto, double dp, double q)
{
    TrattoRete* t = indice.Terminale(ID_Tratto);
    if (!t)
        return false;
    t->DPTerminale = dp;
    t->DPAValle = t->DPAbbinamento + dp;
    t->PortataAValle = q;
    return true;
}

bool AssegnaDPAbbinamento(const IndiceTratti& indice, qint32 ID_Tratto, double dp)
{
    TrattoRete* t = indice.Terminale(ID_Tratto);
    if (!t)
        return false;
    t->DPAbbinamento = dp;
    t->DPAValle = t->DPTerminale + dp;
    return true;
}

bool ContaDPAValle(const TrattoRete& t)
{
    if (t.TipoDiTratto == 4)
        return false;
    return !(t.TipoDiTratto == 3 && (t.TipoNodoCollegato == 0 || t.TipoNodoCollegato == 1));
}

void CalcolaWTotale(TrattoRete& t)
{
    if (t.TrattoTerminale)
        return;
    double somma = 0;
    if (t.TrattiAValle)
        for (const auto& figlio : *t.TrattiAValle)
            somma += figlio->PortataAValle;
    t.PortataAValle = somma;
}

double CalcolaDPValle(TrattoRete& t)
{
    if (t.TrattoTerminale)
        return Valore(t);
    // Every inner segment below after its children.
    if (t.TrattiAValle)
        PercorriAlbero(
            *t.TrattiAValle, [](TrattoRete& u) { return !u.TrattoTerminale; },
            [](TrattoRete& u) {
                if (!u.TrattoTerminale)
                    ValoreDaiFigli(u);
            });
    return ValoreDaiFigli(t);
}

void AssegnaDPBilanciamento(TrattoRete& t, double x)
{
    const auto aggiungi = [x](TrattoRete& u) {
        if (!u.TrattoTerminale)
            return true;
        u.DPBilanciamento += x;
        return false;
    };
    if (aggiungi(t) && t.TrattiAValle)
        PercorriAlbero(*t.TrattiAValle, aggiungi);
}

bool CalcolaPerditeDiCarico(TrattoRete& t, const CatalogoTubi& catalogo, double j,
                            FallimentoDimensionamento* fallimento)
{
    DatiPerdite dati;
    dati.portata = t.PortataAValle;
    dati.lunghezza = t.Lunghezza;
    dati.correzLunghezza = t.CorrezLunghezza;
    dati.curve = t.Curve;
    dati.altreCurve = t.AltreCurve;
    dati.tuboImposto = t.TuboImposto;
    dati.idTuboScelto = t.IDTuboScelto;
    if (t.TuboImposto)
        t.GiaAssegnato = true;
    const RisultatoPerdite r = CalcolaPerdite(dati, catalogo, j);
    if (r.esito != EsitoPerdite::Calcolato) {
        if (fallimento && !fallimento->tratto)
            *fallimento = {&t, r.esito};
        return false;
    }
    t.IDTuboScelto = r.tubo->id;
    t.NomeTubo = r.tubo->nome;
    t.DNTubo = r.tubo->dnom;
    t.DITubo = float(r.tubo->dint);
    t.DETubo = float(r.tubo->dext);
    t.DPTubo = r.dpTubo;
    t.Velocita = r.velocita;
    return true;
}

namespace
{

// Balancing drops given to a whole subtree wait at its top segment until
// the tree is balanced, then go down to its terminals in one pass.
using Sospesi = std::unordered_map<TrattoRete*, double>;

// x more at every terminal below t: a terminal takes it at once; a
// segment with children counts it in its DPAValle (every child's value,
// and so their mean, rises by x) and keeps it for its children.
void AggiungiBilanciamento(TrattoRete& t, double x, Sospesi& sospesi)
{
    if (t.TrattoTerminale) {
        t.DPBilanciamento += x;
    } else if (HaFigli(t)) {
        t.DPAValle += x;
        sospesi[&t] += x;
    }
}

// Hands the kept drops down, parents before children.
void Distribuisci(const TrattiDalNodo& lista, Sospesi& sospesi)
{
    PercorriAlbero(lista, [&sospesi](TrattoRete& item) {
        if (item.TrattoTerminale || !HaFigli(item))
            return false;
        if (const auto it = sospesi.find(&item); it != sospesi.end()) {
            const double x = it->second;
            sospesi.erase(it);
            for (const auto& figlio : *item.TrattiAValle)
                AggiungiBilanciamento(*figlio, x, sospesi);
        }
        return true;
    });
}

// One list being balanced: the items begun, the highest drop among them
// and whether all so far got their pipe.
struct ListaInCorso {
    TrattiDalNodo* lista;
    int raggiunti = 0;
    double massimo = 0;
    bool riuscito = true;
};

// An inner segment of the list once the list of its children is balanced
// (or failed): its flow, pipe and drop.
void DopoIFigli(ListaInCorso& l, TrattoRete& t, bool figliRiusciti, const CatalogoTubi& catalogo,
                double j, FallimentoDimensionamento* fallimento)
{
    l.riuscito = figliRiusciti;
    if (!l.riuscito)
        return;
    CalcolaWTotale(t);
    l.riuscito = CalcolaPerditeDiCarico(t, catalogo, j, fallimento);
    if (!l.riuscito)
        return;
    const double d = ValoreDaiFigli(t);
    if (d > l.massimo)
        l.massimo = d;
}

// The items of the list in order, an inner one after its children's list;
// after the last item (or the first that got no pipe) each item reached
// takes the difference from the highest drop. The lists on the way down
// wait in a work list of their own: a chain in series is as deep as long.
bool BilanciaLista(TrattiDalNodo& lista, const CatalogoTubi& catalogo, double j,
                   FallimentoDimensionamento* fallimento, Sospesi& sospesi)
{
    std::vector<ListaInCorso> pila{{&lista}};
    for (;;) {
        ListaInCorso& l = pila.back();
        if (l.riuscito && l.raggiunti < l.lista->Count()) {
            TrattoRete& t = l.lista->Item(++l.raggiunti);
            if (t.TrattoTerminale || t.Bilanciato) {
                l.riuscito = CalcolaPerditeDiCarico(t, catalogo, j, fallimento);
                const double d = CalcolaDPValle(t);
                if (d > l.massimo)
                    l.massimo = d;
            } else if (t.TrattiAValle) {
                pila.push_back({t.TrattiAValle.get()});
            } else {
                DopoIFigli(l, t, true, catalogo, j, fallimento);
            }
            continue;
        }
        int posizione = 0;
        for (const auto& item : *l.lista) {
            // The items the first pass did not reach are evaluated whole.
            const double d = ++posizione <= l.raggiunti ? Valore(*item) : CalcolaDPValle(*item);
            if (l.massimo - d != 0)
                AggiungiBilanciamento(*item, l.massimo - d, sospesi);
        }
        const bool riuscito = l.riuscito;
        pila.pop_back();
        if (pila.empty())
            return riuscito;
        ListaInCorso& padre = pila.back();
        DopoIFigli(padre, padre.lista->Item(padre.raggiunti), riuscito, catalogo, j, fallimento);
    }
}

} // namespace

bool Bilanciati(TrattiDalNodo& lista, const CatalogoTubi& catalogo, double j,
                FallimentoDimensionamento* fallimento)
{
    Sospesi sospesi;
    const bool riuscito = BilanciaLista(lista, catalogo, j, fallimento, sospesi);
    Distribuisci(lista, sospesi);
    return riuscito;
}

void CalcolaCollegamenti(TrattiDalNodo& lista, const CatalogoTubi& catalogo, double j,
                         std::vector<FallimentoDimensionamento>* fallimenti)
{
    for (const auto& item : lista) {
        FallimentoDimensionamento f;
        if (!CalcolaPerditeDiCarico(*item, catalogo, j, &f) && fallimenti)
            fallimenti->push_back(f);
    }
}

} // namespace network
