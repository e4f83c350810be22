#include "engine/RiferimentoDxf.h"

#include "engine/LettoreDxf.h"
#include "platform/Errore.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <dxflib/dl_dxf.h>
#include <memory>
#include <sstream>

namespace engine
{

namespace
{

// Groups read between two looks at the progress and the cancel request.
constexpr int kGruppiPerControllo = 4096;

} // namespace

void ControllaFileDxf(const QString& file)
{
    const QFileInfo info(file);
    if (file.trimmed().isEmpty() || !info.isFile())
        throw platform::Errore(platform::codici::FileNonTrovato,
                               QStringLiteral("Background file not found: %1").arg(file));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw platform::Errore(platform::codici::PermessoNegato,
                               QStringLiteral("Cannot read %1").arg(file));
    const QByteArray inizio = f.read(64);
    // A DWG begins with its version, "AC1015" and the like.
    if (info.suffix().compare("dwg", Qt::CaseInsensitive) == 0 ||
        (inizio.startsWith("AC1") && inizio.size() >= 6 && inizio.at(3) >= '0' &&
         inizio.at(3) <= '9'))
        throw platform::Errore(codiciDxf::Dwg,
                               QStringLiteral("DWG drawings cannot be read. Save the plan as a DXF "
                                              "file and choose that file: %1")
                                   .arg(file));
    if (inizio.startsWith("AutoCAD Binary DXF"))
        throw platform::Errore(codiciDxf::Binario,
                               QStringLiteral("%1 is a binary DXF, which cannot be read. Save the "
                                              "plan as an ASCII DXF file and choose that file")
                                   .arg(file));
    // A DXF begins with a group code line: "0" (or "999" for a comment).
    const QByteArray testa = inizio.trimmed();
    if (!(testa.startsWith("0") || testa.startsWith("999")))
        throw platform::Errore(codiciDxf::NonDxf,
                               QStringLiteral("%1 is not a DXF drawing").arg(file));
}

namespace
{

struct ChiudiFile {
    void operator()(FILE* f) const { std::fclose(f); }
};

} // namespace

PianoDxf LeggiPianoDxf(const QString& file, AvanzamentoDxf* avanzamento)
{
    ControllaFileDxf(file);
    std::unique_ptr<FILE, ChiudiFile> fp(std::fopen(QFile::encodeName(file).constData(), "rb"));
    if (!fp)
        throw platform::Errore(platform::codici::PermessoNegato,
                               QStringLiteral("Cannot read %1").arg(file));
    const double dimensione = std::max<qint64>(QFileInfo(file).size(), 1);
    PianoDxf piano;
    piano.lista = std::make_shared<ListaVisualizzazione>();
    DL_Dxf dxf;
    dxf::Lettore lettore(dxf, *piano.lista);
    {
        // An empty stream sets the reader to its initial state; the file is
        // then read group by group, so that progress and cancel are seen.
        std::stringstream vuoto;
        dxf.in(vuoto, &lettore);
    }
    for (int n = 1; dxf.readDxfGroups(fp.get(), &lettore); ++n) {
        if (n % kGruppiPerControllo || !avanzamento)
            continue;
        if (avanzamento->annulla)
            throw platform::Errore(codiciDxf::Annullato,
                                   QStringLiteral("Loading %1 was cancelled").arg(file));
        avanzamento->millesimi =
            int(std::min(950.0, 950.0 * double(std::ftell(fp.get())) / dimensione));
    }
    lettore.Fine(QFileInfo(file).absolutePath());
    piano.troncato = lettore.Troncato();
    piano.lista->Completa();
    const auto& forme = piano.lista->primitive;
    if (std::none_of(forme.begin(), forme.end(), [](const Primitiva& p) { return !p.morto; }))
        throw platform::Errore(codiciDxf::Vuoto,
                               QStringLiteral("The plan %1 holds nothing that can be shown (no "
                                              "drawing in model space on a visible layer)")
                                   .arg(file));
    if (avanzamento)
        avanzamento->millesimi = 1000;
    return piano;
}

std::shared_ptr<ListaVisualizzazione> LeggiRiferimentoDxf(const QString& file)
{
    return LeggiPianoDxf(file).lista;
}

} // namespace engine
