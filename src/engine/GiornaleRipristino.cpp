#include "engine/GiornaleRipristino.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine
{

namespace
{

constexpr char kFirma[8] = {'K', 'V', 'J', 'N', 'L', '0', '1', '\n'};

template <typename T> void Aggiungi(QByteArray& b, T v)
{
    b.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Reads the journal's parts; false when it is not whole.
struct Contenuto {
    qint64 dimensione = 0;
    struct Tratto {
        qint64 posizione;
        QByteArrayView dati;
    };
    std::vector<Tratto> tratti;

    bool Leggi(const QByteArray& b)
    {
        constexpr qsizetype testa = 8 + 8 + 4, coda = 8;
        if (b.size() < testa + coda || std::memcmp(b.constData(), kFirma, 8) != 0)
            return false;
        uint64_t impronta = 0;
        std::memcpy(&impronta, b.constData() + b.size() - coda, 8);
        if (impronta != ScritturaFile::Impronta(b.constData(), size_t(b.size() - coda)))
            return false;
        uint32_t conta = 0;
        std::memcpy(&dimensione, b.constData() + 8, 8);
        std::memcpy(&conta, b.constData() + 16, 4);
        qsizetype p = testa;
        for (uint32_t i = 0; i < conta; ++i) {
            qint64 posizione = 0, lunghezza = 0;
            if (b.size() - coda - p < 16)
                return false;
            std::memcpy(&posizione, b.constData() + p, 8);
            std::memcpy(&lunghezza, b.constData() + p + 8, 8);
            p += 16;
            if (posizione < 0 || lunghezza < 0 || lunghezza > b.size() - coda - p)
                return false;
            tratti.push_back({posizione, QByteArrayView(b.constData() + p, lunghezza)});
            p += lunghezza;
        }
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
    if (!tratti_.empty() && tratti_.back().posizione + tratti_.back().lunghezza == posizione)
        tratti_.back().lunghezza += lunghezza;
    else
        tratti_.push_back({posizione, lunghezza});
}

void GiornaleRipristino::Scrivi(const ScritturaFile& dbf, bool sincronizza)
{
    const qint64 dimensione = dbf.Dimensione();
    qint64 totale = 8 + 8 + 4 + 8;
    for (const Tratto& t : tratti_)
        totale += 16 + t.lunghezza;
    QByteArray b;
    b.reserve(totale);
    b.append(kFirma, 8);
    Aggiungi(b, dimensione);
    Aggiungi(b, uint32_t(tratti_.size()));
    for (const Tratto& t : tratti_) {
        // Bytes past the end of the file are new: the truncation removes them.
        const qint64 n = std::max<qint64>(0, std::min(t.lunghezza, dimensione - t.posizione));
        Aggiungi(b, t.posizione);
        Aggiungi(b, n);
        const qsizetype inizio = b.size();
        b.resize(inizio + n);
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
    ScritturaFile::SincronizzaCartella(Percorso(fileDbf_));
}

void GiornaleRipristino::Chiudi()
{
    ScritturaFile::Rimuovi(Percorso(fileDbf_));
}

void GiornaleRipristino::Ripristina(const QString& fileDbf)
{
    const QString percorso = Percorso(fileDbf);
    QFile f(percorso);
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly))
        ScritturaFile::Solleva(EACCES, percorso);
    const QByteArray b = f.readAll();
    f.close();
    Contenuto c;
    if (c.Leggi(b)) {
        ScritturaFile dbf(fileDbf, ScritturaFile::Modo::Esistente);
        for (const auto& t : c.tratti)
            dbf.Scrivi(t.posizione, t.dati.data(), size_t(t.dati.size()));
        if (dbf.Dimensione() != c.dimensione)
            dbf.Tronca(c.dimensione);
        dbf.Sincronizza();
    }
    ScritturaFile::Rimuovi(percorso);
    ScritturaFile::SincronizzaCartella(percorso);
}

} // namespace engine
