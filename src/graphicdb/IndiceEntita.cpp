/*
 * Keeps, per graphic database, compact tables of each record's kind, layer, id and coordinates,
 * with slots grouped into buckets by kind and layer so a search reads only matching slots.
 * DelSelezionato finds the selected database's tables through a process-wide registry and updates
 * them. The update is a full rebuild when the database changed or its log cannot cover the gap,
 * otherwise a re-read of only logged and appended records. Each re-read takes a slot out of its
 * bucket, parses the record and puts it back. Polygon boxes are built lazily from the vertex
 * bucket.
 */
#include "graphicdb/IndiceEntita.h"

#include "app/modGenerale.h"
#include "engine/DrawingEngine.h"

#include <algorithm>
#include <map>
#include <memory>

namespace graphicdb
{

struct RegistroIndici {
    struct Elemento {
        std::weak_ptr<engine::DatabaseGrafico> db;
        IndiceEntita indice;
    };
    std::map<const engine::DatabaseGrafico*, Elemento> elementi;

    // After the sweep an entry is either new or belongs to this database; a fresh entry's weak
    // pointer locks to null, which differs from db, so its tables start empty and the next
    // Aggiorna rebuilds them in full.
    IndiceEntita& Di(const std::shared_ptr<engine::DatabaseGrafico>& db)
    {
        // Databases that are gone leave their tables behind.
        for (auto it = elementi.begin(); it != elementi.end();)
            it = it->second.db.expired() ? elementi.erase(it) : std::next(it);
        Elemento& e = elementi[db.get()];
        if (e.db.lock() != db) {
            e.db = db;
            e.indice = IndiceEntita();
        }
        return e.indice;
    }
};

namespace
{

RegistroIndici& Registro()
{
    static RegistroIndici r;
    return r;
}

// Checks run in this order and the first match wins, so a description starting with LINE is a line
// even if it also contains TEXT; a reference needs INSERT plus four spaces, and Leggi takes the
// block id from index 10 on, e.g. "INSERT    12" gives "12".
IndiceEntita::Tipo TipoDi(const QString& descr)
{
    const QString d = descr.trimmed();
    if (descr.startsWith(QLatin1String("LINE")))
        return IndiceEntita::Linea;
    if (d == QLatin1String("POINT"))
        return IndiceEntita::Punto;
    if (descr.contains(QLatin1String("TEXT")))
        return IndiceEntita::Testo;
    if (descr.startsWith(QLatin1String("POLYGON")))
        return IndiceEntita::Poligono;
    if (d.startsWith(QLatin1String("INSERT    ")))
        return IndiceEntita::Inserimento;
    return IndiceEntita::Altro;
}

bool Uguali(int32_t a, const QByteArray& testoA, const IndiceEntita::Id& b)
{
    if (a != IndiceEntita::Id::NonNumerico && b.numero != IndiceEntita::Id::NonNumerico)
        return a == b.numero;
    if (a != IndiceEntita::Id::NonNumerico || b.numero != IndiceEntita::Id::NonNumerico)
        return false; // a plain number never equals another text
    return testoA == b.testo;
}

} // namespace

IndiceEntita::Id IndiceEntita::Id::Da(const QString& testo)
{
    Id id;
    id.testo = testo.trimmed().toUtf8();
    bool ok = false;
    const int n = id.testo.toInt(&ok);
    // Only a non-negative number whose decimal text reads back identical becomes numeric: "12"
    // gives 12, while "012" and "-3" stay text, so equal numbers always mean equal texts and
    // NonNumerico (-2) never matches a real id.
    if (ok && n >= 0 && QByteArray::number(n) == id.testo)
        id.numero = n;
    return id;
}

const IndiceEntita& IndiceEntita::DelSelezionato(const engine::DrawingEngine& dbc)
{
    const auto& db = dbc.Stato().db;
    if (!db) {
        static const IndiceEntita vuoto;
        return vuoto;
    }
    IndiceEntita& indice = Registro().Di(db);
    indice.Aggiorna(*db);
    return indice;
}

void IndiceEntita::Aggiorna(const engine::DatabaseGrafico& db)
{
    const uint32_t n = db.NumeroFisico();
    std::vector<uint32_t> cambiati;
    // An incremental update needs the same database, no fewer records than the tables hold, and a
    // log reaching back to the stored generation; the record numbers ModificheDa puts in cambiati
    // are re-read below.
    const bool parziale = db_ == &db && voci_.size() <= n && db.ModificheDa(generazione_, cambiati);
    if (parziale && generazione_ == db.Generazione())
        return;
    if (!parziale)
        boxValidi_ = false;
    db_ = &db;
    const size_t prima = parziale ? voci_.size() : 0;
    // Clearing posti_ with the buckets leaves every slot marked as outside any bucket after the
    // resize, so Togli never touches a bucket that is gone.
    if (!parziale) {
        secchi_.clear();
        posti_.clear();
    }
    posti_.resize(n);
    voci_.resize(n);
    coord_.resize(n);
    testi_.resize(n);
    if (parziale) {
        // A record written field by field is in the log once per field.
        std::sort(cambiati.begin(), cambiati.end());
        cambiati.erase(std::unique(cambiati.begin(), cambiati.end()), cambiati.end());
        // Only records already in the tables are re-read here; those beyond prima are new and are
        // read once by the loop below.
        for (uint32_t r : cambiati)
            if (r <= prima)
                Leggi(r);
    }
    for (uint32_t r = uint32_t(prima) + 1; r <= n; ++r)
        Leggi(r);
    generazione_ = db.Generazione();
}

// Swap-remove in constant time: the bucket's last slot fills the hole and its stored position is
// corrected, so [4, 7, 9] without slot 4 becomes [9, 7] with slot 9 at position 0.
void IndiceEntita::Togli(size_t i)
{
    Posto& p = posti_[i];
    if (!p.dentro)
        return;
    std::vector<uint32_t>& posti = secchi_[p.secchio];
    const uint32_t ultimo = posti.back();
    posti[p.pos] = ultimo;
    posti_[ultimo].pos = p.pos;
    posti.pop_back();
    p.dentro = false;
}

void IndiceEntita::Metti(size_t i)
{
    if (voci_[i].tipo == Assente)
        return;
    Posto& p = posti_[i];
    p.secchio = Secchio(voci_[i].tipo, voci_[i].layer);
    std::vector<uint32_t>& posti = secchi_[p.secchio];
    p.pos = uint32_t(posti.size());
    p.dentro = true;
    posti.push_back(uint32_t(i));
}

void IndiceEntita::Leggi(uint32_t record)
{
    // The slot leaves the bucket of its old kind and layer first, since the new fields may send it
    // to another bucket.
    Voce& v = voci_[record - 1];
    // Polygon boxes are worked out again only when a vertex changed.
    if (v.tipo == Vertice)
        boxValidi_ = false;
    Togli(record - 1);
    Leggi(record, v);
    Metti(record - 1);
    if (v.tipo == Vertice)
        boxValidi_ = false;
}

void IndiceEntita::Leggi(uint32_t record, Voce& v)
{
    Coordinate& c = coord_[record - 1];
    Testi& t = testi_[record - 1];
    v = Voce();
    c = Coordinate();
    t = Testi();
    const engine::DatabaseGrafico& db = *db_;
    if (db.Cancellato(record))
        return;
    const auto& tr = db.Tracciato();
    const QString sezione = db.Campo(record, tr.section);
    // Section E holds entities and section P polygon vertices; a vertex keeps only its first point
    // and polygon id, and its layer stays NonNumerico, so all vertices share the one bucket
    // BoxPoligono reads.
    const bool entita = sezione == QLatin1String("E");
    if (!entita && sezione != QLatin1String("P"))
        return;
    auto numero = [&](int campo) { return app::ValoreNumerico(db.Campo(record, campo)); };
    auto id = [](const QString& testo, QByteArray& resto) {
        const Id i = Id::Da(testo);
        if (i.numero == Id::NonNumerico)
            resto = i.testo;
        return i.numero;
    };
    c.vx1 = numero(tr.vx1);
    c.vy1 = numero(tr.vy1);
    if (!entita) {
        v.tipo = Vertice;
        v.id = id(db.Campo(record, tr.id), t.id);
        return;
    }
    const QString descr = db.Campo(record, tr.descr);
    v.tipo = TipoDi(descr);
    v.layer = id(db.Campo(record, tr.layer), t.layer);
    if (v.tipo == Inserimento)
        v.id = id(descr.trimmed().mid(10), t.id);
    c.vx2 = numero(tr.vx2);
    c.vy2 = numero(tr.vy2);
    c.rad = numero(tr.rad);
}

bool IndiceEntita::SulLayer(size_t i, const Id& layer) const
{
    return Uguali(voci_[i].layer, testi_[i].layer, layer);
}

bool IndiceEntita::ConId(size_t i, const Id& id) const
{
    return Uguali(voci_[i].id, testi_[i].id, id);
}

void IndiceEntita::ChiaviInOrdine(std::vector<uint32_t>& records) const
{
    std::vector<std::pair<std::string, uint32_t>> k;
    k.reserve(records.size());
    for (uint32_t r : records)
        k.emplace_back(db_->Chiave(r), r);
    std::sort(k.begin(), k.end());
    for (size_t i = 0; i < k.size(); ++i)
        records[i] = k[i].second;
}

QString IndiceEntita::IdRecord(uint32_t record) const
{
    return db_->Campo(record, db_->Tracciato().id).trimmed();
}

QString IndiceEntita::Campo(uint32_t record, const QString& nome) const
{
    return db_->Campo(record, nome);
}

bool IndiceEntita::BoxPoligono(const QString& id, Box& box) const
{
    // All boxes are rebuilt at once from the vertex bucket, keyed by the decimal text of numeric
    // ids; vertices of polygon 7 at (1, 2) and (4, 0) give the box (1, 0)-(4, 2), found by the
    // text "7".
    if (!boxValidi_) {
        box_.clear();
        const auto secchio = secchi_.find(Secchio(Vertice, Id::NonNumerico));
        for (uint32_t i : secchio == secchi_.end() ? std::vector<uint32_t>() : secchio->second) {
            const QByteArray chiave =
                voci_[i].id != Id::NonNumerico ? QByteArray::number(voci_[i].id) : testi_[i].id;
            const double x = coord_[i].vx1, y = coord_[i].vy1;
            auto it = box_.find(chiave);
            if (it == box_.end()) {
                box_.insert(chiave, Box{x, y, x, y});
            } else {
                it->xmin = std::min(it->xmin, x);
                it->ymin = std::min(it->ymin, y);
                it->xmax = std::max(it->xmax, x);
                it->ymax = std::max(it->ymax, y);
            }
        }
        boxValidi_ = true;
    }
    const auto it = box_.constFind(id.trimmed().toUtf8());
    if (it == box_.constEnd())
        return false;
    box = *it;
    return true;
}

} // namespace graphicdb
