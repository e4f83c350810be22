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

// The connection texts that earlier versions stored from the connection
// dialog's captions where the caption is not the type's text (the series
// types) become the type's text (app::TestoTipoAttacco) in `lingua`, the
// language the project records; any other text stays. Nothing is written
// when no row holds such a caption, nor for an offset that is not valid.
// True when a row was rewritten.
bool UniformaTestiTipoAttacco(db::Database& dbLavoro, int lingua);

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
