/*
 * Keeps the four recent project folders in the settings and shows them in the File menu.
 * AggiungiRecente moves a folder to slot 0. CartellaRecente numbers only the slots that hold a
 * folder, and both the menu and ApriRecente read through it, so item k skips empty slots.
 */
#include "app/Recenti.h"

#include "app/GestioneErrori.h"
#include "app/Impostazioni.h"
#include "app/mMain.h"
#include "app/modGenerale.h"

#include <QAction>

namespace app
{

void AggiungiRecente(const QString& fileLavoro)
{
    const int barra = PosizioneUltimaBarra(fileLavoro);
    // Zero means no slash was found. As the barra - 1 below shows, the position counts from one.
    if (barra == 0)
        return;
    const QString cartella = fileLavoro.left(barra - 1);
    int k = 3; // not found: the oldest drops out
    for (int i = 0; i < 4; ++i)
        if (IMPOSTAZIONI.Recente(i) == cartella) {
            k = i;
            break;
        }
    // Moves slots 0..k-1 down by one, overwriting slot k. For example, a folder found at slot 2
    // has 1 moved to 2 and 0 to 1, then goes into slot 0. When not found, k is 3 and the oldest
    // entry drops out.
    for (int j = k; j > 0; --j)
        IMPOSTAZIONI.Recente(j) = IMPOSTAZIONI.Recente(j - 1);
    IMPOSTAZIONI.Recente(0) = cartella;
}

QString CartellaRecente(int k)
{
    int n = 0;
    for (int i = 0; i < 4; ++i)
        if (IMPOSTAZIONI.Recente(i).size() >= 2 && n++ == k)
            return IMPOSTAZIONI.Recente(i);
    return QString();
}

void AggiornaMenuRecenti()
{
    mMain* m = FinestraPrincipale();
    if (!m)
        return;
    bool mostrati = false;
    for (int k = 0; k < 4; ++k)
        IgnoraErrori([&] {
            QAction* voce = m->azione(QStringLiteral("mnRecenti%1").arg(k));
            const QString cartella = CartellaRecente(k);
            voce->setVisible(!cartella.isEmpty());
            voce->setText(cartella.isEmpty() ? QString()
                                             : QStringLiteral("&%1 %2").arg(k + 1).arg(cartella));
            mostrati = mostrati || !cartella.isEmpty();
        });
    // The separators are shown once any item is shown. This function never hides them.
    if (mostrati)
        IgnoraErrori([&] {
            m->azione("mnRiga1")->setVisible(true);
            m->azione("mnRiga2")->setVisible(true);
        });
}

void ApriRecente(int k, const std::function<void(const QString&)>& apriLavoro)
{
    const QString cartella = CartellaRecente(k);
    if (!cartella.isEmpty() && apriLavoro)
        apriLavoro(cartella);
}

} // namespace app
