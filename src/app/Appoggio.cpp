#include "app/Appoggio.h"

#include "app/OperazioniFile.h"
#include "app/ScambioProgetto.h"
#include "app/TabellaStringhe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

namespace app
{

Appoggio::Appoggio(const QString& sorgente, const QString& destinazione)
{
    const QString percorso = NuovaCartellaAppoggio(destinazione);
    RegistraCopiaInCorso(sorgente, percorso, destinazione);
    if (::mkdir(QFile::encodeName(percorso).constData(), 0700) != 0) {
        const int causa = errno;
        const QString genitore = QFileInfo(percorso).absolutePath();
        ErroreOperazione(causa, genitore, CaricaTesto(794).arg(genitore)); // "Cannot write %1"
    }
    percorso_ = percorso;
}

Appoggio::~Appoggio()
{
    if (rimuovi_ && !percorso_.isEmpty())
        QDir(percorso_).removeRecursively();
}

} // namespace app
