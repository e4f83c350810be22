/*
 * Builds and shows the program's error messages, loading every text from the string table through
 * CaricaTesto. testiStandard maps an error number to the message holding its standard text; the
 * Testo/Titolo functions compose box texts from it, and MostraErrore shows them with
 * Abort/Retry/Ignore. ConGestioneErrori wraps a step in a retry loop around that box, while
 * InstallaGestioneEccezioni shows the same texts with OK only for exceptions escaping an event. In
 * both paths refused typed values and unreadable drawings get their own OK message instead of the
 * error box. Text loads made while reporting run inside IgnoraErrori, so a failing load falls back
 * instead of throwing.
 */
#include "app/GestioneErrori.h"
#include "app/InputNumerico.h"

#include "app/Impostazioni.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "db/ValoreRifiutato.h"
#include "engine/DisegnoIlleggibile.h"

#include "platform/Applicazione.h"
#include "platform/Errore.h"
#include "platform/MessageService.h"
#include "platform/Sistema.h"
#include "platform/TestiMessaggi.h"

#include <QHash>

namespace app
{
namespace
{

// The message of the run-time library's standard text for an error number.
const QHash<int, int>& testiStandard()
{
    // Built once, on first use. Keys are error numbers, values are message numbers for
    // CaricaTesto; HaTestoStandard is only membership in this table.
    static const QHash<int, int> testi = {
        {3, 463},   {5, 464},   {6, 465},   {7, 466},   {9, 467},   {10, 468}, {11, 469}, {13, 470},
        {14, 471},  {28, 472},  {35, 473},  {48, 474},  {51, 475},  {52, 476}, {53, 477}, {54, 478},
        {55, 479},  {57, 480},  {58, 481},  {61, 482},  {62, 483},  {67, 484}, {68, 485}, {70, 486},
        {71, 487},  {74, 488},  {75, 870},  {76, 871},  {91, 872},  {92, 873}, {93, 874}, {94, 875},
        {326, 876}, {380, 877}, {381, 878}, {424, 879}, {438, 880},
    };
    return testi;
}

// Messages of the box and of its buttons.
enum : int {
    kSi = 776,
    kNo = 777,
    kInterrompi = 778,
    kRiprova = 779,
    kIgnora = 780,
    kDuranteEsecuzione = 781,
    kNellaRoutine = 782,
    kErroreVerificato = 783,
    kCausa = 784,
    kErroreNumero = 785,
    kChiusura = 786,
    kErrore = 787,
    kErroreApplicazione = 788,
    kOK = 6,
    kAnnulla = 13
};

} // namespace

void RifiutaDisegnoIlleggibile(const engine::DisegnoIlleggibile& e)
{
    platform::MsgBox(e.Descrizione(), platform::Pulsanti::OK, platform::Icona::Esclamazione,
                     CaricaTesto(1350));
}

bool HaTestoStandard(int numero)
{
    return testiStandard().contains(numero);
}

QString TestoErroreStandard(int numero, const QString& descrizione)
{
    const auto it = testiStandard().constFind(numero);
    QString t;
    // The standard text is used only when the number is mapped and loading it succeeds. Otherwise
    // the caller's description is used, or, when that is empty, the generic kErroreApplicazione
    // message.
    if (it != testiStandard().constEnd() && IgnoraErrori([&] { t = CaricaTesto(*it); }))
        return t;
    return descrizione.isEmpty() ? CaricaTesto(kErroreApplicazione) : descrizione;
}

QString TestoMostraErrore(int numero, const QString& etichetta, const QString& descrizione)
{
    // With a label, the routine message is followed by the label in upper case, "»" and a newline.
    // Without one, the during-execution message starts the text.
    QString t = etichetta.isEmpty()
                    ? CaricaTesto(kDuranteEsecuzione)
                    : CaricaTesto(kNellaRoutine) + etichetta.toUpper() + QStringLiteral("»\n");
    t += CaricaTesto(kErroreVerificato);
    t += QStringLiteral("\n«") + TestoErroreStandard(numero, descrizione) + QStringLiteral("»");
    // The cause as the failing step or the system gave it, when it says more.
    if (HaTestoStandard(numero) && !descrizione.isEmpty() &&
        descrizione != TestoErroreStandard(numero))
        t += QStringLiteral("\n") + CaricaTesto(kCausa) + descrizione;
    return t;
}

QString TitoloMostraErrore(int numero)
{
    // For example, number 53 gives the kErroreNumero text followed by "53".
    return CaricaTesto(kErroreNumero) + QString::number(numero);
}

QString TestoCausa(int numero, const QString& descrizione)
{
    // An unmapped number returns the description unchanged, even when it is empty.
    if (!HaTestoStandard(numero))
        return descrizione;
    return TitoloMostraErrore(numero) + QStringLiteral(": ") + TestoErroreStandard(numero);
}

QString MotivoErrore(const std::exception& e)
{
    // Only a platform::Errore whose number is mapped gets the two-line form. Every other exception
    // gives its what() text, read as UTF-8 by fromStdString.
    const auto* errore = dynamic_cast<const platform::Errore*>(&e);
    if (!errore || !HaTestoStandard(errore->Numero()))
        return QString::fromStdString(e.what());
    return TestoCausa(errore->Numero(), errore->Descrizione()) + '\n' + errore->Descrizione();
}

int MostraErrore(int numero, const QString& etichetta, const QString& descrizione)
{
    return platform::MsgBox(TestoMostraErrore(numero, etichetta, descrizione),
                            platform::Pulsanti::InterrompiRiprovaIgnora, platform::Icona::Critica,
                            TitoloMostraErrore(numero), 2);
}

QString TestoPulsanteLingua(int risposta)
{
    // Answers missing from this table give an empty caption, the same result as a failed load.
    static const QHash<int, int> messaggi = {{platform::rOK, kOK},
                                             {platform::rAnnulla, kAnnulla},
                                             {platform::rInterrompi, kInterrompi},
                                             {platform::rRiprova, kRiprova},
                                             {platform::rIgnora, kIgnora},
                                             {platform::rSi, kSi},
                                             {platform::rNo, kNo}};
    const auto it = messaggi.constFind(risposta);
    if (it == messaggi.constEnd())
        return QString();
    QString t;
    IgnoraErrori([&] { t = CaricaTesto(*it); }); // none: the desktop's own caption
    return t;
}

void InstallaTestiPulsanti()
{
    platform::ImpostaTestiPulsanti(&TestoPulsanteLingua);
    // Any message number can be asked for here; a load that throws yields an empty string instead
    // of an exception.
    platform::ImpostaTestiMessaggi([](int numero) {
        QString t;
        IgnoraErrori([&] { t = CaricaTesto(numero); }); // none: the caller's English
        return t;
    });
}

void ChiudiProgramma()
{
    // If loading fails, the box is still shown with empty texts before TerminaProgramma is called
    // with 1.
    QString testo, titolo;
    IgnoraErrori([&] {
        testo = CaricaTesto(kChiusura);
        titolo = CaricaTesto(kErrore);
    });
    platform::MsgBox(testo, platform::Pulsanti::OK, platform::Icona::Critica, titolo);
    platform::TerminaProgramma(1);
}

bool ConGestioneErrori(const QString& etichetta, const std::function<void()>& passo,
                       ModoInterrompi modo)
{
    // Each pass starts with fresh state, and numero defaults to ErroreInterno for exceptions that
    // carry no number. Retry, or any answer other than Ignore and Abort, runs the step again.
    // Exceptions not derived from std::exception are not caught here.
    for (;;) {
        std::exception_ptr errore;
        int numero = platform::codici::ErroreInterno;
        QString descrizione;
        try {
            passo();
            // The handlers are matched in order, so the two refusals are handled before the
            // general platform::Errore and std::exception cases.
            return true;
        } catch (const db::ValoreRifiutato& e) {
            // A typed value, not a fault: the designer corrects the box.
            RifiutaValoreDigitato(e);
            return false;
        } catch (const engine::DisegnoIlleggibile& e) {
            // Repeating it cannot help: the command is refused, saying why.
            RifiutaDisegnoIlleggibile(e);
            return false;
        } catch (const platform::Errore& e) {
            // The exception_ptr is kept so that Abort under AbortPassaAlChiamante rethrows the
            // original exception object.
            errore = std::current_exception();
            numero = e.Numero();
            descrizione = e.Descrizione();
        } catch (const std::exception& e) {
            errore = std::current_exception();
            descrizione = QString::fromLocal8Bit(e.what());
        }
        const int risposta = MostraErrore(numero, etichetta, descrizione);
        if (risposta == Ignora)
            return false;
        if (risposta == Interrompi) {
            // Rethrowing leaves the loop. Otherwise ChiudiProgramma ends the program and never
            // returns.
            if (modo == AbortPassaAlChiamante)
                std::rethrow_exception(errore);
            ChiudiProgramma();
        }
    }
}

void InstallaGestioneEccezioni()
{
    // The checks come in the same order as in ConGestioneErrori. No label is available here, so
    // the box uses the during-execution wording.
    platform::Applicazione::ImpostaGestore([](const std::exception& e) {
        if (const auto* rifiuto = dynamic_cast<const db::ValoreRifiutato*>(&e)) {
            RifiutaValoreDigitato(*rifiuto);
            return;
        }
        if (const auto* illeggibile = dynamic_cast<const engine::DisegnoIlleggibile*>(&e)) {
            RifiutaDisegnoIlleggibile(*illeggibile);
            return;
        }
        int numero = platform::codici::ErroreInterno;
        QString descrizione = QString::fromLocal8Bit(e.what());
        if (const auto* errore = dynamic_cast<const platform::Errore*>(&e)) {
            numero = errore->Numero();
            descrizione = errore->Descrizione();
        }
        // The event cannot be run again: the box only tells.
        platform::MsgBox(TestoMostraErrore(numero, QString(), descrizione), platform::Pulsanti::OK,
                         platform::Icona::Critica, TitoloMostraErrore(numero));
    });
}

bool IgnoraErrori(const std::function<void()>& passo)
{
    // Only std::exception and its subclasses are swallowed; any other thrown type propagates to
    // the caller.
    try {
        passo();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace app
