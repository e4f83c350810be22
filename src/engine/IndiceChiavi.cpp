/*
 * Keeps the (key, record number) order of a graphic database in a vector of sorted blocks, and
 * reads and writes the ".ndx" file that saves that order. A lookup first finds the block by binary
 * search on each block's last entry and then searches inside that block. Inserts split a block
 * that is full, and removals erase an emptied block or merge a nearly empty one with a neighbour.
 * Every change bumps versione_, and the position Ricorda remembers is used by SuccessivoRapido
 * only while that version still matches. The file holds a header and the whole order, then
 * checksummed lists that Accoda appends at the end Leggi reported.
 */
#include "engine/IndiceChiavi.h"

#include "engine/ScritturaFile.h"

#include <QFile>
#include <algorithm>
#include <cstring>

namespace engine
{

namespace
{

// Entries a block holds at most; a block of long keys also splits past kByte.
constexpr size_t kVoci = 128;
// CaricaOrdinato measures this as the sum of key lengths, and Inserisci splits only once a block
// is already past it, so a block can end up somewhat larger.
constexpr size_t kByte = 8192;

} // namespace

void IndiceChiavi::Svuota()
{
    // Clearing also bumps versione_, so any position remembered before is stale for
    // SuccessivoRapido.
    blocchi_.clear();
    conta_ = 0;
    ++versione_;
}

IndiceChiavi::Posizione IndiceChiavi::Inferiore(std::string_view chiave, uint32_t numero) const
{
    // b.Conta() - 1 is the block's last entry; this relies on no block being empty. On an empty
    // index partition_point returns end, which gives (0, 0), the end position.
    const auto it = std::partition_point(blocchi_.begin(), blocchi_.end(), [&](const auto& b) {
        return b.Prima(b.Conta() - 1, chiave, numero);
    });
    // Every entry comes before (key, number).
    if (it == blocchi_.end())
        return {blocchi_.size(), 0};
    return {size_t(it - blocchi_.begin()), it->Inferiore(chiave, numero)};
}

IndiceChiavi::Posizione IndiceChiavi::Superiore(std::string_view chiave, uint32_t numero) const
{
    const auto it = std::partition_point(blocchi_.begin(), blocchi_.end(), [&](const auto& b) {
        const size_t u = b.Conta() - 1;
        // A block whose last entry equals the key is skipped too, so the result is the first entry
        // strictly after it.
        return b.Prima(u, chiave, numero) || b.Uguale(u, chiave, numero);
    });
    if (it == blocchi_.end())
        return {blocchi_.size(), 0};
    return {size_t(it - blocchi_.begin()), it->Superiore(chiave, numero)};
}

void IndiceChiavi::Inserisci(const std::string& chiave, uint32_t numero)
{
    // The version grows even when the entry turns out to be a duplicate, so a remembered position
    // is dropped in that case too.
    ++versione_;
    if (blocchi_.empty()) {
        blocchi_.emplace_back().Accoda(chiave, numero);
        conta_ = 1;
        return;
    }
    Posizione p = Inferiore(chiave, numero);
    // Past every entry: the new one is appended to the end of the last block.
    if (p.blocco == blocchi_.size())
        p = {blocchi_.size() - 1, blocchi_.back().Conta()};
    else if (blocchi_[p.blocco].Uguale(p.voce, chiave, numero))
        return;
    BloccoChiavi* b = &blocchi_[p.blocco];
    // A full block splits in two first, so that neither half has to grow.
    if (b->Conta() >= kVoci || (b->Byte() > kByte && b->Conta() > 1)) {
        // Example: a full block of 128 entries with p.voce 100 keeps entries 0..63, and the new
        // block gets 64..127 with p becoming (next block, 36). When p.voce equals meta, it stays
        // as an append to the first half.
        const size_t meta = b->Conta() / 2;
        blocchi_.insert(blocchi_.begin() + ptrdiff_t(p.blocco) + 1, b->Dividi(meta));
        if (p.voce > meta) {
            ++p.blocco;
            p.voce -= meta;
        }
        // insert may reallocate blocchi_, which invalidates the old pointer, so the block is
        // fetched again.
        b = &blocchi_[p.blocco];
    }
    b->Inserisci(p.voce, chiave, numero);
    ++conta_;
}

void IndiceChiavi::Rimuovi(const std::string& chiave, uint32_t numero)
{
    ++versione_;
    const Posizione p = Inferiore(chiave, numero);
    // An entry that is not there leaves the index unchanged.
    if (p.blocco == blocchi_.size() || !blocchi_[p.blocco].Uguale(p.voce, chiave, numero))
        return;
    blocchi_[p.blocco].Rimuovi(p.voce);
    --conta_;
    // An emptied block is erased at once to keep the rule that no block is empty.
    if (blocchi_[p.blocco].Vuoto())
        blocchi_.erase(blocchi_.begin() + ptrdiff_t(p.blocco));
    else
        Compatta(p.blocco);
}

void IndiceChiavi::Compatta(size_t b)
{
    // Only a block under 32 entries is merged.
    if (blocchi_[b].Conta() >= kVoci / 4)
        return;
    // The next block is tried first; if there is none or it does not fit, the block is folded into
    // the previous one.
    if (!(b + 1 < blocchi_.size() && Unisci(b)) && b > 0)
        Unisci(b - 1);
}

bool IndiceChiavi::Unisci(size_t b)
{
    BloccoChiavi& a = blocchi_[b];
    BloccoChiavi& c = blocchi_[b + 1];
    // A merged block may hold at most 96 entries, which leaves room for inserts before the
    // 128-entry split.
    if (a.Conta() + c.Conta() > kVoci * 3 / 4 || a.Byte() + c.Byte() > kByte)
        return false;
    a.Unisci(c);
    blocchi_.erase(blocchi_.begin() + ptrdiff_t(b) + 1);
    return true;
}

// voci must already be in Voce order. Blocks are filled greedily left to right.
void IndiceChiavi::CaricaOrdinato(std::vector<Voce>&& voci)
{
    blocchi_.clear();
    blocchi_.reserve((voci.size() + kVoci - 1) / kVoci);
    for (size_t i = 0; i < voci.size();) {
        size_t fine = i, byte = 0;
        // A block takes entries until 128, or until the bytes exceed kByte; the check comes before
        // adding, so the key that crosses the limit is included. Example: 100-byte keys give 82
        // per block (8100 ≤ 8192, then 8200). The first entry is always taken, so a key longer
        // than kByte gets a block of its own.
        while (fine < voci.size() && fine - i < kVoci && (byte <= kByte || fine == i))
            byte += voci[fine++].chiave.size();
        BloccoChiavi& b = blocchi_.emplace_back();
        b.Riserva(fine - i, byte);
        for (; i < fine; ++i)
            b.Accoda(voci[i].chiave, voci[i].numero);
    }
    conta_ = voci.size();
    // The moved-in vector is emptied, releasing its keys.
    voci = {};
    ++versione_;
}

uint32_t IndiceChiavi::Ricorda(Posizione p) const
{
    if (p.blocco == blocchi_.size()) {
        // Reaching the end marks the remembered position as stale, so SuccessivoRapido falls back
        // to a search.
        versioneUltimo_ = ~0ull;
        return 0;
    }
    ultimo_ = p;
    versioneUltimo_ = versione_;
    return blocchi_[p.blocco].Numero(p.voce);
}

uint32_t IndiceChiavi::Cerca(const std::string& prefisso) const
{
    // Trailing blanks of the prefix only match the blank padding of a key.
    std::string_view base = prefisso;
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    // Example: for prefix "AB  " the search starts at ("AB", 0). Key "AB" then matches, its
    // missing positions 2 and 3 counting as blanks, while "ABC" fails at 'C'. Only that first
    // entry is checked.
    const Posizione p = Inferiore(base, 0);
    if (p.blocco == blocchi_.size())
        return 0;
    const std::string_view k = blocchi_[p.blocco].Chiave(p.voce);
    for (size_t i = 0; i < prefisso.size(); ++i) {
        const char c = i < k.size() ? k[i] : ' ';
        if (c != prefisso[i])
            return 0;
    }
    return Ricorda(p);
}

uint32_t IndiceChiavi::Primo() const
{
    // On an empty index (0, 0) is the end position, so 0 is returned.
    return Ricorda({0, 0});
}

uint32_t IndiceChiavi::Successivo(const std::string& chiave, uint32_t numero) const
{
    return Ricorda(Superiore(chiave, numero));
}

bool IndiceChiavi::SuccessivoRapido(uint32_t numero, uint32_t& successivo) const
{
    // The version test comes first, so ultimo_ is only indexed while it still points inside
    // blocchi_. The entry must also still hold numero.
    if (versioneUltimo_ != versione_ || blocchi_[ultimo_.blocco].Numero(ultimo_.voce) != numero)
        return false;
    Posizione p{ultimo_.blocco, ultimo_.voce + 1};
    // Stepping past a block's last entry moves to the start of the next block, or to the end
    // position after the last block.
    if (p.voce == blocchi_[p.blocco].Conta())
        p = {p.blocco + 1, 0};
    successivo = Ricorda(p);
    return true;
}

std::vector<uint32_t> IndiceChiavi::Ordine() const
{
    std::vector<uint32_t> v;
    // conta_ equals the total entries over all blocks, so the vector never regrows.
    v.reserve(conta_);
    for (const auto& b : blocchi_)
        for (size_t i = 0; i < b.Conta(); ++i)
            v.push_back(b.Numero(i));
    return v;
}

namespace
{

constexpr char kFirmaIntera[8] = {'K', 'V', 'N', 'D', 'X', '0', '1', '\n'};
constexpr char kFirma[8] = {'K', 'V', 'N', 'D', 'X', '0', '2', '\n'};
constexpr uint32_t kLista = 0x4C4E564B; // "KVNL"
// 8 signature bytes, then the physical and live counts as 32-bit values at offsets 8 and 12.
constexpr qsizetype kTesta = 16;

uint32_t U32(const QByteArray& b, qsizetype p)
{
    uint32_t v = 0;
    // memcpy reads four bytes in host order at any alignment; the caller must check that they are
    // there.
    std::memcpy(&v, b.constData() + p, 4);
    return v;
}

template <typename T> void Aggiungi(QByteArray& b, T v)
{
    b.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// One appended list: mark, count, record numbers, checksum of the three.
QByteArray Lista(const std::vector<uint32_t>& toccati)
{
    QByteArray b;
    b.reserve(qsizetype(16 + 4 * toccati.size()));
    Aggiungi(b, kLista);
    Aggiungi(b, uint32_t(toccati.size()));
    b.append(reinterpret_cast<const char*>(toccati.data()), qsizetype(4 * toccati.size()));
    // The checksum covers mark, count and numbers, and LeggiListe reads it back as 8 bytes.
    Aggiungi(b, ScritturaFile::Impronta(b.constData(), size_t(b.size())));
    return b;
}

// The lists after the whole order, up to the first one that is not whole.
void LeggiListe(const QByteArray& dati, qsizetype p, FileIndice& out)
{
    while (p < dati.size()) {
        // 16 bytes is the size of a list with no numbers: mark, count and checksum.
        if (dati.size() - p < 16 || U32(dati, p) != kLista)
            return;
        const uint32_t n = U32(dati, p + 4);
        // The count must fit the bytes left after those 16. Example: 40 bytes left allow at most 6
        // numbers.
        if (n > uint32_t((dati.size() - p - 16) / 4))
            return;
        const qsizetype corpo = 8 + 4 * qsizetype(n);
        uint64_t impronta = 0;
        std::memcpy(&impronta, dati.constData() + p + corpo, 8);
        // A bad checksum stops reading, and out.fine stays at the end of the last good list.
        if (impronta != ScritturaFile::Impronta(dati.constData() + p, size_t(corpo)))
            return;
        const size_t prima = out.toccati.size();
        out.toccati.resize(prima + n);
        if (n)
            std::memcpy(out.toccati.data() + prima, dati.constData() + p + 8, 4ull * n);
        // The list is skipped as body plus its 8-byte checksum.
        p += corpo + 8;
        out.fine = p;
    }
}

} // namespace

bool FileIndice::Leggi(const QString& percorso, FileIndice& out)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray dati = f.readAll();
    if (dati.size() < kTesta)
        return false;
    const bool intera = std::memcmp(dati.constData(), kFirmaIntera, 8) == 0;
    // Any other start means the file is not an index.
    if (!intera && std::memcmp(dati.constData(), kFirma, 8) != 0)
        return false;
    const uint32_t fisici = U32(dati, 8), vivi = U32(dati, 12);
    const qsizetype finePrima = kTesta + 4 * qsizetype(vivi);
    // More live records than physical ones is refused. A file in the earlier format must end
    // exactly after its order.
    if (vivi > fisici || finePrima > dati.size() || (intera && finePrima != dati.size()))
        return false;
    // out is reset only after the header checks, so a rejected file leaves it as it was.
    out = FileIndice{};
    out.recordFisici = fisici;
    out.senzaListe = intera;
    out.ordine.resize(vivi);
    if (vivi)
        std::memcpy(out.ordine.data(), dati.constData() + kTesta, 4ull * vivi);
    if (!intera) {
        out.fine = finePrima;
        LeggiListe(dati, finePrima, out);
        // Bytes after the last whole list: the next release writes it whole.
        if (out.fine != dati.size())
            out.fine = -1;
    }
    return true;
}

qint64 FileIndice::Scrivi(const QString& percorso, uint32_t recordFisici,
                          const std::vector<uint32_t>& ordine, bool sincronizza)
{
    // ordine holds live record numbers only; its size becomes the live count.
    const uint32_t vivi = static_cast<uint32_t>(ordine.size());
    QByteArray b;
    b.reserve(qsizetype(kTesta + 4ull * vivi));
    // The newer signature is always written, so the next read can take appended lists.
    b.append(kFirma, 8);
    Aggiungi(b, recordFisici);
    Aggiungi(b, vivi);
    b.append(reinterpret_cast<const char*>(ordine.data()), qsizetype(4ull * vivi));
    const QString nuovo = percorso + QStringLiteral("-new");
    try {
        {
            ScritturaFile f(nuovo, ScritturaFile::Modo::Nuovo);
            f.Scrivi(0, b.constData(), size_t(b.size()));
            if (sincronizza)
                f.Sincronizza();
        }
        ScritturaFile::Rinomina(nuovo, percorso);
    } catch (...) {
        // A failed write or rename leaves no temporary file behind, and the error goes on to the
        // caller.
        QFile::remove(nuovo);
        throw;
    }
    return b.size();
}

qint64 FileIndice::Accoda(const QString& percorso, qint64 fine,
                          const std::vector<uint32_t>& toccati)
{
    ScritturaFile f(percorso, ScritturaFile::Modo::Esistente);
    // A file changed since it was read is left untouched.
    if (f.Dimensione() != fine)
        return -1;
    const QByteArray b = Lista(toccati);
    f.Scrivi(fine, b.constData(), size_t(b.size()));
    return fine + b.size();
}

} // namespace engine
