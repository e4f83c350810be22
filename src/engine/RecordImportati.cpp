/*
 * Replaces every record of a graphic database with the records an import read, giving each of the
 * import's local numbers a database id. An entity, block or style number gets its id the first
 * time it is met and keeps it, so later references from other records reuse the same id. Each L
 * record gets a fresh layer id in reading order.
 */
#include "engine/RecordImportati.h"

#include "engine/CampiGrafici.h"
#include "engine/DatabaseGrafico.h"

namespace engine
{

void ScriviImportati(DatabaseGrafico& db, const std::vector<RecordImportato>& record,
                     int numeroEntita, int numeroBlocchi, int numeroStili)
{
    std::vector<uint32_t> vecchi;
    // The numbers are all gathered before any is deleted, so Cancella never runs while PerOgni is
    // walking the index.
    db.Indice().PerOgni("", [&](uint32_t n) {
        vecchi.push_back(n);
        return true;
    });
    for (uint32_t n : vecchi)
        db.Cancella(n);
    // Each table has one entry more than its count, so numbers 0 up to the count can index it. An
    // empty entry means no id has been given out yet.
    std::vector<QString> entita(size_t(numeroEntita) + 1), blocchi(size_t(numeroBlocchi) + 1),
        stili(size_t(numeroStili) + 1);
    std::vector<int> layers;
    auto id = [&db](std::vector<QString>& ids, int n) -> const QString& {
        QString& s = ids[size_t(n)];
        if (s.isEmpty())
            s = db.NuovoId();
        return s;
    };
    const auto& t = db.Tracciato();
    for (const RecordImportato& r : record) {
        QString descr = r.descr;
        QString chiave;
        switch (r.sezione) {
        case 'L':
            layers.push_back(db.NuovoIdLayer());
            chiave = QString::number(layers.back());
            break;
        case 'S':
            chiave = id(stili, r.id);
            break;
        case 'N':
        case 'B':
            chiave = id(blocchi, r.id);
            break;
        default:
            chiave = id(entita, r.id);
            break;
        }
        if (r.sezione == 'E' || r.sezione == 'B') {
            // An INSERT description carries a block number from position 10, and a TEXT
            // description a style number from position 12. Each number is replaced by the same
            // database id that the matching B/N or S record receives.
            if (descr.startsWith(QLatin1String("INSERT")))
                descr = Riempi10(QStringLiteral("INSERT")) + id(blocchi, descr.mid(10).toInt());
            else if (descr.startsWith(QLatin1String("TEXT")) && descr.size() > 11)
                descr = descr.left(11) + id(stili, descr.mid(12).toInt());
        }
        const uint32_t n = db.Aggiungi(QString(QChar(r.sezione)), chiave);
        if (!descr.isEmpty())
            db.ImpostaCampo(n, t.descr, descr);
        if (r.sezione == 'E' || r.sezione == 'B' || r.sezione == 'N')
            db.ImpostaCampo(n, t.layer, QString::number(layers[size_t(r.layer)]));
        if (r.sezione == 'E' || r.sezione == 'B' || r.sezione == 'L') {
            db.ImpostaCampo(n, t.ecolor, QString::number(r.colore));
            db.ImpostaCampo(n, t.eline,
                            r.sezione == 'L' ? QStringLiteral("0") : QStringLiteral("256"));
        }
        const int campi[5] = {t.vx1, t.vy1, t.vx2, t.vy2, t.rad};
        for (int i = 0; i < 5; ++i)
            if (!r.campi[i].isEmpty())
                db.ImpostaCampo(n, campi[i], r.campi[i]);
        if (!r.testo.isEmpty())
            db.ImpostaCampo(n, t.text, r.testo);
    }
}

} // namespace engine
