#pragma once

#include <QString>

namespace app
{

// The backup of a project folder before its conversion, beside it as
// "<folder>.10": the folder as it is, whole, or none. It is made in a
// private folder beside it, each file synced, then put in place in one
// rename. One already there that holds the folder as it is now is kept;
// any other folder there (a copy an earlier conversion cut short) is
// replaced once the new one is whole. Something else with that name is
// left alone and no backup is made. Returns whether the backup is there.
bool CopiaDiSicurezza(const QString& cartella);

} // namespace app
