#pragma once

#include <QString>

namespace app
{

// The mark of a conversion under way, in the project folder: written before
// the conversion changes anything, it names the backup the conversion
// relies on; it goes when the conversion has ended.
inline constexpr const char* NomeSegnoConversione = ".PrjCalidorane.conversione";

// The backup of a project folder before its conversion, beside it as
// "<folder>.10": the folder as it is, whole, or none. It is made in a
// private folder beside it (".<folder>.10.<writer>.tmp"), each file and
// folder synced, with a record written last that names the project, the
// format it was made from and every file with its digest; then it is put
// in place in one rename that replaces nothing, once a mark in the folder
// names it (ConversioneConclusa removes the mark). The whole backup a mark
// names (a conversion started and not finished), while the project database
// is still the one it holds, is the backup and is kept as it is. Anything
// else under that name is left as it is, an earlier backup of this project
// too: the backup then goes under the first of "<folder>.10 (2)", "(3)" ...
// that is free. `formato`: the version the
// project database states (empty when none). Returns the backup's path,
// empty when none could be made.
QString CopiaDiSicurezza(const QString& cartella, const QString& formato);

// The conversion that relied on the folder's backup has ended: its mark
// goes, synced. Failures raise platform::Errore.
void ConversioneConclusa(const QString& cartella);

// The backup's name when nothing else stands there.
QString NomeCopiaDiSicurezza(const QString& cartella);

// Removes the private copies backups killed while they copied left beside
// the folder, of whichever project of its parent, once their writer no
// longer runs.
void RimuoviCopieInterrotte(const QString& cartella);

} // namespace app
