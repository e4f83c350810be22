// A copy read as the journal beside its files would put them back.
#include "engine/DatabaseGrafico.h"
#include "engine/GiornaleRipristino.h"
#include "engine/ScritturaFile.h"
#include "platform/FileProvvisori.h"

#include <QFile>
#include <QScopeGuard>
#include <cerrno>

namespace engine
{

// The files as their journal puts them back, read from memory: the copy
// shows the drawing as before while the journal stays on disk. Nothing is
// left to write; the index is written whole by the next release.
void DatabaseGrafico::CaricaRisolto(bool annullato)
{
    // shapelib reads files by name: a copy in shared memory, off the full
    // disk, in a folder that names this process (a kill leaves it to the
    // next writer there or the next start).
    const platform::CartellaProvvisoria cartella(QStringLiteral("kestrelvane-risolto"),
                                                 platform::CartellaMemoriaCondivisa());
    const QByteArray dati = GiornaleRipristino::Risolto(FileDbf(), annullato);
    QFile copia(cartella.FilePath(QStringLiteral("copia.dbf")));
    if (!copia.open(QIODevice::WriteOnly) || copia.write(dati) != dati.size() || !copia.flush())
        ScritturaFile::Solleva(ENOSPC, copia.fileName());
    copia.close();
    {
        const QString base = base_, estDbf = estDbf_, estNdx = estNdx_;
        const auto ripristina = qScopeGuard([&] {
            base_ = base;
            estDbf_ = estDbf;
            estNdx_ = estNdx;
        });
        base_ = copia.fileName().chopped(4);
        estDbf_ = QStringLiteral(".dbf");
        estNdx_ = QStringLiteral(".ndx");
        CaricaDaFile();
    }
    fineNdx_ = -1;
    indiceDaScrivere_ = modificato_ = false;
    LeggiIdentita();
}

} // namespace engine
