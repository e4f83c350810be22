#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVector>
#include <functional>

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
    using GestoreCella =
        std::function<void(qint16 PrecnRow, qint16 nRow, qint16 nCell, bool& Cancel)>;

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
    bool Aperto() const { return file_.isOpen(); }
    QString NomeFile() const { return nomeFile_; }
    qint16 SectionDepth() const { return profondita_; }

    // Creates the document and writes its header. A file that cannot be
    // created is reported with its cause; the writer stays closed.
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
    void AddBorder(int Border);
    // Writes a table of vetWidth.size() columns (widths in percent of the
    // usable width), raising OnCell for every cell, row by row, until the
    // handler sets Cancel; the row in which it does is written whole.
    void CreateTable(const QVector<qint16>& vetWidth, bool WithBorders, bool FirstRow,
                     const GestoreCella& OnCell);
    // Ends and closes the document, then opens it when AutoOpen. A write
    // failure raises platform::Errore (the file stays on disk).
    void CloseRTF();
    // Closes the document and removes its file (a report that failed).
    void Abbandona();

    // The right cell edges CreateTable computes from the widths.
    static QVector<qint16> BordiCelle(const QVector<qint16>& vetWidth);
    // Text as it goes into a run: "\", "{", "}" escaped, characters outside
    // ASCII as \uN? escapes.
    static QByteArray TestoEscape(const QString& testo);

private:
    void Pezzo(const QByteArray& pezzo);
    void Pezzo(const char* pezzo) { Pezzo(QByteArray::fromRawData(pezzo, int(qstrlen(pezzo)))); }
    void Svuota();
    void ScriviTestoRTF(const QString& testo);
    void ScriviIntestazioneDocumento();
    bool ChiediSostituzione(const QString& percorso) const;
    void ApriDocumento() const;

    QFile file_;
    QString nomeFile_;
    QByteArray buffer_;
    QByteArray lingua_ = "1040";
    qint16 profondita_ = 0;
};

} // namespace reports
