#include "canvas/Numeri.h"

#include <QRegularExpression>

namespace canvas
{

bool ENumero(const QString& testo)
{
    static const QRegularExpression numero(
        QStringLiteral("^\\s*[-+]?(\\d+([.,]\\d*)?|[.,]\\d+)\\s*$"));
    return numero.match(testo).hasMatch();
}

} // namespace canvas
