#pragma once

#include "app/DatabaseProgetto.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace db
{
class Database;
}

namespace app
{

// Checks the format of a project database before its folder is opened.
// A database of an earlier format (no _Info table, an older version, or
// missing tables and fields the conversion adds) is converted after the
// user agrees, with a backup of the folder in "<folder>.10". Returns
// true when the project may be opened. A file that is no project database,
// is damaged or read-only, has an empty _Info or a version this program
// does not know gets a message naming the file and is left untouched.
bool ControllaVersioneLavoro(const QString& cartella, const QString& percorsoDb);

// The part of the check that asks nothing: a database that cannot be
// opened (damaged, read-only, empty _Info, unknown version) gets its message
// and gives false; `stato` gets what was found.
enum class StatoVersione;
bool VerificaStatoLavoro(const QString& percorsoDb, StatoVersione* stato = nullptr);

// Backs the folder up and converts its database to the current format in
// one transaction: it adds the tables and fields that are missing, fills
// them, and writes the version row last; a conversion that fails leaves
// the database as it was.
// Returns true when the conversion ran to its end.
bool ConvertiLavoro(const QString& cartella, const QString& percorsoDb);

// What the check finds in a project database.
enum class StatoVersione {
    Corrente,     // _Info holds the current version and nothing is missing
    DaConvertire, // earlier format: no _Info, an older version, or missing fields
    Sconosciuta,  // _Info holds another version (newer or unknown)
    InfoVuota,    // _Info has no row
    NonValido     // missing, not an SQLite database, damaged, or not a project
};
// Reads the state; `versione` gets the text found in _Info. Failures other
// than those that make the file invalid are thrown as platform::Errore.
StatoVersione LeggiStatoVersione(const QString& percorsoDb, QString* versione = nullptr);

// A table definition of the conversion: a new table, created by Appendi
// with the fields given to CreaCampo, or an existing one, to which
// CreaCampo adds each field at once.
class DefinizioneTabella
{
public:
    static DefinizioneTabella Nuova(db::Database& database, const QString& nome);
    static DefinizioneTabella Esistente(db::Database& database, const QString& nome);
    // The table as it is when it exists, else a new one.
    static DefinizioneTabella Apri(db::Database& database, const QString& nome);

    QString Nome() const { return tabella_.nome; }
    QStringList Campi() const; // the names the table has (or will have)
    void AggiungiCampo(const DefCampo& campo);
    // Creates a new table; fails when a table of that name exists.
    void Appendi();

private:
    DefinizioneTabella(db::Database& database, const QString& nome, bool esistente);
    db::Database* db_;
    DefTabella tabella_;
    bool esistente_;
    QStringList campiEsistenti_;
};

// Adds a field unless the table already has one of that name (compared
// without regard to case, as field names always are). Type codes: 1 Yes/No,
// 3 Integer, 4 Long, 6 Single, 7 Double, 10 Text; attribute 16 AutoNumber.
// A field added to a table with rows is empty (Null) in those rows; the
// default applies to rows added later. Returns true when it was created.
bool CreaCampo(DefinizioneTabella& tabella, const QString& nome, int tipo, int dimensione,
               const QVariant& predefinito, bool zeroLength, bool richiesto, int attributi);

// Fills DITubo and DETubo of every row of DatiAnalisiReti or DatiTubiCalcolo
// from the archive pipe (ARCHIVIOTH, table Tubazioni) whose DNom equals the
// row's DNTubo; rows without a match keep them empty. Failures go to the
// error box "Assegna Diametri"; Ignore leaves the rows done so far.
void AssegnaDiametri(db::Database& dbLavoro, const QString& tabella);

// The last steps of a conversion bring the graphic databases of the folder
// up to date (the unit-heater block, the ids of the pillar and plant-room
// blocks when `cercaBlocchi`). The drawing side installs it; without one
// those steps are skipped. A throw fails the whole conversion.
using ConversioneGrafica =
    std::function<void(const QString& cartella, db::Database& dbLavoro, bool cercaBlocchi)>;
void ImpostaConversioneGrafica(ConversioneGrafica conversione);

} // namespace app
