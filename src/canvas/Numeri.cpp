/*
 * Number helpers for the canvas dialogs: a plain-number test, the larger side of the drawing area,
 * and text-height validation.
 */
#include "canvas/Numeri.h"

#include "canvas/mSettaAreaDisegno.h"
#include "project/mProgetto.h"

#include <QRegularExpression>
#include <algorithm>

namespace canvas
{

bool ENumero(const QString& testo)
{
    // Matches for example " -12,5 ", "3." and ".5", but not "1e3", "1.2.3" or a lone sign.
    static const QRegularExpression numero(
        QStringLiteral("^\\s*[-+]?(\\d+([.,]\\d*)?|[.,]\\d+)\\s*$"));
    return numero.match(testo).hasMatch();
}

double LatoMaggioreArea(const project::mProgetto& p)
{
    // Sizes 2000 and 1500 with Unita 100 give 20. A non-positive Unita or result falls back to
    // LatoMassimo.
    const double lato =
        p.Unita > 0 ? std::max(p.DimensioneDisegnoH, p.DimensioneDisegnoV) / p.Unita : 0;
    return lato > 0 ? lato : mSettaAreaDisegno::LatoMassimo;
}

bool ControllaAltezzaTesto(const QString& testo, int chiaveCampo, double massimo, double& valore)
{
    // Smaller than a centimetre a text no longer shows; the range in
    // centimetres.
    return app::ControllaNumeroDigitato(testo, app::NomeCampo(chiaveCampo),
                                        {0.01, massimo, true, 2}, &valore, QStringLiteral("m"));
}

} // namespace canvas
