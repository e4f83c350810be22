/*
 * Builds the private folder a copy is made in and hands it to the swap. The constructor first
 * records the copy under `sorgente`, then makes the folder with mode 0700; if that fails it closes
 * the record again and raises the system's cause against the parent folder. The destructor removes
 * the folder unless a swap left it named, then always closes the record.
 */
#include "app/Appoggio.h"

#include "app/GestioneErrori.h"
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
    : sorgente_(sorgente), destinazione_(destinazione)
{
    const QString percorso = NuovaCartellaAppoggio(destinazione);
    RegistraCopiaInCorso(sorgente, percorso, destinazione);
    if (::mkdir(QFile::encodeName(percorso).constData(), 0700) != 0) {
        // errno is read at once, before the cleanup below can overwrite it.
        const int causa = errno;
        IgnoraErrori([&] { ChiudiCopiaInCorso(sorgente); });
        const QString genitore = QFileInfo(percorso).absolutePath();
        ErroreOperazione(causa, genitore, CaricaTesto(794).arg(genitore)); // "Cannot write %1"
    }
    percorso_ = percorso;
}

Appoggio::~Appoggio()
{
    if (rimuovi_)
        QDir(percorso_).removeRecursively();
    IgnoraErrori([&] { ChiudiCopiaInCorso(sorgente_); });
}

void Appoggio::Scambia(const QStringList& file, bool nuovo)
{
    rimuovi_ = false; // the swap's journal names it
    try {
        ScambioProgetto(destinazione_, percorso_, file, nuovo).Esegui();
    } catch (...) {
        // The folder is removed later only when no interrupted swap is recorded for the target;
        // the error is then raised again unchanged.
        rimuovi_ = !ScambioInterrotto(destinazione_);
        throw;
    }
}

} // namespace app
