#include "strips/RicalcolaRese.h"

#include "app/modGenerale.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "sizing/modCalcoli.h"

#include <vector>

namespace strips
{

namespace
{

// Stored as whole numbers, halves away from zero.
double Intero(double v)
{
    return app::ValoreNumerico(app::Formatta(v, 0));
}

} // namespace

bool RicalcolaReseCalid(db::Database& dbLavoro, qint32 IDCalid, qint32 IDZona, int tipo,
                        bool ChangeTipoCalc)
{
    int numeroSottozone = 1;
    if (tipo == 3) {
        numeroSottozone = dbLavoro
                              .Valore(QStringLiteral("SELECT Count(IDSottozona) FROM "
                                                     "DatiSottozone WHERE IDZona = ?"),
                                      {IDZona})
                              .toInt();
        if (numeroSottozone < 1)
            return false;
    }
    db::Recordset zona(dbLavoro, QStringLiteral("SELECT * FROM DatiZone WHERE ID = ?"), {IDZona});
    db::Recordset riga(dbLavoro, QStringLiteral("SELECT * FROM DatiCalidorane WHERE ID = ?"),
                       {IDCalid});
    if (zona.EOF_() || riga.EOF_())
        return false;
    db::Recordset strisce(dbLavoro,
                          QStringLiteral("SELECT ID, Lunghezza FROM LunghezzeStriscie WHERE "
                                         "ID_Calidorane = ? ORDER BY ID"),
                          {IDCalid});
    if (strisce.EOF_())
        return false;
    db::Recordset generali(dbLavoro,
                           QStringLiteral("SELECT TMandata, DT, TipoEsecuzione FROM DatiGenerali"));

    sizing::DatiStriscia dati;
    if (!generali.EOF_()) {
        dati.TempMandata = generali["TMandata"].Reale();
        dati.DT = generali["DT"].Reale();
        dati.TipoEsecuzione = generali["TipoEsecuzione"].Intero();
    }
    dati.TempAmbiente = zona["Temperatura"].Reale();
    dati.Fabbisogno = zona["Fabbisogno"].Reale();
    dati.ValoreY = riga["ValoreY"].Intero();
    dati.TipoAttacco = riga["TipoAndataRitorno"].Intero();

    std::vector<double> lunghezze;
    QVariantList ids;
    for (; !strisce.EOF_(); strisce.MoveNext()) {
        ids << strisce["ID"].Valore();
        lunghezze.push_back(strisce["Lunghezza"].Reale());
    }
    const std::vector<sizing::ResaStriscia> rese = sizing::modCalcoli::CalcolaReseStrisce(
        riga["Modello"].Testo(), app::CInt(riga["NLinee"].Reale()), dati, lunghezze);

    double resaTotale = 0, dpTotale = 0, lunghezzaTotale = 0;
    for (size_t k = 0; k < rese.size(); ++k) {
        lunghezzaTotale += lunghezze[k];
        resaTotale += rese[k].ResaLinea;
        dpTotale += rese[k].DpLinea;
        dbLavoro.Execute(QStringLiteral("UPDATE LunghezzeStriscie SET DPStriscia = ?, "
                                        "ResaStriscia = ? WHERE ID = ?"),
                         {Intero(rese[k].DpLinea), Intero(rese[k].ResaLinea), ids[qsizetype(k)]});
    }
    const double n = double(rese.size());
    const double strisceInSerie = tipo == 4 ? 1.0 : n / numeroSottozone;
    QString sql = QStringLiteral("UPDATE DatiCalidorane SET Resa = ?, LunghezzaLinee = ?, "
                                 "DpLinea = ?");
    QVariantList valori{Intero(resaTotale + rese.back().ResaAggiuntiva),
                        Intero(lunghezzaTotale / (n / numeroSottozone)),
                        Intero(dpTotale / strisceInSerie)};
    if (ChangeTipoCalc) {
        sql += QStringLiteral(", TipoDiCalcolo = ?");
        valori << 3;
    }
    dbLavoro.Execute(sql + QStringLiteral(" WHERE ID = ?"), valori << IDCalid);
    return true;
}

} // namespace strips
