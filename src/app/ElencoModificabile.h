#pragma once

class QComboBox;

namespace app
{

// A list box the designer may also type into. The list only offers values:
// what is typed stays exactly as typed (no completion to a longer entry, no
// typed text added to the list).
void ImpostaElencoModificabile(QComboBox* elenco);

} // namespace app
