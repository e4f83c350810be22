#pragma once

#include "platform/CausaSistema.h"

#include <QString>
#include <stdexcept>
#include <system_error>

namespace platform
{

// A failure that a procedure's error handler reports: a number (the
// run-time error numbers the program has always shown) and a description.
class Errore : public std::runtime_error
{
public:
    Errore(int numero, const QString& descrizione)
        : std::runtime_error(descrizione.toStdString()), numero_(numero), descrizione_(descrizione)
    {
    }
    int Numero() const { return numero_; }
    QString Descrizione() const { return descrizione_; }

private:
    int numero_;
    QString descrizione_;
};

// Numbers of the run-time errors raised by our own layers.
namespace codici
{
constexpr int ChiamataNonValida = 5;
constexpr int Overflow = 6;
constexpr int DivisionePerZero = 11;
constexpr int ErroreInterno = 51;
constexpr int TipoNonCorrispondente = 13;
constexpr int FileNonTrovato = 53;
constexpr int ErroreDispositivo = 57;
constexpr int DiscoPieno = 61;
constexpr int PermessoNegato = 70;
constexpr int AccessoPercorso = 75;
constexpr int PercorsoNonTrovato = 76;
constexpr int OggettoNonImpostato = 91;
constexpr int UsoNonValidoDiNull = 94;
constexpr int RisorsaNonTrovata = 326;
constexpr int ValoreProprietaNonValido = 380;
constexpr int NomeFileNonValido = 52;
constexpr int FileGiaEsistente = 58;
constexpr int TroppiFile = 67;
} // namespace codici

// The failure of a file operation on a path: the run-time number that fits
// the system's error code, and a description naming the path and giving
// the system's reason in the user's words.
inline Errore ErroreFile(const QString& percorso, const std::error_code& codice)
{
    // The system's codes are errno values in either category.
    const bool sistema =
        codice.category() == std::generic_category() || codice.category() == std::system_category();
    return Errore(sistema ? NumeroCausa(codice.value()) : codici::AccessoPercorso,
                  QStringLiteral("«%1»: %2")
                      .arg(percorso, sistema ? CausaSistema(codice.value())
                                             : QString::fromLocal8Bit(codice.message())));
}

} // namespace platform
