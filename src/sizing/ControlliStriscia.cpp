/*
 * Rules that judge a strip row's results: flow per tube against a minimum that depends on return
 * temperature, output against the zone's requirement, and line spacing against the zone's height.
 * The line-length warning is also here. ControllaRisultati calls ControllaPortataPerTubo, which
 * calls PortataMinimaPerTubo. AvvisaLunghezzaLinee reads and sets the warned flag on the
 * DatiCalidorane row, so a row that has been warned is not warned again while the flag stays set.
 */
#include "sizing/ControlliStriscia.h"

#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "platform/MessageService.h"

namespace sizing
{

// Both branches give 50 at 85 C. Example: with a return of 60 C, 110 − 30 × 60 / 55 ≈ 77.3 kg/h.
double PortataMinimaPerTubo(double tRitorno)
{
    if (tRitorno < 85)
        return 110 - (tRitorno - 30) * 60 / 55;
    return 50 - (tRitorno - 85) * 20 / 55;
}

bool ControllaPortataPerTubo(double portata, int tipo, double tMandata, double dt, bool avvisa,
                             bool& eccessiva)
{
    // Any type below 1 doubles the flow. Example: 40 kg/h at type 0 with supply 70 and DT 10
    // becomes 80, above the 77.3 minimum for 60 C. At type 1 the same 40 is too low.
    const double f = tipo < 1 ? portata * 2 : portata;
    const double minima = PortataMinimaPerTubo(tMandata - dt);
    // Only type 4 has a maximum; the others are in effect unlimited.
    const double massima = tipo == 4 ? 600 : 1e30;
    if (f < minima || f > massima) {
        const bool bassa = f < minima;
        if (avvisa)
            platform::MsgBox(app::CaricaTesto(bassa ? 74 : 774) +
                                 app::Formatta(bassa ? minima : massima, 0) +
                                 QStringLiteral(" kg/h\n") + app::CaricaTesto(75),
                             platform::Pulsanti::OK, platform::Icona::Esclamazione);
        eccessiva = !bassa;
        return false;
    }
    return true;
}

Indicatori ControllaRisultati(const QVariant& resa, const QVariant& fabbisognoZona,
                              const QVariant& interasse, const QVariant& altezzaZona,
                              const QVariant& portataTubo, int tipo, double tMandata, double dt,
                              bool avvisa)
{
    Indicatori i;
    // Output equal to the requirement counts as green. Only output below it is red.
    if (!resa.isNull() && !fabbisognoZona.isNull())
        i.fabbisogno =
            resa.toDouble() < fabbisognoZona.toDouble() ? Indicatore::Rosso : Indicatore::Verde;
    if (!interasse.isNull() && !altezzaZona.isNull())
        i.interasse =
            interasse.toDouble() > altezzaZona.toDouble() ? Indicatore::Rosso : Indicatore::Verde;
    if (!portataTubo.isNull()) {
        // Only pass or fail is kept here, and which limit failed is discarded.
        bool eccessiva = false;
        i.portataTubo =
            ControllaPortataPerTubo(portataTubo.toDouble(), tipo, tMandata, dt, avvisa, eccessiva)
                ? Indicatore::Verde
                : Indicatore::Rosso;
    }
    return i;
}

bool AbilitaDisegno(double resaMostrata, const QVariant& daRicalcolare)
{
    // Any DaRicalcolare value other than 1, including Null, allows drawing. An output of zero or
    // less never does.
    return resaMostrata > 0 && (daRicalcolare.isNull() || daRicalcolare.toInt() != 1);
}

int AvvisoLunghezza(int tipo, double lunghezza)
{
    // Lengths exactly at the limit, 50 or 100 m, give no warning.
    if (tipo == 0)
        return lunghezza > 50 ? 82 : 0;
    if (tipo == 1 || tipo == 2 || tipo == 4)
        return lunghezza > 100 ? 83 : 0;
    return 0;
}

void AvvisaLunghezzaLinee(db::Database& progetto, qint32 idCalid, double lunghezza)
{
    db::Recordset rs(progetto,
                     QStringLiteral("SELECT ID, AvvisatoTroppoLunghe, TipoAndataRitorno FROM "
                                    "DatiCalidorane WHERE ID = ?"),
                     {idCalid});
    // No row, or a flag already set, means nothing to do. A Null flag counts as not warned.
    if (rs.EOF_() ||
        (!rs["AvvisatoTroppoLunghe"].IsNull() && rs["AvvisatoTroppoLunghe"].Booleano()))
        return;
    const int tipo = rs["TipoAndataRitorno"].IsNull() ? 0 : rs["TipoAndataRitorno"].Intero();
    const int messaggio = AvvisoLunghezza(tipo, lunghezza);
    if (messaggio == 0)
        return;
    platform::MsgBox(app::CaricaTesto(messaggio), platform::Pulsanti::OK,
                     platform::Icona::Informazione);
    // The flag is written only after the message has been shown.
    rs.Edit();
    rs["AvvisatoTroppoLunghe"] = true;
    rs.Update();
}

} // namespace sizing
