#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace platform
{

// A private-profile (INI) file: [section] headers and key=value lines,
// names matched without regard to case, values kept as plain text and
// read trimmed. Lines the program does not know are kept as they are, byte
// for byte (one in an 8-bit character set is read as Latin-1), and so are
// the file's line ends and byte-order mark.
class IniFile
{
public:
    explicit IniFile(const QString& percorso);

    // Reads the file; a missing file is an empty profile. Returns false
    // (and keeps an empty profile) when the file exists but cannot be read.
    bool Carica();
    // After Carica: the file is there but cannot be a profile at all
    // (empty, holding zero bytes as a power cut leaves them, or binary
    // garbage); it is read as an empty one.
    bool Danneggiato() const { return danneggiato_; }
    // Writes the file whole (a crash never leaves half a file; a writer
    // killed part-way leaves a temporary file of its own beside it, see
    // FileProvvisori.h), through a symbolic link into the linked file.
    // Returns false when it cannot be written, or when the file or its
    // folder is read-only by its mode (root included).
    bool Salva();
    // Why the last Carica or Salva failed: the file and the system's cause.
    const QString& Motivo() const { return motivo_; }
    // The file Salva writes: the path, or the file the links at it lead to.
    // Empty when the links make a loop.
    QString FileScritto() const;

    QString Leggi(const QString& sezione, const QString& chiave,
                  const QString& predefinito = QString()) const;
    bool Contiene(const QString& sezione, const QString& chiave) const;
    void Scrivi(const QString& sezione, const QString& chiave, const QString& valore);

    QString Percorso() const { return percorso_; }

private:
    int rigaSezione(const QString& sezione) const;
    int rigaChiave(const QString& sezione, const QString& chiave) const;
    QString testoRiga(const QByteArray& riga);
    bool fallito(const QString& file, int causa);

    QString percorso_;
    QStringList righe_;
    bool danneggiato_ = false;
    bool bom_ = false;                  // the file starts with a UTF-8 byte-order mark
    bool crlf_ = false;                 // its lines end with CR LF
    QHash<QString, QByteArray> latine_; // lines not in UTF-8, as they were
    QString motivo_;
};

} // namespace platform
