#include "app/Appoggio.h"

#include "app/ScambioProgetto.h"
#include "app/TabellaStringhe.h"
#include "platform/Errore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace app
{

Appoggio::Appoggio(const QString& sorgente, const QString& destinazione)
{
    const QString percorso = NuovaCartellaAppoggio(destinazione);
    RegistraCopiaInCorso(sorgente, percorso, destinazione);
    if (::mkdir(QFile::encodeName(percorso).constData(), 0700) != 0)
        throw platform::Errore(platform::codici::PermessoNegato, // "Cannot write %1"
                               CaricaTesto(794).arg(QFileInfo(percorso).absolutePath()));
    percorso_ = percorso;
}

Appoggio::~Appoggio()
{
    if (rimuovi_ && !percorso_.isEmpty())
        QDir(percorso_).removeRecursively();
}

} // namespace app
