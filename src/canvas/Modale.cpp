/*
 * Routes modal dialogs and file choices through replaceable functions held in function-local
 * statics. When none is set, Esegui runs the dialog's exec and ScegliFile shows a file dialog for
 * one existing file. Setting an empty function brings the default back.
 */
#include "canvas/Modale.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>

namespace canvas::Modale
{

namespace
{
Dialogo& DialogoImpostato()
{
    static Dialogo d;
    return d;
}
SceltaFile& SceltaImpostata()
{
    static SceltaFile s;
    return s;
}
} // namespace

void ImpostaDialogo(Dialogo dialogo)
{
    DialogoImpostato() = std::move(dialogo);
}

int Esegui(QDialog& dialogo)
{
    if (DialogoImpostato())
        return DialogoImpostato()(dialogo);
    return dialogo.exec();
}

void ImpostaSceltaFile(SceltaFile scelta)
{
    SceltaImpostata() = std::move(scelta);
}

QString ScegliFile(QWidget* padre, const QString& titolo, const QString& filtri,
                   const QString& cartella)
{
    if (SceltaImpostata())
        return SceltaImpostata()(padre, titolo, filtri, cartella);
    // The wait cursor covers only the building of the dialog. It is restored before exec, so the
    // user chooses with the normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QFileDialog dialogo(padre, titolo, cartella, filtri);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setOption(QFileDialog::ReadOnly, true);
    QApplication::restoreOverrideCursor();
    // A rejected dialog or no selection gives an empty string; otherwise the first selected path,
    // trimmed.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return QString();
    return dialogo.selectedFiles().constFirst().trimmed();
}

} // namespace canvas::Modale
