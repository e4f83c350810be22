#pragma once

#include <QString>
#include <QStringList>

namespace app
{

// The last step of a save-as or a new project into a folder: the files of
// the copy, waiting in a private folder (`appoggio`, see
// NuovaCartellaAppoggio), take the place of the project files in the
// target. A project already there is first moved into a hidden folder
// inside the target and removed only once the copy is in;
// the project database of the copy moves in last, so that a folder never
// holds half a copy that opens as a project. A journal in the target,
// written before the first rename and removed after the last step, lets
// the next opening complete an interrupted swap or put the old project
// back (RiprendiScambioInterrotto).
class ScambioProgetto
{
public:
    // `file`: the names of the copy, all in `appoggio`; `nuovo`: the copy
    // is a new project (the next opening tells it as such).
    ScambioProgetto(const QString& destinazione, const QString& appoggio, QStringList file,
                    bool nuovo = false);

    // Runs the swap. On failure the target gets its old files back and the
    // error is raised; when they cannot all be put back, the journal stays
    // (the next opening tries again) and the error says where they are.
    void Esegui();

    // The journal's name inside the target.
    static constexpr const char* NomeGiornale = ".salvataggio-in-corso";

private:
    QString destinazione_;
    QString appoggio_;
    QStringList file_;
    bool nuovo_;
};

// Where a copy is made whole before the swap into `destinazione`, on the
// target's own file system (a target that is a mount point included):
// inside the target when it exists, beside it when it does not yet (it is
// then made in the same parent). Not made here.
QString NuovaCartellaAppoggio(const QString& destinazione);

// A path in `genitore` named `prefisso` and six letters or digits that no
// file or folder there has yet: the private folders of a save-as.
QString NomeCartellaLibera(const QString& genitore, const QString& prefisso);

// What the opening of a folder found of an interrupted swap.
enum class Ripresa { Nessuna, Completata, Annullata, NonRiuscita };

// Looks for the journal of an interrupted swap in a folder; completes the
// swap when the copy's database is already in, otherwise puts the old
// project back; then tells the user which. Call with the folder's lock held.
Ripresa RiprendiScambioInterrotto(const QString& cartella);

// True when the folder holds the journal of an interrupted swap.
bool ScambioInterrotto(const QString& cartella);

// The record, in the source project folder, of the private copy a save-as
// makes for its target (a new project keeps it in the target itself):
// written (synced) before the copy's first file, removed once the copy is
// in or gone. The next opening of the source removes a copy a crash left
// behind (RimuoviCopiaInterrotta).
void RegistraCopiaInCorso(const QString& sorgente, const QString& appoggio,
                          const QString& destinazione);
void ChiudiCopiaInCorso(const QString& sorgente);
// When the record shows a copy of ours that no swap journal still names,
// its project files and then its folder go, and so does the record. A
// record it does not recognise is left alone. Call with the lock held.
void RimuoviCopiaInterrotta(const QString& sorgente);
// The record's name inside the source.
inline constexpr const char* NomeRecordCopia = ".copia-in-corso";

} // namespace app
