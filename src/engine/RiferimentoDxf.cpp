#include "engine/RiferimentoDxf.h"

#include "engine/InizioDxf.h"
#include "engine/LettoreDxf.h"
#include "platform/Errore.h"
#include "platform/TestiMessaggi.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dxflib/dl_dxf.h>
#include <istream>
#include <memory>
#include <streambuf>

namespace engine
{

namespace
{

// Groups read between two looks at the progress and the cancel request.
constexpr int kGruppiPerControllo = 4096;
// Longer lines are cut: no group value of a drawing comes near.
constexpr size_t kRigaMassima = 64 * 1024;

} // namespace

void ControllaFileDxf(const QString& file)
{
    const QFileInfo info(file);
    if (file.trimmed().isEmpty() || !info.isFile())
        throw platform::Errore(
            platform::codici::FileNonTrovato,
            platform::TestoMessaggio(893, "Background file not found: %1").arg(file));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw platform::Errore(platform::codici::PermessoNegato,
                               platform::TestoMessaggio(894, "Cannot read %1").arg(file));
    const QByteArray inizio = f.read(64);
    // A DWG begins with its version, "AC1015" and the like.
    if (info.suffix().compare("dwg", Qt::CaseInsensitive) == 0 ||
        (inizio.startsWith("AC1") && inizio.size() >= 6 && inizio.at(3) >= '0' &&
         inizio.at(3) <= '9'))
        throw platform::Errore(
            codiciDxf::Dwg,
            platform::TestoMessaggio(912, "DWG drawings cannot be read. Save the plan as a DXF "
                                          "file and choose that file: %1")
                .arg(file));
    if (inizio.startsWith("AutoCAD Binary DXF"))
        throw platform::Errore(
            codiciDxf::Binario,
            platform::TestoMessaggio(913, "%1 is a binary DXF, which cannot be read. Save the "
                                          "plan as an ASCII DXF file and choose that file")
                .arg(file));
    // A DXF begins with a group code line: "0" (or "999" for a comment).
    const QByteArray testa = inizio.trimmed();
    if (!(testa.startsWith("0") || testa.startsWith("999")))
        throw platform::Errore(codiciDxf::NonDxf,
                               platform::TestoMessaggio(914, "%1 is not a DXF drawing").arg(file));
}

namespace
{

struct ChiudiFile {
    void operator()(FILE* f) const { std::fclose(f); }
};

} // namespace

void OmissioniDxf::Nota(Motivo m, const QString& nome)
{
    motivi |= m;
    QStringList* nomi = m == Esterni ? &esterni : m == Immagini ? &immagini : nullptr;
    if (nomi && !nome.isEmpty() && !nomi->contains(nome, Qt::CaseInsensitive))
        nomi->append(nome);
}

namespace
{

// One line of the file without its end, and for a group code without the
// blanks around it, as dxflib reads them; longer lines are cut. False at
// the end of the file.
bool Riga(FILE* fp, std::string& s, qint64& letti, bool codice)
{
    s.clear();
    char buffer[1024];
    bool letta = false;
    while (std::fgets(buffer, sizeof buffer, fp)) {
        letta = true;
        const size_t n = std::strlen(buffer);
        letti += qint64(n);
        if (s.size() < kRigaMassima)
            s.append(buffer, std::min(n, kRigaMassima - s.size()));
        if (n > 0 && buffer[n - 1] == '\n')
            break;
    }
    const auto fine = [codice](char c) {
        return c == '\r' || c == '\n' || (codice && (c == ' ' || c == '\t'));
    };
    while (!s.empty() && fine(s.back()))
        s.pop_back();
    size_t i = 0;
    while (codice && i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    s.erase(0, i);
    return letta;
}

// One group as a stream of its two lines: dxflib reads it as it reads a file.
class Paio : public std::streambuf
{
public:
    Paio() : stream_(this) {}
    std::istream& Di(const std::string& codice, const std::string& valore)
    {
        testo_.assign(codice);
        testo_ += '\n';
        // dxflib takes lines of fewer characters than this.
        testo_.append(valore, 0, std::min<size_t>(valore.size(), DL_DXF_MAXLINE - 1));
        testo_ += '\n';
        setg(testo_.data(), testo_.data(), testo_.data() + testo_.size());
        stream_.clear();
        return stream_;
    }

private:
    std::string testo_;
    std::istream stream_;
};

// Reads the groups of the file into the reader, then into dxflib unless the
// reader keeps them from it; progress and cancel are looked at every few groups.
void LeggiGruppi(FILE* fp, qint64 dimensione, DL_Dxf& dxf, dxf::Lettore& lettore,
                 AvanzamentoDxf* avanzamento)
{
    std::string codice, valore;
    qint64 letti = 0;
    Paio paio;
    for (int n = 1; Riga(fp, codice, letti, true) && Riga(fp, valore, letti, false); ++n) {
        const unsigned int c = static_cast<unsigned int>(std::strtol(codice.c_str(), nullptr, 10));
        if (lettore.Gruppo(c, valore, dimensione - letti))
            dxf.readDxfGroups(paio.Di(codice, valore), &lettore);
        if (n % kGruppiPerControllo || !avanzamento)
            continue;
        if (avanzamento->annulla)
            throw dxf::Annullamento();
        avanzamento->millesimi = int(std::min(950.0, 950.0 * double(letti) / double(dimensione)));
    }
    if (avanzamento && avanzamento->annulla)
        throw dxf::Annullamento();
}

} // namespace

PianoDxf LeggiPianoDxf(const QString& file, AvanzamentoDxf* avanzamento)
{
    ControllaFileDxf(file);
    std::unique_ptr<FILE, ChiudiFile> fp(std::fopen(QFile::encodeName(file).constData(), "rb"));
    if (!fp)
        throw platform::Errore(platform::codici::PermessoNegato,
                               platform::TestoMessaggio(894, "Cannot read %1").arg(file));
    const qint64 dimensione = std::max<qint64>(QFileInfo(file).size(), 1);
    PianoDxf piano;
    piano.lista = std::make_shared<ListaVisualizzazione>();
    try {
        DL_Dxf dxf;
        dxf::Lettore lettore(dxf, *piano.lista, avanzamento ? &avanzamento->annulla : nullptr);
        dxf::InizioLettura(dxf, &lettore);
        LeggiGruppi(fp.get(), dimensione, dxf, lettore, avanzamento);
        lettore.Fine(QFileInfo(file).absolutePath());
        piano.troncato = lettore.Troncato();
        piano.omissioni = lettore.Omissioni();
    } catch (const dxf::Annullamento&) {
        throw platform::Errore(codiciDxf::Annullato,
                               platform::TestoMessaggio(915, "Loading %1 was cancelled").arg(file));
    } catch (const std::bad_alloc&) {
        piano.lista.reset();
        throw platform::Errore(
            codiciDxf::Memoria,
            platform::TestoMessaggio(916, "Not enough memory to read the plan %1").arg(file));
    }
    // The plan lives as long as the view: none of its growth room is kept.
    piano.lista->primitive.shrink_to_fit();
    piano.lista->Completa();
    const auto& forme = piano.lista->primitive;
    if (std::none_of(forme.begin(), forme.end(), [](const Primitiva& p) { return !p.morto; }))
        throw ErrorePianoDxf(
            codiciDxf::Vuoto,
            platform::TestoMessaggio(917, "The plan %1 holds nothing that can be shown (no "
                                          "drawing in model space on a visible layer)")
                .arg(file),
            piano.omissioni);
    if (avanzamento)
        avanzamento->millesimi = 1000;
    return piano;
}

std::shared_ptr<ListaVisualizzazione> LeggiRiferimentoDxf(const QString& file)
{
    return LeggiPianoDxf(file).lista;
}

} // namespace engine
