/*
 * Packs fixed-width records into one byte vector. Each record is its flag byte, then each field as
 * a length followed by its bytes without trailing blanks. inizio_ holds every record's offset, and
 * a field is reached by skipping the lengths of the fields before it. A rewritten record that no
 * longer fits moves to the end, and its old bytes become waste. Compatta reclaims that waste once
 * it passes both 64 KiB and half the data.
 */
#include "engine/RigheCompatte.h"

#include <cstring>

namespace engine
{

namespace
{
// A length below this takes one byte; a longer one this byte and two more.
constexpr unsigned char kLungo = 255;
// Room left by records written again is taken back past this much.
constexpr size_t kSprecoMinimo = 1 << 16;
} // namespace

void RigheCompatte::Imposta(const std::vector<int>& larghezze)
{
    larghezze_ = larghezze;
    // Starts at 1 for the flag byte; widths 10 and 20 give a record length of 31.
    lunghezza_ = 1;
    for (int w : larghezze_)
        lunghezza_ += w;
    Svuota();
}

void RigheCompatte::Svuota()
{
    dati_.clear();
    dati_.shrink_to_fit();
    inizio_.clear();
    inizio_.shrink_to_fit();
    spreco_ = 0;
}

void RigheCompatte::Comprimi(const char* record, std::vector<char>& out) const
{
    out.push_back(record[0]);
    const char* p = record + 1;
    for (int w : larghezze_) {
        int n = w;
        // Trailing blanks are dropped, so an all-blank field is stored as length 0.
        while (n > 0 && p[n - 1] == ' ')
            --n;
        if (n < kLungo) {
            out.push_back(char(n));
        } else {
            out.push_back(char(kLungo));
            out.push_back(char(n & 0xFF));
            // A length of 255 or more is written as 255 and then the low and high bytes; for
            // example, 300 becomes 255, 44, 1.
            out.push_back(char(n >> 8));
        }
        out.insert(out.end(), p, p + n);
        p += w;
    }
}

int RigheCompatte::Lunghezza(const char*& p)
{
    const auto b = static_cast<unsigned char>(*p++);
    if (b < kLungo)
        return b;
    const int n = static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8);
    p += 2;
    return n;
}

size_t RigheCompatte::Dimensione(uint32_t i) const
{
    const char* inizio = dati_.data() + inizio_[i];
    const char* p = inizio + 1;
    for (size_t c = 0; c < larghezze_.size(); ++c)
        p += Lunghezza(p);
    return size_t(p - inizio);
}

void RigheCompatte::Aggiungi(const char* record)
{
    inizio_.push_back(dati_.size());
    Comprimi(record, dati_);
}

void RigheCompatte::Scrivi(uint32_t i, const char* record)
{
    appoggio_.clear();
    Comprimi(record, appoggio_);
    const size_t vecchia = Dimensione(i), inizio = inizio_[i];
    if (inizio + vecchia == dati_.size()) {
        // The last record grows or shrinks where it stands.
        dati_.resize(inizio);
        dati_.insert(dati_.end(), appoggio_.begin(), appoggio_.end());
        return;
    }
    if (appoggio_.size() <= vecchia) {
        std::memcpy(dati_.data() + inizio, appoggio_.data(), appoggio_.size());
        // The shorter packed form overwrites the start of the old one, and the unused tail is
        // counted as waste.
        spreco_ += vecchia - appoggio_.size();
    } else {
        inizio_[i] = dati_.size();
        dati_.insert(dati_.end(), appoggio_.begin(), appoggio_.end());
        spreco_ += vecchia;
    }
    // Requiring both limits means small or occasional waste never triggers a full copy of the
    // data.
    if (spreco_ > kSprecoMinimo && spreco_ > dati_.size() / 2)
        Compatta();
}

void RigheCompatte::Compatta()
{
    std::vector<char> dati;
    dati.reserve(dati_.size() - spreco_);
    for (size_t& inizio : inizio_) {
        const size_t n = Dimensione(uint32_t(&inizio - inizio_.data()));
        const size_t nuovo = dati.size();
        dati.insert(dati.end(), dati_.begin() + ptrdiff_t(inizio),
                    dati_.begin() + ptrdiff_t(inizio + n));
        inizio = nuovo;
    }
    dati_ = std::move(dati);
    spreco_ = 0;
}

void RigheCompatte::Leggi(uint32_t i, char* record) const
{
    const char* p = dati_.data() + inizio_[i];
    record[0] = *p++;
    char* q = record + 1;
    for (int w : larghezze_) {
        const int n = Lunghezza(p);
        std::memcpy(q, p, size_t(n));
        // Blanks restore the padding that Comprimi removed.
        std::memset(q + n, ' ', size_t(w - n));
        p += n;
        q += w;
    }
}

QByteArrayView RigheCompatte::Campo(uint32_t i, int campo) const
{
    const char* p = dati_.data() + inizio_[i] + 1;
    for (int c = 0; c < campo; ++c)
        p += Lunghezza(p);
    int n = Lunghezza(p);
    // Trailing NUL bytes are trimmed as well, on top of the blanks Comprimi already dropped.
    while (n > 0 && p[n - 1] == '\0')
        --n;
    return QByteArrayView(p, n);
}

} // namespace engine
