#pragma once

// Shared by the files of the recordset only.

#include "platform/Errore.h"
#include "platform/TestiMessaggi.h"

#include <QString>

namespace db::interno
{

// The hidden column that carries each row's SQLite rowid.
inline const QString kRowid = QStringLiteral("__cv_rowid");

[[noreturn]] inline void Errore(int numero, const QString& testo)
{
    throw platform::Errore(numero, testo);
}

// The words of the recordset's failures, in the user's language.
inline QString TestoNessunRecord()
{
    return platform::TestoMessaggio(834, "No current record");
}
inline QString TestoCampoNonTrovato(const QString& nome)
{
    return platform::TestoMessaggio(839, "Field not found: %1").arg(nome);
}
inline QString TestoSulCampo(const QString& testo, const QString& campo)
{
    return platform::TestoMessaggio(840, "%1 (field %2)").arg(testo, campo);
}
inline QString TestoNonAggiornabile(const QString& origine)
{
    return platform::TestoMessaggio(844, "The recordset cannot be updated: %1").arg(origine);
}
inline QString TestoSenzaModifica()
{
    return platform::TestoMessaggio(842, "Update or CancelUpdate without AddNew or Edit");
}
inline QString TestoEliminato()
{
    return platform::TestoMessaggio(838, "The record has been deleted");
}

} // namespace db::interno
