/*
 * Recomputes the outputs and pressure drops of one strip row from the lengths of its drawn strips
 * and writes them back, per strip and as the row's totals. It reads the zone, the row, the strip
 * lengths and the general data, builds a DatiStriscia, takes the model from the archive and calls
 * CalcolaReseStrisce. All reads come before any write, so a missing record leaves the tables
 * unchanged; the transaction is the caller's.
 */
#include "strips/RicalcolaRese.h"

#include "app/Impostazioni.h"
#include "app/modGenerale.h"
#include "db/Database.h"
#include "sizing/ArchivioFinestra.h"
#include "sizing/modCalcoli.h"
#include "strips/LetturaRighe.h"

#include <vector>

namespace strips
{

namespace
{

// Stored as whole numbers, halves away from zero.
double Intero(double v)
{
    // Formatting with no decimals and reading back stores the same whole number the text shows.
    return app::ValoreNumerico(app::Formatta(v, 0));
}

} // namespace

bool RicalcolaReseCalid(db::Database& dbLavoro, sizing::ArchivioFinestra* archivio, qint32 IDCalid,
                        qint32 IDZona, int tipo, bool ChangeTipoCalc)
{
    int numeroSottozone = 1;
    // For type 3 the sub-zone count divides the strip count below, so zero sub-zones stops here.
    if (tipo == 3) {
        numeroSottozone = dbLavoro
                              .Valore(QStringLiteral("SELECT Count(IDSottozona) FROM "
                                                     "DatiSottozone WHERE IDZona = ?"),
                                      {IDZona})
                              .toInt();
        if (numeroSottozone < 1)
            return false;
    }
    QSqlRecord zona, riga, generali;
    if (!LeggiRiga(dbLavoro,
                   QStringLiteral("SELECT Temperatura, Fabbisogno FROM DatiZone WHERE ID = ?"),
                   {IDZona}, zona) ||
        !LeggiRiga(dbLavoro,
                   QStringLiteral("SELECT Modello, NLinee, ValoreY, TipoAndataRitorno FROM "
                                  "DatiCalidorane WHERE ID = ?"),
                   {IDCalid}, riga))
        return false;
    std::vector<double> lunghezze;
    QVariantList ids;
    // ids and lunghezze are filled together, so index k names the same strip in both.
    PerOgniRiga(dbLavoro,
                QStringLiteral("SELECT ID, Lunghezza FROM LunghezzeStriscie WHERE "
                               "ID_Calidorane = ? ORDER BY ID"),
                {IDCalid}, [&](const QSqlRecord& r) {
                    ids << r.value(0);
                    lunghezze.push_back(r.value(1).toDouble());
                });
    if (ids.isEmpty())
        return false;

    sizing::DatiStriscia dati;
    // Without a DatiGenerali record the supply temperature, DT and execution type keep their
    // defaults instead of failing.
    if (LeggiRiga(dbLavoro, QStringLiteral("SELECT TMandata, DT, TipoEsecuzione FROM DatiGenerali"),
                  {}, generali)) {
        dati.TempMandata = generali.value(0).toDouble();
        dati.DT = generali.value(1).toDouble();
        dati.TipoEsecuzione = generali.value(2).toInt();
    }
    dati.TempAmbiente = zona.value(0).toDouble();
    dati.Fabbisogno = zona.value(1).toDouble();
    dati.ValoreY = riga.value(2).toInt();
    dati.TipoAttacco = riga.value(3).toInt();

    sizing::ArchivioFinestra perLaChiamata;
    const sizing::DatiModello modello =
        (archivio ? *archivio : perLaChiamata)
            .Modello(app::IMPOSTAZIONI.ARCHIVIOTH, riga.value(0).toString(),
                     app::IMPOSTAZIONI.LINGUA);
    const std::vector<sizing::ResaStriscia> rese = sizing::modCalcoli::CalcolaReseStrisce(
        modello, app::CInt(riga.value(1).toDouble()), dati, lunghezze);

    double resaTotale = 0, dpTotale = 0, lunghezzaTotale = 0;
    // Each result k is paired with lunghezze[k] and ids[k], and each strip's row is updated on its
    // own.
    for (size_t k = 0; k < rese.size(); ++k) {
        lunghezzaTotale += lunghezze[k];
        resaTotale += rese[k].ResaLinea;
        dpTotale += rese[k].DpLinea;
        dbLavoro.Execute(QStringLiteral("UPDATE LunghezzeStriscie SET DPStriscia = ?, "
                                        "ResaStriscia = ? WHERE ID = ?"),
                         {Intero(rese[k].DpLinea), Intero(rese[k].ResaLinea), ids[qsizetype(k)]});
    }
    const double n = double(rese.size());
    // E.g. 6 strips over 3 sub-zones make 2 strips per line: a length total of 30 gives 15 per
    // line, a drop total of 1200 gives 600; type 4 keeps the whole drop as one line.
    const double strisceInSerie = tipo == 4 ? 1.0 : n / numeroSottozone;
    QString sql = QStringLiteral("UPDATE DatiCalidorane SET Resa = ?, LunghezzaLinee = ?, "
                                 "DpLinea = ?");
    // The length-independent term of the last result is added once to the summed outputs.
    QVariantList valori{Intero(resaTotale + rese.back().ResaAggiuntiva),
                        Intero(lunghezzaTotale / (n / numeroSottozone)),
                        Intero(dpTotale / strisceInSerie)};
    // The column is added before WHERE and its value before IDCalid, keeping values in placeholder
    // order.
    if (ChangeTipoCalc) {
        sql += QStringLiteral(", TipoDiCalcolo = ?");
        valori << 3;
    }
    dbLavoro.Execute(sql + QStringLiteral(" WHERE ID = ?"), valori << IDCalid);
    return true;
}

} // namespace strips
