/*
 * Sizes one strip row. Calcola reads the row and its zone, runs the checks in a fixed order, then
 * runs one of four modCalcoli variants over the archive's models. It maps the chosen model to its
 * list row and derives output per metre. Every refusal is returned as a message code rather than
 * shown. Esegui runs Calcola, then either shows the refusal through MostraRifiuto or warns about
 * close spacing and writes the result with Scrivi. A code of 0 means accepted; -1 refuses without
 * a message.
 */
#include "sizing/DimensionamentoStriscia.h"

#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "platform/Errore.h"
#include "platform/MessageService.h"
#include "sizing/InputNumerico.h"
#include "sizing/modCalcoli.h"

#include <cmath>

namespace sizing
{
namespace
{

// Connection type codes, as used in TipoAndataRitorno.
constexpr int tipoDSerie = 3, tipoBSerie = 4;
constexpr double lunghezzaMassima = 1000; // m
constexpr int lineeMassime = 1000;
constexpr int senzaMessaggio = -1; // refused without a message box

double Numero(const QVariant& v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

// The inputs each variant is given, and its checks.
struct Variante {
    int primoMessaggio; // length empty or not a number
    bool lineeDate;
    bool modelloDato;
};
const Variante varianti[] = {
    {69, false, false}, {76, true, false}, {76, false, true}, {69, true, true}};

EsitoStriscia Rifiuto(int messaggio, int seguito = 0)
{
    EsitoStriscia e;
    e.rifiuto = messaggio;
    e.seguito = seguito;
    return e;
}

} // namespace

// The negated comparisons also return 0 for NaN. Example: a 6 m zone, double lines and 0.5 m
// strips give 6 / (2 × 0.5) = 6. The 1e-9 keeps a quotient such as 5.9999999 from dropping to 5.
int MassimoStrisce(double larghezzaZona, double molteplicita, double larghezzaStriscia)
{
    if (!(larghezzaStriscia > 0) || !(molteplicita > 0) || !(larghezzaZona > 0))
        return 0;
    return int(std::floor(larghezzaZona / (molteplicita * larghezzaStriscia) + 1e-9));
}

EsitoStriscia DimensionamentoStriscia::Calcola(db::Database& progetto, qint32 idCalid,
                                               const InputStriscia& input,
                                               const ProgettoStriscia& dati) const
{
    db::Recordset riga(progetto, QStringLiteral("SELECT * FROM DatiCalidorane WHERE ID = ?"),
                       {idCalid});
    if (riga.EOF_())
        throw platform::Errore(platform::codici::ChiamataNonValida,
                               app::CaricaTesto(884).arg(idCalid));
    const QVariant idZona = riga["IDZona"].Valore();
    db::Recordset zona(progetto, QStringLiteral("SELECT * FROM DatiZone WHERE ID = ?"), {idZona});
    if (zona.EOF_())
        throw platform::Errore(platform::codici::ChiamataNonValida,
                               app::CaricaTesto(883).arg(idZona.toString()));

    // Calculate's own checks, before anything else.
    const double tempAmbiente = Numero(zona["Temperatura"].Valore());
    // Mean water temperature must be above the room. Example: supply 45, DT 10 and room 20 give 45
    // − 5 − 20 = 20, which passes. The follow-up message tells the temperature refusal (67) from
    // the zone-data one (68).
    if (!(dati.tempMandata > 0 && dati.dt > 0) ||
        !(dati.tempMandata - dati.dt / 2 - tempAmbiente > 0))
        return Rifiuto(66, 67);
    const double fabbisogno = Numero(zona["Fabbisogno"].Valore());
    if (!(fabbisogno > 0) || !(Numero(zona["Altezza CL"].Valore()) > 0))
        return Rifiuto(66, 68);

    // The variant's checks, in its order.
    const int v = std::clamp(input.variante, 0, 3);
    const Variante& var = varianti[v];
    double lunghezza = 0, linee = 0;
    const bool lunghezzaLetta = !input.lunghezzaLinee.trimmed().isEmpty() &&
                                LeggiNumeroDigitato(input.lunghezzaLinee, lunghezza);
    const bool lineeLette =
        !input.numeroLinee.trimmed().isEmpty() && LeggiNumeroDigitato(input.numeroLinee, linee);
    if (!lunghezzaLetta)
        return Rifiuto(var.primoMessaggio);
    if (var.lineeDate && !lineeLette)
        return Rifiuto(77);
    if (var.modelloDato && input.modello.trimmed().isEmpty())
        return Rifiuto(79);
    if (!(lunghezza > 0) || lunghezza > lunghezzaMassima)
        return Rifiuto(71);
    // A count that rounds below one line is refused like any other.
    const int n = var.lineeDate && linee > 0 && linee <= lineeMassime ? app::CInt(linee) : 0;
    if (var.lineeDate && n < 1)
        return Rifiuto(78);

    const int tipo = riga["TipoAndataRitorno"].IsNull() ? 0 : riga["TipoAndataRitorno"].Intero();
    // Non-D rows calculate with one empty sub-zone entry. A D-series row needs at least two
    // sub-zones in Progressivo order, and the last one must have a positive LunghezzaCalid;
    // otherwise 673.
    std::vector<LunghezzaSottozona> sottozone(1);
    if (tipo == tipoDSerie) {
        db::Recordset rs(progetto,
                         QStringLiteral("SELECT Lunghezza, LunghezzaCalid FROM DatiSottozone "
                                        "WHERE IDZona = ? ORDER BY Progressivo"),
                         {idZona});
        sottozone.clear();
        for (; !rs.EOF_(); rs.MoveNext())
            sottozone.push_back(
                {Numero(rs["Lunghezza"].Valore()), Numero(rs["LunghezzaCalid"].Valore())});
        if (sottozone.size() < 2 || !(sottozone.back().LunghezzaCalid > 0))
            return Rifiuto(673);
    } else if (tipo == tipoBSerie && var.lineeDate && n < 2) {
        return Rifiuto(717);
    }

    DatiStriscia d;
    d.TempMandata = dati.tempMandata;
    d.DT = dati.dt;
    d.TempAmbiente = tempAmbiente;
    d.LunghezzaLinee = lunghezza;
    const VoceOrientamento* o = archivio_.Orientamento(input.orientamento);
    // The orientation names the zone field used as width. An unknown orientation gives a width of
    // 0.
    d.LarghezzaZona = o ? Numero(zona[o->QualeLarghezza].Valore()) : 0;
    d.AltezzaInstallazione = input.altezzaInstallazione;
    d.ValoreY = riga["ValoreY"].IsNull() ? 1 : riga["ValoreY"].Intero();
    // A D-series row is calculated as connection type 0, with its sub-zones.
    d.TipoAttacco = tipo == tipoDSerie ? 0 : tipo;
    d.Fabbisogno = fabbisogno;
    d.TipoEsecuzione = dati.tipoEsecuzione;

    EsitoStriscia e;
    const DatiModello* modello = nullptr;
    if (var.modelloDato) {
        modello = archivio_.ModelloPerNome(input.modello);
        // An unknown model name gives the same refusal, 72, as a calculation that finds no model.
        if (!modello)
            return Rifiuto(72);
    }
    namespace mc = modCalcoli;
    switch (v) {
    case 0:
        e.risultato = mc::CalcolaLineeArchivio(archivio_.Modelli(), d, sottozone);
        break;
    case 1:
        e.risultato = mc::CalcolaArchivio(archivio_.Modelli(), n, d, sottozone);
        break;
    case 2:
        e.risultato = mc::CalcolaLineeModello(*modello, d, sottozone);
        break;
    default:
        e.risultato = mc::CalcolaResaModello(*modello, n, d, sottozone);
        break;
    }
    if (e.risultato.IDModello < 1)
        return Rifiuto(72);
    // The model's own list row, through the archive's link between them.
    const VoceModello* voce = archivio_.VocePerModello(e.risultato.IDModello);
    if (!voce)
        return Rifiuto(senzaMessaggio);
    e.modello = voce->Descr;
    e.modelloBreve = voce->ModelloBreve;
    e.lunghezzaLinee = lunghezza;
    // Strips closer than their width would overlap: no such layout exists.
    if (e.risultato.InterasseLinee + 1e-9 < e.risultato.LarghezzaStriscia) {
        EsitoStriscia r = Rifiuto(995);
        r.massimo = MassimoStrisce(d.LarghezzaZona, d.ValoreY, e.risultato.LarghezzaStriscia);
        return r;
    }
    e.troppoVicine = !(e.risultato.InterasseLinee > e.risultato.LarghezzaStriscia);
    // Output per metre of the lines as sized: the whole count and the length
    // the calculation used (the sub-zones' total for a D-series row).
    const double lunghezzaUsata = mc::LeggiSottozone(d, sottozone).LunghezzaLinee;
    // Example: 4 lines over 25 m make 100 m. An output of 1500 W then gives 15 W/m. A zero length
    // gives 0 rather than a division.
    const double metri = e.risultato.NLinee * lunghezzaUsata;
    e.resaMl = metri > 0 ? e.risultato.Resa / metri : 0;
    return e;
}

void DimensionamentoStriscia::Scrivi(db::Database& progetto, qint32 idCalid, const EsitoStriscia& e)
{
    // Rounds to whole numbers by formatting and parsing back. Spacing keeps two decimals, and line
    // length and strip width are written as they are. DaRicalcolare is set to 0, which
    // AbilitaDisegno treats as up to date.
    const auto intero = [](double v) { return app::ValoreNumerico(app::Formatta(v, 0)); };
    const RisultatoCalcolo& r = e.risultato;
    progetto.Execute(
        QStringLiteral("UPDATE DatiCalidorane SET Modello = ?, ModelloBreve = ?, NLinee = ?, "
                       "LunghezzaLinee = ?, Resa = ?, ResaMl = ?, DpLinea = ?, "
                       "InterasseLinee = ?, Portata = ?, PortataLinea = ?, ContH2O = ?, "
                       "LarghezzaStriscia = ?, DaRicalcolare = 0 WHERE ID = ?"),
        {e.modello, e.modelloBreve, intero(r.NLinee), e.lunghezzaLinee, intero(r.Resa),
         intero(e.resaMl), intero(r.DpLinea),
         app::ValoreNumerico(app::Formatta(r.InterasseLinee, 2)), intero(r.PortataTubo),
         intero(r.Portata), intero(r.ContH2O), r.LarghezzaStriscia, idCalid});
}

bool DimensionamentoStriscia::Esegui(db::Database& progetto, qint32 idCalid,
                                     const InputStriscia& input, const ProgettoStriscia& dati) const
{
    const EsitoStriscia e = Calcola(progetto, idCalid, input, dati);
    if (e.rifiuto != 0) {
        MostraRifiuto(e);
        return false;
    }
    // Close spacing only warns; the result is still written.
    if (e.troppoVicine)
        platform::MsgBox(app::CaricaTesto(73), platform::Pulsanti::OK,
                         platform::Icona::Esclamazione);
    Scrivi(progetto, idCalid, e);
    return true;
}

void DimensionamentoStriscia::MostraRifiuto(const EsitoStriscia& e)
{
    // Codes of zero or less show nothing. Code 66 joins its follow-up message, 995 fills in the
    // maximum strip count, and 72 uses the information icon with no title. Every other code uses
    // the exclamation icon and title 70.
    if (e.rifiuto <= 0)
        return;
    if (e.rifiuto == 66) {
        platform::MsgBox(app::CaricaTesto(66) + '\n' + app::CaricaTesto(e.seguito),
                         platform::Pulsanti::OK, platform::Icona::Esclamazione);
    } else if (e.rifiuto == 995) {
        platform::MsgBox(app::CaricaTesto(995).arg(e.massimo), platform::Pulsanti::OK,
                         platform::Icona::Esclamazione, app::CaricaTesto(70));
    } else if (e.rifiuto == 72) {
        platform::MsgBox(app::CaricaTesto(72), platform::Pulsanti::OK,
                         platform::Icona::Informazione);
    } else {
        platform::MsgBox(app::CaricaTesto(e.rifiuto), platform::Pulsanti::OK,
                         platform::Icona::Esclamazione, app::CaricaTesto(70));
    }
}

} // namespace sizing
