#pragma once

#include "sizing/DatiModello.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

namespace sizing
{

// Errors of the archive, numbered as the database engine has always
// numbered them.
namespace codiciArchivio
{
constexpr int NessunRecordCorrente = 3021; // no row (a model name that matches none)
constexpr int FileNonTrovato = 3024;       // the archive file does not exist
constexpr int DatabaseDanneggiato = 3049;  // not a database, or damaged
constexpr int TabellaNonTrovata = 3078;    // a table is missing
constexpr int CampoNonTrovato = 3265;      // a field is missing
} // namespace codiciArchivio

// The language column of the look-up tables for a language offset:
// "[0]" ... "[9000]". Any other offset raises the invalid-argument error.
QString ColonnaLingua(int lingua);

// The manufacturer archive, opened read-only for one use (one calculation,
// one recalculation of a strip row's pieces) and closed when this object
// goes. Values always reach SQL as bound parameters.
class ArchivioCalidorane
{
public:
    // Raises FileNonTrovato or DatabaseDanneggiato.
    explicit ArchivioCalidorane(const QString& percorso);
    ~ArchivioCalidorane();
    ArchivioCalidorane(const ArchivioCalidorane&) = delete;
    ArchivioCalidorane& operator=(const ArchivioCalidorane&) = delete;

    // Every strip model, in the table's stored order. A Null coefficient
    // raises the invalid-use-of-Null error, a value that is not a number
    // the type-mismatch error, both naming the model and the field.
    std::vector<DatiModello> Modelli() const;

    // The model whose name in the language's column of ComboModelli is
    // nome (compared without regard to case); none when no row matches.
    std::optional<DatiModello> ModelloPerNome(const QString& nome, int lingua) const;

    QSqlDatabase Database() const;

private:
    QString connessione_;
};

} // namespace sizing
