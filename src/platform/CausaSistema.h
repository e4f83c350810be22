#pragma once

#include <QString>

namespace platform
{

// Why the system refused a file operation, in the user's words: the causes
// file operations raise from the string table, any other in the system's own text.
QString CausaSistema(int codiceErrno);

} // namespace platform
