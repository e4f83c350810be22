#include "app/GestioneErrori.h"

#include "platform/Errore.h"
#include "platform/MessageService.h"
#include "platform/Sistema.h"

#include <QHash>

namespace app
{
namespace
{

const QHash<int, QString>& testiStandard()
{
    static const QHash<int, QString> testi = {
        {3, "Return senza GoSub"},
        {5, "Chiamata di routine o argomento non validi"},
        {6, "Overflow"},
        {7, "Memoria esaurita"},
        {9, "Indice non incluso nell'intervallo"},
        {10, "Matrice fissa o temporaneamente bloccata"},
        {11, "Divisione per zero"},
        {13, "Tipo non corrispondente"},
        {14, "Spazio per le stringhe esaurito"},
        {28, "Spazio di stack esaurito"},
        {35, "Sub o Function non definita"},
        {48, "Errore durante il caricamento della DLL"},
        {51, "Errore interno"},
        {52, "Nome o numero di file non valido"},
        {53, "Impossibile trovare il file"},
        {54, "Modalità file non valida"},
        {55, "File già aperto"},
        {57, "Errore di I/O della periferica"},
        {58, "File già esistente"},
        {61, "Disco pieno"},
        {62, "Input oltre la fine del file"},
        {67, "Troppi file"},
        {68, "Periferica non disponibile"},
        {70, "Autorizzazione negata"},
        {71, "Disco non pronto"},
        {74, "Impossibile rinominare con un'unità differente"},
        {75, "Errore di accesso al percorso o al file"},
        {76, "Impossibile trovare il percorso"},
        {91, "Variabile oggetto o variabile del blocco With non impostata"},
        {92, "Ciclo For non inizializzato"},
        {93, "Stringa di criterio non valida"},
        {94, "Utilizzo non valido di Null"},
        {326, "Impossibile trovare la risorsa"},
        {380, "Valore della proprietà non valido"},
        {381, "Indice della matrice delle proprietà non valido"},
        {424, "Necessario oggetto"},
        {438, "Proprietà o metodo non supportati"},
    };
    return testi;
}

} // namespace

QString TestoErroreStandard(int numero, const QString& descrizione)
{
    const auto it = testiStandard().constFind(numero);
    if (it != testiStandard().constEnd())
        return *it;
    return descrizione.isEmpty()
               ? QStringLiteral("Errore definito dall'applicazione o dall'oggetto")
               : descrizione;
}

QString TestoMostraErrore(int numero, const QString& etichetta, const QString& descrizione)
{
    QString testo = etichetta.isEmpty() ? QStringLiteral("Durante l'esecuzione del programma ")
                                        : QStringLiteral("Nella routine «") + etichetta.toUpper() +
                                              QStringLiteral("»\n");
    testo += QStringLiteral("si è verificato il seguente errore:");
    testo += QStringLiteral("\n«") + TestoErroreStandard(numero, descrizione) + QStringLiteral("»");
    return testo;
}

int MostraErrore(int numero, const QString& etichetta, const QString& descrizione)
{
    return platform::MsgBox(TestoMostraErrore(numero, etichetta, descrizione),
                            platform::Pulsanti::InterrompiRiprovaIgnora, platform::Icona::Critica,
                            QStringLiteral("Errore n°") + QString::number(numero), 2);
}

void ChiudiProgramma()
{
    platform::MsgBox(QStringLiteral("Chiusura del programma"), platform::Pulsanti::OK,
                     platform::Icona::Critica, QStringLiteral("Errore"));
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
