#pragma once

#include <QByteArrayView>
#include <cstdint>
#include <vector>

namespace engine
{

// Fixed-width text records (a flag byte, then blank-padded fields) held
// without the blanks that pad their fields: each field as its length and
// its bytes. A record comes back whole, or one field at a time.
class RigheCompatte
{
public:
    // The widths of the fields in their order; the records go.
    void Imposta(const std::vector<int>& larghezze);
    void Svuota();
    uint32_t Conta() const { return uint32_t(inizio_.size()); }
    // The length of a whole record: the flag byte and every field.
    int Lunghezza() const { return lunghezza_; }

    // Appends a whole record (Lunghezza() bytes).
    void Aggiungi(const char* record);
    // Replaces record i (from 0) with a whole record.
    void Scrivi(uint32_t i, const char* record);
    // Record i whole, blank-padded, into Lunghezza() bytes.
    void Leggi(uint32_t i, char* record) const;
    // The bytes of a field without its trailing blanks.
    QByteArrayView Campo(uint32_t i, int campo) const;
    char Segno(uint32_t i) const { return dati_[inizio_[i]]; }
    void Segna(uint32_t i, char segno) { dati_[inizio_[i]] = segno; }
    // Gives back the room kept for growth (after a whole file is read).
    void Stringi()
    {
        dati_.shrink_to_fit();
        inizio_.shrink_to_fit();
    }

private:
    // Appends the packed form of a whole record to out.
    void Comprimi(const char* record, std::vector<char>& out) const;
    size_t Dimensione(uint32_t i) const;
    // Reads a field's length at p and moves p past it.
    static int Lunghezza(const char*& p);
    // Drops the room left by records written again.
    void Compatta();

    std::vector<int> larghezze_;
    int lunghezza_ = 1;
    std::vector<char> dati_;
    std::vector<size_t> inizio_;
    size_t spreco_ = 0; // bytes of dati_ no record uses
    std::vector<char> appoggio_;
};

} // namespace engine
