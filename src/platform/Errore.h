#pragma once

#include <QString>
#include <stdexcept>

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
} // namespace codici

} // namespace platform
