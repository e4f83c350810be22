#pragma once

#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace app
{

// The confirm and cancel buttons of a dialog, right-aligned in a row, with
// their translation keys (confirm: OK unless told otherwise; cancel: 13).
struct PulsantiDialogo {
    QPushButton* ok = nullptr;
    QPushButton* annulla = nullptr;
    QHBoxLayout* riga = nullptr;
};
PulsantiDialogo CreaPulsantiDialogo(QWidget* dialogo, const QString& nomeOk = "cmdOK",
                                    int chiaveOk = 6);

// A label translated from its key.
QLabel* Didascalia(int chiave, QWidget* parent);

} // namespace app
