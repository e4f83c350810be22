#include "app/ElencoModificabile.h"

#include <QComboBox>

namespace app
{

void ImpostaElencoModificabile(QComboBox* elenco)
{
    elenco->setEditable(true);
    elenco->setInsertPolicy(QComboBox::NoInsert);
    // An editable box completes inline by default: "20" would become "200".
    elenco->setCompleter(nullptr);
}

} // namespace app
