#pragma once

#include <QString>
#include <functional>

namespace app
{

class mMain;

// The four most recent project folders (RECENTE1 most recent).
// Puts the folder of a project file at the top of the list.
void AggiungiRecente(const QString& fileLavoro);
// Shows the list in the main window's File menu.
void AggiornaMenuRecenti();
// The folder shown by recent item k (0..3), or "" when none.
QString CartellaRecente(int k);
// Opens recent item k in an additional project window.
void ApriRecente(int k, const std::function<void(const QString&)>& apriLavoro);

} // namespace app
