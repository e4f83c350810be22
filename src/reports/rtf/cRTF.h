#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

class QSaveFile;
class QWidget;

namespace reports
{

// Writes one RTF document piece by piece, each piece on a line of its own
// (CR LF), in the order the members are called. Every member writes
// nothing while no document is open. Texts are escaped and written as
// Unicode escapes tagged with the report's language, so nothing a text
// holds can change the document's structure.
class cRTF
{
public:
    // The cell event of CreateTable: previous row, row (1 = first), column
    // (from 1) and the flag that ends the table after the current row.
    // Rows are counted in 32 bits: a table may have more rows than 32,767.
    using GestoreCella = std::function<void(int PrecnRow, int nRow, int nCell, bool& Cancel)>;

    cRTF();
    // A writer released with its document open ends and closes it.
    ~cRTF();
    cRTF(const cRTF&) = delete;
    cRTF& operator=(const cRTF&) = delete;

    // CloseRTF opens the finished document with the desktop's program.
    bool AutoOpen = true;
    // Owner of the messages; none means the application's.
    QWidget* HwndParent = nullptr;
    // When false, FileName asks before replacing a non-empty file.
    bool OverWrite = false;

    static constexpr qint16 PaperWidth() { return 9638; }
    // Windows language id written before every text run (\langN).
    void SetLingua(int lcid) { lingua_ = QByteArray::number(lcid); }
    bool Aperto() const;
    QString NomeFile() const { return nomeFile_; }
    qint16 SectionDepth() const { return profondita_; }

    // Creates the document beside the file (the file itself is replaced
    // only when the document is whole) and writes its header. A file that
    // cannot be created is reported with its cause; the writer stays closed.
    void FileName(const QString& FileNamePath);
    void StartHeaderFooter(int What, int Style);
    void EndHeaderFooter();
    void Section(int Action);
    void CloseAllSectionLeft();
    void SetForeColor(int nColor);
    void TextAdd(const QString& Testo);
    void SendTab();
    void StartBox();
    void EndBox();
    void SendEnter();
    void NewLine(bool Reset = false);
    void SetIndentation(int Stile, qint16 nTwips);
    void InsertTab(int Stile, qint16 nTwips);
    void ResetToDefault();
    void PageNumber();
    void Alignment(int Stile);
    void SetFont(int Font, double Size, bool Bold = false, bool Italic = false,
                 bool Underline = false, bool StrikeThrough = false);
    void EndBold();
    void EndItalic();
    void EndUnderline();
    void EndStrikeThrough();
    void SetSpace(int Position, qint16 nTwips);
    void InsertSymbol(int Simbolo, qint16 Size);
    void InsertVarious(int What);
    void SetDefaultTab(qint16 nTwips);
    void NumerationWith(int nstile);
    void TextEffect(int Effect);
    void NewSection();
    void NewPage();
    // The paragraph stays on the page of the paragraph or table after it.
    void KeepWithNext();
    void AddBorder(int Border);
    // Writes a table of vetWidth.size() columns (widths in percent of the
    // usable width), raising OnCell for every cell, row by row, until the
    // handler sets Cancel; the row in which it does is written whole. No
    // row is split by a page break; with RigaIntestazione the first row is
    // the heading, kept on the page of the first data row and repeated at
    // the top of every page the table reaches.
    void CreateTable(const QVector<qint16>& vetWidth, bool WithBorders, bool FirstRow,
                     const GestoreCella& OnCell, bool RigaIntestazione = false);
    // Ends the document, puts it in the place of the file, then opens it
    // when AutoOpen. A write failure raises platform::Errore naming the file
    // and the cause; the document is dropped and an earlier file is kept.
    void CloseRTF();
    // Drops the document (a report that failed); an earlier file stays.
    void Abbandona();
    // Rewrites the RTF file Sorgente into Destinazione (put in its place
    // once whole) with every group on a line of its own after an empty
    // line; what follows the last closing brace is left out. Independent
    // of the open document. A file that cannot be read or written raises
    // platform::Errore naming it.
    void ParserRTF(const QString& Sorgente, const QString& Destinazione);
    // Copies a prepared file into the document, each of its lines a piece;
    // a missing or empty file adds nothing.
    void AddImage(const QString& nome);

    // The right cell edges CreateTable computes from the widths.
    static QVector<qint16> BordiCelle(const QVector<qint16>& vetWidth);
    // Text as it goes into a run: "\", "{", "}" escaped, characters outside
    // ASCII as \uN? escapes.
    static QByteArray TestoEscape(const QString& testo);

private:
    static QByteArray DefinizioneRiga(const QVector<qint16>& vetWidth, bool WithBorders,
                                      bool intestazione);
    void Pezzo(const QByteArray& pezzo);
    void Pezzo(const char* pezzo) { Pezzo(QByteArray::fromRawData(pezzo, int(qstrlen(pezzo)))); }
    void Svuota();
    void ScriviTestoRTF(const QString& testo);
    void ScriviIntestazioneDocumento();
    bool ChiediSostituzione(const QString& percorso) const;
    void ApriDocumento() const;
    [[noreturn]] void ErroreScrittura(int causa);
    static bool FileEsiste(const QString& percorso);

    std::unique_ptr<QSaveFile> file_;
    QString nomeFile_;
    QByteArray buffer_;
    QByteArray lingua_ = "1040";
    qint16 profondita_ = 0;
};

} // namespace reports
