#pragma once

#include <QSet>
#include <QStringList>

namespace project
{
class mProgetto;
}

namespace pipes
{

// Whether a connection was joined before a change (a pipe deletion) or is
// found without a pipe (the check before a calculation).
enum class Scollegamento { NonPiu, Mai };

// One sentence for each connection among `attacchi` (entity ids of the
// strip drawing), naming the side its code gives (supply, return, another
// connection) and the drawing number of its strip piece or door unit: "The
// return of strip 2,1 is no longer connected." Strip pieces first, in
// their order of storing, then door units; a connection of no piece or
// unit, or of one without its drawing number, is left out. Beyond
// `massimo` sentences, one line "…" stands for the rest.
QStringList FrasiAttacchiScollegati(project::mProgetto& p, const QSet<QString>& attacchi,
                                    Scollegamento quando, int massimo = 20);

} // namespace pipes
