#include "network/Bilanciamento.h"

#include "network/TrattiDalNodo.h"
#include "network/TrattoRete.h"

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
    return !(t.TipoDiTratto == 3 &&
             (t.TipoNodoCollegato == 0 || t.TipoNodoCollegato == 1 || t.TipoNodoCollegato == 1000));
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

bool Bilanciati(TrattiDalNodo& lista, const CatalogoTubi& catalogo, double j,
                FallimentoDimensionamento* fallimento)
{
    double massimo = 0;
    bool riuscito = true;
    for (const auto& item : lista) {
        TrattoRete& t = *item;
        bool valutato = false;
        double d = 0;
        if (t.TrattoTerminale || t.Bilanciato) {
            riuscito = CalcolaPerditeDiCarico(t, catalogo, j, fallimento);
            d = CalcolaDPValle(t);
            valutato = true;
        } else {
            riuscito = !t.TrattiAValle || Bilanciati(*t.TrattiAValle, catalogo, j, fallimento);
            if (riuscito) {
                CalcolaWTotale(t);
                riuscito = CalcolaPerditeDiCarico(t, catalogo, j, fallimento);
                if (riuscito) {
                    d = CalcolaDPValle(t);
                    valutato = true;
                }
            }
        }
        if (valutato && d > massimo)
            massimo = d;
        if (!riuscito)
            break;
    }
    for (const auto& item : lista) {
        const double d = CalcolaDPValle(*item);
        if (massimo - d != 0)
            AssegnaDPBilanciamento(*item, massimo - d);
    }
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
