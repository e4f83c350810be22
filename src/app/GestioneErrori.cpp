#include "app/GestioneErrori.h"
#include "app/InputNumerico.h"

#include "app/Impostazioni.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "db/ValoreRifiutato.h"

#include "platform/Applicazione.h"
#include "platform/Errore.h"
#include "platform/MessageService.h"
#include "platform/Sistema.h"

#include <QHash>

namespace app
{
namespace
{

struct TestoStandard {
    const char* italiano;
    const char* inglese;
};

const QHash<int, TestoStandard>& testiStandard()
{
    static const QHash<int, TestoStandard> testi = {
        {3, {"Return senza GoSub", "Return without GoSub"}},
        {5, {"Chiamata di routine o argomento non validi", "Invalid procedure call or argument"}},
        {6, {"Overflow", "Overflow"}},
        {7, {"Memoria esaurita", "Out of memory"}},
        {9, {"Indice non incluso nell'intervallo", "Subscript out of range"}},
        {10,
         {"Matrice fissa o temporaneamente bloccata", "This array is fixed or temporarily locked"}},
        {11, {"Divisione per zero", "Division by zero"}},
        {13, {"Tipo non corrispondente", "Type mismatch"}},
        {14, {"Spazio per le stringhe esaurito", "Out of string space"}},
        {28, {"Spazio di stack esaurito", "Out of stack space"}},
        {35, {"Sub o Function non definita", "Sub or Function not defined"}},
        {48, {"Errore durante il caricamento della DLL", "Error in loading DLL"}},
        {51, {"Errore interno", "Internal error"}},
        {52, {"Nome o numero di file non valido", "Bad file name or number"}},
        {53, {"Impossibile trovare il file", "File not found"}},
        {54, {"Modalità file non valida", "Bad file mode"}},
        {55, {"File già aperto", "File already open"}},
        {57, {"Errore di I/O della periferica", "Device I/O error"}},
        {58, {"File già esistente", "File already exists"}},
        {61, {"Disco pieno", "Disk full"}},
        {62, {"Input oltre la fine del file", "Input past end of file"}},
        {67, {"Troppi file", "Too many files"}},
        {68, {"Periferica non disponibile", "Device unavailable"}},
        {70, {"Autorizzazione negata", "Permission denied"}},
        {71, {"Disco non pronto", "Disk not ready"}},
        {74,
         {"Impossibile rinominare con un'unità differente", "Can't rename with different drive"}},
        {75, {"Errore di accesso al percorso o al file", "Path/File access error"}},
        {76, {"Impossibile trovare il percorso", "Path not found"}},
        {91,
         {"Variabile oggetto o variabile del blocco With non impostata",
          "Object variable or With block variable not set"}},
        {92, {"Ciclo For non inizializzato", "For loop not initialized"}},
        {93, {"Stringa di criterio non valida", "Invalid pattern string"}},
        {94, {"Utilizzo non valido di Null", "Invalid use of Null"}},
        {326, {"Impossibile trovare la risorsa", "Resource with identifier not found"}},
        {380, {"Valore della proprietà non valido", "Invalid property value"}},
        {381, {"Indice della matrice delle proprietà non valido", "Invalid property array index"}},
        {424, {"Necessario oggetto", "Object required"}},
        {438,
         {"Proprietà o metodo non supportati", "Object doesn't support this property or method"}},
    };
    return testi;
}

// The run-time library's own texts for an error number: Italian for the
// Italian interface, English for the others, as the library gives them.
QString testoLibreria(const char* italiano, const char* inglese)
{
    return QString::fromUtf8(IMPOSTAZIONI.LINGUA == 0 ? italiano : inglese);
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

bool HaTestoStandard(int numero)
{
    return testiStandard().contains(numero);
}

QString TestoErroreStandard(int numero, const QString& descrizione)
{
    const auto it = testiStandard().constFind(numero);
    if (it != testiStandard().constEnd())
        return testoLibreria(it->italiano, it->inglese);
    return descrizione.isEmpty() ? CaricaTesto(kErroreApplicazione) : descrizione;
}

QString TestoMostraErrore(int numero, const QString& etichetta, const QString& descrizione)
{
    QString t = etichetta.isEmpty()
                    ? CaricaTesto(kDuranteEsecuzione)
                    : CaricaTesto(kNellaRoutine) + etichetta.toUpper() + QStringLiteral("»\n");
    t += CaricaTesto(kErroreVerificato);
    t += QStringLiteral("\n«") + TestoErroreStandard(numero, descrizione) + QStringLiteral("»");
    // The cause as the failing step or the system gave it.
    if (HaTestoStandard(numero) && !descrizione.isEmpty())
        t += QStringLiteral("\n") + CaricaTesto(kCausa) + descrizione;
    return t;
}

QString TitoloMostraErrore(int numero)
{
    return CaricaTesto(kErroreNumero) + QString::number(numero);
}

QString TestoCausa(int numero, const QString& descrizione)
{
    if (!HaTestoStandard(numero))
        return descrizione;
    return TitoloMostraErrore(numero) + QStringLiteral(": ") + TestoErroreStandard(numero);
}

int MostraErrore(int numero, const QString& etichetta, const QString& descrizione)
{
    return platform::MsgBox(TestoMostraErrore(numero, etichetta, descrizione),
                            platform::Pulsanti::InterrompiRiprovaIgnora, platform::Icona::Critica,
                            TitoloMostraErrore(numero), 2);
}

QString TestoPulsanteLingua(int risposta)
{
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
}

void ChiudiProgramma()
{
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
    for (;;) {
        std::exception_ptr errore;
        int numero = platform::codici::ErroreInterno;
        QString descrizione;
        try {
            passo();
            return true;
        } catch (const db::ValoreRifiutato& e) {
            // A typed value, not a fault: the designer corrects the box.
            RifiutaValoreDigitato(e);
            return false;
        } catch (const platform::Errore& e) {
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
            if (modo == AbortPassaAlChiamante)
                std::rethrow_exception(errore);
            ChiudiProgramma();
        }
    }
}

void InstallaGestioneEccezioni()
{
    platform::Applicazione::ImpostaGestore([](const std::exception& e) {
        if (const auto* rifiuto = dynamic_cast<const db::ValoreRifiutato*>(&e)) {
            RifiutaValoreDigitato(*rifiuto);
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
    try {
        passo();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace app
