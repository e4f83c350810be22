#include "engine/ImportaDxf.h"

#include "engine/CampiGrafici.h"
#include "engine/DatabaseGrafico.h"
#include "engine/GeometriaDxf.h"
#include "engine/InizioDxf.h"
#include "engine/RiferimentoDxf.h"
#include "engine/TestoDxf.h"
#include "engine/TratteggioGrezzo.h"
#include "platform/Errore.h"
#include "platform/TestiMessaggi.h"

#include <QFile>
#include <QHash>
#include <QLineF>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#include <numbers>
#include <vector>

namespace engine
{

namespace
{

constexpr double kGradi = 180 / std::numbers::pi;

bool Finito(double v)
{
    return std::isfinite(v);
}

// The lines of an MTEXT as the view lays them out: each line's text and
// the left end of its base line, in the text's own frame.
std::vector<std::pair<QPointF, QString>> RigheMText(dxf::Metrica& m, const QString& testo,
                                                    double altezza, double larghezza, int attacco,
                                                    double interlinea)
{
    std::vector<dxf::Corsa> corse =
        dxf::ImpaginaMText(m, testo, dxf::Carattere{}, altezza, larghezza, attacco, interlinea);
    // Top line first, each from the left.
    const double stessa = altezza * 0.01;
    std::stable_sort(corse.begin(), corse.end(), [&](const dxf::Corsa& a, const dxf::Corsa& b) {
        if (std::abs(a.a.y() - b.a.y()) > stessa)
            return a.a.y() > b.a.y();
        return a.a.x() < b.a.x();
    });
    std::vector<std::pair<QPointF, QString>> righe;
    double y = 0, fine = 0;
    for (const dxf::Corsa& c : corse) {
        if (righe.empty() || std::abs(c.a.y() - y) > stessa) {
            righe.push_back({c.a, c.testo});
            y = c.a.y();
        } else {
            // Words laid out apart are apart in the line too.
            if (c.a.x() - fine > altezza * 0.2 && !righe.back().second.endsWith(QChar(' ')))
                righe.back().second += QChar(' ');
            righe.back().second += c.testo;
        }
        fine = c.a.x() + c.larghezza;
    }
    for (auto& riga : righe)
        riga.second = riga.second.trimmed();
    std::erase_if(righe, [](const auto& r) { return r.second.isEmpty(); });
    return righe;
}

// An even-odd filled outline cut into trapezoids between the heights of
// its vertices: corners in the order of a DXF solid (bottom left, bottom
// right, top left, top right).
std::vector<std::array<QPointF, 4>> Trapezi(const QPainterPath& contorno)
{
    std::vector<QLineF> lati;
    std::vector<double> quote;
    for (const QPolygonF& anello : dxf::Poligoni(contorno))
        for (qsizetype i = 0; i < anello.size(); ++i) {
            const QPointF a = anello[i], b = anello[(i + 1) % anello.size()];
            quote.push_back(a.y());
            if (a.y() != b.y())
                lati.emplace_back(a, b);
        }
    std::sort(quote.begin(), quote.end());
    quote.erase(std::unique(quote.begin(), quote.end()), quote.end());
    std::vector<std::array<QPointF, 4>> trapezi;
    auto x = [](const QLineF& l, double y) {
        return l.x1() + (l.x2() - l.x1()) * (y - l.y1()) / (l.y2() - l.y1());
    };
    for (size_t k = 1; k < quote.size(); ++k) {
        const double y0 = quote[k - 1], y1 = quote[k], ym = (y0 + y1) / 2;
        std::vector<const QLineF*> tagliati;
        for (const QLineF& l : lati)
            if (std::min(l.y1(), l.y2()) < ym && std::max(l.y1(), l.y2()) > ym)
                tagliati.push_back(&l);
        std::sort(tagliati.begin(), tagliati.end(),
                  [&](const QLineF* a, const QLineF* b) { return x(*a, ym) < x(*b, ym); });
        for (size_t i = 0; i + 1 < tagliati.size(); i += 2) {
            const QLineF &a = *tagliati[i], &b = *tagliati[i + 1];
            trapezi.push_back({QPointF(x(a, y0), y0), QPointF(x(b, y0), y0), QPointF(x(a, y1), y1),
                               QPointF(x(b, y1), y1)});
        }
    }
    return trapezi;
}

// One record to write, its ids still local to the reading.
struct Nuovo {
    char sezione = 'E';
    int id = 0; // entity or block number (E, B, N, P), layer number (L), style number (S)
    QString descr;
    int layer = 0;
    QString campi[5]; // VX1, VY1, VX2, VY2, RAD
    QString testo;
    int colore = 256;
};

class Importatore : public DL_CreationAdapter
{
public:
    explicit Importatore(DL_Dxf& dxf) : dxf_(dxf) { Layer("0", 7); }

    std::vector<Nuovo> record;
    int entita = 0, blocchi = 0, stili = 0;
    std::vector<QString> nomiBlocchi; // block number - 1 -> name

    void setVariableString(const std::string& chiave, const std::string& valore, int) override
    {
        if (chiave == "$ACADVER")
            decodifica_.Versione(valore);
        else if (chiave == "$DWGCODEPAGE")
            decodifica_.CodePage(valore);
    }

    void addLayer(const DL_LayerData& d) override
    {
        const int colore = std::abs(attributes.getColor());
        Layer(decodifica_.Grezzo(d.name), colore >= 1 && colore <= 255 ? colore : 7);
    }
    void addTextStyle(const DL_StyleData& d) override
    {
        const QString nome = decodifica_.Grezzo(d.name).trimmed();
        if (nome.isEmpty() || stiliPerNome_.contains(nome.toUpper()))
            return;
        Nuovo s;
        s.sezione = 'S';
        s.id = ++stili;
        s.descr = nome;
        s.testo = QString::fromStdString(d.primaryFontFile).section('.', 0, 0);
        s.campi[0] = QStringLiteral("400");
        s.campi[1] = QStringLiteral("0");
        s.campi[2] = TestoCampo(d.widthFactor > 0 && Finito(d.widthFactor) ? d.widthFactor : 1.0);
        stiliPerNome_.insert(nome.toUpper(), s.id);
        Metti(std::move(s));
    }

    void addBlock(const DL_BlockData& d) override
    {
        const QString nome = decodifica_.Grezzo(d.name).trimmed();
        const QString su = nome.toUpper();
        // Model and paper space hold no block; an external reference is not followed.
        inSpazio_ = su.startsWith(QLatin1String("*MODEL_SPACE")) ||
                    su.startsWith(QLatin1String("*PAPER_SPACE"));
        if (inSpazio_)
            return;
        blocco_ = Blocco(nome);
        Nuovo n;
        n.sezione = 'N';
        n.id = blocco_;
        n.descr = nome;
        Metti(std::move(n));
        esterno_ = (d.flags & 4) != 0;
    }
    void endBlock() override
    {
        blocco_ = 0;
        inSpazio_ = false;
        esterno_ = false;
    }

    void addPoint(const DL_PointData& d) override
    {
        if (Saltato())
            return;
        Nuovo e = Entita(QStringLiteral("POINT"));
        Punto(e, 0, d.x, d.y);
        Metti(std::move(e));
    }
    void addLine(const DL_LineData& d) override
    {
        if (Saltato())
            return;
        Nuovo e = Entita(QStringLiteral("LINE"));
        Punto(e, 0, d.x1, d.y1);
        Punto(e, 2, d.x2, d.y2);
        Metti(std::move(e));
    }
    void addCircle(const DL_CircleData& d) override
    {
        if (Saltato() || !(d.radius > 0) || !Finito(d.radius))
            return;
        Nuovo e = Entita(QStringLiteral("CIRCLE"));
        Punto(e, 0, d.cx, d.cy);
        e.campi[4] = TestoCampo(d.radius);
        Metti(std::move(e));
    }
    void addArc(const DL_ArcData& d) override
    {
        if (Saltato() || !(d.radius > 0) || !Finito(d.angle1) || !Finito(d.angle2))
            return;
        Nuovo e = Entita(QStringLiteral("ARC"));
        Punto(e, 0, d.cx, d.cy);
        e.campi[2] = TestoCampo(d.angle1);
        e.campi[3] = TestoCampo(d.angle2);
        e.campi[4] = TestoCampo(d.radius);
        Metti(std::move(e));
    }
    void addEllipse(const DL_EllipseData& d) override
    {
        const double a = std::hypot(d.mx, d.my);
        if (Saltato() || !(a > 0) || !(d.ratio > 0) || !Finito(d.angle1) || !Finito(d.angle2))
            return;
        QPainterPath p;
        dxf::ArcoEllittico(p, QPointF(d.cx, d.cy), a, a * d.ratio, std::atan2(d.my, d.mx), d.angle1,
                           d.angle2, false);
        for (const QPolygonF& poligono : dxf::Poligoni(p)) {
            std::vector<dxf::Vertice> v;
            for (const QPointF& punto : poligono)
                v.push_back({punto});
            if (v.size() >= 2)
                Polilinea(v, false);
        }
    }
    void addPolyline(const DL_PolylineData& d) override
    {
        Chiudi();
        polilinea_ = !Saltato();
        chiusa_ = (d.flags & 1) != 0;
        vertici_.clear();
    }
    void addVertex(const DL_VertexData& d) override
    {
        if (polilinea_ && Finito(d.x) && Finito(d.y))
            vertici_.push_back({QPointF(d.x, d.y), Finito(d.bulge) ? d.bulge : 0});
    }
    void addSpline(const DL_SplineData& d) override
    {
        Chiudi();
        spline_ = !Saltato();
        gradoSpline_ = int(d.degree);
        splineChiusa_ = (d.flags & 1) != 0;
        nodi_.clear();
        pesi_.clear();
        controllo_.clear();
        adattamento_.clear();
    }
    // dxflib passes on as many points and knots as the counts say: only
    // those the file holds are taken.
    void addControlPoint(const DL_ControlPointData& d) override
    {
        if (!spline_ || controllo_.size() >= lettiChiusa_.punti)
            return;
        controllo_.emplace_back(d.x, d.y);
        pesi_.push_back(d.w > 0 && Finito(d.w) ? d.w : 1);
    }
    void addFitPoint(const DL_FitPointData& d) override
    {
        if (spline_ && adattamento_.size() < lettiChiusa_.adattamento)
            adattamento_.emplace_back(d.x, d.y);
    }
    void addKnot(const DL_KnotData& d) override
    {
        if (spline_ && nodi_.size() < lettiChiusa_.nodi)
            nodi_.push_back(d.k);
    }
    void endEntity() override
    {
        Chiudi();
        ChiudiSpline();
        ChiudiTratteggio();
    }
    void processCodeValuePair(unsigned int codice, const std::string& valore) override
    {
        motivo_.Gruppo(codice, valore);
        // The groups of the entity being read; dxflib passes an entity on
        // while it reads the code 0 that ends it.
        if (codice == 0) {
            lettiChiusa_ = letti_;
            letti_ = Letti();
        } else if (codice == 10) {
            ++letti_.punti;
        } else if (codice == 11) {
            ++letti_.adattamento;
        } else if (codice == 40) {
            ++letti_.nodi;
        }
    }
    void addHatch(const DL_HatchData& d) override
    {
        ChiudiTratteggio();
        if (Saltato())
            return;
        tratteggio_ = true;
        solido_ = d.solid;
        scalaMotivo_ = d.scale > 0 && Finito(d.scale) ? d.scale : 1;
        contorno_ = dxf::ContornoTratteggio();
        const Nuovo e = Entita(QStringLiteral("HATCH"));
        tratteggioLayer_ = e.layer;
        tratteggioColore_ = e.colore;
    }
    void addHatchLoop(const DL_HatchLoopData&) override
    {
        if (tratteggio_)
            contorno_.Anello();
    }
    void addHatchEdge(const DL_HatchEdgeData& e) override
    {
        if (tratteggio_)
            contorno_.Lato(e);
    }
    void endSequence() override { Chiudi(); }

    void addSolid(const DL_SolidData& d) override { Solido(d); }
    void addTrace(const DL_TraceData& d) override { Solido(d); }
    void add3dFace(const DL_3dFaceData& d) override { Quadrilatero(d); }

    void addText(const DL_TextData& d) override
    {
        const bool centrato = d.hJustification == 1 || d.hJustification == 4;
        const bool secondo = (d.hJustification != 0 || d.vJustification != 0) &&
                             !dxf_.getStringValue(11, "").empty();
        const QPointF p = centrato && secondo ? QPointF(d.apx, d.apy) : QPointF(d.ipx, d.ipy);
        Testo(p, d.height, d.angle * kGradi, centrato, decodifica_.Testo(d.text), d.style);
    }
    void addAttribute(const DL_AttributeData& d) override
    {
        if (!(dxf_.getIntValue(70, 0) & 1))
            addText(d);
    }
    void addMTextChunk(const std::string& testo) override { pezzi_ += testo; }
    void addMText(const DL_MTextData& d) override
    {
        const QString testo = dxf::Decodifica::Speciali(decodifica_.Grezzo(pezzi_ + d.text));
        pezzi_.clear();
        const double angolo =
            (d.dirx != 0 || d.diry != 0) ? std::atan2(d.diry, d.dirx) * kGradi : d.angle * kGradi;
        const double altezza = d.height > 0 && Finito(d.height) ? d.height : 1.0;
        // One text per line as the view lays it out, each at its line's left end.
        QTransform posa;
        posa.translate(d.ipx, d.ipy);
        posa.rotate(Finito(angolo) ? angolo : 0.0);
        for (const auto& [inizio, riga] :
             RigheMText(metrica_, testo, altezza, Finito(d.width) ? d.width : 0, d.attachmentPoint,
                        Finito(d.lineSpacingFactor) ? d.lineSpacingFactor : 1))
            Testo(posa.map(inizio), altezza, angolo, false, riga, d.style);
    }
    // A dimension is its block, drawn by its CAD where it stands.
    void addDimAlign(const DL_DimensionData&, const DL_DimAlignedData&) override { Quota(); }
    void addDimLinear(const DL_DimensionData&, const DL_DimLinearData&) override { Quota(); }
    void addDimRadial(const DL_DimensionData&, const DL_DimRadialData&) override { Quota(); }
    void addDimDiametric(const DL_DimensionData&, const DL_DimDiametricData&) override { Quota(); }
    void addDimAngular(const DL_DimensionData&, const DL_DimAngular2LData&) override { Quota(); }
    void addDimAngular3P(const DL_DimensionData&, const DL_DimAngular3PData&) override { Quota(); }
    void addDimOrdinate(const DL_DimensionData&, const DL_DimOrdinateData&) override { Quota(); }

    void addInsert(const DL_InsertData& d) override
    {
        if (Saltato() || !Finito(d.ipx) || !Finito(d.ipy))
            return;
        Nuovo e = Entita(QStringLiteral("INSERT"));
        e.descr += QString::number(Blocco(decodifica_.Grezzo(d.name).trimmed()));
        Punto(e, 0, d.ipx, d.ipy);
        e.campi[2] = TestoCampo(Finito(d.sx) && d.sx != 0 ? d.sx : 1.0);
        e.campi[3] = TestoCampo(Finito(d.sy) && d.sy != 0 ? d.sy : 1.0);
        e.campi[4] = TestoCampo(Finito(d.angle) ? d.angle : 0.0);
        Metti(std::move(e));
    }

    void Fine()
    {
        Chiudi();
        ChiudiSpline();
        ChiudiTratteggio();
    }

private:
    void Layer(const QString& nome, int colore)
    {
        const QString chiave = nome.trimmed().toUpper();
        if (chiave.isEmpty() || layerPerNome_.contains(chiave))
            return;
        Nuovo l;
        l.sezione = 'L';
        l.id = int(layerPerNome_.size());
        l.descr = nome.trimmed();
        l.colore = colore;
        layerPerNome_.insert(chiave, l.id);
        Metti(std::move(l));
    }
    int LayerDi()
    {
        const QString nome = decodifica_.Grezzo(attributes.getLayer()).trimmed();
        Layer(nome, 7);
        return layerPerNome_.value(nome.toUpper(), 0);
    }
    int Blocco(const QString& nome)
    {
        const QString chiave = nome.toUpper();
        auto it = bloccoPerNome_.find(chiave);
        if (it == bloccoPerNome_.end()) {
            it = bloccoPerNome_.insert(chiave, ++blocchi);
            nomiBlocchi.push_back(nome);
        }
        return *it;
    }
    bool Saltato() const
    {
        return inSpazio_ || esterno_ || (!blocco_ && attributes.isInPaperSpace());
    }
    void Metti(Nuovo&& n)
    {
        if (qint64(record.size()) >= kEntitaMassimeImportate)
            throw platform::Errore(
                codiciDxf::Troncato,
                platform::TestoMessaggio(918, "The drawing is larger than %L1 records")
                    .arg(kEntitaMassimeImportate));
        record.push_back(std::move(n));
    }
    // An entity of the block being read, or of model space with a number of its own.
    Nuovo Entita(const QString& tipo, int id = 0)
    {
        Nuovo e;
        e.sezione = blocco_ ? 'B' : 'E';
        e.id = blocco_ ? blocco_ : (id ? id : ++entita);
        e.descr = Riempi10(tipo);
        if (tratteggioLayer_ >= 0) {
            // What a hatch leaves takes its layer and colour.
            e.layer = tratteggioLayer_;
            e.colore = tratteggioColore_;
            return e;
        }
        e.layer = LayerDi();
        const int colore = attributes.getColor();
        e.colore = colore >= 0 && colore <= 256 ? colore : 256;
        return e;
    }
    static void Punto(Nuovo& e, int primo, double x, double y)
    {
        e.campi[primo] = TestoCampo(Finito(x) ? x : 0.0);
        e.campi[primo + 1] = TestoCampo(Finito(y) ? y : 0.0);
    }
    // A curve as lines under one entity id; closed in model space, a polygon.
    void Linee(const QPainterPath& percorso, bool chiuso)
    {
        const auto poligoni = dxf::Poligoni(percorso);
        if (chiuso && !blocco_ && poligoni.size() == 1 && poligoni.front().size() >= 3) {
            QPolygonF v = poligoni.front();
            if (v.size() > 3 && v.isClosed())
                v.removeLast();
            Nuovo e = Entita(QStringLiteral("POLYGON"));
            e.descr += QStringLiteral("7");
            const int id = e.id;
            Metti(std::move(e));
            for (const QPointF& p : v) {
                Nuovo vertice;
                vertice.sezione = 'P';
                vertice.id = id;
                Punto(vertice, 0, p.x(), p.y());
                Metti(std::move(vertice));
            }
            return;
        }
        int id = 0;
        for (const QPolygonF& poligono : poligoni)
            for (qsizetype i = 1; i < poligono.size(); ++i) {
                Nuovo e = Entita(QStringLiteral("LINE"), id);
                id = e.id;
                Punto(e, 0, poligono[i - 1].x(), poligono[i - 1].y());
                Punto(e, 2, poligono[i].x(), poligono[i].y());
                Metti(std::move(e));
            }
    }
    void Chiudi()
    {
        if (!polilinea_)
            return;
        polilinea_ = false;
        if (vertici_.size() >= 2) {
            if (chiusa_ && !blocco_ && vertici_.size() >= 3)
                Poligono(vertici_);
            else
                Polilinea(vertici_, chiusa_);
        }
        vertici_.clear();
    }
    // A closed polyline of model space as a polygon: its vertices, each
    // with the bulge of the side that leaves it (its arcs stay arcs).
    void Poligono(const std::vector<dxf::Vertice>& vertici)
    {
        std::vector<dxf::Vertice> v;
        for (const dxf::Vertice& vertice : vertici) {
            if (!v.empty() && v.back().p == vertice.p)
                v.back().bulge = vertice.bulge; // a side of no length
            else
                v.push_back(vertice);
        }
        if (v.size() > 3 && v.back().p == v.front().p)
            v.pop_back();
        if (v.size() < 3) {
            Polilinea(v, true);
            return;
        }
        Nuovo e = Entita(QStringLiteral("POLYGON"));
        e.descr += QStringLiteral("7");
        const int id = e.id;
        Metti(std::move(e));
        for (const dxf::Vertice& vertice : v) {
            Nuovo p;
            p.sezione = 'P';
            p.id = id;
            Punto(p, 0, vertice.p.x(), vertice.p.y());
            if (vertice.bulge != 0 && Finito(vertice.bulge))
                p.campi[2] = TestoCampo(vertice.bulge);
            Metti(std::move(p));
        }
    }
    // A spline as the view draws it: a polyline through the points of its curve.
    void ChiudiSpline()
    {
        if (!spline_)
            return;
        spline_ = false;
        const QPainterPath curva =
            controllo_.size() >= 2
                ? dxf::Spline(gradoSpline_, nodi_, controllo_, pesi_, splineChiusa_)
                : dxf::SplinePerPunti(adattamento_, splineChiusa_);
        for (QPolygonF tratto : dxf::Poligoni(curva)) {
            if (splineChiusa_ && tratto.size() > 3 && tratto.isClosed())
                tratto.removeLast();
            std::vector<dxf::Vertice> v;
            for (const QPointF& punto : tratto)
                v.push_back({punto});
            if (v.size() >= 2)
                Polilinea(v, splineChiusa_);
        }
    }
    // A polyline of its own kind, its bulges kept: in model space its
    // vertices under "P" and its id, in a block VERTEX records after it.
    void Polilinea(const std::vector<dxf::Vertice>& vertici, bool chiusa,
                   const QString& tipo = QStringLiteral("POLYLINE"))
    {
        Nuovo e = Entita(tipo);
        e.descr += chiusa ? QChar('1') : QChar('0');
        const int id = e.id, layer = e.layer;
        Metti(std::move(e));
        for (const dxf::Vertice& v : vertici) {
            Nuovo vertice;
            vertice.sezione = blocco_ ? 'B' : 'P';
            vertice.id = id;
            vertice.layer = layer;
            if (blocco_)
                vertice.descr = QStringLiteral("VERTEX");
            Punto(vertice, 0, v.p.x(), v.p.y());
            if (v.bulge != 0 && Finito(v.bulge))
                vertice.campi[2] = TestoCampo(v.bulge);
            Metti(std::move(vertice));
        }
    }
    // Corners in the file's order (1, 2, 3, 4: the last two across).
    void Solido(const DL_TraceData& d)
    {
        if (Saltato())
            return;
        std::vector<dxf::Vertice> v;
        for (int i = 0; i < 4; ++i)
            v.push_back({QPointF(Finito(d.x[i]) ? d.x[i] : 0, Finito(d.y[i]) ? d.y[i] : 0)});
        Polilinea(v, true, QStringLiteral("SOLID"));
    }
    // A hatch as R12 holds it: its boundary loops as closed polylines, then
    // its pattern's lines, or its fill as solids.
    void ChiudiTratteggio()
    {
        if (!tratteggio_)
            return;
        tratteggio_ = false;
        struct Ripristino {
            int& layer;
            ~Ripristino() { layer = -1; }
        } ripristino{tratteggioLayer_};
        const QPainterPath contorno = contorno_.Prendi();
        if (contorno.isEmpty())
            return;
        for (QPolygonF anello : dxf::Poligoni(contorno)) {
            if (anello.size() > 3 && anello.isClosed())
                anello.removeLast();
            std::vector<dxf::Vertice> v;
            for (const QPointF& p : anello)
                v.push_back({p});
            if (v.size() >= 2)
                Polilinea(v, true);
        }
        if (solido_) {
            for (const auto& t : Trapezi(contorno))
                Polilinea({{t[0]}, {t[1]}, {t[2]}, {t[3]}}, true, QStringLiteral("SOLID"));
            return;
        }
        QPainterPath linee;
        if (!dxf::LineeMotivo(contorno, motivo_.Letto(scalaMotivo_), linee))
            return;
        for (const QPolygonF& l : linee.toSubpathPolygons())
            for (qsizetype i = 1; i < l.size(); ++i) {
                Nuovo e = Entita(QStringLiteral("LINE"));
                Punto(e, 0, l[i - 1].x(), l[i - 1].y());
                Punto(e, 2, l[i].x(), l[i].y());
                Metti(std::move(e));
            }
    }
    void Quota()
    {
        const QString nome = decodifica_.Grezzo(dxf_.getStringValue(2, "")).trimmed();
        if (Saltato() || nome.isEmpty())
            return;
        Nuovo e = Entita(QStringLiteral("INSERT"));
        e.descr += QString::number(Blocco(nome));
        Punto(e, 0, 0, 0);
        e.campi[2] = e.campi[3] = QStringLiteral("1");
        e.campi[4] = QStringLiteral("0");
        Metti(std::move(e));
    }
    void Quadrilatero(const DL_TraceData& d)
    {
        if (Saltato())
            return;
        // Solids list their corners as 1, 2, 4, 3 around the outline.
        std::vector<dxf::Vertice> v = {{QPointF(d.x[0], d.y[0])},
                                       {QPointF(d.x[1], d.y[1])},
                                       {QPointF(d.x[3], d.y[3])},
                                       {QPointF(d.x[2], d.y[2])}};
        if (v[2].p == v[3].p)
            v.pop_back();
        Linee(dxf::Polilinea(v, true), true);
    }
    void Testo(const QPointF& p, double altezza, double angolo, bool centrato, QString testo,
               const std::string& stile)
    {
        if (Saltato() || !Finito(p.x()) || !Finito(p.y()))
            return;
        testo.replace(QChar('\n'), QChar(' ')).replace(QChar('\r'), QChar(' '));
        Nuovo e = Entita(QStringLiteral("TEXT"));
        e.descr += centrato ? QChar('C') : QChar('L');
        const int s = stiliPerNome_.value(decodifica_.Grezzo(stile).trimmed().toUpper(), 0);
        if (s)
            e.descr += QStringLiteral("S%1").arg(s); // resolved when written
        Punto(e, 0, p.x(), p.y());
        e.campi[2] = TestoCampo(Finito(angolo) ? angolo : 0.0);
        e.campi[3] = QStringLiteral("0");
        e.campi[4] = TestoCampo(altezza > 0 && Finito(altezza) ? altezza : 1.0);
        e.testo = testo;
        Metti(std::move(e));
    }

    DL_Dxf& dxf_;
    dxf::Decodifica decodifica_;
    QHash<QString, int> layerPerNome_, bloccoPerNome_, stiliPerNome_;
    int blocco_ = 0;
    bool inSpazio_ = false, esterno_ = false;
    bool polilinea_ = false, chiusa_ = false;
    std::vector<dxf::Vertice> vertici_;
    bool spline_ = false, splineChiusa_ = false;
    int gradoSpline_ = 3;
    std::vector<double> nodi_, pesi_;
    std::vector<QPointF> controllo_, adattamento_;
    // Points, fit points and knots read in the groups of the entity being
    // read, and of the one just ended.
    struct Letti {
        size_t punti = 0, adattamento = 0, nodi = 0;
    } letti_, lettiChiusa_;
    std::string pezzi_;
    dxf::Metrica metrica_;
    dxf::MotivoDaGruppi motivo_;
    dxf::ContornoTratteggio contorno_;
    bool tratteggio_ = false, solido_ = false;
    double scalaMotivo_ = 1;
    int tratteggioLayer_ = -1, tratteggioColore_ = 256;
};

// The records read, written with the database's own ids.
void Scrivi(DatabaseGrafico& db, const Importatore& letto)
{
    std::vector<uint32_t> vecchi;
    db.Indice().PerOgni("", [&](uint32_t n) {
        vecchi.push_back(n);
        return true;
    });
    for (uint32_t n : vecchi)
        db.Cancella(n);
    std::vector<QString> entita(size_t(letto.entita) + 1), blocchi(size_t(letto.blocchi) + 1),
        stili(size_t(letto.stili) + 1);
    std::vector<int> layers;
    auto id = [&db](std::vector<QString>& ids, int n) -> const QString& {
        QString& s = ids[size_t(n)];
        if (s.isEmpty())
            s = db.NuovoId();
        return s;
    };
    const auto& t = db.Tracciato();
    for (const Nuovo& r : letto.record) {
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

} // namespace

void ImportaDxf(DatabaseGrafico& db, const QString& file)
{
    ControllaFileDxf(file);
    DL_Dxf dxf;
    Importatore lettore(dxf);
    dxf::InizioLettura(dxf, &lettore);
    if (!dxf.in(QFile::encodeName(file).toStdString(), &lettore))
        throw platform::Errore(codiciDxf::NonDxf,
                               platform::TestoMessaggio(919, "%1 cannot be read").arg(file));
    lettore.Fine();
    Scrivi(db, lettore);
}

} // namespace engine
