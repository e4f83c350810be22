#pragma once

#include <QString>

class QWidget;
namespace db
{
class ValoreRifiutato;
}

namespace app
{

// The values a typed number may take.
struct LimitiNumero {
    double minimo = 0;
    double massimo = 0;
    bool zeroAmmesso = true; // false: 0 (and an empty text) is refused
    int decimali = -1;       // the decimals the box shows (-1: as typed)
};

// The range as a refusal names it: "0 ... 200", "> 0 ... 100 m" (with the
// unit, when given), in the language's decimal sign. With the box's
// decimals the bounds are rounded inwards to them, so that every value
// named as allowed is accepted ("0,01 ... 22,06 m").
QString TestoLimiti(const LimitiNumero& limiti, const QString& unita = {});

// Reads a number typed by the designer: blanks around it, an optional
// sign, digits with a comma or a point as the decimal sign. An empty text
// reads as 0. False for anything else (letters, two signs, thousands
// separators); valore is then left alone.
bool LeggiNumeroDigitato(const QString& testo, double& valore);

// The number a text starts with, as ValoreNumerico reads it (letters after
// it ignored). False for a number beyond the range of a double; valore is
// then left alone.
bool LeggiValoreNumerico(const QString& testo, double& valore);

// The text typed into a field checked against its limits. On failure the
// designer is told which field (its caption, message chiaveCampo) and
// which values it takes, and the result is false.
bool ControllaNumeroDigitato(const QString& testo, int chiaveCampo, const LimitiNumero& limiti,
                             double* valore = nullptr);
// The same for a field named by its own words, its range with a unit.
bool ControllaNumeroDigitato(const QString& testo, const QString& nomeCampo,
                             const LimitiNumero& limiti, double* valore, const QString& unita = {});

// The caption of a field without the colon and blanks at its end.
QString NomeCampo(int chiaveCampo);

// The caption (message chiaveCampo) by which a refusal names a bound box.
void ImpostaNomeCampo(QWidget* casella, int chiaveCampo);
// A typed text its field cannot store: the designer is told which box, what
// was typed and that it takes a number, and the box gets the focus.
void RifiutaValoreDigitato(const db::ValoreRifiutato& rifiuto);

} // namespace app
