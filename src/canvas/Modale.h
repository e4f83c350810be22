#pragma once

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace canvas
{

// How the canvas shows its modal dialogs and file choices. Tests replace
// both with scripts (nullptr restores the desktop's own).
namespace Modale
{

// Shows a dialog modally and returns its result code.
using Dialogo = std::function<int(QDialog& dialogo)>;
void ImpostaDialogo(Dialogo dialogo);
int Esegui(QDialog& dialogo);

// An existing file to open; an empty name when the user cancelled.
// `filtri` in the desktop dialog's form ("Text (*.txt);;Other (*.x)"),
// starting in `cartella`.
using SceltaFile = std::function<QString(QWidget* padre, const QString& titolo,
                                         const QString& filtri, const QString& cartella)>;
void ImpostaSceltaFile(SceltaFile scelta);
QString ScegliFile(QWidget* padre, const QString& titolo, const QString& filtri,
                   const QString& cartella);

} // namespace Modale

} // namespace canvas
