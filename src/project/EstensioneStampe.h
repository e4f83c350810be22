#pragma once

#include "project/Estensione.h"

namespace project
{

// Printing, reports and drawing export (src/reports/): the print command
// of the window (its File menu and the main toolbar) and the model labels
// of the report tables.
class EstensioneStampe : public Estensione
{
public:
    static QString Nome();
    QString NomeSottosistema() const override { return Nome(); }

    virtual void StampaRelazioni();
    // "name/ST/B"-style label of a strip model with its connection type.
    virtual QString FormattaNomeCalid(const QString& NomeCalid, qint16 TipoAR);
    // "name SX"-style label of a door-unit model with its tube kind.
    virtual QString FormattaNomeUSP(const QString& NomeCalid, qint16 TipoAlette);
};

} // namespace project
