#pragma once

#include "sizing/DatiModello.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <memory>
#include <utility>

namespace sizing
{

class ArchivioCalidorane;

// The manufacturer archive as one project window keeps it: opened read-only
// at the first use and kept open for the window's commands, together with
// the models and orientations they asked for. It is opened anew when the
// setting names another file, or when the file was replaced or written
// since; it is closed (not kept idle) by Chiudi and when this object goes.
// Failures are those of ArchivioCalidorane; a failure to open leaves it
// closed.
class ArchivioFinestra
{
public:
    ArchivioFinestra();
    ~ArchivioFinestra();
    ArchivioFinestra(const ArchivioFinestra&) = delete;
    ArchivioFinestra& operator=(const ArchivioFinestra&) = delete;

    // The archive at `percorso`, open.
    ArchivioCalidorane& Archivio(const QString& percorso);
    // The model whose name is `nome` in the language's column; none raises
    // the no-current-record error (ArchivioCalidorane::Modello).
    DatiModello Modello(const QString& percorso, const QString& nome, int lingua);
    // The orientation and side codes of an orientation text of the
    // language; -1 and -1 when the text is not there.
    std::pair<int, int> Orientamento(const QString& percorso, int lingua, const QString& testo);

    bool Aperto() const { return archivio_ != nullptr; }
    void Chiudi();

private:
    std::unique_ptr<ArchivioCalidorane> archivio_;
    QString percorso_;
    QDateTime modificato_;
    QHash<QString, DatiModello> modelli_;
    QHash<QString, std::pair<int, int>> orientamenti_;
};

} // namespace sizing
