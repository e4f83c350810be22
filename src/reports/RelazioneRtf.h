#pragma once

#include <QString>
#include <array>
#include <functional>

namespace reports
{

// What one report run writes and where.
struct RichiestaRelazione {
    QString percorso;     // the report file; ".rtf" is added when missing
    QString fileLavoro;   // the project database
    QString progetto;     // the project's name (the page headers)
    bool tecnica = false; // the chapters ticked
    bool computo = false;
    bool capitolato = false;
    std::array<double, 3> sconti{}; // percent, checked by the caller
    bool apri = true;               // open the finished report with the desktop's program
    std::function<double()> contenutoAcqua;
};

// The report file with ".rtf" at its end.
QString PercorsoRtf(const QString& percorso);

// Writes the report: the title, then the chapters ticked, in the order
// technical data, commercial data, tender text. A file that cannot
// be created, or a chapter that fails, is reported (the chapter by name)
// and leaves no file behind. Returns true when the report was written.
bool ScriviRelazione(const RichiestaRelazione& richiesta);

} // namespace reports
