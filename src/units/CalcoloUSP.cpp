/*
 * Computes what a door-unit model gives in a zone. Catalogue data comes from the archive and
 * supply temperature and drop from the project; the results are a rounded output, flow and
 * pressure drop. CalcolaUSPProgetto chains the steps and turns any raised error into an empty
 * result.
 */
#include "units/CalcoloUSP.h"

#include "app/GestioneErrori.h"
#include "app/Impostazioni.h"
#include "app/modGenerale.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "project/mProgetto.h"

#include <cmath>

namespace units
{

namespace
{

// A value rounded to a whole number as formatting with "0" and reading
// back would.
double Intero(double v)
{
    return app::ValoreNumerico(app::Formatta(v, 0));
}

struct TemperatureProgetto {
    double tMandata = 0, dt = 0;
};

TemperatureProgetto LeggiTemperature(project::mProgetto& p)
{
    db::DataControl& generali = p.DataDatiGenerali();
    // The window's current general-data row comes first; otherwise the first DatiGenerali row of
    // the work file is read.
    if (generali.Aperto() && generali.RigaCorrente() >= 0) {
        db::Recordset& rs = generali.Rs();
        return {rs["TMandata"].Reale(), rs["DT"].Reale()};
    }
    db::Database dbLavoro(p.NomeFileLavoro());
    db::Recordset rs(dbLavoro, QStringLiteral("SELECT TMandata, DT FROM DatiGenerali"));
    if (rs.EOF_())
        return {};
    return {rs["TMandata"].Reale(), rs["DT"].Reale()};
}

} // namespace

std::optional<DatiTecniciUSP> LeggiDatiTecniciUSP(const QString& archivio, qint32 modello)
{
    db::Database dbArchivio(archivio, db::Apertura::SolaLettura);
    db::Recordset rs(dbArchivio,
                     QStringLiteral("SELECT * FROM USP_DatiTecnici WHERE ID_Modello = ?"),
                     {modello});
    if (rs.EOF_())
        return std::nullopt;
    // A null in any field used below means no data at all.
    for (const char* campo : {"ResaAcqua1", "Kae", "Esp", "ContenutoAcqua", "PortataAria"})
        if (rs[QLatin1String(campo)].IsNull())
            return std::nullopt;
    return DatiTecniciUSP{rs["ResaAcqua1"].Reale(), rs["Kae"].Reale(), rs["Esp"].Reale(),
                          rs["ContenutoAcqua"].Reale(), rs["PortataAria"].Reale()};
}

double FattoreCorrezioneUSP(double deltaT, double dt)
{
    if (deltaT < 10 || dt <= 10)
        return 1;
    // E.g. dt = 20: sqrt(300) ≈ 17.32, so the factor is about 0.9515.
    return 1 - 0.0028 * std::sqrt(dt * dt - 100);
}

std::optional<RisultatoUSP> CalcolaUSP(const DatiTecniciUSP& dati, double tMandata, double dt,
                                       double tZona)
{
    const double deltaT = tMandata - dt / 2 - tZona;
    // No drop gives no flow, and a zone as warm as the water takes no heat.
    if (!(dt > 0) || !(deltaT > 0))
        return std::nullopt;
    RisultatoUSP r;
    // E.g. tMandata 80, dt 20, tZona 15 give deltaT 55; resaAcqua1 1000 gives 1000 x 55 / 65 x
    // 0.9515 ≈ 805. The flow is then 805 x 0.86 / 20 ≈ 34.6, rounded to 35, and dp is computed
    // from that rounded flow.
    r.resa = Intero(dati.resaAcqua1 * deltaT / 65 * FattoreCorrezioneUSP(deltaT, dt));
    r.portata = Intero(r.resa * 0.86 / dt);
    r.dp = Intero(dati.kae * std::pow(r.portata, dati.esp));
    r.contH2O = dati.contenutoAcqua;
    r.portataAria = dati.portataAria;
    // Catches an infinite or NaN value, such as one from pow.
    for (double v : {r.resa, r.portata, r.dp})
        if (!std::isfinite(v))
            return std::nullopt;
    return r;
}

std::optional<RisultatoUSP> CalcolaUSPProgetto(project::mProgetto& p, qint32 modello, double tZona)
{
    std::optional<RisultatoUSP> r;
    // An error raised while reading leaves r empty.
    app::IgnoraErrori([&] {
        const std::optional<DatiTecniciUSP> dati =
            LeggiDatiTecniciUSP(app::IMPOSTAZIONI.ARCHIVIOTH, modello);
        if (!dati)
            return;
        const TemperatureProgetto t = LeggiTemperature(p);
        r = CalcolaUSP(*dati, t.tMandata, t.dt, tZona);
    });
    return r;
}

} // namespace units
