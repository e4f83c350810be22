/*
 * Holds two hydraulic helpers. One reads the connection type and the supply and difference
 * temperatures from the window's current data rows and passes them to the strip flow check. The
 * other adds up the installation's water content from SQL sums over the working database.
 */
#include "network/ControlliIdraulici.h"

#include "db/DataControl.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "project/mProgetto.h"
#include "sizing/ControlliStriscia.h"

namespace network
{

namespace
{

// The field of the control's current row; Null when there is no row.
QVariant CampoCorrente(db::DataControl& dati, const char* campo)
{
    // A negative current row means no record, so this is checked before the recordset is read.
    if (!dati.Aperto() || dati.RigaCorrente() < 0)
        return {};
    db::Recordset& rs = dati.Rs();
    if (rs.EOF_() || rs.BOF_() || !rs.HaCampo(QString::fromLatin1(campo)))
        return {};
    return rs[campo].Valore();
}

} // namespace

bool ControllaPortataPerTubo(project::mProgetto& p, double GTubo, bool ShowMessage, bool& Eccessiva)
{
    const QVariant tipo = CampoCorrente(p.DataDatiCalid(), "TipoAndataRitorno");
    const QVariant tMandata = CampoCorrente(p.DataDatiGenerali(), "TMandata");
    const QVariant dt = CampoCorrente(p.DataDatiGenerali(), "DT");
    // When any value is missing, the check passes without touching Eccessiva.
    if (tipo.isNull() || tMandata.isNull() || dt.isNull())
        return true;
    return sizing::ControllaPortataPerTubo(GTubo, tipo.toInt(), tMandata.toDouble(), dt.toDouble(),
                                           ShowMessage, Eccessiva);
}

double CalcolaContH2O(db::Database& dbLavoro)
{
    constexpr double pi = 3.14159265358979;
    double totale = 0;
    const QVariant strisce =
        dbLavoro.Valore(QStringLiteral("SELECT Sum(ContH2O) AS ContH2OCalid FROM DatiCalidorane"));
    // Sum returns Null over an empty table, which leaves the total at zero.
    if (!strisce.isNull())
        totale = strisce.toDouble();
    // Grouping by diameter computes the cross-section once per distinct diameter over its summed
    // length.
    db::Recordset tubi(dbLavoro,
                       QStringLiteral("SELECT Sum(LunghezzaTot) AS SommaDiLunghezzaTot, DITubo "
                                      "FROM DatiTubiCalcolo GROUP BY DITubo"));
    for (; !tubi.EOF_(); tubi.MoveNext()) {
        const QVariant lunghezza = tubi["SommaDiLunghezzaTot"].Valore();
        const QVariant diametro = tubi["DITubo"].Valore();
        if (lunghezza.isNull() || diametro.isNull())
            continue;
        // With DITubo 20 and a summed length of 50: d is 0.2, and 0.04 x pi x 500 / 4 is about
        // 15.71, added to the total.
        const double d = diametro.toDouble() / 100;
        totale += (d * d * (pi * (10 * lunghezza.toDouble()))) / 4;
    }
    const QVariant usp =
        dbLavoro.Valore(QStringLiteral("SELECT Sum(ContH2O) AS ContH2OUSP FROM DatiUSP"));
    if (!usp.isNull())
        totale += usp.toDouble();
    return totale;
}

} // namespace network
