/*
 * Searches and edits a block of key entries kept in order. Each key's bytes sit in chiavi_, and
 * fine_[i] is where key i ends, so key i starts at fine_[i-1], or at 0 when i is 0. Every edit
 * that moves bytes shifts the later end offsets by the same length. Growth is checked against the
 * 32-bit offsets before any bytes are added.
 */
#include "engine/BloccoChiavi.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <ranges>
#include <stdexcept>

namespace engine
{

namespace
{

// The first i in [0, n) for which `fuori(i)` holds, when it holds for a tail.
template <typename F> size_t Primo(size_t n, F fuori)
{
    // A binary search over indices: the predicate must be false on a prefix and true on the rest,
    // which entries in key order give.
    const auto indici = std::views::iota(size_t{0}, n);
    return size_t(std::ranges::partition_point(indici, std::not_fn(fuori)) - indici.begin());
}

void ControllaSpazio(size_t byte, size_t aggiunti)
{
    // Rejects growth past what a uint32_t offset can reach; written as a subtraction so the sum
    // cannot wrap.
    if (aggiunti > std::numeric_limits<uint32_t>::max() - byte)
        throw std::length_error("key index block over 4 GiB");
}

} // namespace

size_t BloccoChiavi::Inferiore(std::string_view chiave, uint32_t numero) const
{
    return Primo(Conta(), [&](size_t i) { return !Prima(i, chiave, numero); });
}

size_t BloccoChiavi::Superiore(std::string_view chiave, uint32_t numero) const
{
    return Primo(Conta(), [&](size_t i) {
        const int c = Chiave(i).compare(chiave);
        // Equal keys are ordered by record number, so this finds the first entry after (key,
        // number).
        return c != 0 ? c > 0 : numeri_[i] > numero;
    });
}

void BloccoChiavi::Inserisci(size_t i, std::string_view chiave, uint32_t numero)
{
    ControllaSpazio(chiavi_.size(), chiave.size());
    const uint32_t inizio = i ? fine_[i - 1] : 0;
    const auto lunghezza = static_cast<uint32_t>(chiave.size());
    chiavi_.insert(chiavi_.begin() + inizio, chiave.begin(), chiave.end());
    fine_.insert(fine_.begin() + ptrdiff_t(i), inizio + lunghezza);
    // Inserting a 3-byte key at 1 into ends {2,5} gives {2,5,5}, then the tail becomes {2,5,8}.
    for (size_t j = i + 1; j < fine_.size(); ++j)
        fine_[j] += lunghezza;
    numeri_.insert(numeri_.begin() + ptrdiff_t(i), numero);
}

void BloccoChiavi::Rimuovi(size_t i)
{
    const uint32_t inizio = i ? fine_[i - 1] : 0;
    const uint32_t lunghezza = fine_[i] - inizio;
    chiavi_.erase(chiavi_.begin() + inizio, chiavi_.begin() + inizio + lunghezza);
    fine_.erase(fine_.begin() + ptrdiff_t(i));
    for (size_t j = i; j < fine_.size(); ++j)
        fine_[j] -= lunghezza;
    numeri_.erase(numeri_.begin() + ptrdiff_t(i));
}

void BloccoChiavi::Accoda(std::string_view chiave, uint32_t numero)
{
    ControllaSpazio(chiavi_.size(), chiave.size());
    chiavi_.insert(chiavi_.end(), chiave.begin(), chiave.end());
    fine_.push_back(static_cast<uint32_t>(chiavi_.size()));
    numeri_.push_back(numero);
}

BloccoChiavi BloccoChiavi::Dividi(size_t i)
{
    BloccoChiavi altro;
    const uint32_t base = i ? fine_[i - 1] : 0;
    altro.numeri_.assign(numeri_.begin() + ptrdiff_t(i), numeri_.end());
    altro.fine_.reserve(fine_.size() - i);
    for (size_t j = i; j < fine_.size(); ++j)
        altro.fine_.push_back(fine_[j] - base);
    altro.chiavi_.assign(chiavi_.begin() + base, chiavi_.end());
    numeri_.resize(i);
    fine_.resize(i);
    chiavi_.resize(base);
    return altro;
}

void BloccoChiavi::Unisci(BloccoChiavi& seguente)
{
    ControllaSpazio(chiavi_.size(), seguente.chiavi_.size());
    const auto base = static_cast<uint32_t>(chiavi_.size());
    chiavi_.insert(chiavi_.end(), seguente.chiavi_.begin(), seguente.chiavi_.end());
    for (uint32_t f : seguente.fine_)
        fine_.push_back(base + f);
    numeri_.insert(numeri_.end(), seguente.numeri_.begin(), seguente.numeri_.end());
    // The source is reset to an empty block, so its offsets no longer point into bytes it lacks.
    seguente = BloccoChiavi();
}

void BloccoChiavi::Riserva(size_t voci, size_t byte)
{
    numeri_.reserve(voci);
    fine_.reserve(voci);
    chiavi_.reserve(byte);
}

} // namespace engine
