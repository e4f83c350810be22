#include "engine/IndiceChiavi.h"

#include <QFile>
#include <QSaveFile>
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
    if (it == voci_.end()) return 0;
    const std::string& k = it->chiave;
    for (size_t i = 0; i < prefisso.size(); ++i) {
        const char c = i < k.size() ? k[i] : ' ';
        if (c != prefisso[i]) return 0;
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
    if (versioneUltimo_ != versione_ || ultimo_->numero != numero) return false;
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
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray dati = f.readAll();
    if (dati.size() < 16 || std::memcmp(dati.constData(), kFirma, 8) != 0) return false;
    uint32_t fisici = 0, vivi = 0;
    std::memcpy(&fisici, dati.constData() + 8, 4);
    std::memcpy(&vivi, dati.constData() + 12, 4);
    if (static_cast<qsizetype>(16 + 4ull * vivi) != dati.size() || vivi > fisici) return false;
    out.recordFisici = fisici;
    out.ordine.resize(vivi);
    if (vivi) std::memcpy(out.ordine.data(), dati.constData() + 16, 4ull * vivi);
    return true;
}

bool FileIndice::Scrivi(const QString& percorso, const FileIndice& indice)
{
    QSaveFile f(percorso);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const uint32_t vivi = static_cast<uint32_t>(indice.ordine.size());
    f.write(kFirma, 8);
    f.write(reinterpret_cast<const char*>(&indice.recordFisici), 4);
    f.write(reinterpret_cast<const char*>(&vivi), 4);
    f.write(reinterpret_cast<const char*>(indice.ordine.data()), static_cast<qint64>(4ull * vivi));
    return f.commit();
}

} // namespace engine
