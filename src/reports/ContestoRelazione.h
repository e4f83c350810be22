#pragma once

#include "reports/RigheRelazione.h"

#include <QString>
#include <array>
#include <functional>

namespace reports
{

class cRTF;

// What every chapter of one report run works with: the writer, the
// project database on one read-only connection for the whole run, the
// project's name, its general data and the water content of the
// installation (the network subsystem's figure).
struct ContestoRelazione {
    ContestoRelazione(cRTF& writer, db::Database& database, const QString& nomeProgetto);

    cRTF& rtf;
    db::Database& dbLavoro;
    QString progetto;
    RigheRelazione generali;
    std::function<double()> contenutoAcqua;
    // The three discounts of the print dialog, percent.
    std::array<double, 3> sconti{};
    // Only the title has been written: the next section needs no break.
    bool soloTitolo = true;

    // Starts a section of the report with a page of its own, except the
    // first one after the title, which shares the title's page.
    void NuovaSezione();
    // A field of the DatiGenerali row (Null when the table is empty).
    QVariant Generale(const char* campo) const;
    // Label of a strip model with the project's execution type.
    QString NomeCalid(const QVariant& nome, const QVariant& tipo) const;
};

} // namespace reports
