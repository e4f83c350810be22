#pragma once

#include "engine/ScritturaFile.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace engine
{

// The rollback journal of a ".dbf": before a release overwrites anything,
// the bytes about to be overwritten and the file's length are written
// beside it; the journal goes when the release is complete. A journal found
// later means the release did not complete (the program was killed, or even
// the roll-back failed): rolling it back puts the file back as it was. A
// journal that is not whole was never acted on (the file is touched only
// after the whole journal is written) and is just removed.
class GiornaleRipristino
{
public:
    explicit GiornaleRipristino(const QString& fileDbf) : fileDbf_(fileDbf) {}
    static QString Percorso(const QString& fileDbf) { return fileDbf + QStringLiteral("-journal"); }
    static bool Esiste(const QString& fileDbf);

    // Marks bytes of the file that the release will overwrite.
    void Conserva(qint64 posizione, qint64 lunghezza);
    // Reads the marked bytes from the file and writes the journal, synced
    // unless `sincronizza` is false.
    void Scrivi(const ScritturaFile& dbf, bool sincronizza = true);
    // The release is complete.
    void Chiudi();

    // Rolls back the journal beside the file, if there is one, and syncs
    // the file before the journal goes.
    static void Ripristina(const QString& fileDbf);

private:
    struct Tratto {
        qint64 posizione;
        qint64 lunghezza;
    };
    QString fileDbf_;
    std::vector<Tratto> tratti_;
};

} // namespace engine
