#pragma once

#include "engine/ScritturaFile.h"

#include <QString>
#include <cstdint>
#include <functional>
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
//
// A journal written for a change of several stores (ModificaGrafica) carries
// the change's mark and stays after the release: the store that decides the
// change says whether it was kept. Settled, the journal of a kept change just
// goes (the file stays as after); any other is rolled back.
class GiornaleRipristino
{
public:
    explicit GiornaleRipristino(const QString& fileDbf, uint64_t segno = 0)
        : fileDbf_(fileDbf), segno_(segno)
    {
    }
    static QString Percorso(const QString& fileDbf) { return fileDbf + QStringLiteral("-journal"); }
    static bool Esiste(const QString& fileDbf);

    // Marks bytes of the file that the release will overwrite.
    void Conserva(qint64 posizione, qint64 lunghezza);
    // Reads the marked bytes from the file and writes the journal, synced
    // unless `sincronizza` is false.
    void Scrivi(const ScritturaFile& dbf, bool sincronizza = true);
    // The release is complete: the journal goes, and its folder is synced
    // unless `sincronizza` is false.
    void Chiudi(bool sincronizza = true);

    // Settles the journal beside the file, if there is one: kept when its
    // change was decided kept (see ImpostaDecisione), otherwise rolled back,
    // the file synced before the journal goes; then the folder is synced.
    static void Ripristina(const QString& fileDbf);
    // Rolls the journal back whatever its mark (a change being undone).
    static void Annulla(const QString& fileDbf);
    // The file's bytes as Ripristina would leave them, worked out in memory
    // without writing anything: what a copy reads when the disk refuses the
    // roll-back itself. With `annullato` (the journal of a change being
    // undone), a decision that cannot be read counts as not kept.
    static QByteArray Risolto(const QString& fileDbf, bool annullato = false);
    // The mark of the journal beside the file; 0 when there is none, it is
    // not whole or it belongs to a single release.
    static uint64_t Segno(const QString& fileDbf);

    // Whether the change with the mark was kept, asked of whoever stores
    // the decision (the journal's file tells which project). Without one,
    // every marked journal is rolled back.
    using Decisione = std::function<bool(const QString& fileDbf, uint64_t segno)>;
    static void ImpostaDecisione(Decisione decisione);

private:
    struct Tratto {
        qint64 posizione;
        qint64 lunghezza;
    };
    static void Risolvi(const QString& fileDbf, bool consultaDecisione);

    QString fileDbf_;
    uint64_t segno_ = 0;
    std::vector<Tratto> tratti_;
};

} // namespace engine
