#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine
{

// A run of key index entries (key, record number) in key order, the bytes
// of all its keys one after another in a single buffer.
class BloccoChiavi
{
public:
    size_t Conta() const { return numeri_.size(); }
    bool Vuoto() const { return numeri_.empty(); }
    // Bytes of all its keys.
    size_t Byte() const { return chiavi_.size(); }
    std::string_view Chiave(size_t i) const
    {
        const uint32_t inizio = i ? fine_[i - 1] : 0;
        return {chiavi_.data() + inizio, fine_[i] - inizio};
    }
    uint32_t Numero(size_t i) const { return numeri_[i]; }
    // Whether entry i comes before (key, number), or is it.
    bool Prima(size_t i, std::string_view chiave, uint32_t numero) const
    {
        const int c = Chiave(i).compare(chiave);
        return c != 0 ? c < 0 : numeri_[i] < numero;
    }
    bool Uguale(size_t i, std::string_view chiave, uint32_t numero) const
    {
        return numeri_[i] == numero && Chiave(i) == chiave;
    }
    // The first entry not before (key, number) / after it; Conta() if none.
    size_t Inferiore(std::string_view chiave, uint32_t numero) const;
    size_t Superiore(std::string_view chiave, uint32_t numero) const;

    // Puts the entry at i, which keeps the order only where it belongs.
    void Inserisci(size_t i, std::string_view chiave, uint32_t numero);
    void Rimuovi(size_t i);
    // Appends an entry that follows all the others.
    void Accoda(std::string_view chiave, uint32_t numero);
    // Moves the entries from i on into a new block.
    BloccoChiavi Dividi(size_t i);
    // Appends the entries of the block that follows this one, leaving it empty.
    void Unisci(BloccoChiavi& seguente);
    void Riserva(size_t voci, size_t byte);

private:
    std::vector<uint32_t> numeri_;
    // Where each key ends in chiavi_ (the next one starts there).
    std::vector<uint32_t> fine_;
    std::vector<char> chiavi_;
};

} // namespace engine
