/*
 * Reads numbers the designer types and checks them against a field's limits. LeggiNumeroDigitato
 * lets through only a plain signed decimal and leaves the conversion to LeggiValoreNumerico, which
 * refuses out-of-range results. ControllaNumeroDigitato adds the range and zero rules, and on a
 * refusal names the field and the bounds as TestoLimiti rounds them. A caption key stored on a
 * widget lets RifiutaValoreDigitato name that box later.
 */
#include "app/InputNumerico.h"

#include "app/NumeriLingua.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "db/ValoreRifiutato.h"
#include "platform/Errore.h"
#include "platform/MessageService.h"

#include <QRegularExpression>
#include <QWidget>
#include <cmath>

namespace app
{

bool LeggiNumeroDigitato(const QString& testo, double& valore)
{
    // The pattern is matched before any conversion, so "+3,5" and ",5" pass while "1.000,5", "3e2"
    // or "--1" are refused.
    static const QRegularExpression numero(
        QStringLiteral(R"(^\s*[+-]?(\d+([.,]\d*)?|[.,]\d+)\s*$)"));
    const QString t = testo.trimmed();
    if (t.isEmpty()) {
        valore = 0;
        return true;
    }
    if (!numero.match(t).hasMatch())
        return false;
    return LeggiValoreNumerico(t, valore);
}

bool LeggiValoreNumerico(const QString& testo, double& valore)
{
    double v = 0;
    try {
        v = ValoreNumerico(testo);
    } catch (const platform::Errore&) {
        return false; // beyond a double's range
    }
    // An infinite or NaN value that came back without an exception is refused here too, and valore
    // stays untouched.
    if (!std::isfinite(v))
        return false;
    valore = v;
    return true;
}

QString NomeCampo(int chiaveCampo)
{
    QString nome = CaricaTesto(chiaveCampo).trimmed();
    // Repeated trailing colons are all removed, and the last trim drops blanks before them:
    // "Lunghezza :" gives "Lunghezza".
    while (nome.endsWith(':'))
        nome.chop(1);
    return nome.trimmed();
}

namespace
{
// A bound rounded to the decimals shown, towards the inside of the range.
QString Limite(double limite, int decimali, bool minimo)
{
    if (decimali < 0)
        return NumeroInLingua(limite);
    double v = ValoreNumerico(Formatta(limite, decimali));
    const double passo = std::pow(10.0, -decimali);
    // Rounding may push a bound outside the range. A minimum of 0.004 with 2 decimals rounds to
    // 0.00, below it, so one step is added to give 0.01. A maximum of 22.068 rounds to 22.07,
    // above it, so it becomes 22.06.
    if (minimo ? v < limite : v > limite)
        v = ValoreNumerico(Formatta(minimo ? v + passo : v - passo, decimali));
    return NumeroInLingua(v, decimali);
}
} // namespace

QString TestoLimiti(const LimitiNumero& limiti, const QString& unita)
{
    const QString minimo = Limite(limiti.minimo, limiti.decimali, true);
    // When zero is refused, the lower bound is shown with "> ".
    QString testo = limiti.zeroAmmesso ? minimo : QStringLiteral("> ") + minimo;
    testo += QStringLiteral(" ... ") + Limite(limiti.massimo, limiti.decimali, false);
    if (!unita.isEmpty())
        testo += QLatin1Char(' ') + unita;
    return testo;
}

bool ControllaNumeroDigitato(const QString& testo, int chiaveCampo, const LimitiNumero& limiti,
                             double* valore)
{
    return ControllaNumeroDigitato(testo, NomeCampo(chiaveCampo), limiti, valore);
}

bool ControllaNumeroDigitato(const QString& testo, const QString& nomeCampo,
                             const LimitiNumero& limiti, double* valore, const QString& unita)
{
    double v = 0;
    const bool letto = LeggiNumeroDigitato(testo, v);
    // An empty text reads as 0, so it passes only when zero is allowed and lies in the range.
    const bool valido =
        letto && v >= limiti.minimo && v <= limiti.massimo && (limiti.zeroAmmesso || v != 0);
    if (valido) {
        // valore may be null when only the check is wanted; it is written only on success.
        if (valore)
            *valore = v;
        return true;
    }
    platform::MsgBox(app::TestoValoreNonValido(nomeCampo, testo, TestoLimiti(limiti, unita)),
                     platform::Pulsanti::OK, platform::Icona::Esclamazione, app::CaricaTesto(70));
    return false;
}

namespace
{
constexpr const char* ProprietaNomeCampo = "chiaveNomeCampo";
}

void ImpostaNomeCampo(QWidget* casella, int chiaveCampo)
{
    // The key is kept on the widget, because the refusal later hands back only the widget.
    casella->setProperty(ProprietaNomeCampo, chiaveCampo);
}

void RifiutaValoreDigitato(const db::ValoreRifiutato& rifiuto)
{
    QWidget* casella = rifiuto.Controllo();
    // A box without the property reads as 0, and the message then names no field.
    const int chiave = casella ? casella->property(ProprietaNomeCampo).toInt() : 0;
    platform::MsgBox(app::TestoValoreNonValido(chiave > 0 ? NomeCampo(chiave) : QString(),
                                               rifiuto.Testo(), app::CaricaTesto(907)),
                     platform::Pulsanti::OK, platform::Icona::Esclamazione, app::CaricaTesto(70));
    if (casella && casella->isVisible())
        casella->setFocus();
}

} // namespace app
