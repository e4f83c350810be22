#include "network/Bilanciamento.h"

#include "network/TrattiDalNodo.h"
#include "network/TrattoRete.h"

#include <unordered_map>

namespace network
{

namespace
{

void Indicizza(const TrattiDalNodo& lista, QHash<qint32, TrattoRete*>& tutti,
               QHash<qint32, TrattoRete*>& terminali)
{
    for (const auto& t : lista) {
        if (!tutti.contains(t->ID_Tratto))
            tutti.insert(t->ID_Tratto, t.get());
        if (t->TrattoTerminale) {
            if (!terminali.contains(t->ID_Tratto))
                terminali.insert(t->ID_Tratto, t.get());
        } else if (t->TrattiAValle) {
            Indicizza(*t->TrattiAValle, tutti, terminali);
        }
    }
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
        return t.DPTubo + t.DPBilanciamento + (ContaDPAValle(t) ? t.DPAValle : 0);
    double somma = 0;
    int figli = 0;
    if (t.TrattiAValle)
        for (const auto& figlio : *t.TrattiAValle) {
            somma += CalcolaDPValle(*figlio);
            ++figli;
        }
    t.DPAValle = figli > 0 ? somma / figli : 0;
    return t.DPTubo + t.DPAValle + t.DPBilanciamento;
}

void AssegnaDPBilanciamento(TrattoRete& t, double x)
{
    if (t.TrattoTerminale) {
        t.DPBilanciamento += x;
        return;
    }
    if (t.TrattiAValle)
        for (const auto& figlio : *t.TrattiAValle)
            AssegnaDPBilanciamento(*figlio, x);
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
    for (const auto& item : lista) {
        if (item->TrattoTerminale || !HaFigli(*item))
            continue;
        if (const auto it = sospesi.find(item.get()); it != sospesi.end()) {
            const double x = it->second;
            sospesi.erase(it);
            for (const auto& figlio : *item->TrattiAValle)
                AggiungiBilanciamento(*figlio, x, sospesi);
        }
        Distribuisci(*item->TrattiAValle, sospesi);
    }
}

bool BilanciaLista(TrattiDalNodo& lista, const CatalogoTubi& catalogo, double j,
                   FallimentoDimensionamento* fallimento, Sospesi& sospesi)
{
    double massimo = 0;
    bool riuscito = true;
    int raggiunti = 0;
    for (const auto& item : lista) {
        TrattoRete& t = *item;
        ++raggiunti;
        bool valutato = false;
        double d = 0;
        if (t.TrattoTerminale || t.Bilanciato) {
            riuscito = CalcolaPerditeDiCarico(t, catalogo, j, fallimento);
            d = CalcolaDPValle(t);
            valutato = true;
        } else {
            riuscito =
                !t.TrattiAValle || BilanciaLista(*t.TrattiAValle, catalogo, j, fallimento, sospesi);
            if (riuscito) {
                CalcolaWTotale(t);
                riuscito = CalcolaPerditeDiCarico(t, catalogo, j, fallimento);
                if (riuscito) {
                    d = ValoreDaiFigli(t);
                    valutato = true;
                }
            }
        }
        if (valutato && d > massimo)
            massimo = d;
        if (!riuscito)
            break;
    }
    int posizione = 0;
    for (const auto& item : lista) {
        // The items the first pass did not reach are evaluated whole.
        const double d = ++posizione <= raggiunti ? Valore(*item) : CalcolaDPValle(*item);
        if (massimo - d != 0)
            AggiungiBilanciamento(*item, massimo - d, sospesi);
    }
    return riuscito;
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
