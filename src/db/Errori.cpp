#include "db/Errori.h"

#include <QSqlError>
#include <cerrno>

namespace db
{

void Solleva(const QSqlError& errore, const QString& contesto)
{
    const QString testo = errore.databaseText().isEmpty() ? errore.text() : errore.databaseText();
    SollevaCodice(errore.nativeErrorCode().toInt(), testo, contesto);
}

void SollevaCodice(int nativo, const QString& testo, const QString& contesto)
{
    int numero = codici::ErroreSql;
    switch (nativo & 0xff) {
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        numero = codici::DatabaseBloccato;
        break;
    case 8: // SQLITE_READONLY
        numero = codici::SolaLettura;
        break;
    case 11: // SQLITE_CORRUPT
        numero = codici::DatabaseDanneggiato;
        break;
    case 13: // SQLITE_FULL: the engine's words are English only
        numero = platform::codici::DiscoPieno;
        break;
    case 14: // SQLITE_CANTOPEN
        numero = codici::FileNonTrovato;
        break;
    case 19: // SQLITE_CONSTRAINT
        numero = codici::ChiaveDuplicata;
        break;
    case 26: // SQLITE_NOTADB
        numero = codici::FormatoNonRiconosciuto;
        break;
    default:
        if (testo.contains(QLatin1String("no such table")))
            numero = codici::TabellaNonTrovata;
        else if (testo.contains(QLatin1String("no such column")))
            numero = codici::CampoNonTrovato;
        break;
    }
    QString descrizione =
        numero == platform::codici::DiscoPieno ? platform::CausaSistema(ENOSPC) : testo;
    if (!contesto.isEmpty())
        descrizione += QStringLiteral(" (%1)").arg(contesto);
    throw platform::Errore(numero, descrizione);
}

} // namespace db
