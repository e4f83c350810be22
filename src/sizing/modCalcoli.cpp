/*
 * Sizes the heating lines of a strip from the mean water-to-room temperature difference and a
 * model's coefficients, giving line output, flow, spacing, pressure drop and water content. The
 * line count is either derived from the requirement or taken as given. The entries run
 * ControllaDati, ControllaModello and ControllaLineeDate as they need them, read sub-zone lengths
 * through LeggiSottozone, compute with CalcolaModello and scale the pressure drop for the special
 * execution last. The archive variants pick one model from a list; the name variants first load
 * the models from the archive in app::IMPOSTAZIONI.ARCHIVIOTH. Every refused input and every
 * non-finite result is thrown as platform::Errore.
 */
#include "sizing/modCalcoli.h"

#include "app/Impostazioni.h"
#include "app/NumeriLingua.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "platform/Errore.h"
#include "sizing/ArchivioCalidorane.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sizing::modCalcoli
{
namespace
{

using platform::Errore;
namespace codici = platform::codici;

// W to kcal/h: heat in W * 0.86 / DT is a water flow in kg/h.
constexpr double WInKcalh = 0.86;
// The special execution (above 100 C) has a higher pressure drop.
constexpr double FattoreEsecuzioneSpeciale = 1.5;

// Quantities named when they leave the range of numbers.
enum class Quantita {
    // Each value is the text key of the quantity's name, which ControllaFinito puts in the
    // overflow message.
    DifferenzaTemperatura = 1003,
    ResaLinea = 1004,
    Resa = 1005,
    Portata = 1006,
    Interasse = 1007,
    PerditaCarico = 1008,
    ContenutoAcqua = 1009,
    NumeroDiLinee = 1010,
    ResaAggiuntiva = 1011,
};

// Every refusal in this file throws; being noreturn, callers need no value after it.
[[noreturn]] void Rifiuta(int numero, const QString& descrizione)
{
    throw Errore(numero, descrizione);
}

// Catches both infinity and NaN, such as pow of a huge difference or a quotient over a zero flow.
void ControllaFinito(double valore, Quantita quantita)
{
    if (!std::isfinite(valore))
        Rifiuta(codici::Overflow,
                app::CaricaTesto(1002).arg(app::CaricaTesto(int(quantita)))); // "%1 is outside ..."
}

// Connection types 0 and 3 take the KdpCollD coefficient and may use sub-zone lengths; types 1, 2
// and 4 take KdpCollB.
bool AttaccoD(int tipoAttacco)
{
    return tipoAttacco == 0 || tipoAttacco == 3;
}

// Mean water-to-room temperature difference; checks the temperatures and the
// other inputs every calculation relies on.
double ControllaDati(const DatiStriscia& d)
{
    // DT is checked before the mean difference because that difference uses DT / 2; zero would
    // divide the flow in CalcolaModello.
    if (d.DT == 0)
        Rifiuta(codici::DivisionePerZero, app::CaricaTesto(1012));
    if (d.DT < 0)
        Rifiuta(codici::ChiamataNonValida, app::CaricaTesto(1013));
    // Flow temperature less half the drop, less the room: 45 - 10 / 2 - 20 gives 20.
    const double dT = d.TempMandata - d.DT / 2 - d.TempAmbiente;
    // Written as !(dT > 0) so NaN is refused as well as zero and negative.
    if (!(dT > 0))
        Rifiuta(codici::ChiamataNonValida, app::CaricaTesto(1014).arg(app::NumeroInLingua(dT, 2)));
    // Single or double lines: any other multiplicity is no layout.
    if (d.ValoreY < 1 || d.ValoreY > 2)
        Rifiuta(codici::ChiamataNonValida, app::CaricaTesto(1015).arg(d.ValoreY));
    if (d.Fabbisogno < 0)
        Rifiuta(codici::ChiamataNonValida, app::CaricaTesto(1016));
    if (d.LunghezzaLinee < 0)
        Rifiuta(codici::ChiamataNonValida, app::CaricaTesto(1017));
    if (d.TipoAttacco < 0 || d.TipoAttacco > 4)
        Rifiuta(codici::ChiamataNonValida, app::CaricaTesto(1018).arg(d.TipoAttacco));
    // Checked last: very large temperatures pass the sign tests yet may not be finite.
    ControllaFinito(dT, Quantita::DifferenzaTemperatura);
    return dT;
}

void ControllaModello(const DatiModello& m)
{
    // Ntubi divides the flow per tube in CalcolaModello. The ID must fit qint16 because
    // CalcolaModello casts it into IDModello.
    if (m.Ntubi < 1)
        Rifiuta(codici::DivisionePerZero,
                app::CaricaTesto(1019).arg(m.Modello, QString::number(m.ID)));
    if (m.ID < std::numeric_limits<qint16>::min() || m.ID > std::numeric_limits<qint16>::max())
        Rifiuta(codici::Overflow, app::CaricaTesto(1020).arg(QString::number(m.ID), m.Modello));
}

void ControllaLineeDate(int nLinee)
{
    if (nLinee < 1)
        Rifiuta(codici::ChiamataNonValida, app::CaricaTesto(1021).arg(nLinee));
}

// Steps 2-4: output of one line of the model, with ValoreY.
double ResaLineaModello(const DatiModello& m, const DatiStriscia& d, double dT, double lunghezza)
{
    // C1 * ValoreY * dT^N1 * length: with C1 2, ValoreY 1, dT 20, N1 1 and 10 m this gives 400.
    const double resa = m.C1 * d.ValoreY * std::pow(dT, m.N1) * lunghezza;
    ControllaFinito(resa, Quantita::ResaLinea);
    return resa;
}

// Steps 2-14 and 16-17 for one model and n lines; step 15 is left to the caller.
struct Calcolo {
    RisultatoCalcolo risultato;
    double resaLinea = 0;
};

// Flow per line is Fabbisogno * 0.86 / (n * DT): 8000 W, 4 lines and DT 10 give 172 kg/h. With
// connection type 4 the lines run in series, so the total flow and the pressure drop length are
// both n times those of one line.
Calcolo CalcolaModello(const DatiModello& m, int n, const DatiStriscia& d, double dT,
                       const Circuiti& c)
{
    const double resaLinea = ResaLineaModello(m, d, dT, c.LunghezzaLinee);
    const double portataLinea = d.Fabbisogno * WInKcalh / (n * d.DT);
    const bool serieB = d.TipoAttacco == 4;

    RisultatoCalcolo r;
    r.Portata = serieB ? n * portataLinea : portataLinea;
    // The extra output C2 * dT^N2 is added once per strip, not per line.
    const double resaAggiuntiva = m.C2 * std::pow(dT, m.N2);
    r.PortataTubo = r.Portata / m.Ntubi;
    // In double: a product of two ints could wrap to a negative spacing.
    r.InterasseLinee = d.LarghezzaZona / (double(d.ValoreY) * n);

    r.Resa = n * resaLinea + resaAggiuntiva;

    const double k = AttaccoD(d.TipoAttacco) ? m.KdpCollD : m.KdpCollB;
    const double lunghezzaDp = serieB ? n * c.LunghezzaLinee : c.LunghezzaLinee;
    r.DpLinea = std::pow(portataLinea, m.Espdp) * k * lunghezzaDp * d.ValoreY;

    // Water per metre of line by execution, plus one collector's content per sub-zone; the whole
    // is multiplied by ValoreY for double lines.
    const double acquaMetro = d.TipoEsecuzione == 0 ? m.ContH2O_ST : m.ContH2O_SP;
    r.ContH2O =
        (n * c.LunghezzaLinee * acquaMetro + c.NumeroSottozone * m.ContH2O_Coll) * d.ValoreY;
    r.IDModello = static_cast<qint16>(m.ID);
    r.NLinee = n;
    r.LarghezzaStriscia = m.Larghezza;

    // The checks run after every field is set, so the message names the first non-finite quantity
    // in this order.
    ControllaFinito(r.Resa, Quantita::Resa);
    ControllaFinito(r.Portata, Quantita::Portata);
    ControllaFinito(r.InterasseLinee, Quantita::Interasse);
    ControllaFinito(r.DpLinea, Quantita::PerditaCarico);
    ControllaFinito(r.ContH2O, Quantita::ContenutoAcqua);
    return {r, resaLinea};
}

// Step 5: the number of lines computed from the requirement.
int LineeCalcolate(const DatiModello& m, const DatiStriscia& d, double dT, const Circuiti& c)
{
    // A zero or negative requirement has no line count and is refused before any output is worked
    // out.
    if (d.Fabbisogno <= 0)
        Rifiuta(codici::ChiamataNonValida, app::CaricaTesto(1022));
    const double resaLinea = ResaLineaModello(m, d, dT, c.LunghezzaLinee);
    if (resaLinea <= 0)
        Rifiuta(codici::DivisionePerZero, app::CaricaTesto(1023).arg(m.Modello));
    // NumeroLinee never returns less than 1.
    return NumeroLinee(d.Fabbisogno, resaLinea);
}

// Only a non-zero execution scales the pressure drop by 1.5. CalcolaModello leaves it unscaled so
// each entry applies the factor exactly once, after its choice.
void ApplicaEsecuzione(RisultatoCalcolo& r, const DatiStriscia& d)
{
    if (d.TipoEsecuzione != 0)
        r.DpLinea *= FattoreEsecuzioneSpeciale;
}

// IDModello -1 marks that no model was chosen; the other fields keep their defaults.
RisultatoCalcolo NessunModello()
{
    RisultatoCalcolo r;
    r.IDModello = -1;
    return r;
}

} // namespace

// Whole lines needed, at least 1: 8000 / 2000 gives 4, 8600 / 2000 gives 5. A zero or negative
// requirement yields ceil of a value at or below 0, which std::max raises to 1.
int NumeroLinee(double fabbisogno, double resaLinea)
{
    if (!(resaLinea > 0))
        Rifiuta(codici::DivisionePerZero, app::CaricaTesto(1024));
    const double quoziente = fabbisogno / resaLinea;
    ControllaFinito(quoziente, Quantita::NumeroDiLinee);
    // Rounding noise must not add a line to an exact quotient.
    const double n = std::ceil(quoziente - 1e-9 * std::max(1.0, quoziente));
    // The count must fit qint16, matching the fields that store it.
    if (n > std::numeric_limits<qint16>::max())
        Rifiuta(codici::Overflow, app::CaricaTesto(1025).arg(n, 0, 'f', 0));
    return std::max(1, static_cast<int>(n));
}

// By default the strip's own line length and one sub-zone. For a D connection whose last sub-zone
// has a positive LunghezzaCalid, the sum of all LunghezzaCalid and the sub-zone count: 10, 12 and
// 8 give 30 m and 3. Negative lengths are refused even when unused.
Circuiti LeggiSottozone(const DatiStriscia& dati, const std::vector<LunghezzaSottozona>& sottozone)
{
    for (const LunghezzaSottozona& s : sottozone)
        if (s.Lunghezza < 0 || s.LunghezzaCalid < 0)
            Rifiuta(codici::ChiamataNonValida, app::CaricaTesto(1026));
    Circuiti c{dati.LunghezzaLinee, 1};
    // Only the last sub-zone's LunghezzaCalid decides whether the sub-zone lengths are used.
    if (AttaccoD(dati.TipoAttacco) && !sottozone.empty() && sottozone.back().LunghezzaCalid > 0) {
        c.LunghezzaLinee = 0;
        for (const LunghezzaSottozona& s : sottozone)
            c.LunghezzaLinee += s.LunghezzaCalid;
        c.NumeroSottozone = static_cast<int>(sottozone.size());
    }
    return c;
}

// Every model gets its own line count from the requirement; the one chosen is the widest spacing
// still below the installation height.
RisultatoCalcolo CalcolaLineeArchivio(const std::vector<DatiModello>& modelli,
                                      const DatiStriscia& dati,
                                      const std::vector<LunghezzaSottozona>& sottozone)
{
    const Circuiti c = LeggiSottozone(dati, sottozone);
    const double dT = ControllaDati(dati);
    // LeggiSottozone runs first, so a negative sub-zone length is reported before bad
    // temperatures; a zero length would give zero output and is refused here instead.
    if (c.LunghezzaLinee <= 0)
        Rifiuta(codici::DivisionePerZero, app::CaricaTesto(1027));

    // The widest spacing below the height, the first met on equal spacing;
    // failing that, the narrowest spacing.
    const RisultatoCalcolo* sottoAltezza = nullptr;
    const RisultatoCalcolo* piuStretto = nullptr;
    // Reserved and filled before any pointer into it is taken, so no reallocation can move the
    // results the pointers name.
    std::vector<RisultatoCalcolo> risultati;
    risultati.reserve(modelli.size());
    for (const DatiModello& m : modelli) {
        ControllaModello(m);
        risultati.push_back(
            CalcolaModello(m, LineeCalcolate(m, dati, dT, c), dati, dT, c).risultato);
    }
    for (const RisultatoCalcolo& r : risultati) {
        // Strict comparisons keep the first result on equal spacing: with height 2.5 and spacings
        // 0.3, 0.5, 0.5 and 3, the first 0.5 is chosen.
        if (r.InterasseLinee < dati.AltezzaInstallazione &&
            (!sottoAltezza || r.InterasseLinee > sottoAltezza->InterasseLinee))
            sottoAltezza = &r;
        if (!piuStretto || r.InterasseLinee < piuStretto->InterasseLinee)
            piuStretto = &r;
    }
    const RisultatoCalcolo* scelto = sottoAltezza ? sottoAltezza : piuStretto;
    // Only an empty model list leaves nothing chosen.
    if (!scelto)
        return NessunModello();
    RisultatoCalcolo r = *scelto;
    ApplicaEsecuzione(r, dati);
    return r;
}

// The line count is given; the chosen model has the lowest line output that still reaches
// Fabbisogno / nLinee, else the highest output of all.
RisultatoCalcolo CalcolaArchivio(const std::vector<DatiModello>& modelli, int nLinee,
                                 const DatiStriscia& dati,
                                 const std::vector<LunghezzaSottozona>& sottozone)
{
    ControllaLineeDate(nLinee);
    const Circuiti c = LeggiSottozone(dati, sottozone);
    const double dT = ControllaDati(dati);
    // 8000 W over 4 lines needs 2000 W from each line, compared against resaLinea, which includes
    // ValoreY.
    const double resaRichiesta = dati.Fabbisogno / nLinee;

    // Visited from the last model to the first, so that on equal output the
    // one nearer the start of the list is kept.
    std::vector<Calcolo> calcoli;
    calcoli.reserve(modelli.size());
    for (auto it = modelli.rbegin(); it != modelli.rend(); ++it) {
        ControllaModello(*it);
        calcoli.push_back(CalcolaModello(*it, nLinee, dati, dT, c));
    }
    const Calcolo* minimoSufficiente = nullptr;
    const Calcolo* massimo = nullptr;
    for (const Calcolo& k : calcoli) {
        if (k.resaLinea >= resaRichiesta &&
            (!minimoSufficiente || k.resaLinea <= minimoSufficiente->resaLinea))
            minimoSufficiente = &k;
        if (!massimo || k.resaLinea >= massimo->resaLinea)
            massimo = &k;
    }
    const Calcolo* scelto = minimoSufficiente ? minimoSufficiente : massimo;
    if (!scelto)
        return NessunModello();
    RisultatoCalcolo r = scelto->risultato;
    ApplicaEsecuzione(r, dati);
    return r;
}

// One named model, its line count derived from the requirement; a zero line length is refused
// before LineeCalcolate.
RisultatoCalcolo CalcolaLineeModello(const DatiModello& modello, const DatiStriscia& dati,
                                     const std::vector<LunghezzaSottozona>& sottozone)
{
    const Circuiti c = LeggiSottozone(dati, sottozone);
    const double dT = ControllaDati(dati);
    ControllaModello(modello);
    if (c.LunghezzaLinee <= 0)
        Rifiuta(codici::DivisionePerZero, app::CaricaTesto(1027));
    RisultatoCalcolo r =
        CalcolaModello(modello, LineeCalcolate(modello, dati, dT, c), dati, dT, c).risultato;
    ApplicaEsecuzione(r, dati);
    return r;
}

// One model with a given line count; no length check here, so a zero length gives zero output
// rather than an error.
RisultatoCalcolo CalcolaResaModello(const DatiModello& modello, int nLinee,
                                    const DatiStriscia& dati,
                                    const std::vector<LunghezzaSottozona>& sottozone)
{
    ControllaLineeDate(nLinee);
    const Circuiti c = LeggiSottozone(dati, sottozone);
    const double dT = ControllaDati(dati);
    ControllaModello(modello);
    RisultatoCalcolo r = CalcolaModello(modello, nLinee, dati, dT, c).risultato;
    ApplicaEsecuzione(r, dati);
    return r;
}

// One piece of strip with its own LunghezzaLinee and no sub-zones. Unlike CalcolaModello,
// ResaLinea here has no ValoreY factor, while DpLinea does.
ResaStriscia CalcolaResaStriscia(const DatiModello& modello, int nLinee, const DatiStriscia& dati)
{
    ControllaLineeDate(nLinee);
    const double dT = ControllaDati(dati);
    ControllaModello(modello);

    ResaStriscia r;
    r.ResaLinea = modello.C1 * std::pow(dT, modello.N1) * dati.LunghezzaLinee;
    r.ResaAggiuntiva = modello.C2 * std::pow(dT, modello.N2);
    // Flow per line over the given nLinee, with the same 0.86 / DT conversion as CalcolaModello.
    const double portataLinea = dati.Fabbisogno * WInKcalh / (nLinee * dati.DT);
    const double k = AttaccoD(dati.TipoAttacco) ? modello.KdpCollD : modello.KdpCollB;
    r.DpLinea = std::pow(portataLinea, modello.Espdp) * k * dati.LunghezzaLinee * dati.ValoreY;
    if (dati.TipoEsecuzione != 0)
        r.DpLinea *= FattoreEsecuzioneSpeciale;
    ControllaFinito(r.ResaLinea, Quantita::ResaLinea);
    ControllaFinito(r.ResaAggiuntiva, Quantita::ResaAggiuntiva);
    ControllaFinito(r.DpLinea, Quantita::PerditaCarico);
    return r;
}

namespace
{

// Loads the model through Modello, not ModelloPerNome, so no empty result is tested for here.
DatiModello ModelloDellArchivio(const QString& nome)
{
    return ArchivioCalidorane(app::IMPOSTAZIONI.ARCHIVIOTH).Modello(nome, app::IMPOSTAZIONI.LINGUA);
}

} // namespace

// The archive is opened and every model read again on each call.
RisultatoCalcolo CalcolaLineeArchivio(const DatiStriscia& dati,
                                      const std::vector<LunghezzaSottozona>& sottozone)
{
    const auto modelli = ArchivioCalidorane(app::IMPOSTAZIONI.ARCHIVIOTH).Modelli();
    return CalcolaLineeArchivio(modelli, dati, sottozone);
}

RisultatoCalcolo CalcolaArchivio(int nLinee, const DatiStriscia& dati,
                                 const std::vector<LunghezzaSottozona>& sottozone)
{
    const auto modelli = ArchivioCalidorane(app::IMPOSTAZIONI.ARCHIVIOTH).Modelli();
    return CalcolaArchivio(modelli, nLinee, dati, sottozone);
}

RisultatoCalcolo CalcolaLineeModello(const QString& nomeModello, const DatiStriscia& dati,
                                     const std::vector<LunghezzaSottozona>& sottozone)
{
    const auto modello = ArchivioCalidorane(app::IMPOSTAZIONI.ARCHIVIOTH)
                             .ModelloPerNome(nomeModello, app::IMPOSTAZIONI.LINGUA);
    // An unknown name returns the no-model result instead of throwing.
    if (!modello)
        return NessunModello();
    return CalcolaLineeModello(*modello, dati, sottozone);
}

RisultatoCalcolo CalcolaResaModello(const QString& nomeModello, int nLinee,
                                    const DatiStriscia& dati,
                                    const std::vector<LunghezzaSottozona>& sottozone)
{
    const auto modello = ArchivioCalidorane(app::IMPOSTAZIONI.ARCHIVIOTH)
                             .ModelloPerNome(nomeModello, app::IMPOSTAZIONI.LINGUA);
    if (!modello)
        return NessunModello();
    return CalcolaResaModello(*modello, nLinee, dati, sottozone);
}

ResaStriscia CalcolaResaStriscia(const QString& nomeModello, int nLinee, const DatiStriscia& dati)
{
    const DatiModello modello = ModelloDellArchivio(nomeModello);
    return CalcolaResaStriscia(modello, nLinee, dati);
}

std::vector<ResaStriscia> CalcolaReseStrisce(const QString& nomeModello, int nLinee,
                                             const DatiStriscia& dati,
                                             const std::vector<double>& lunghezzePezzi)
{
    return CalcolaReseStrisce(ModelloDellArchivio(nomeModello), nLinee, dati, lunghezzePezzi);
}

// Each piece is calculated with the same data and its own length, results in piece order; an empty
// list returns an empty vector without running any check.
std::vector<ResaStriscia> CalcolaReseStrisce(const DatiModello& modello, int nLinee,
                                             const DatiStriscia& dati,
                                             const std::vector<double>& lunghezzePezzi)
{
    std::vector<ResaStriscia> rese;
    rese.reserve(lunghezzePezzi.size());
    DatiStriscia pezzo = dati;
    for (double lunghezza : lunghezzePezzi) {
        pezzo.LunghezzaLinee = lunghezza;
        rese.push_back(CalcolaResaStriscia(modello, nLinee, pezzo));
    }
    return rese;
}

} // namespace sizing::modCalcoli
