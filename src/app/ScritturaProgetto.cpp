/*
 * Writes a project's in-memory state to its working folder. First, every open data control under
 * the project window commits its current record. Then each of four named graphic databases of that
 * folder that the registry reports open is saved.
 */
#include "app/ScritturaProgetto.h"

#include "app/InterfacciaProgetto.h"
#include "db/DataControl.h"
#include "engine/RegistroDatabase.h"

#include <QDir>
#include <QWidget>

namespace app
{

void SalvaDatabaseGraficiAperti(const QString& cartella)
{
    // Names not open in this process are skipped, so a folder with none of them open writes
    // nothing here.
    for (const char* nome : {"DBCMain", "DBCCalid", "DBCAppoggio", "DBCGrid"})
        if (auto aperto = engine::RegistroDatabase::Aperto(QDir(cartella).filePath(nome)))
            aperto->Salva();
}

void ScriviModificheProgetto(InterfacciaProgetto& progetto)
{
    if (QWidget* finestra = progetto.Finestra())
        for (db::DataControl* dati : finestra->findChildren<db::DataControl*>())
            if (dati->Aperto())
                dati->UpdateRecord();
    SalvaDatabaseGraficiAperti(progetto.NomeDirLavoro());
}

} // namespace app
