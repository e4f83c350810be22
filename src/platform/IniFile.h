#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform
{

// A private-profile (INI) file: [section] headers and key=value lines,
// names matched without regard to case, values kept as plain text and
// read trimmed. Every line the program does not set is written back as it
// was read, byte for byte with its own line end (one in an 8-bit character
// set is read as Latin-1), and so are the file's byte-order mark and a DOS
// end-of-file mark with what follows it; the lines the program sets are in
// UTF-8, with the line end most of the file's lines have.
class IniFile
{
public:
    explicit IniFile(const QString& percorso);

    // Reads the file, up to a DOS end-of-file mark; a missing file is an
    // empty profile. Returns false (and keeps an empty profile) when the
    // file exists but cannot be read, or is no regular file (a pipe, a
    // device, a socket, a folder: never waited on).
    bool Carica();
    // After Carica: the file is there but cannot be a profile at all
    // (empty, holding zero bytes as a power cut leaves them, or binary
    // garbage); it is read as an empty one.
    bool Danneggiato() const { return danneggiato_; }
    // After Carica of a damaged file: its bytes as they were read.
    const QByteArray& DatiDanneggiati() const { return datiDanneggiati_; }
    // Writes the file whole (a crash never leaves half a file; a writer
    // killed part-way leaves a temporary file of its own beside it, see
    // FileProvvisori.h), through a symbolic link into the linked file.
    // Returns false when it cannot be written (see Scrivibile).
    bool Salva();
    // Whether Salva may write the file: false, and why in Motivo(), when
    // the links at it lead nowhere, when it is no regular file, or when the
    // file or its folder is read-only by its mode (root included).
    bool Scrivibile();
    // Why the last Carica, Salva or Scrivibile failed: the file and the
    // system's cause, in the program's language of the moment.
    QString Motivo() const;
    // The file Salva writes, found as the system finds it: the path, or the
    // file the links at it lead to, each link's relative target taken from
    // the real folder that holds the link; a last name not there yet is the
    // file to make. Empty, and the cause in *causa, when the links lead
    // nowhere (a loop, a folder not there).
    QString FileScritto(int* causa = nullptr) const;

    QString Leggi(const QString& sezione, const QString& chiave,
                  const QString& predefinito = QString()) const;
    bool Contiene(const QString& sezione, const QString& chiave) const;
    // Sets a key; a line whose value stays the same is left as it was read.
    void Scrivi(const QString& sezione, const QString& chiave, const QString& valore);

    QString Percorso() const { return percorso_; }

private:
    struct Riga {
        Riga() = default;
        explicit Riga(const QString& t) : testo(t) {} // one the program sets
        QString testo;
        QByteArray dati;    // as read, without its line end
        QByteArray fine;    // its line end as read; empty for the program's own form
        bool letta = false; // from the file, to be written back as it was
    };

    int rigaSezione(const QString& sezione) const;
    int rigaChiave(const QString& sezione, const QString& chiave) const;
    bool fallito(const QString& file, int causa);
    QString fileDaScrivere(); // the file Salva may write; empty when it may not

    QString percorso_;
    QList<Riga> righe_;
    bool danneggiato_ = false;
    bool bom_ = false;        // the file starts with a UTF-8 byte-order mark
    QByteArray aCapo_ = "\n"; // the line end of the program's lines
    QByteArray coda_;         // from a DOS end-of-file mark on
    QByteArray datiDanneggiati_;
    QString fileMotivo_;
    int causa_ = 0;
};

} // namespace platform
