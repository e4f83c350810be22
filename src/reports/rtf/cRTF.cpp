/*
 * Writes an RTF document to a file piece by piece. FileName opens a QSaveFile and writes the fixed
 * document header. Every writer method turns its arguments into control words and hands them to
 * Pezzo, which appends them with a CRLF to an in-memory buffer that goes to the file each time it
 * passes a megabyte. Section counts the groups it opens, so extra closes write nothing. CloseRTF
 * writes the closing brace, flushes and commits, so the target changes only when the document is
 * whole; Abbandona drops everything, and a failed write or commit discards the file and throws.
 * ParserRTF stands apart and re-lays an existing RTF file around its braces.
 */
#include "reports/rtf/cRTF.h"

#include "app/TabellaStringhe.h"
#include "platform/Errore.h"
#include "platform/MessageService.h"
#include "platform/Sistema.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QScopeGuard>
#include <QUrl>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace reports
{
namespace
{

// The buffer is written out once it holds 1 << 20 = 1,048,576 bytes or more.
constexpr int capienzaBuffer = 1 << 20;

// The first piece opens the document's group, which is closed only by the brace CloseRTF writes.
const char* const intestazione[] = {
    "{\\rtf1\\ansi \\deff0\\deflang1033",
    "{",
    "\\fonttbl",
    "{\\f0\\fswiss\\fcharset0\\fprq2 Arial;}",
    "{\\f1\\froman\\fcharset0\\fprq2 Symbol;}",
    "{\\f2\\fmodern\\fcharset0\\fprq1 Courier New;}",
    "{\\f3\\fnil\\fcharset2\\fprq2 Wingdings;}",
    "}",
    "{",
    "\\colortbl;",
    "\\red0\\green0\\blue0;",
    "\\red0\\green0\\blue255;",
    "\\red0\\green255\\blue255;",
    "\\red0\\green255\\blue0;",
    "\\red255\\green0\\blue255;",
    "\\red255\\green0\\blue0;",
    "\\red255\\green255\\blue0;",
    "\\red255\\green255\\blue255;",
    "\\red0\\green0\\blue128;",
    "\\red0\\green128\\blue128;",
    "\\red0\\green128\\blue0;",
    "\\red128\\green0\\blue128;",
    "\\red128\\green0\\blue0;",
    "\\red128\\green128\\blue0;",
    "\\red128\\green128\\blue128;",
    "\\red192\\green192\\blue192;",
    "}",
    "\\paperw11906",
    "\\paperh16838",
    "\\margl1134",
    "\\margr1134",
    "\\margt1417",
    "\\margb1134",
};

// One of a list of words by code; an empty piece for any other code.
template <std::size_t N> const char* Parola(const char* const (&parole)[N], int codice)
{
    // An out-of-range code still makes Pezzo write a line end, with no control word, so
    // Alignment(7) writes an empty line.
    return codice >= 0 && codice < int(N) ? parole[codice] : "";
}

} // namespace

cRTF::cRTF()
{
    // The extra room usually lets the piece that crosses the limit, and its line end, fit without
    // growing the buffer.
    buffer_.reserve(capienzaBuffer + 4096);
}

bool cRTF::Aperto() const
{
    // A null file_ means no document: before FileName, after a close, after an abandon, or after a
    // write failure.
    return file_ && file_->isOpen();
}

cRTF::~cRTF()
{
    try {
        // Finishes and commits a document that is still open; an error thrown by the last write or
        // by the commit is swallowed.
        CloseRTF();
    } catch (...) {
        // Nothing can be reported from a destructor; the file stays.
    }
}

void cRTF::Pezzo(const QByteArray& pezzo)
{
    // Every writer method goes through here, so all of them do nothing while no document is open.
    if (!Aperto())
        return;
    buffer_ += pezzo;
    buffer_ += "\r\n";
    if (buffer_.size() >= capienzaBuffer)
        Svuota();
}

void cRTF::Svuota()
{
    if (buffer_.isEmpty())
        return;
    // errno is cleared so that a failure for which the system sets no errno is reported with the
    // device's error text.
    errno = 0;
    if (file_->write(buffer_) != buffer_.size())
        ErroreScrittura(errno);
    buffer_.clear();
}

void cRTF::ErroreScrittura(int causa)
{
    // The system's own words for the cause (disk full, file too large),
    // the device's when the system gave none.
    const QString testo =
        causa != 0 ? QString::fromLocal8Bit(std::strerror(causa)) : file_->errorString();
    // cancelWriting drops the temporary file, so the target is left as it was. The writer is then
    // closed and its group count reset before the throw. ENOSPC throws DiscoPieno and any other
    // cause throws ErroreDispositivo, both with message 836 naming the file and the cause.
    file_->cancelWriting();
    file_.reset();
    buffer_.clear();
    profondita_ = 0;
    throw platform::Errore(causa == ENOSPC ? platform::codici::DiscoPieno
                                           : platform::codici::ErroreDispositivo,
                           app::CaricaTesto(836).arg(nomeFile_, testo));
}

bool cRTF::ChiediSostituzione(const QString& percorso) const
{
    // True only when the user answers Yes.
    return platform::MsgBox(app::CaricaTesto(954).arg(percorso), platform::Pulsanti::SiNo,
                            platform::Icona::Esclamazione, QString(), 2) == platform::rSi;
}

void cRTF::FileName(const QString& FileNamePath)
{
    // A document still open is finished first, with a commit that may throw.
    if (Aperto())
        CloseRTF();
    // A blank path only shows a warning; no document is open afterwards, so later writes are
    // ignored.
    if (FileNamePath.trimmed().isEmpty()) {
        platform::MsgBox(app::CaricaTesto(956), platform::Pulsanti::OK,
                         platform::Icona::Esclamazione);
        return;
    }
    const QFileInfo info(FileNamePath);
    // An empty file is replaced without asking. With OverWrite false, an existing non-empty file
    // is replaced only on Yes, and No leaves no document open.
    if (info.exists() && info.size() > 0 && !OverWrite && !ChiediSostituzione(FileNamePath))
        return;
    // Written beside the file and put in its place once whole: a report
    // that fails leaves an earlier one as it was.
    file_ = std::make_unique<QSaveFile>(FileNamePath);
    // On failure, message 950 shows the reason and no document is open.
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        platform::MsgBox(app::CaricaTesto(950).arg(FileNamePath, file_->errorString()),
                         platform::Pulsanti::OK, platform::Icona::Critica);
        file_.reset();
        return;
    }
    // The name, group count and buffer are reset before the header, which is the first piece of
    // each document.
    nomeFile_ = FileNamePath;
    profondita_ = 0;
    buffer_.clear();
    ScriviIntestazioneDocumento();
}

void cRTF::ScriviIntestazioneDocumento()
{
    for (const char* p : intestazione)
        Pezzo(p);
}

void cRTF::StartHeaderFooter(int What, int Style)
{
    static const char* const testate[] = {"{\\header ", "{\\headerl ", "{\\headerr ",
                                          "{\\headerf "};
    static const char* const piedi[] = {"{\\footer ", "{\\footerl ", "{\\footerr ", "{\\footerf "};
    // What 0 picks a header and any other value a footer. Style 0 to 3 picks its kind; any other
    // value leaves only the paragraph reset.
    const char* parola = Parola(What == 0 ? testate : piedi, Style);
    Pezzo(QByteArray(parola) + "\\pard\\plain ");
}

void cRTF::EndHeaderFooter()
{
    Pezzo(" \\par}");
}

void cRTF::Section(int Action)
{
    if (!Aperto())
        return;
    // Action 0 opens a group and any other value closes one, but only while the count is above
    // zero. Braces written by other methods, as in StartBox or InsertSymbol, are not counted.
    if (Action == 0) {
        Pezzo("{");
        ++profondita_;
    } else if (profondita_ >= 1) {
        Pezzo("}");
        --profondita_;
    }
}

void cRTF::CloseAllSectionLeft()
{
    // Closes only the groups that Section counted.
    while (Aperto() && profondita_ > 0)
        Section(1);
}

void cRTF::SetForeColor(int nColor)
{
    Pezzo("\\cf" + QByteArray::number(nColor));
}

void cRTF::TextAdd(const QString& Testo)
{
    ScriviTestoRTF(Testo);
}

QByteArray cRTF::TestoEscape(const QString& testo)
{
    QByteArray r;
    r.reserve(testo.size() + 8);
    for (const QChar c : testo) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            r += '\\';
            r += char(u);
        } else if (u < 0x80) {
            r += char(u);
        } else {
            // Signed 16-bit as RTF wants it; "?" is the fallback a reader skips.
            r += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return r;
}

void cRTF::ScriviTestoRTF(const QString& testo)
{
    if (!Aperto())
        return;
    // Every run of text is tagged with the writer's language.
    const QByteArray tag = "\\lang" + lingua_ + ' ';
    qsizetype inizio = 0;
    bool aCapo = false;
    // Each line ended by a newline goes out after a \par: "a\nb" writes \par, a, \par, b, and
    // "a\n" writes \par, a and nothing after it. Text with no newline writes no \par.
    for (qsizetype lf = testo.indexOf(QLatin1Char('\n')); lf >= 0;
         lf = testo.indexOf(QLatin1Char('\n'), inizio)) {
        Pezzo("\\par");
        Pezzo(tag + TestoEscape(testo.mid(inizio, lf - inizio)));
        inizio = lf + 1;
        aCapo = true;
    }
    if (inizio >= testo.size())
        return;
    if (aCapo)
        Pezzo("\\par");
    Pezzo(tag + TestoEscape(testo.mid(inizio)));
}

void cRTF::SendTab()
{
    Pezzo("\\tab");
}

void cRTF::StartBox()
{
    Pezzo("{\\box\\brdrs\\ ");
}

void cRTF::EndBox()
{
    Pezzo("\\par}");
}

void cRTF::SendEnter()
{
    Pezzo("\\par\\par");
}

void cRTF::NewLine(bool Reset)
{
    Pezzo("\\par");
    if (Reset)
        Pezzo("\\pard");
}

void cRTF::SetIndentation(int Stile, qint16 nTwips)
{
    static const char* const parole[] = {"\\fi", "\\li", "\\ri"};
    Pezzo(Parola(parole, Stile) + QByteArray::number(nTwips) + "\\nowidctlpar");
}

void cRTF::InsertTab(int Stile, qint16 nTwips)
{
    static const char* const parole[] = {"\\tql\\tx", "\\tqc\\tx", "\\tqr\\tx"};
    Pezzo(Parola(parole, Stile) + QByteArray::number(nTwips));
}

void cRTF::ResetToDefault()
{
    Pezzo("\\pard\\plain");
}

void cRTF::PageNumber()
{
    Pezzo("\\chpgn");
}

void cRTF::Alignment(int Stile)
{
    static const char* const parole[] = {"\\ql", "\\qr", "\\qc", "\\qj"};
    Pezzo(Parola(parole, Stile));
}

void cRTF::SetFont(int Font, double Size, bool Bold, bool Italic, bool Underline,
                   bool StrikeThrough)
{
    static const char* const font[] = {"\\f0", "\\f1", "\\f2", "\\f3"};
    QByteArray p = Parola(font, Font);
    // The size is written in half points, rounded: 11 points give \fs22 and 8.5 give \fs17.
    p += "\\fs" + QByteArray::number(qint64(std::llround(Size * 2)));
    if (Bold)
        p += "\\b";
    if (Italic)
        p += "\\i";
    if (Underline)
        p += "\\ul";
    if (StrikeThrough)
        p += "\\strike";
    Pezzo(p);
}

void cRTF::EndBold()
{
    Pezzo("\\b0");
}

void cRTF::EndItalic()
{
    Pezzo("\\i0");
}

void cRTF::EndUnderline()
{
    Pezzo("\\ul0");
}

void cRTF::EndStrikeThrough()
{
    Pezzo("\\strike0");
}

void cRTF::SetSpace(int Position, qint16 nTwips)
{
    // Position 0 is space before and any other value is space after, written at twice the value
    // given: SetSpace(1, 60) writes \sa120.
    Pezzo((Position == 0 ? "\\sb" : "\\sa") + QByteArray::number(2 * nTwips));
}

void cRTF::InsertSymbol(int Simbolo, qint16 Size)
{
    static const char simboli[] = {char(254), char(111), char(164), char(161)};
    if (!Aperto())
        return;
    Pezzo("{");
    SetFont(3, Size);
    // An out-of-range symbol writes an empty piece, still inside its own group with font 3.
    Pezzo(Simbolo >= 0 && Simbolo < 4 ? QByteArray(1, simboli[Simbolo]) : QByteArray());
    Pezzo("}");
}

void cRTF::InsertVarious(int What)
{
    static const char* const parole[] = {"\\chdate",    "\\chdpl",     "\\lquote", "\\rquote",
                                         "\\ldblquote", "\\rdblquote", "\\bullet", "\\chtime"};
    Pezzo(Parola(parole, What));
}

void cRTF::SetDefaultTab(qint16 nTwips)
{
    Pezzo("\\deftab" + QByteArray::number(nTwips));
}

void cRTF::NumerationWith(int nstile)
{
    Pezzo("\\pnlvl" + QByteArray::number(nstile));
}

void cRTF::TextEffect(int Effect)
{
    static const char* const parole[] = {"\\shad", "\\outl",     "\\embo", "\\impr",
                                         "\\caps", "\\strikedl", "\\scaps"};
    Pezzo(Parola(parole, Effect));
}

void cRTF::NewSection()
{
    Pezzo("\\sect \\sectd");
}

void cRTF::NewPage()
{
    Pezzo("\\page");
}

void cRTF::KeepWithNext()
{
    Pezzo("\\keepn");
}

void cRTF::AddBorder(int Border)
{
    static const char* const parole[] = {"\\brdrl\\brdrs\\brdrw10", "\\brdrt\\brdrs\\brdrw10",
                                         "\\brdrr\\brdrs\\brdrw10", "\\brdrb\\brdrs\\brdrw10"};
    Pezzo(Parola(parole, Border));
}

QVector<qint16> cRTF::BordiCelle(const QVector<qint16>& vetWidth)
{
    QVector<qint16> bordi;
    bordi.reserve(vetWidth.size());
    qint16 bordo = 0;
    for (const qint16 w : vetWidth) {
        // To the nearest whole twip, a half to the even neighbour.
        bordo = qint16(std::nearbyint(bordo + w * 0.01 * PaperWidth()));
        bordi << bordo;
    }
    return bordi;
}

QByteArray cRTF::DefinizioneRiga(const QVector<qint16>& vetWidth, bool WithBorders,
                                 bool intestazione)
{
    QByteArray riga = "\\trowd\\trgaph60 ";
    if (WithBorders)
        riga += "\\trbrdrt\\brdrw15\\brdrcf1 \\trbrdrb\\brdrw15\\brdrcf1 "
                "\\trbrdrl\\brdrw15\\brdrcf1 \\trbrdrr\\brdrw15\\brdrcf1 "
                "\\trbrdrh\\brdrs\\brdrw15\\brdrcf1\\trbrdrv\\brdrs\\brdrw15\\brdrcf1";
    // A row is never split by a page break; a heading row repeats on every page.
    riga += intestazione ? "\\trkeep\\trhdr" : "\\trkeep";
    for (const qint16 bordo : BordiCelle(vetWidth)) {
        if (WithBorders)
            riga += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                    "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
        riga += "\\cellx" + QByteArray::number(bordo);
    }
    return riga;
}

void cRTF::CreateTable(const QVector<qint16>& vetWidth, bool WithBorders, bool FirstRow,
                       const GestoreCella& OnCell, bool RigaIntestazione)
{
    // With fewer than two columns, nothing is written and OnCell is never called.
    if (!Aperto() || vetWidth.size() < 2)
        return;
    Section(0);
    Pezzo(DefinizioneRiga(vetWidth, WithBorders, RigaIntestazione));
    Pezzo("\\pard \\intbl");
    // The heading row's paragraphs stay on the page of the first data row.
    if (RigaIntestazione)
        KeepWithNext();
    // OnCell's first argument is the row of the previous cell; for the very first cell, FirstRow
    // gives 1, otherwise 2.
    int precedente = FirstRow ? 1 : 2;
    bool fine = false;
    // Rows go on until OnCell sets fine. The row in which it is set is still finished cell by
    // cell, so a handler that never sets fine never ends the table.
    for (int r = 1; !fine; ++r) {
        Pezzo("{ ");
        for (int c = 1; c <= int(vetWidth.size()); ++c) {
            OnCell(precedente, r, c, fine);
            Pezzo(" \\cell ");
            precedente = r;
        }
        Pezzo("} {\\row }");
        // After the heading row comes a definition without \trhdr, so the data rows do not repeat
        // on each page. A table that ended on its heading row gets none.
        if (r == 1 && RigaIntestazione && !fine) {
            Pezzo(DefinizioneRiga(vetWidth, WithBorders, false));
            Pezzo("\\pard \\intbl");
        }
    }
    // Closes the group opened at the start of the table.
    Section(1);
}

void cRTF::CloseRTF()
{
    if (!Aperto())
        return;
    // Closes the document group opened by the header; groups that Section left open are not closed
    // here.
    Pezzo("}");
    Svuota();
    errno = 0;
    // A failed commit throws through ErroreScrittura, and the document is not opened.
    if (!file_->commit())
        ErroreScrittura(errno);
    file_.reset();
    // The document is opened on the desktop only after a successful commit and only when AutoOpen
    // is set.
    if (AutoOpen)
        ApriDocumento();
}

void cRTF::Abbandona()
{
    if (!Aperto())
        return;
    // Drops the buffer and the temporary file without error; the target keeps its earlier content.
    buffer_.clear();
    file_->cancelWriting();
    file_.reset();
    profondita_ = 0;
}

bool cRTF::FileEsiste(const QString& percorso)
{
    const QFileInfo info(percorso);
    // Only a regular, non-empty file counts.
    return info.isFile() && info.size() > 0;
}

void cRTF::AddImage(const QString& nome)
{
    if (!Aperto() || !FileEsiste(nome))
        return;
    QFile file(nome);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The file is copied line by line as it is, each line end stripped and replaced by Pezzo's
    // CRLF.
    while (!file.atEnd()) {
        QByteArray riga = file.readLine();
        if (riga.endsWith('\n'))
            riga.chop(1);
        if (riga.endsWith('\r'))
            riga.chop(1);
        Pezzo(riga);
    }
}

void cRTF::ParserRTF(const QString& Sorgente, const QString& Destinazione)
{
    QFile sorgente(Sorgente);
    if (!sorgente.open(QIODevice::ReadOnly))
        throw platform::Errore(platform::codici::FileNonTrovato,
                               app::CaricaTesto(837).arg(Sorgente, sorgente.errorString()));
    // The wait cursor is set only under a GUI application; the guard below restores it on every
    // exit, a throw included.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        gui->setOverrideCursor(Qt::WaitCursor);
    const auto cursore = qScopeGuard([] {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::restoreOverrideCursor();
    });
    QByteArray uscita, accumulo;
    const auto scrivi = [&uscita](const QByteArray& pezzo) {
        uscita += pezzo;
        uscita += "\r\n";
    };
    bool ultimaAperta = false;
    // Each '{' starts a new line after an empty one, and text gathered since a previous unclosed
    // '{' goes out first. Each '}' ends its line, so "{a{b}c}" gives an empty line, "{a", an empty
    // line, "{b}" and "c}".
    for (const char c : sorgente.readAll()) {
        if (c == '{') {
            if (ultimaAperta) {
                scrivi(accumulo);
                accumulo.clear();
            }
            scrivi({});
            accumulo += c;
            ultimaAperta = true;
        } else if (c == '}') {
            accumulo += c;
            scrivi(accumulo);
            accumulo.clear();
            ultimaAperta = false;
        } else {
            accumulo += c;
        }
    }
    QSaveFile destinazione(Destinazione);
    // Written through QSaveFile: open, short-write and commit failures all throw message 836, and
    // the destination stays as it was.
    if (!destinazione.open(QIODevice::WriteOnly) || destinazione.write(uscita) != uscita.size() ||
        !destinazione.commit())
        throw platform::Errore(platform::codici::ErroreDispositivo,
                               app::CaricaTesto(836).arg(Destinazione, destinazione.errorString()));
}

void cRTF::ApriDocumento() const
{
    // Only a finished .rtf file is handed to the desktop.
    if (!nomeFile_.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive) ||
        !QFileInfo::exists(nomeFile_))
        return;
    // If the desktop cannot open the file, message 953 tells the user.
    if (!platform::ApriConApplicazione(QUrl::fromLocalFile(nomeFile_)))
        platform::MsgBox(app::CaricaTesto(953).arg(nomeFile_), platform::Pulsanti::OK,
                         platform::Icona::Informazione);
}

} // namespace reports
