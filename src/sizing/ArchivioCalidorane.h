#pragma once

#include "db/Database.h"
#include "sizing/DatiModello.h"

#include <QString>
#include <optional>
#include <vector>

namespace sizing
{

// The language column of the look-up tables for a language offset:
// "[0]" ... "[9000]". Any other offset raises the invalid-argument error.
QString ColonnaLingua(int lingua);

// The manufacturer archive, opened read-only and closed when this object
// goes (for one calculation, or kept by a window: ArchivioFinestra). Values always reach SQL as
// bound parameters. Failures are the db layer's errors (db/Errori.h): a missing file, a damaged
// file, a missing table or field.
class ArchivioCalidorane
{
public:
    explicit ArchivioCalidorane(const QString& percorso);

    // Every strip model, in the table's stored order. A Null coefficient
    // raises the invalid-use-of-Null error, a value that is not a number
    // the type-mismatch error, both naming the model and the field.
    std::vector<DatiModello> Modelli();

    // The model whose name in the language's column of ComboModelli is
    // nome (compared without regard to case); none when no row matches.
    std::optional<DatiModello> ModelloPerNome(const QString& nome, int lingua);
    // The same model; none raises the no-current-record error naming it.
    DatiModello Modello(const QString& nome, int lingua);

    db::Database& Database() { return db_; }

private:
    db::Database db_;
};

} // namespace sizing
