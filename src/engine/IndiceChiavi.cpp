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
constexpr char kFirma[8] = {'K', 'V', 'N', 'D', 'X', '0', '1', '\n'};
}

bool FileIndice::Leggi(const QString& percorso, FileIndice& out)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray dati = f.readAll();
    if (dati.size() < 16 || std::memcmp(dati.constData(), kFirma, 8) != 0)
        return false;
    uint32_t fisici = 0, vivi = 0;
    std::memcpy(&fisici, dati.constData() + 8, 4);
    std::memcpy(&vivi, dati.constData() + 12, 4);
    if (static_cast<qsizetype>(16 + 4ull * vivi) != dati.size() || vivi > fisici)
        return false;
    out.recordFisici = fisici;
    out.ordine.resize(vivi);
    if (vivi)
        std::memcpy(out.ordine.data(), dati.constData() + 16, 4ull * vivi);
    return true;
}

void FileIndice::Scrivi(const QString& percorso, const FileIndice& indice)
{
    const uint32_t vivi = static_cast<uint32_t>(indice.ordine.size());
    QByteArray b;
    b.reserve(qsizetype(16 + 4ull * vivi));
    b.append(kFirma, 8);
    b.append(reinterpret_cast<const char*>(&indice.recordFisici), 4);
    b.append(reinterpret_cast<const char*>(&vivi), 4);
    b.append(reinterpret_cast<const char*>(indice.ordine.data()), qsizetype(4ull * vivi));
    const QString nuovo = percorso + QStringLiteral("-new");
    try {
        {
            ScritturaFile f(nuovo, ScritturaFile::Modo::Nuovo);
            f.Scrivi(0, b.constData(), size_t(b.size()));
            f.Sincronizza();
        }
        ScritturaFile::Rinomina(nuovo, percorso);
    } catch (...) {
        QFile::remove(nuovo);
        throw;
    }
}

} // namespace engine
