#pragma once

#include <QString>
#include <functional>

namespace app
{

// Renames and removals of the project commands that move a project's
// files (save-as, new project, the recovery of an interrupted save-as).
// They go through one point so that tests can make one of them fail or
// end the process just before it. A failure leaves its cause in errno.
// A rename never replaces a file already there, nor copies across file
// systems (the project's files move within one).
bool RinominaFile(const QString& da, const QString& a);
// A rename that replaces an existing target in one step.
bool SostituisciFile(const QString& da, const QString& a);
bool RimuoviFile(const QString& file);
// Copies a file, synced; the target is replaced only when the copy is
// complete. A failure names the target and its real cause (a full disk is
// error 61).
void CopiaFileSincronizzata(const QString& origine, const QString& destinazione);
// Raises the failure of a file operation on `file`: the number that fits the
// system's cause `codiceErrno`, and `testo` followed by that cause in the
// user's words.
[[noreturn]] void ErroreOperazione(int codiceErrno, const QString& file, const QString& testo);

// Called before each operation with its kind ("rinomina", "rimuovi") and
// the file; returning false makes the operation fail without touching the
// file, with the errno the hook leaves (EIO when none). nullptr restores the
// plain operations.
using GuastoFile = std::function<bool(const QString& operazione, const QString& file)>;
void ImpostaGuastoFile(GuastoFile guasto);

} // namespace app
