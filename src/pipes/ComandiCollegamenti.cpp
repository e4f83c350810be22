/*
 * Routes the Connections menu and pipe-deletion items to CancellazioneTubi, CollegamentoAutomatico
 * and CollegamentoMultiplo, and registers on the window's canvas the modes their picks run in.
 * Items that enter a mode call RegistraModi first, so the canvas knows the mode before the command
 * starts it. Each pick handler only forwards the reported point.
 */
#include "pipes/ComandiCollegamenti.h"

#include "canvas/Canvas.h"
#include "project/mProgetto.h"

namespace pipes
{

// The three command objects are built in their declared order, and only multiplo_ receives the
// node acceptance.
ComandiCollegamenti::ComandiCollegamenti(project::mProgetto& p, StatoTubo& s,
                                         AccettazioneNodi& nodi)
    : p_(p), cancellazione_(p), automatico_(p, s), multiplo_(p, s, nodi)
{
}

void ComandiCollegamenti::RegistraModi()
{
    canvas::Canvas* c = canvas::Canvas::Di(p_);
    // Without a canvas nothing is registered and the modes stay unhandled.
    if (!c)
        return;
    auto registra = [c](qint16 modo, std::function<void(double, double)> clic,
                        std::function<void()> destro = {}, std::function<void()> conferma = {}) {
        canvas::PassiModo passi;
        passi.clic = std::move(clic);
        // clicAgganciato is false for every mode registered here, so clicks arrive as the drawing
        // reported them, without snapping.
        passi.clicAgganciato = false;
        passi.destro = std::move(destro);
        passi.conferma = std::move(conferma);
        c->RegistraModo(modo, std::move(passi));
    };
    // Mode 41 has no right-click step. Modes 42 and 43 hand the picked pipe back through Rilascia,
    // and 44 and 45 add a confirm step.
    registra(41, [this](double x, double y) { multiplo_.ScegliTubo(x, y); });
    registra(
        42, [this](double x, double y) { multiplo_.PrimoAngolo(x, y); },
        [this] { multiplo_.Rilascia(); });
    registra(
        43, [this](double x, double y) { multiplo_.SecondoAngolo(x, y); },
        [this] { multiplo_.Rilascia(); });
    registra(
        44, [this](double x, double y) { cancellazione_.PrimoAngolo(x, y); },
        [this] { cancellazione_.Rilascia(); }, [this] { cancellazione_.Conferma(); });
    registra(
        45, [this](double x, double y) { cancellazione_.SecondoAngolo(x, y); },
        [this] { cancellazione_.Rilascia(); }, [this] { cancellazione_.Conferma(); });
    using S = CollegamentoAutomatico::Serie;
    // Each series gets one mode, numbered by CollegamentoAutomatico::Modo, and each of its clicks
    // carries that series.
    for (S serie : {S::D, S::B, S::BAbbinati})
        registra(CollegamentoAutomatico::Modo(serie),
                 [this, serie](double x, double y) { automatico_.Clic(serie, x, y); });
}

bool ComandiCollegamenti::Comando(const QString& voce, const QString& tuboSelezionato)
{
    using T = CancellazioneTubi::Tipo;
    using S = CollegamentoAutomatico::Serie;
    // Both tables are built once, on the first call, and shared by later calls.
    static const QHash<QString, T> perTipo = {{"mnCancellaTubiTutti", T::Tutti},
                                              {"mnCancellaTubiAR", T::AndataRitorno},
                                              {"mnCancellaTubiA", T::Andata},
                                              {"mnCancellaTubiR", T::Ritorno}};
    static const QHash<QString, S> automatici = {{"mnCollegaAutoDSerie", S::D},
                                                 {"mnCollegaAutoBSerie", S::B},
                                                 {"mnCollegaAutoBAbbinati", S::BAbbinati}};
    if (perTipo.contains(voce)) {
        // A run or connection in progress ends first: it would otherwise
        // go on from pipes that are no longer there.
        if (canvas::Canvas* c = canvas::Canvas::Di(p_))
            c->InterrompiComando();
        cancellazione_.CancellaTubiPerTipo(perTipo.value(voce));
    } else if (voce == QLatin1String("mnCancellaTubo")) {
        cancellazione_.mnCancellaTubo_Click(tuboSelezionato);
    } else if (voce == QLatin1String("mnCancellazioneMultipla")) {
        RegistraModi();
        cancellazione_.mnCancellazioneMultipla_Click();
    } else if (voce == QLatin1String("mnCollegamentoMultiplo")) {
        RegistraModi();
        multiplo_.mnCollegamentoMultiplo_Click();
    } else if (automatici.contains(voce)) {
        RegistraModi();
        automatico_.Avvia(automatici.value(voce));
    } else {
        // False tells the caller the item is not one of these commands, so it can try others.
        return false;
    }
    return true;
}

} // namespace pipes
