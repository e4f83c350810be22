/*
 * Turns each computed segment into the values stored in its DatiTubiCalcolo row, then writes them.
 * Risultato rounds flow, velocity and pressure drops to their stored precision and decides which
 * drops a terminal's downstream total includes. Salvadati walks a tree and runs one prepared
 * UPDATE per segment, keyed by ID_Tratto.
 */
#include "network/RisultatiTratti.h"

#include "db/Database.h"
#include "db/Errori.h"
#include "graphicdb/Geometria.h"
#include "network/Bilanciamento.h"
#include "network/TrattiDalNodo.h"
#include "network/TrattoRete.h"

#include <QSqlError>
#include <QSqlQuery>

namespace network
{

namespace
{

// A single-precision diameter as the decimal it was read from (16.1, not
// 16.1000003814697).
double Decimale(float valore)
{
    return QString::number(valore).toDouble();
}

} // namespace

double Arrotonda(double valore, int decimali)
{
    return graphicdb::ArrotondaDecimali(valore, decimali);
}

RisultatoTratto Risultato(const TrattoRete& t)
{
    RisultatoTratto r;
    r.portata = Arrotonda(t.PortataAValle, 1);
    r.velocita = Arrotonda(t.Velocita, 2);
    r.dpBil = Arrotonda(t.DPBilanciamento, 0);
    r.dpTubo = Arrotonda(t.DPTubo, 0);
    // The terminal's own drop counts where the drop from the plant room
    // counts it; the sums are rounded once.
    const bool conValle = !t.TrattoTerminale || ContaDPAValle(t);
    r.dpCalid = Arrotonda(t.TrattoTerminale && conValle ? t.DPAValle : 0, 0);
    r.dpValle = Arrotonda(
        conValle ? t.DPBilanciamento + t.DPAValle + t.DPTubo : t.DPTubo + t.DPBilanciamento, 0);
    r.dnTubo = t.DNTubo;
    r.nomeTubo = t.NomeTubo;
    r.diTubo = t.DITubo;
    r.deTubo = t.DETubo;
    r.tuboImposto = t.TuboImposto;
    return r;
}

void Salvadati(db::Database& dbLavoro, const TrattiDalNodo& albero)
{
    QSqlQuery q(dbLavoro.Sql());
    if (!q.prepare(QStringLiteral("UPDATE DatiTubiCalcolo SET Portata = ?, "
                                  "Velocita = ?, DPBil = ?, DPTubo = ?, "
                                  "DPCalid = ?, DPValle = ?, DNTubo = ?, DITubo "
                                  "= ?, DETubo = ?, NomeTubo = ?, "
                                  "TuboImposto = ? WHERE ID_Tratto = ?")))
        db::Solleva(q.lastError(), dbLavoro.Percorso(), db::ErroreSistema(dbLavoro.Sql()));
    albero.PerOgniTratto([&](TrattoRete& t) {
        // Segment 0 is skipped here, but the walk still visits its children.
        if (t.ID_Tratto == 0)
            return;
        const RisultatoTratto r = Risultato(t);
        q.addBindValue(r.portata);
        q.addBindValue(r.velocita);
        q.addBindValue(r.dpBil);
        q.addBindValue(r.dpTubo);
        q.addBindValue(r.dpCalid);
        q.addBindValue(r.dpValle);
        q.addBindValue(r.dnTubo);
        // The single-precision diameters pass through Decimale, so 16.1f is stored as 16.1.
        q.addBindValue(Decimale(r.diTubo));
        q.addBindValue(Decimale(r.deTubo));
        q.addBindValue(r.nomeTubo);
        q.addBindValue(r.tuboImposto ? 1 : 0);
        q.addBindValue(t.ID_Tratto);
        if (!q.exec())
            db::Solleva(q.lastError(), dbLavoro.Percorso(), db::ErroreSistema(dbLavoro.Sql()));
    });
}

} // namespace network
