/*
 * Keeps a roll-back journal beside a .dbf file, so that a release interrupted part way can be
 * undone. Conserva records the byte ranges about to be written, and Scrivi saves their current
 * bytes into a new journal file before the .dbf changes. The file holds an eight-byte signature, a
 * mark for the second signature only, the original size, a count, then the position, length and
 * bytes of each range, and an 8-byte hash of everything before it. Chiudi deletes the journal once
 * the release is complete. Risolvi puts the old bytes back and truncates the file, unless a marked
 * journal's change is kept by the installed decision, and Risolto works out the same result in
 * memory.
 */
#include "engine/GiornaleRipristino.h"

#include "platform/Errore.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine
{

namespace
{

// Version 01: a single release; version 02 adds the mark of a change.
constexpr char kFirma[8] = {'K', 'V', 'J', 'N', 'L', '0', '1', '\n'};
constexpr char kFirmaSegnata[8] = {'K', 'V', 'J', 'N', 'L', '0', '2', '\n'};

// A function-local static holds the decision that ImpostaDecisione installs; every journal
// consults the same one.
GiornaleRipristino::Decisione& DecisioneInstallata()
{
    static GiornaleRipristino::Decisione decisione;
    return decisione;
}

// Writes the value's raw bytes in host byte order, the same order that Contenuto::Leggi copies
// them back in.
template <typename T> void Aggiungi(QByteArray& b, T v)
{
    b.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Reads the journal's parts; false when it is not whole.
struct Contenuto {
    uint64_t segno = 0;
    qint64 dimensione = 0;
    struct Tratto {
        qint64 posizione;
        QByteArrayView dati;
    };
    std::vector<Tratto> tratti;

    bool Leggi(const QByteArray& b)
    {
        constexpr qsizetype coda = 8;
        if (b.size() < 8)
            return false;
        const bool segnato = std::memcmp(b.constData(), kFirmaSegnata, 8) == 0;
        if (!segnato && std::memcmp(b.constData(), kFirma, 8) != 0)
            return false;
        // The header is signature, size and count, which is 20 bytes, plus an 8-byte mark for the
        // marked signature, giving 28.
        const qsizetype testa = segnato ? 8 + 8 + 8 + 4 : 8 + 8 + 4;
        if (b.size() < testa + coda)
            return false;
        uint64_t impronta = 0;
        std::memcpy(&impronta, b.constData() + b.size() - coda, 8);
        // The hash is checked before any field is trusted, so a journal cut short or half written
        // fails here.
        if (impronta != ScritturaFile::Impronta(b.constData(), size_t(b.size() - coda)))
            return false;
        uint32_t conta = 0;
        qsizetype p = 8;
        if (segnato) {
            std::memcpy(&segno, b.constData() + p, 8);
            p += 8;
        }
        std::memcpy(&dimensione, b.constData() + p, 8);
        std::memcpy(&conta, b.constData() + p + 8, 4);
        p = testa;
        for (uint32_t i = 0; i < conta; ++i) {
            qint64 posizione = 0, lunghezza = 0;
            if (b.size() - coda - p < 16)
                return false;
            std::memcpy(&posizione, b.constData() + p, 8);
            std::memcpy(&lunghezza, b.constData() + p + 8, 8);
            p += 16;
            // Each view points into b, so the caller's buffer must outlive the ranges.
            if (posizione < 0 || lunghezza < 0 || lunghezza > b.size() - coda - p)
                return false;
            tratti.push_back({posizione, QByteArrayView(b.constData() + p, lunghezza)});
            p += lunghezza;
        }
        // Leftover bytes before the hash also make the journal count as not whole.
        return p == b.size() - coda && dimensione >= 0;
    }
};

} // namespace

bool GiornaleRipristino::Esiste(const QString& fileDbf)
{
    return QFileInfo::exists(Percorso(fileDbf));
}

void GiornaleRipristino::Conserva(qint64 posizione, qint64 lunghezza)
{
    if (lunghezza <= 0)
        return;
    // Only exactly adjacent ranges merge: (100, 50) followed by (150, 20) becomes (100, 70).
    // Overlapping ranges stay separate.
    if (!tratti_.empty() && tratti_.back().posizione + tratti_.back().lunghezza == posizione)
        tratti_.back().lunghezza += lunghezza;
    else
        tratti_.push_back({posizione, lunghezza});
}

void GiornaleRipristino::Scrivi(const ScritturaFile& dbf, bool sincronizza)
{
    const qint64 dimensione = dbf.Dimensione();
    // The capacity is sized for the longer, marked header.
    qint64 totale = 8 + 8 + 8 + 4 + 8;
    for (const Tratto& t : tratti_)
        totale += 16 + t.lunghezza;
    QByteArray b;
    b.reserve(totale);
    if (segno_ != 0) {
        b.append(kFirmaSegnata, 8);
        Aggiungi(b, segno_);
    } else {
        b.append(kFirma, 8);
    }
    Aggiungi(b, dimensione);
    Aggiungi(b, uint32_t(tratti_.size()));
    for (const Tratto& t : tratti_) {
        // Bytes past the end of the file are new: the truncation removes them.
        const qint64 n = std::max<qint64>(0, std::min(t.lunghezza, dimensione - t.posizione));
        Aggiungi(b, t.posizione);
        Aggiungi(b, n);
        const qsizetype inizio = b.size();
        b.resize(inizio + n);
        // These are the bytes still on disk, so Scrivi must come before the .dbf is written.
        dbf.Leggi(t.posizione, b.data() + inizio, size_t(n));
    }
    Aggiungi(b, ScritturaFile::Impronta(b.constData(), size_t(b.size())));

    // On disk before the first byte of the .dbf changes: after a power cut the
    // journal is what puts the file back.
    ScritturaFile giornale(Percorso(fileDbf_), ScritturaFile::Modo::Nuovo);
    giornale.Scrivi(0, b.constData(), size_t(b.size()));
    if (!sincronizza)
        return;
    giornale.Sincronizza();
    // Syncing the directory makes the new journal's name survive a power cut, and not only its
    // contents.
    ScritturaFile::SincronizzaNomi(QFileInfo(fileDbf_).absolutePath());
}

void GiornaleRipristino::Chiudi(bool sincronizza)
{
    ScritturaFile::Rimuovi(Percorso(fileDbf_));
    // Otherwise a power cut could bring the journal back, and with it the
    // roll-back of a complete release. The release is complete already: a
    // failed sync only costs that.
    if (sincronizza) {
        try {
            ScritturaFile::SincronizzaNomi(QFileInfo(fileDbf_).absolutePath());
        } catch (const platform::Errore& e) {
            qWarning() << "GiornaleRipristino:" << e.Descrizione();
        }
    }
}

void GiornaleRipristino::ImpostaDecisione(Decisione decisione)
{
    DecisioneInstallata() = std::move(decisione);
}

namespace
{
bool LeggiGiornale(const QString& percorso, QByteArray& b)
{
    QFile f(percorso);
    // A missing journal gives false, while one that exists but cannot be opened raises EACCES.
    if (!f.exists())
        return false;
    if (!f.open(QIODevice::ReadOnly))
        ScritturaFile::Solleva(EACCES, percorso);
    b = f.readAll();
    return true;
}

// Whether a whole journal's change was decided kept.
bool Tenuto(const QString& fileDbf, const Contenuto& c, bool consultaDecisione)
{
    // A change is kept only when the journal is marked, the caller allows a decision, one is
    // installed, and it returns true for this file and mark.
    return c.segno != 0 && consultaDecisione && DecisioneInstallata() &&
           DecisioneInstallata()(fileDbf, c.segno);
}
} // namespace

uint64_t GiornaleRipristino::Segno(const QString& fileDbf)
{
    QByteArray b;
    Contenuto c;
    if (!LeggiGiornale(Percorso(fileDbf), b) || !c.Leggi(b))
        return 0;
    return c.segno;
}

void GiornaleRipristino::Ripristina(const QString& fileDbf)
{
    Risolvi(fileDbf, true);
}

void GiornaleRipristino::Annulla(const QString& fileDbf)
{
    Risolvi(fileDbf, false);
}

void GiornaleRipristino::Risolvi(const QString& fileDbf, bool consultaDecisione)
{
    const QString percorso = Percorso(fileDbf);
    QByteArray b;
    if (!LeggiGiornale(percorso, b))
        return;
    Contenuto c;
    const bool intero = c.Leggi(b);
    // A journal that does not read whole is removed without touching the .dbf.
    const bool tenuto = intero && Tenuto(fileDbf, c, consultaDecisione);
    if (intero && !tenuto) {
        ScritturaFile dbf(fileDbf, ScritturaFile::Modo::Esistente);
        for (const auto& t : c.tratti)
            dbf.Scrivi(t.posizione, t.dati.data(), size_t(t.dati.size()));
        // Truncating to the recorded size removes bytes the release appended.
        if (dbf.Dimensione() != c.dimensione)
            dbf.Tronca(c.dimensione);
        dbf.Sincronizza();
    }
    // The journal goes only after the restored file is synced, so a cut before this point replays
    // the same roll-back.
    ScritturaFile::Rimuovi(percorso);
    ScritturaFile::SincronizzaNomi(QFileInfo(percorso).absolutePath());
}

QByteArray GiornaleRipristino::Risolto(const QString& fileDbf, bool annullato)
{
    QByteArray dati;
    // The .dbf itself must exist; otherwise ENOENT is raised.
    if (!LeggiGiornale(fileDbf, dati))
        ScritturaFile::Solleva(ENOENT, fileDbf);
    QByteArray b;
    Contenuto c;
    if (!LeggiGiornale(Percorso(fileDbf), b) || !c.Leggi(b))
        return dati;
    try {
        if (Tenuto(fileDbf, c, true))
            return dati;
    } catch (const platform::Errore&) {
        // When the decision fails, the error propagates unless the caller asked for the
        // rolled-back contents, which are then computed.
        if (!annullato)
            throw;
    }
    for (const auto& t : c.tratti) {
        const qsizetype fine = qsizetype(t.posizione) + t.dati.size();
        // A range beyond the current data is reached by padding with zero bytes first.
        if (dati.size() < fine)
            dati.append(QByteArray(fine - dati.size(), '\0'));
        std::memcpy(dati.data() + t.posizione, t.dati.data(), size_t(t.dati.size()));
    }
    if (dati.size() < c.dimensione)
        dati.append(QByteArray(qsizetype(c.dimensione) - dati.size(), '\0'));
    // The data is padded or cut to exactly the size recorded before the release.
    dati.truncate(qsizetype(c.dimensione));
    return dati;
}

} // namespace engine
