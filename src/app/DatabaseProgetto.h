#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace db
{
class Database;
}

namespace app
{

// File names and format of the project database.
inline constexpr const char* NomeFileProgetto = "PrjCalidorane.dat";
inline constexpr const char* NomeFileMaster = "Master.dat";
inline constexpr const char* VersioneProgetto = "2.0";

// Field types, with the codes the table-definition operations have always
// used (Memo is a long text).
enum class TipoCampo {
    SiNo = 1,
    Intero = 3,
    Lungo = 4,
    Singolo = 6,
    Doppio = 7,
    Testo = 10,
    Memo = 12
};
inline constexpr int AttributoContatore = 16; // AutoNumber

struct DefCampo {
    QString nome;
    TipoCampo tipo;
    int dimensione = 0;   // Text width
    QVariant predefinito; // null: none
    bool richiesto = false;
    int attributi = 0; // AttributoContatore for an AutoNumber key
};

struct DefTabella {
    QString nome;
    QList<DefCampo> campi;
    const DefCampo* Campo(const QString& nome) const; // without regard to case
};

// The fourteen tables of the project database, fields in order. SQLite
// types: Text VARCHAR(n) and Memo TEXT (both COLLATE NOCASE, as text
// comparisons have always ignored case), Integer SMALLINT, Long INTEGER,
// Single FLOAT, Double DOUBLE, Yes/No BOOLEAN (0/1), AutoNumber INTEGER
// PRIMARY KEY AUTOINCREMENT.
const QList<DefTabella>& SchemaProgetto();
const DefTabella& TabellaProgetto(const QString& nome); // throws when unknown

// SQL of one field ("Nome" TYPE [NOT NULL] [DEFAULT ...]) and of a table.
QString SqlCampo(const DefCampo& campo);
QString SqlCreaTabella(const DefTabella& tabella);

// Creates every table of the schema, and its indexes, in an empty database.
void CreaSchemaProgetto(db::Database& database);

// An index of the project database on one column of a table.
struct DefIndice {
    QString tabella;
    QString campo;
    QString Nome() const { return QStringLiteral("IX_") + tabella + QLatin1Char('_') + campo; }
};
// The columns the strip, pipe and zone commands look rows up by.
const QList<DefIndice>& IndiciProgetto();
// Creates those of the indexes that are missing (the tables must exist).
void CreaIndiciProgetto(db::Database& database);

// The values of the one DatiGenerali row of a new project, by field.
QList<QPair<QString, QVariant>> ValoriNuovoProgetto();

// Writes a complete master database: the schema, _Info at the current
// version and the DatiGenerali row of a new project. The file is built
// beside the target and renamed over it only when complete. Throws
// platform::Errore.
void CreaMaster(const QString& percorso);

// The master database of the MASTER setting; a missing or empty one is
// made again there, or among the user's data (CartellaDatiUtente) when the
// MASTER folder cannot be written. Returns its path; throws when it cannot
// be made.
QString AssicuraMaster();

} // namespace app
