#pragma once

#include <QString>

namespace db
{
class Database;
}

namespace project
{

// True for a language offset of the string table: 0, 1000, ..., 9000.
bool OffsetLinguaValido(int offset);

// The connection-type text of a strip row (TipoAndataRitorno 0..4) in the
// language `lingua`; empty for any other type.
QString TestoTipoAttacco(int tipo, int lingua);

// Rewrites the archive texts stored in the project database from the
// language `vecchia` to `nuova`: strip orientation, model and connection
// type, structure and exposure of the simplified calculation, pipe names.
// Each stored text is looked up in the archive column of the old language
// (without regard to case; the first matching row wins) and replaced by
// that row's text in the new language; a text that is not found stays as
// it is, a Null stays Null. Runs inside the caller's transaction on
// `dbLavoro`; the archive is only read. Both offsets must be valid.
void TraduciTestiArchivio(db::Database& dbLavoro, db::Database& archivio, int vecchia, int nuova);

} // namespace project
