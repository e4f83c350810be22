/*
 * Checks that a PDF file is whole and lets a PDF print take its target's name only after that
 * check. PdfIntero maps the file, requires the "%PDF-" header and a final "%%EOF", finds the last
 * "startxref" within the final kCoda bytes, and has TabellaIntera walk every cross-reference
 * section it points to. StampaSuFile sends the QPrinter to a temporary name beside the target and
 * holds that file open. Conferma must follow the printing: it checks, syncs and renames the file,
 * or removes it and throws. The destructor removes any temporary file still left, and
 * SimulaDiscoPieno leaves a byte count that only the next Conferma uses.
 */
#include "reports/drawing/FilePdf.h"

#include "app/GestioneErrori.h"
#include "app/TabellaStringhe.h"
#include "engine/ScritturaFile.h"
#include "platform/Descrittore.h"
#include "platform/Errore.h"
#include "platform/FileProvvisori.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <unistd.h>

namespace reports
{

namespace
{

// The file's end: "startxref", the table's offset, "%%EOF".
constexpr qsizetype kCoda = 1024;
// One entry of a cross-reference table: "oooooooooo ggggg n\r\n".
constexpr qsizetype kVoce = 20;

// Skips spaces, CR and LF from i, parses a decimal integer and moves i past it; for "  12 0" from
// 0 it gives 12 with i at 4. With no digits it gives -1, and i stays past the blanks.
qint64 NumeroIn(QByteArrayView v, qsizetype& i)
{
    while (i < v.size() && (v[i] == ' ' || v[i] == '\r' || v[i] == '\n'))
        ++i;
    qint64 n = -1;
    const auto r = std::from_chars(v.data() + i, v.data() + v.size(), n);
    if (r.ec != std::errc())
        return -1;
    i = r.ptr - v.data();
    return n;
}

// Every object listed as in use starts where its entry says.
bool TabellaIntera(QByteArrayView pdf, qsizetype i)
{
    if (!pdf.sliced(i).startsWith("xref"))
        return false;
    i += 4;
    for (;;) {
        qsizetype j = i;
        // Each subsection opens with "first count"; once that no longer parses, the table must end
        // with "trailer".
        const qint64 primo = NumeroIn(pdf, j), quanti = NumeroIn(pdf, j);
        if (primo < 0 || quanti < 0)
            return pdf.sliced(i).trimmed().startsWith("trailer");
        while (j < pdf.size() && (pdf[j] == ' ' || pdf[j] == '\r' || pdf[j] == '\n'))
            ++j;
        // All entries must lie inside the file: a header "0 6" needs 6 × 20 = 120 bytes after it.
        if (j + quanti * kVoce > pdf.size())
            return false;
        for (qint64 k = 0; k < quanti; ++k) {
            const QByteArrayView voce = pdf.sliced(j + k * kVoce, kVoce);
            // Byte 17 is the entry's type letter; only entries marked 'n' are checked, free ones
            // are skipped.
            if (voce[17] != 'n')
                continue;
            qsizetype c = 0;
            const qint64 posizione = NumeroIn(voce, c);
            if (posizione < 0 || posizione >= pdf.size())
                return false;
            qsizetype o = posizione;
            // The offset must start with the object number primo + k, then a generation, then
            // "obj": entry k = 2 of section "5 3" must point at "7 0 obj".
            if (NumeroIn(pdf, o) != primo + k || NumeroIn(pdf, o) < 0 ||
                !pdf.sliced(o).trimmed().startsWith("obj"))
                return false;
        }
        i = j + quanti * kVoce;
    }
}

// Byte count kept by the next Conferma; -1 means none.
qint64& SpazioSimulato()
{
    static qint64 byte = -1;
    return byte;
}

} // namespace

void StampaSuFile::SimulaDiscoPieno(qint64 byte)
{
    SpazioSimulato() = byte;
}

bool PdfIntero(const QString& percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 16)
        return false;
    const uchar* dati = f.map(0, f.size());
    if (!dati)
        return false;
    const QByteArrayView pdf(reinterpret_cast<const char*>(dati), f.size());
    if (!pdf.startsWith("%PDF-") || !pdf.trimmed().endsWith("%%EOF"))
        return false;
    // For a file under kCoda bytes this is 0, so "startxref" may lie anywhere.
    const qsizetype coda = std::max<qsizetype>(0, pdf.size() - kCoda);
    const qsizetype s = QByteArray::fromRawData(pdf.data(), pdf.size()).lastIndexOf("startxref");
    if (s < coda)
        return false;
    // 9 skips the word "startxref" itself.
    qsizetype i = s + 9;
    const qint64 tabella = NumeroIn(pdf, i);
    return tabella > 0 && tabella < s && TabellaIntera(pdf, qsizetype(tabella));
}

StampaSuFile::StampaSuFile(QPrinter& stampante)
{
    // Other printers leave temporaneo_ empty, so Conferma and the destructor do nothing.
    if (stampante.outputFormat() != QPrinter::PdfFormat || stampante.outputFileName().isEmpty())
        return;
    const QFileInfo info(stampante.outputFileName());
    destinazione_ = info.absoluteFilePath();
    // What a print killed earlier left beside the target goes first.
    platform::RimuoviProvvisoriAbbandonati(info.absolutePath());
    temporaneo_ = platform::NomeProvvisorio(destinazione_);
    // Made and held here: the printer writes into the same file.
    tenuta_ = platform::Descrittore(::open(QFile::encodeName(temporaneo_).constData(),
                                           O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    // When the open fails, Conferma opens the file itself to sync it.
    if (tenuta_.fd() >= 0)
        platform::TrattieniProvvisorio(tenuta_.fd());
    stampante.setOutputFileName(temporaneo_);
}

StampaSuFile::~StampaSuFile()
{
    // Conferma clears the name on success, so only a print that was never confirmed is removed
    // here.
    if (!temporaneo_.isEmpty())
        app::IgnoraErrori([this] { engine::ScritturaFile::Rimuovi(temporaneo_); });
}

void StampaSuFile::Conferma()
{
    if (temporaneo_.isEmpty())
        return;
    // The exchange spends the simulated room on this one print: 100 bytes left on a 5000-byte file
    // keeps the first 100.
    if (const qint64 spazio = std::exchange(SpazioSimulato(), -1); spazio >= 0)
        QFile::resize(temporaneo_, std::min(spazio, QFileInfo(temporaneo_).size()));
    if (!PdfIntero(temporaneo_)) {
        // Cleared before the removal so the destructor does not remove it a second time.
        const QString t = std::exchange(temporaneo_, QString());
        app::IgnoraErrori([&] { engine::ScritturaFile::Rimuovi(t); });
        throw platform::Errore(platform::codici::DiscoPieno,
                               app::CaricaTesto(887).arg(QDir::toNativeSeparators(destinazione_)));
    }
    // Its bytes on the disk before it takes the target's name.
    const platform::Descrittore aperto(
        tenuta_.fd() >= 0
            ? -1
            : ::open(QFile::encodeName(temporaneo_).constData(), O_RDONLY | O_CLOEXEC));
    if (::fsync(tenuta_.fd() >= 0 ? tenuta_.fd() : aperto.fd()) != 0)
        engine::ScritturaFile::Solleva(errno, destinazione_);
    engine::ScritturaFile::Rinomina(temporaneo_, destinazione_);
    // The file now carries the target's name; the destructor must not remove it.
    temporaneo_.clear();
}

} // namespace reports
