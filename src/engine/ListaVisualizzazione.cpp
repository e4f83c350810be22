#include "engine/ListaVisualizzazione.h"

#include "engine/DatabaseGrafico.h"

#include <QLineF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <map>

namespace engine
{

namespace
{

constexpr int kProfonditaBlocchi = 8;

// Reads entity records into shapes; block contents are read once per block.
class LettoreEntita
{
public:
    LettoreEntita(const DatabaseGrafico& db, ListaVisualizzazione& out) : db_(db), out_(out)
    {
        const auto& t = db.Tracciato();
        db.Indice().PerOgni("L", [&](uint32_t n) {
            ListaVisualizzazione::Layer l;
            l.nome = db.Campo(n, t.descr).trimmed();
            l.colore = int(db.Numero(n, t.ecolor));
            l.linea = int(db.Numero(n, t.eline));
            out_.layers.insert(db.Campo(n, t.id).trimmed().toInt(), l);
            return true;
        });
    }

    // Reading a few records: vertices are looked up per polygon.
    bool mirato = false;

    // Appends the shapes of record n, placed by the transform.
    void Leggi(uint32_t n, const QTransform& m, double scala, double rotazione, int coloreBlocco,
               int lineaBlocco, int profondita, uint32_t record)
    {
        const auto& t = db_.Tracciato();
        const QString descr = db_.Campo(n, t.descr);
        Primitiva p;
        p.record = record;
        p.daBlocco = profondita > 0;
        p.layer = db_.Campo(n, t.layer).trimmed().toInt();
        p.colore = Risolvi(int(db_.Numero(n, t.ecolor)), p.layer, coloreBlocco, true);
        p.linea = Risolvi(int(db_.Numero(n, t.eline)), p.layer, lineaBlocco, false);
        const QPointF a(db_.Numero(n, t.vx1), db_.Numero(n, t.vy1));
        const QString tipo = descr.trimmed();
        if (descr.startsWith(QLatin1String("LINE"))) {
            p.tipo = Primitiva::Linea;
            p.a = m.map(a);
            p.b = m.map(QPointF(db_.Numero(n, t.vx2), db_.Numero(n, t.vy2)));
        } else if (tipo == QLatin1String("POINT")) {
            p.tipo = Primitiva::Punto;
            p.a = m.map(a);
        } else if (descr.startsWith(QLatin1String("CIRCLE"))) {
            p.tipo = Primitiva::Cerchio;
            p.a = m.map(a);
            p.r = std::abs(db_.Numero(n, t.rad) * scala);
        } else if (descr.contains(QLatin1String("TEXT"))) {
            p.tipo = Primitiva::Testo;
            p.a = m.map(a);
            p.r = std::abs(db_.Numero(n, t.rad) * scala);
            p.rotazione = db_.Numero(n, t.vx2) + rotazione;
            const QChar g = descr.size() > 10 ? descr.at(10) : QChar('L');
            p.giustificazione = g == QChar('C') ? 'C' : 'L';
            p.font = Font(descr.mid(11).trimmed());
            p.testo = int(out_.testi.size());
            out_.testi.push_back(db_.Campo(n, t.text));
        } else if (descr.startsWith(QLatin1String("POLYGON"))) {
            p.tipo = Primitiva::Poligono;
            p.stile = uint8_t(descr.mid(10).trimmed().toInt());
            p.primoVertice = int(out_.vertici.size());
            for (const QPointF& v : Vertici(db_.Campo(n, t.id)))
                out_.vertici.push_back(m.map(v));
            p.vertici = int(out_.vertici.size()) - p.primoVertice;
            if (p.vertici == 0)
                return;
            p.a = out_.vertici[size_t(p.primoVertice)];
        } else if (descr.startsWith(QLatin1String("INSERT"))) {
            if (profondita >= kProfonditaBlocchi)
                return;
            const QString blocco = descr.mid(6).trimmed();
            const double sx = db_.Numero(n, t.vx2), sy = db_.Numero(n, t.vy2);
            const double rot = db_.Numero(n, t.rad);
            QTransform locale;
            locale.translate(a.x(), a.y());
            locale.rotate(rot);
            locale.scale(sx, sy);
            const double s = std::sqrt(std::abs(sx * sy));
            for (uint32_t b : Contenuto(blocco))
                Leggi(b, locale * m, scala * s, rotazione + rot, p.colore, p.linea, profondita + 1,
                      record);
            return;
        } else {
            return;
        }
        out_.primitive.push_back(p);
    }

private:
    int Risolvi(int valore, int layer, int daBlocco, bool colore) const
    {
        if (valore == 256) {
            const auto it = out_.layers.constFind(layer);
            if (it == out_.layers.constEnd())
                return colore ? 7 : 0;
            return colore ? it->colore : it->linea;
        }
        if (valore == 0 && colore)
            return daBlocco;
        return valore;
    }

    // The text style with that id, as an index into the list's styles.
    int Font(const QString& id)
    {
        if (id.isEmpty())
            return -1;
        const auto it = fontPerId_.constFind(id);
        if (it != fontPerId_.constEnd())
            return *it;
        int indice = -1;
        const uint32_t n = db_.Cerca("S" + id + " ");
        if (n) {
            const auto& t = db_.Tracciato();
            ListaVisualizzazione::Font f;
            f.famiglia = db_.Campo(n, t.text).trimmed();
            f.peso = int(db_.Numero(n, t.vx1));
            f.larghezza = db_.Numero(n, t.vx2);
            indice = int(out_.fonts.size());
            out_.fonts.push_back(f);
        }
        fontPerId_.insert(id, indice);
        return indice;
    }

    const std::vector<QPointF>& Vertici(const QString& id)
    {
        if (mirato && !poligoni_.contains(id)) {
            const auto& t = db_.Tracciato();
            const std::string chiave = ("P" + id).toStdString();
            auto& v = poligoni_[id];
            db_.Indice().PerOgni(chiave, [&](uint32_t n) {
                if (db_.Chiave(n) == chiave)
                    v.push_back(QPointF(db_.Numero(n, t.vx1), db_.Numero(n, t.vy1)));
                return true;
            });
        }
        if (!mirato && !verticiLetti_) {
            const auto& t = db_.Tracciato();
            db_.Indice().PerOgni("P", [&](uint32_t n) {
                poligoni_[db_.Campo(n, t.id)].push_back(
                    QPointF(db_.Numero(n, t.vx1), db_.Numero(n, t.vy1)));
                return true;
            });
            verticiLetti_ = true;
        }
        static const std::vector<QPointF> nessuno;
        const auto it = poligoni_.constFind(id);
        return it == poligoni_.constEnd() ? nessuno : *it;
    }

    const std::vector<uint32_t>& Contenuto(const QString& blocco)
    {
        auto it = blocchi_.find(blocco);
        if (it != blocchi_.end())
            return *it;
        std::vector<uint32_t> records;
        const std::string chiave = ("B" + blocco).toStdString();
        db_.Indice().PerOgni(chiave, [&](uint32_t n) {
            if (db_.Chiave(n) == chiave)
                records.push_back(n);
            return true;
        });
        return *blocchi_.insert(blocco, std::move(records));
    }

    const DatabaseGrafico& db_;
    ListaVisualizzazione& out_;
    bool verticiLetti_ = false;
    QHash<QString, std::vector<QPointF>> poligoni_;
    QHash<QString, std::vector<uint32_t>> blocchi_;
    QHash<QString, int> fontPerId_;
};

QRectF BoxDi(const ListaVisualizzazione& l, const Primitiva& p)
{
    switch (p.tipo) {
    case Primitiva::Linea:
        return QRectF(p.a, p.b).normalized();
    case Primitiva::Punto:
        return QRectF(p.a, QSizeF(0, 0));
    case Primitiva::Cerchio:
        return QRectF(p.a.x() - p.r, p.a.y() - p.r, 2 * p.r, 2 * p.r);
    case Primitiva::Testo:
        return ListaVisualizzazione::BoxTesto(p, int(l.testi[size_t(p.testo)].size()));
    case Primitiva::Poligono: {
        double x1 = p.a.x(), x2 = x1, y1 = p.a.y(), y2 = y1;
        for (int i = 0; i < p.vertici; ++i) {
            const QPointF& v = l.vertici[size_t(p.primoVertice + i)];
            x1 = std::min(x1, v.x());
            x2 = std::max(x2, v.x());
            y1 = std::min(y1, v.y());
            y2 = std::max(y2, v.y());
        }
        return QRectF(QPointF(x1, y1), QPointF(x2, y2));
    }
    case Primitiva::Percorso:
        return l.percorsi[size_t(p.percorso)].boundingRect();
    case Primitiva::Immagine: {
        const auto& im = l.immagini[size_t(p.percorso)];
        return im.posa.mapRect(QRectF(QPointF(0, 0), QSizeF(im.immagine.size())));
    }
    }
    return {};
}

double DistanzaSegmento(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x() - (a.x() + t * dx), p.y() - (a.y() + t * dy));
}

} // namespace

QRectF ListaVisualizzazione::BoxTesto(const Primitiva& p, int caratteri)
{
    // An estimate: characters 0.8 of the height wide.
    const double w = 0.8 * p.r * std::max(caratteri, 1), h = p.r;
    const double x0 = p.giustificazione == 'C' ? -w / 2 : 0;
    const double y0 = p.giustificazione == 'C' ? -h / 2 : 0;
    QTransform m;
    m.translate(p.a.x(), p.a.y());
    m.rotate(p.rotazione);
    return m.mapRect(QRectF(x0, y0, w, h));
}

std::shared_ptr<ListaVisualizzazione> ListaVisualizzazione::DaDatabase(const DatabaseGrafico& db)
{
    auto l = std::make_shared<ListaVisualizzazione>();
    l->generazione = db.Generazione();
    LettoreEntita lettore(db, *l);
    // In record order, so that each layer's shapes come out in paint order.
    std::vector<uint32_t> records;
    db.Indice().PerOgni("E", [&](uint32_t n) {
        records.push_back(n);
        return true;
    });
    std::sort(records.begin(), records.end());
    for (uint32_t n : records)
        lettore.Leggi(n, QTransform(), 1.0, 0.0, 7, 0, 0, n);
    l->Completa();
    return l;
}

std::shared_ptr<ListaVisualizzazione>
ListaVisualizzazione::DaRecord(const DatabaseGrafico& db, const std::vector<uint32_t>& records)
{
    auto l = std::make_shared<ListaVisualizzazione>();
    l->generazione = db.Generazione();
    LettoreEntita lettore(db, *l);
    lettore.mirato = true;
    for (uint32_t n : records)
        if (!db.Cancellato(n))
            lettore.Leggi(n, QTransform(), 1.0, 0.0, 7, 0, 0, n);
    l->Completa();
    return l;
}

bool ListaVisualizzazione::Aggiorna(const DatabaseGrafico& db)
{
    std::vector<uint32_t> cambiati;
    if (!db.ModificheDa(generazione, cambiati))
        return false;
    const auto& t = db.Tracciato();
    std::sort(cambiati.begin(), cambiati.end());
    cambiati.erase(std::unique(cambiati.begin(), cambiati.end()), cambiati.end());
    std::vector<uint32_t> entita;
    for (uint32_t n : cambiati) {
        const char sezione = db.Record(n)[t[t.section].inizio];
        if (sezione == 'E') {
            entita.push_back(n);
        } else if (sezione == 'P') {
            // A vertex changes its polygon.
            const std::string chiave = "E" + db.Chiave(n).substr(1);
            db.Indice().PerOgni(chiave, [&](uint32_t e) {
                if (db.Chiave(e) == chiave)
                    entita.push_back(e);
                return true;
            });
        } else if (sezione != ' ' && sezione != 'S') {
            return false; // layers and blocks change other entities
        }
    }
    std::sort(entita.begin(), entita.end());
    entita.erase(std::unique(entita.begin(), entita.end()), entita.end());
    size_t morti = 0;
    for (const auto& p : primitive)
        morti += p.morto ? 1 : 0;
    LettoreEntita lettore(db, *this);
    lettore.mirato = true;
    for (uint32_t n : entita) {
        const auto [primo, conta] = PezziDi(n);
        if (conta > 0)
            for (int i = primo; i < primo + conta; ++i) {
                primitive[size_t(i)].morto = true;
                ++morti;
            }
        if (!db.Cancellato(n) && db.Record(n)[t[t.section].inizio] == 'E')
            lettore.Leggi(n, QTransform(), 1.0, 0.0, 7, 0, 0, n);
    }
    if (morti > primitive.size() / 4 + 64)
        return false;
    generazione = db.Generazione();
    Completa();
    return true;
}

void ListaVisualizzazione::Completa()
{
    strati.clear();
    ordine.clear();
    perRecord.clear();
    uint32_t massimo = 0;
    for (const auto& p : primitive)
        massimo = std::max(massimo, p.record);
    perRecord.assign(size_t(massimo) + 1, {0, 0});
    QRectF est;
    bool prima = true;
    std::map<int, std::vector<int>> perLayer; // layer id -> live shapes, as read
    std::vector<int>* corrente = nullptr;
    int layerCorrente = 0;
    for (int i = 0; i < int(primitive.size()); ++i) {
        Primitiva& p = primitive[size_t(i)];
        if (p.morto)
            continue;
        if (!p.boxPronto) {
            p.box = BoxDi(*this, p);
            p.boxPronto = true;
        }
        est = prima ? p.box : est.united(p.box);
        if (p.box.width() == 0 && p.box.height() == 0) // united() ignores empty rects
            est = est.united(QRectF(p.box.topLeft(), QSizeF(1e-9, 1e-9)));
        prima = false;
        auto& r = perRecord[p.record];
        if (r.second == 0)
            r = {i, 1};
        else
            r.second = i - r.first + 1;
        if (!corrente || p.layer != layerCorrente) {
            corrente = &perLayer[p.layer];
            layerCorrente = p.layer;
        }
        corrente->push_back(i);
    }
    estensione = est;
    // Paint order. Shapes are read in record order; those read again after a
    // write come last and are merged in by record.
    rango.assign(primitive.size(), -1);
    ordine.reserve(primitive.size());
    auto precede = [&](int a, int b) {
        const uint32_t ra = primitive[size_t(a)].record, rb = primitive[size_t(b)].record;
        return ra != rb ? ra < rb : a < b;
    };
    for (auto& [layer, v] : perLayer) {
        const auto fineOrdinata = std::is_sorted_until(v.begin(), v.end(), precede);
        if (fineOrdinata != v.end()) {
            std::sort(fineOrdinata, v.end(), precede);
            std::inplace_merge(v.begin(), fineOrdinata, v.end(), precede);
        }
        strati.push_back(Strato{layer, int(ordine.size()), int(v.size())});
        for (int i : v) {
            rango[size_t(i)] = int(ordine.size());
            ordine.push_back(i);
        }
    }
    // The shapes of a block reference share its outline box, so that a search
    // inside the reference meets them.
    for (const auto& [primo, conta] : perRecord) {
        if (conta < 2 || !primitive[size_t(primo)].daBlocco)
            continue;
        QRectF box = primitive[size_t(primo)].box;
        for (int k = primo + 1; k < primo + conta; ++k)
            box |= primitive[size_t(k)].box;
        for (int k = primo; k < primo + conta; ++k)
            primitive[size_t(k)].box = box;
    }
    CostruisciGriglia();
}

int ListaVisualizzazione::Cella(double x, double y, int& cx, int& cy) const
{
    cx = std::clamp(int((x - estensione.left()) / cellaW_), 0, nx_ - 1);
    cy = std::clamp(int((y - estensione.top()) / cellaH_), 0, ny_ - 1);
    return cy * nx_ + cx;
}

void ListaVisualizzazione::CostruisciGriglia()
{
    celle_.clear();
    grandi_.clear();
    visita_.assign(primitive.size(), 0);
    turno_ = 0;
    if (primitive.empty()) {
        nx_ = ny_ = 0;
        return;
    }
    const int lato = std::clamp(int(std::sqrt(double(primitive.size()) / 4)), 1, 512);
    nx_ = ny_ = lato;
    cellaW_ = std::max(estensione.width() / nx_, 1e-9);
    cellaH_ = std::max(estensione.height() / ny_, 1e-9);
    celle_.resize(size_t(nx_) * size_t(ny_));
    for (int i = 0; i < int(primitive.size()); ++i) {
        if (primitive[size_t(i)].morto)
            continue;
        const QRectF& b = primitive[size_t(i)].box;
        int x1, y1, x2, y2;
        Cella(b.left(), b.top(), x1, y1);
        Cella(b.right(), b.bottom(), x2, y2);
        if ((x2 - x1 + 1) * (y2 - y1 + 1) > 64) {
            grandi_.push_back(i);
            continue;
        }
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                celle_[size_t(y) * nx_ + size_t(x)].push_back(i);
    }
}

void ListaVisualizzazione::InRettangolo(const QRectF& r, const std::function<void(int)>& f) const
{
    if (primitive.empty())
        return;
    if (++turno_ == 0) {
        std::fill(visita_.begin(), visita_.end(), 0);
        turno_ = 1;
    }
    const QRectF q = r.normalized();
    auto prova = [&](int i) {
        if (visita_[size_t(i)] == turno_)
            return;
        visita_[size_t(i)] = turno_;
        const QRectF& b = primitive[size_t(i)].box;
        if (b.left() <= q.right() && b.right() >= q.left() && b.top() <= q.bottom() &&
            b.bottom() >= q.top())
            f(i);
    };
    for (int i : grandi_)
        prova(i);
    if (q.right() < estensione.left() || q.left() > estensione.right() ||
        q.bottom() < estensione.top() || q.top() > estensione.bottom())
        return;
    int x1, y1, x2, y2;
    Cella(q.left(), q.top(), x1, y1);
    Cella(q.right(), q.bottom(), x2, y2);
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            for (int i : celle_[size_t(y) * nx_ + size_t(x)])
                prova(i);
}

bool ListaVisualizzazione::Colpisce(const Primitiva& p, const QPointF& q, double tol) const
{
    switch (p.tipo) {
    case Primitiva::Linea:
        return DistanzaSegmento(q, p.a, p.b) <= tol;
    case Primitiva::Punto:
        return std::hypot(q.x() - p.a.x(), q.y() - p.a.y()) <= tol;
    case Primitiva::Cerchio:
        return std::hypot(q.x() - p.a.x(), q.y() - p.a.y()) <= p.r + tol;
    case Primitiva::Testo:
        return p.box.adjusted(-tol, -tol, tol, tol).contains(q);
    case Primitiva::Poligono:
        for (int i = 0; i < p.vertici; ++i) {
            const QPointF& a = vertici[size_t(p.primoVertice + i)];
            const QPointF& b = vertici[size_t(p.primoVertice + (i + 1) % p.vertici)];
            if (DistanzaSegmento(q, a, b) <= tol)
                return true;
        }
        return false;
    case Primitiva::Percorso:
    case Primitiva::Immagine:
        return p.box.adjusted(-tol, -tol, tol, tol).contains(q);
    }
    return false;
}

uint32_t ListaVisualizzazione::CercaInPunto(const QPointF& punto, double tolleranza,
                                            uint32_t dopo) const
{
    uint32_t migliore = 0;
    const QRectF zona(punto.x() - tolleranza, punto.y() - tolleranza, 2 * tolleranza,
                      2 * tolleranza);
    InRettangolo(zona, [&](int i) {
        const Primitiva& p = primitive[size_t(i)];
        if (p.record <= dopo || (migliore && p.record >= migliore))
            return;
        if (Colpisce(p, punto, tolleranza)) {
            migliore = p.record;
        } else if (p.daBlocco) {
            // A block reference is hit anywhere inside its outline box.
            if (p.box.adjusted(-tolleranza, -tolleranza, tolleranza, tolleranza).contains(punto))
                migliore = p.record;
        }
    });
    return migliore;
}

} // namespace engine
