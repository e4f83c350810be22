#pragma once

#include <QString>
#include <QStringList>

namespace platform
{

// A private-profile (INI) file: [section] headers and key=value lines,
// names matched without regard to case, values kept as plain text and
// read trimmed. Lines the program does not know are kept as they are.
class IniFile
{
public:
    explicit IniFile(const QString& percorso);

    // Reads the file; a missing file is an empty profile. Returns false
    // (and keeps an empty profile) when the file exists but cannot be read.
    bool Carica();
    // After Carica: the file is there but is no profile (empty, holding
    // zero bytes as a power cut leaves them, or not starting with a
    // section); it is read as an empty one.
    bool Danneggiato() const { return danneggiato_; }
    // Writes the file whole (a crash never leaves half a file; a writer
    // killed part-way leaves a temporary file of its own beside it, see
    // FileProvvisori.h). Returns false when it cannot be written.
    bool Salva() const;

    QString Leggi(const QString& sezione, const QString& chiave,
                  const QString& predefinito = QString()) const;
    bool Contiene(const QString& sezione, const QString& chiave) const;
    void Scrivi(const QString& sezione, const QString& chiave, const QString& valore);

    QString Percorso() const { return percorso_; }

private:
    int rigaSezione(const QString& sezione) const;
    int rigaChiave(const QString& sezione, const QString& chiave) const;

    QString percorso_;
    QStringList righe_;
    bool danneggiato_ = false;
};

} // namespace platform
