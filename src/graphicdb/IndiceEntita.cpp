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

} // namespace

const IndiceEntita* IndiceEntita::DelSelezionato(const engine::DrawingEngine& dbc)
{
    const auto& db = dbc.Stato().db;
    if (!db)
        return nullptr;
    IndiceEntita& indice = Registro().Di(db);
    indice.Aggiorna(*db);
    return &indice;
}

void IndiceEntita::Aggiorna(const engine::DatabaseGrafico& db)
{
    const uint32_t n = db.NumeroFisico();
    std::vector<uint32_t> cambiati;
    const bool parziale = db_ == &db && voci_.size() <= n && db.ModificheDa(generazione_, cambiati);
    if (parziale && generazione_ == db.Generazione())
        return;
    db_ = &db;
    const size_t prima = parziale ? voci_.size() : 0;
    voci_.resize(n);
    if (parziale) {
        for (uint32_t r : cambiati)
            if (r <= prima)
                Leggi(r);
    }
    for (uint32_t r = uint32_t(prima) + 1; r <= n; ++r)
        Leggi(r);
    generazione_ = db.Generazione();
}

void IndiceEntita::Leggi(uint32_t record)
{
    Voce& v = voci_[record - 1];
    v = Voce();
    const engine::DatabaseGrafico& db = *db_;
    if (db.Cancellato(record))
        return;
    const auto& t = db.Tracciato();
    if (db.Campo(record, t.section) != QLatin1String("E"))
        return;
    auto numero = [&](int campo) { return app::ValoreNumerico(db.Campo(record, campo)); };
    const QString descr = db.Campo(record, t.descr);
    v.viva = true;
    v.tipo = TipoDi(descr);
    v.layer = db.Campo(record, t.layer).trimmed().toUtf8();
    if (v.tipo == Inserimento)
        v.blocco = descr.trimmed().mid(10).toUtf8();
    v.vx1 = numero(t.vx1);
    v.vy1 = numero(t.vy1);
    v.vx2 = numero(t.vx2);
    v.vy2 = numero(t.vy2);
    v.rad = numero(t.rad);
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

QString IndiceEntita::Id(uint32_t record) const
{
    return db_->Campo(record, db_->Tracciato().id).trimmed();
}

QString IndiceEntita::Campo(uint32_t record, const QString& nome) const
{
    return db_->Campo(record, nome);
}

} // namespace graphicdb
