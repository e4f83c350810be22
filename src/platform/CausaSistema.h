#pragma once

#include <QString>

namespace platform
{

// Why the system refused a file operation, in the user's words: the causes
// file operations raise from the string table, any other in the system's own text.
QString CausaSistema(int codiceErrno);
// The run-time error number that fits the system's cause, and so the title
// of the box that tells it: the same whatever the operation that met it.
int NumeroCausa(int codiceErrno);

} // namespace platform
