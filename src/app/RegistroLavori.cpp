/*
 * Keeps the registry of open project windows. LavoriAperti holds each window by index and
 * StatoLavori whether that index is free; the two lists grow together, with index 0 unused.
 * TrovaIndiceLibero hands out an index, RegistraLavoro ties a window to it, and AffidaBlocco gives
 * that window its folder lock as a child object. LiberaLavoro and the sweeps in CiSonoLavoriAperti
 * and ChiudiTuttiLavori free indices and delete the lock. Lookups go through Lavoro, which returns
 * only entries that are not freed and whose window pointer is not null.
 */
#include "app/RegistroLavori.h"

#include "app/GestioneErrori.h"
#include "app/InterfacciaProgetto.h"
#include "app/mMain.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenu>

namespace app
{
namespace
{

QString percorsoCanonico(const QString& percorso)
{
    const QFileInfo info(percorso);
    const QString canonico = info.canonicalFilePath();
    // A path that does not exist has no canonical form, so its absolute path is used instead.
    return QDir::cleanPath(canonico.isEmpty() ? info.absoluteFilePath() : canonico);
}

// The lock of a project folder, owned by its window: it goes with the
// window, or earlier when the window's entry is freed.
class BloccoFinestra : public QObject
{
public:
    BloccoFinestra(QWidget* finestra, std::unique_ptr<QLockFile> blocco)
        : QObject(finestra), blocco_(std::move(blocco))
    {
        // The object name lets liberaBlocco find this object among the window's children.
        setObjectName(nome);
    }
    static constexpr const char* nome = "bloccoProgetto";

private:
    std::unique_ptr<QLockFile> blocco_;
};

void liberaBlocco(QWidget* finestra)
{
    // Deleting the child destroys its QLockFile, which unlocks the folder while the window itself
    // stays.
    if (finestra)
        delete finestra->findChild<QObject*>(QLatin1String(BloccoFinestra::nome),
                                             Qt::FindDirectChildrenOnly);
}

bool vivo(size_t i)
{
    return i < StatoLavori.size() && !StatoLavori[i].Libero && LavoriAperti[i];
}

} // namespace

void CreaRegistro()
{
    // Slot 0 is a placeholder, so the indices handed out start at 1.
    LavoriAperti.assign(1, nullptr);
    StatoLavori.assign(1, StatoLavoro{});
}

int TrovaIndiceLibero()
{
    if (StatoLavori.empty())
        CreaRegistro();
    for (size_t i = 1; i < StatoLavori.size(); ++i)
        if (StatoLavori[i].Libero) {
            StatoLavori[i].Libero = false;
            return int(i);
        }
    LavoriAperti.emplace_back(nullptr);
    StatoLavori.push_back(StatoLavoro{false, false});
    return int(StatoLavori.size() - 1);
}

void RegistraLavoro(int indice, QWidget* finestra)
{
    if (indice >= 1 && size_t(indice) < LavoriAperti.size())
        LavoriAperti[indice] = finestra;
}

void LiberaLavoro(int indice)
{
    if (indice >= 1 && size_t(indice) < StatoLavori.size()) {
        StatoLavori[indice].Libero = true;
        liberaBlocco(LavoriAperti[indice]);
        LavoriAperti[indice] = nullptr;
    }
}

void AffidaBlocco(int indice, std::unique_ptr<QLockFile> blocco)
{
    // Ignored without a registered window or a lock. The new object is owned by the window as its
    // Qt parent.
    if (indice >= 1 && size_t(indice) < LavoriAperti.size() && LavoriAperti[indice] && blocco)
        new BloccoFinestra(LavoriAperti[indice], std::move(blocco));
}

InterfacciaProgetto* Lavoro(int indice)
{
    if (indice < 1 || !vivo(size_t(indice)))
        return nullptr;
    // Also nullptr when the window is not an InterfacciaProgetto.
    return dynamic_cast<InterfacciaProgetto*>(LavoriAperti[indice].data());
}

QWidget* FinestraDelLavoro(const QString& cartella)
{
    // Both sides are made canonical, so links and ./.. forms of the same folder compare equal.
    const QString cercata = percorsoCanonico(cartella);
    for (size_t i = 1; i < LavoriAperti.size(); ++i)
        if (InterfacciaProgetto* p = Lavoro(int(i)))
            if (percorsoCanonico(p->NomeDirLavoro()) == cercata)
                return LavoriAperti[i];
    return nullptr;
}

bool LavoroGiaAperto(const QString& cartella)
{
    return FinestraDelLavoro(cartella) != nullptr;
}

void AbilitaComandiLavoro(bool mostra)
{
    mMain* m = FinestraPrincipale();
    if (!m)
        return;
    m->MostraStampa(mostra);
    if (QMenu* finestra = m->menu("mnFinestra"))
        finestra->menuAction()->setVisible(mostra);
    // Actions that are not found are skipped.
    for (const char* nome : {"mnChiudi", "mnRigaCh", "mnSalva", "mnSalvaNome", "mnStampa"})
        if (QAction* a = m->azione(nome))
            a->setVisible(mostra);
    // The toolbar's Save stays in its place but has nothing to save.
    if (QAction* salva = m->azione("salva"))
        salva->setEnabled(mostra);
}

bool CiSonoLavoriAperti()
{
    bool aperti = false;
    for (size_t i = 1; i < StatoLavori.size(); ++i) {
        if (!LavoriAperti[i]) // a window that is gone cannot keep its entry
            StatoLavori[i].Libero = true;
        if (StatoLavori[i].Libero) {
            // Freed entries lose their lock here too, whether LiberaLavoro freed them or their
            // window was found gone.
            liberaBlocco(LavoriAperti[i]);
            LavoriAperti[i] = nullptr;
        } else {
            aperti = true;
        }
    }
    return aperti;
}

void ChiudiTuttiLavori()
{
    for (size_t i = 1; i < StatoLavori.size(); ++i) {
        // If closing destroys the window, the next step finds its pointer null and frees the
        // entry. Otherwise the entry stays.
        if (!StatoLavori[i].Libero)
            IgnoraErrori([&] { ScaricaFinestra(LavoriAperti[i]); });
        IgnoraErrori([&] {
            if (!LavoriAperti[i])
                StatoLavori[i].Libero = true;
            if (StatoLavori[i].Libero) {
                liberaBlocco(LavoriAperti[i]);
                LavoriAperti[i] = nullptr;
            }
        });
    }
}

int IndiceLavoro(const QString& fileLavoro)
{
    for (size_t i = 1; i < LavoriAperti.size(); ++i)
        if (InterfacciaProgetto* p = Lavoro(int(i)))
            if (p->NomeFileLavoro().compare(fileLavoro, Qt::CaseInsensitive) == 0)
                return int(i);
    return -1;
}

void ScaricaFinestra(QWidget* finestra)
{
    if (!finestra)
        return;
    // A window inside an MDI area is closed through its subwindow frame.
    if (auto* sotto = qobject_cast<QMdiSubWindow*>(finestra->parentWidget()))
        sotto->close();
    else
        finestra->close();
}

} // namespace app
