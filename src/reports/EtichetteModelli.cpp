/*
 * Builds the model labels of the report tables by adding fixed suffixes to a model name, picked by
 * the connection type and by an optional execution type or by the tube kind.
 */
#include "reports/EtichetteModelli.h"

namespace reports
{

QString FormattaNomeCalid(const QString& NomeCalid, qint16 TipoAR, const QVariant& TipoEsecuzione)
{
    QString etichetta = NomeCalid + QLatin1Char('/');
    bool numero = false;
    // A null execution type gives -1 and leaves numero false, and a value that does not convert
    // also leaves it false, so neither "ST/" nor "SP/" is added.
    const int esecuzione = TipoEsecuzione.isNull() ? -1 : TipoEsecuzione.toInt(&numero);
    if (numero && esecuzione == 0)
        etichetta += QLatin1String("ST/");
    else if (numero && esecuzione == 1)
        etichetta += QLatin1String("SP/");
    switch (TipoAR) {
    case 0:
    case 3:
        etichetta += QLatin1Char('D');
        break;
    case 1:
    case 2:
    case 4:
        etichetta += QLatin1Char('B');
        break;
    default:
        break;
    }
    return etichetta;
}

QString FormattaNomeUSP(const QString& NomeCalid, qint16 TipoAlette)
{
    QString etichetta = NomeCalid + QLatin1Char(' ');
    if (TipoAlette == 1)
        etichetta += QLatin1String("SX");
    else if (TipoAlette == 2)
        etichetta += QLatin1String("SP");
    return etichetta;
}

} // namespace reports
