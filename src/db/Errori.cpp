#include "db/Errori.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>
#include <cerrno>
#include <sqlite3.h>
#include <sys/statvfs.h>

namespace db
{

void Solleva(const QSqlError& errore, const QString& contesto, int erroreSistema)
{
    const QString testo = errore.databaseText().isEmpty() ? errore.text() : errore.databaseText();
    SollevaCodice(errore.nativeErrorCode().toInt(), testo, contesto, erroreSistema);
}

namespace
{
// The SQLite connection behind a Qt one; null for any other driver.
sqlite3* HandleSqlite(const QSqlDatabase& sql)
{
    const QVariant h = sql.driver() ? sql.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

// No room for a new file in the file's folder: no free block or no free inode.
bool CartellaPiena(const QString& file)
{
    struct statvfs s {
    };
    const QByteArray cartella = QFile::encodeName(QFileInfo(file).absolutePath());
    return ::statvfs(cartella.constData(), &s) == 0 &&
           (s.f_bavail == 0 || (s.f_files > 0 && s.f_favail == 0));
}
} // namespace

int ErroreSistema(sqlite3* db)
{
    if (!db)
        return 0;
    const int e = sqlite3_system_errno(db);
    // A journal that could not be made: SQLite tries it again read-only, and
    // that leaves "no such file" in place of the cause.
    if (e == 0 || e == ENOENT) {
        const char* file = sqlite3_db_filename(db, "main");
        if (file && *file && CartellaPiena(QFile::decodeName(file)))
            return ENOSPC;
    }
    return e;
}

int ErroreSistema(const QSqlDatabase& sql)
{
    return ErroreSistema(HandleSqlite(sql));
}

void Solleva(const QSqlDatabase& sql, const QSqlError& errore, const QString& contesto)
{
    sqlite3* db = HandleSqlite(sql);
    const int sistema = ErroreSistema(db);
    if (!errore.nativeErrorCode().isEmpty())
        Solleva(errore, contesto, sistema);
    const QString testo = errore.databaseText().isEmpty() ? errore.text() : errore.databaseText();
    SollevaCodice(db ? sqlite3_extended_errcode(db) : 0, testo, contesto, sistema);
}

void SollevaCodice(int nativo, const QString& testo, const QString& contesto, int erroreSistema)
{
    int numero = codici::ErroreSql;
    int causa = ENOSPC;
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
    case 10: // SQLITE_IOERR
    case 14: // SQLITE_CANTOPEN: a missing file, or a journal the full disk refused
        if (erroreSistema == ENOSPC || erroreSistema == EDQUOT) {
            numero = platform::codici::DiscoPieno;
            causa = erroreSistema;
        } else if ((nativo & 0xff) == 14) {
            numero = codici::FileNonTrovato;
        }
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
        numero == platform::codici::DiscoPieno ? platform::CausaSistema(causa) : testo;
    if (!contesto.isEmpty())
        descrizione += QStringLiteral(" (%1)").arg(contesto);
    throw platform::Errore(numero, descrizione);
}

} // namespace db
