#pragma once

#include "platform/Errore.h"

class QSqlDatabase;
struct sqlite3;
class QSqlError;

namespace db
{

// Numbers of the database errors the program has always reported.
namespace codici
{
constexpr int UpdateSenzaEdit = 3020;        // Update or field write without AddNew or Edit
constexpr int NessunRecordCorrente = 3021;   // no current record
constexpr int ChiaveDuplicata = 3022;        // a unique key or constraint refused the row
constexpr int FileNonTrovato = 3024;         // the database file does not exist
constexpr int SolaLettura = 3027;            // database or recordset is read-only
constexpr int DatabaseDanneggiato = 3049;    // damaged or truncated database file
constexpr int TabellaNonTrovata = 3078;      // input table or query not found
constexpr int DatabaseBloccato = 3260;       // locked by another connection
constexpr int RecordEliminato = 3167;        // the current record has been deleted
constexpr int CampoNonAggiornabile = 3164;   // the field belongs to no writable table
constexpr int CampoNonTrovato = 3265;        // no field of that name
constexpr int FormatoNonRiconosciuto = 3343; // the file is not a database
constexpr int ConversioneDato = 3421;        // value of the wrong type for the field
constexpr int ErroreSql = 3000;              // any other failure of the engine
} // namespace codici

// Throws the platform::Errore that matches a failed statement; `contesto`
// (a file, a statement) is added to the description. `erroreSistema` is the
// system's error code behind a file SQLite could not open, read or write
// (sqlite3_system_errno): a full disk is told as such, whatever SQLite says.
[[noreturn]] void Solleva(const QSqlError& errore, const QString& contesto, int erroreSistema = 0);
// The same for a failure of the connection itself (a transaction begun,
// committed or rolled back): Qt hands such errors over without SQLite's
// code, which is then read from the connection with its system cause.
[[noreturn]] void Solleva(const QSqlDatabase& sql, const QSqlError& errore,
                          const QString& contesto);
// The same from an SQLite result code and message.
[[noreturn]] void SollevaCodice(int codiceSqlite, const QString& testo, const QString& contesto,
                                int erroreSistema = 0);
// The system's error code behind the connection's last failure; 0 when none.
int ErroreSistema(const QSqlDatabase& sql);
int ErroreSistema(sqlite3* db);

} // namespace db
