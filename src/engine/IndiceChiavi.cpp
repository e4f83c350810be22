#include "engine/IndiceChiavi.h"

#include "engine/ScritturaFile.h"

#include <QFile>
#include <cstring>

namespace engine
{

void IndiceChiavi::Inserisci(const std::string& chiave, uint32_t numero)
{
    voci_.insert(Voce{chiave, numero});
    ++versione_;
}

void IndiceChiavi::Rimuovi(const std::string& chiave, uint32_t numero)
{
    voci_.erase(Voce{chiave, numero});
    ++versione_;
}

void IndiceChiavi::CaricaOrdinato(std::vector<Voce>&& voci)
{
    voci_.clear();
    for (auto& v : voci)
        voci_.emplace_hint(voci_.end(), std::move(v));
    ++versione_;
}

uint32_t IndiceChiavi::Ricorda(std::set<Voce>::const_iterator it) const
{
    if (it == voci_.end()) {
        versioneUltimo_ = ~0ull;
        return 0;
    }
    ultimo_ = it;
    versioneUltimo_ = versione_;
    return it->numero;
}

uint32_t IndiceChiavi::Cerca(const std::string& prefisso) const
{
    // Trailing blanks of the prefix only match the blank padding of a key.
    std::string base = prefisso;
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    const auto it = voci_.lower_bound(Voce{base, 0});
    if (it == voci_.end())
        return 0;
    const std::string& k = it->chiave;
    for (size_t i = 0; i < prefisso.size(); ++i) {
        const char c = i < k.size() ? k[i] : ' ';
        if (c != prefisso[i])
            return 0;
    }
    return Ricorda(it);
}

uint32_t IndiceChiavi::Primo() const
{
    return Ricorda(voci_.begin());
}

uint32_t IndiceChiavi::Successivo(const std::string& chiave, uint32_t numero) const
{
    return Ricorda(voci_.upper_bound(Voce{chiave, numero}));
}

bool IndiceChiavi::SuccessivoRapido(uint32_t numero, uint32_t& successivo) const
{
    if (versioneUltimo_ != versione_ || ultimo_->numero != numero)
        return false;
    successivo = Ricorda(std::next(ultimo_));
    return true;
}

std::vector<uint32_t> IndiceChiavi::Ordine() const
{
    std::vector<uint32_t> v;
    v.reserve(voci_.size());
    for (const auto& e : voci_)
        v.push_back(e.numero);
    return v;
}

namespace
{

constexpr char kFirmaIntera[8] = {'K', 'V', 'N', 'D', 'X', '0', '1', '\n'};
constexpr char kFirma[8] = {'K', 'V', 'N', 'D', 'X', '0', '2', '\n'};
constexpr uint32_t kLista = 0x4C4E564B; // "KVNL"
constexpr qsizetype kTesta = 16;

uint32_t U32(const QByteArray& b, qsizetype p)
{
    uint32_t v = 0;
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
    Aggiungi(b, ScritturaFile::Impronta(b.constData(), size_t(b.size())));
    return b;
}

// The lists after the whole order, up to the first one that is not whole.
void LeggiListe(const QByteArray& dati, qsizetype p, FileIndice& out)
{
    while (p < dati.size()) {
        if (dati.size() - p < 16 || U32(dati, p) != kLista)
            return;
        const uint32_t n = U32(dati, p + 4);
        if (n > uint32_t((dati.size() - p - 16) / 4))
            return;
        const qsizetype corpo = 8 + 4 * qsizetype(n);
        uint64_t impronta = 0;
        std::memcpy(&impronta, dati.constData() + p + corpo, 8);
        if (impronta != ScritturaFile::Impronta(dati.constData() + p, size_t(corpo)))
            return;
        const size_t prima = out.toccati.size();
        out.toccati.resize(prima + n);
        if (n)
            std::memcpy(out.toccati.data() + prima, dati.constData() + p + 8, 4ull * n);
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
    if (!intera && std::memcmp(dati.constData(), kFirma, 8) != 0)
        return false;
    const uint32_t fisici = U32(dati, 8), vivi = U32(dati, 12);
    const qsizetype finePrima = kTesta + 4 * qsizetype(vivi);
    if (vivi > fisici || finePrima > dati.size() || (intera && finePrima != dati.size()))
        return false;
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
    const uint32_t vivi = static_cast<uint32_t>(ordine.size());
    QByteArray b;
    b.reserve(qsizetype(kTesta + 4ull * vivi));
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
        QFile::remove(nuovo);
        throw;
    }
    return b.size();
}

qint64 FileIndice::Accoda(const QString& percorso, qint64 fine,
                          const std::vector<uint32_t>& toccati)
{
    ScritturaFile f(percorso, ScritturaFile::Modo::Esistente);
    if (f.Dimensione() != fine)
        return -1;
    const QByteArray b = Lista(toccati);
    f.Scrivi(fine, b.constData(), size_t(b.size()));
    return fine + b.size();
}

} // namespace engine
