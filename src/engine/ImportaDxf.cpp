/*
 * Reads a DXF file through dxflib's callbacks and turns its layers, text styles, blocks and
 * drawable entities into RecordImportato rows, which ScriviImportati then writes into the graphic
 * database. Importatore gets the callbacks in file order. Entities that arrive in several parts
 * (polylines, splines, hatches, tolerance frames) build up in member state and are flushed when
 * the next one starts, at endEntity or endSequence, or by Fine. Dimensions and tolerance frames
 * whose block holds nothing are kept as reserves and only get a generated block in Fine, once
 * every block is known. ImportaDxf checks the file, runs the read, calls Fine and hands the
 * records, with the last entity, block and style numbers, to the writer.
 */
#include "engine/ImportaDxf.h"

#include "engine/CampiGrafici.h"
#include "engine/DatabaseGrafico.h"
#include "engine/GeometriaDxf.h"
#include "engine/InizioDxf.h"
#include "engine/QuotaDxf.h"
#include "engine/RecordImportati.h"
#include "engine/RiferimentoDxf.h"
#include "engine/ScomposizioneDxf.h"
#include "engine/TestoDxf.h"
#include "engine/TratteggioGrezzo.h"
#include "platform/Errore.h"
#include "platform/TestiMessaggi.h"

#include <QFile>
#include <QHash>
#include <QLineF>
#include <QSet>
#include <QTransform>
#include <cmath>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#include <numbers>
#include <utility>
#include <vector>

namespace engine
{

namespace
{

// The code treats the text, MText and direction angles from dxflib as radians, so it multiplies
// them by this to store degrees.
constexpr double kGradi = 180 / std::numbers::pi;

// Every coordinate, size and angle passes through this. A NaN or an infinity is replaced by a
// default (0, 1 or the insertion point) or drops the entity.
bool Finito(double v)
{
    return std::isfinite(v);
}

// The dxflib adapter. `record` grows in the order things are read. `entita`, `blocchi` and `stili`
// are the last numbers handed out, so they double as counts for ScriviImportati.
class Importatore : public DL_CreationAdapter
{
public:
    // Layer "0" is made first so it gets id 0, which LayerDi returns for a name that is empty or
    // unknown.
    explicit Importatore(DL_Dxf& dxf) : dxf_(dxf) { Layer("0", 7); }

    std::vector<RecordImportato> record;
    int entita = 0, blocchi = 0, stili = 0;
    std::vector<QString> nomiBlocchi; // block number - 1 -> name

    // Header variables come before any entity, so the version and code page are set before any
    // later Grezzo or Testo decodes a name or a text.
    void setVariableString(const std::string& chiave, const std::string& valore, int) override
    {
        if (chiave == "$ACADVER")
            decodifica_.Versione(valore);
        else if (chiave == "$DWGCODEPAGE")
            decodifica_.CodePage(valore);
    }
    void setVariableDouble(const std::string& chiave, double valore, int) override
    {
        // Numeric header variables feed quote_, which sizes the figures drawn for dimensions and
        // the text height of tolerance frames.
        quote_.Variabile(chiave, valore);
    }

    void addLayer(const DL_LayerData& d) override
    {
        // A negative layer colour is taken by its absolute value. Anything outside 1..255,
        // including 0, becomes 7: a colour of -3 gives 3, and 0 gives 7.
        const int colore = std::abs(attributes.getColor());
        Layer(decodifica_.Grezzo(d.name), colore >= 1 && colore <= 255 ? colore : 7);
    }
    void addTextStyle(const DL_StyleData& d) override
    {
        const QString nome = decodifica_.Grezzo(d.name).trimmed();
        // Style names match without regard to case. A second style with the same upper-cased name
        // is ignored, so the first definition wins.
        if (nome.isEmpty() || stiliPerNome_.contains(nome.toUpper()))
            return;
        RecordImportato s;
        s.sezione = 'S';
        s.id = ++stili;
        s.descr = nome;
        // The font file loses everything from its first dot, so "romans.shx" is stored as
        // "romans".
        s.testo = QString::fromStdString(d.primaryFontFile).section('.', 0, 0);
        s.campi[0] = QStringLiteral("400");
        s.campi[1] = QStringLiteral("0");
        // A width factor that is not positive and finite is stored as 1.
        s.campi[2] = TestoCampo(d.widthFactor > 0 && Finito(d.widthFactor) ? d.widthFactor : 1.0);
        stiliPerNome_.insert(nome.toUpper(), s.id);
        // As the view measures the style's texts.
        caratteri_.insert(
            nome.toUpper(),
            dxf::Carattere{dxf::FamigliaDaFile(decodifica_.Grezzo(d.primaryFontFile)), d.bold,
                           d.italic,
                           d.widthFactor > 0.05 && d.widthFactor < 40 ? d.widthFactor : 1.0});
        Metti(std::move(s));
    }

    void addBlock(const DL_BlockData& d) override
    {
        const QString nome = decodifica_.Grezzo(d.name).trimmed();
        const QString su = nome.toUpper();
        // Model and paper space hold no block; an external reference is not followed.
        inSpazio_ = su.startsWith(QLatin1String("*MODEL_SPACE")) ||
                    su.startsWith(QLatin1String("*PAPER_SPACE"));
        // While inSpazio_ is set, Saltato drops every entity until endBlock, so the layout blocks
        // write no N record.
        if (inSpazio_)
            return;
        // Blocco may give back a number already handed out to an earlier INSERT that named this
        // block before its definition.
        blocco_ = Blocco(nome);
        RecordImportato n;
        n.sezione = 'N';
        n.id = blocco_;
        n.descr = nome;
        Metti(std::move(n));
        // Group 70 bit 4 marks the block as an external reference. Its entities are then skipped
        // by Saltato.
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
        RecordImportato e = Entita(QStringLiteral("POINT"));
        Punto(e, 0, d.x, d.y);
        Metti(std::move(e));
    }
    void addLine(const DL_LineData& d) override
    {
        if (Saltato())
            return;
        RecordImportato e = Entita(QStringLiteral("LINE"));
        Punto(e, 0, d.x1, d.y1);
        Punto(e, 2, d.x2, d.y2);
        Metti(std::move(e));
    }
    void addCircle(const DL_CircleData& d) override
    {
        // The radius must be positive and finite. The centre goes to fields 0-1 and the radius to
        // field 4.
        if (Saltato() || !(d.radius > 0) || !Finito(d.radius))
            return;
        RecordImportato e = Entita(QStringLiteral("CIRCLE"));
        Punto(e, 0, d.cx, d.cy);
        e.campi[4] = TestoCampo(d.radius);
        Metti(std::move(e));
    }
    void addArc(const DL_ArcData& d) override
    {
        if (Saltato() || !(d.radius > 0) || !Finito(d.angle1) || !Finito(d.angle2))
            return;
        RecordImportato e = Entita(QStringLiteral("ARC"));
        Punto(e, 0, d.cx, d.cy);
        // The start and end angles go to fields 2 and 3 as dxflib gives them, with no conversion.
        e.campi[2] = TestoCampo(d.angle1);
        e.campi[3] = TestoCampo(d.angle2);
        e.campi[4] = TestoCampo(d.radius);
        Metti(std::move(e));
    }
    void addEllipse(const DL_EllipseData& d) override
    {
        // The major semi-axis is the length of the axis vector, so (3, 4) gives a = 5 and a minor
        // semi-axis of 5 × ratio. The ellipse is flattened into open polylines, and any piece with
        // fewer than two points is dropped.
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
        // This flushes a polyline whose end was never signalled. A skipped polyline leaves
        // polilinea_ false, so addVertex drops its vertices.
        Chiudi();
        polilinea_ = !Saltato();
        chiusa_ = (d.flags & 1) != 0;
        vertici_.clear();
    }
    void addVertex(const DL_VertexData& d) override
    {
        // A vertex with a non-finite coordinate is dropped. A non-finite bulge is stored as 0.
        if (polilinea_ && Finito(d.x) && Finito(d.y))
            vertici_.push_back({QPointF(d.x, d.y), Finito(d.bulge) ? d.bulge : 0});
    }
    void addSpline(const DL_SplineData& d) override
    {
        // Same pattern as addPolyline: any pending polyline is flushed, and a skipped spline
        // leaves spline_ false so its points are ignored.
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
        // A weight is kept for each control point, so pesi_ always matches controllo_ in length. A
        // weight that is not positive or not finite becomes 1.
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
        // Each flush returns at once unless its kind is pending, so calling all three is harmless.
        Chiudi();
        ChiudiSpline();
        ChiudiTratteggio();
    }
    void processCodeValuePair(unsigned int codice, const std::string& valore) override
    {
        // Every group goes to motivo_ so that a hatch's pattern definition can be read back when
        // the hatch is flushed.
        motivo_.Gruppo(codice, valore);
        if (codice == 0) {
            // A pending tolerance frame is finished before grezzo_ is reset. Only a TOLERANCE
            // entity starts a raw entity, and only then are the following groups read into it.
            ChiudiTolleranza();
            grezzo_ = dxf::EntitaGrezza();
            if (valore == "TOLERANCE")
                grezzo_.tipo = dxf::EntitaGrezza::Tipo(valore);
        } else if (grezzo_.tipo) {
            grezzo_.Leggi(codice, valore);
        }
        // The groups of the entity being read; dxflib passes an entity on
        // while it reads the code 0 that ends it.
        if (codice == 0) {
            // Because the finished entity's callbacks arrive after this code 0, the limits in
            // addControlPoint, addFitPoint and addKnot read this snapshot rather than the fresh
            // counts. For example, five group-10 records cap the control points at five, whatever
            // count the spline claims.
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
        // Any earlier hatch is flushed first. The layer and colour are taken now because the
        // boundary and pattern records are written only when the hatch is flushed, when the
        // attributes may already belong to a later entity.
        ChiudiTratteggio();
        if (Saltato())
            return;
        tratteggio_ = true;
        solido_ = d.solid;
        // A pattern scale that is not positive or not finite is read as 1.
        scalaMotivo_ = d.scale > 0 && Finito(d.scale) ? d.scale : 1;
        contorno_ = dxf::ContornoTratteggio();
        const RecordImportato e = Entita(QStringLiteral("HATCH"));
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
    // A polyline's vertices end with SEQEND, which flushes the polyline here.
    void endSequence() override { Chiudi(); }

    // The corners of a SOLID or a TRACE are written in file order as a closed SOLID polyline. A
    // 3DFACE is reordered by Quadrilatero.
    void addSolid(const DL_SolidData& d) override { Solido(d); }
    void addTrace(const DL_TraceData& d) override { Solido(d); }
    void add3dFace(const DL_3dFaceData& d) override { Quadrilatero(d); }

    void addText(const DL_TextData& d) override
    {
        // Horizontal justification 1 or 4 counts as centred. The alignment point is used only for
        // a centred text that is justified and has a group 11. A right-justified text (2)
        // therefore keeps its insertion point.
        const bool centrato = d.hJustification == 1 || d.hJustification == 4;
        const bool secondo = (d.hJustification != 0 || d.vJustification != 0) &&
                             !dxf_.getStringValue(11, "").empty();
        const QPointF p = centrato && secondo ? QPointF(d.apx, d.apy) : QPointF(d.ipx, d.ipy);
        Testo(p, d.height, d.angle * kGradi, centrato, decodifica_.Testo(d.text), d.style);
    }
    void addAttribute(const DL_AttributeData& d) override
    {
        // An attribute with group 70 bit 1 set is invisible and writes nothing.
        if (!(dxf_.getIntValue(70, 0) & 1))
            addText(d);
    }
    // The group-3 chunks of an MText build up here, are put in front of its final text, and are
    // cleared once it is read.
    void addMTextChunk(const std::string& testo) override { pezzi_ += testo; }
    void addMText(const DL_MTextData& d) override
    {
        const QString testo = dxf::Decodifica::Speciali(decodifica_.Grezzo(pezzi_ + d.text));
        pezzi_.clear();
        // A non-zero direction vector sets the angle. Otherwise the rotation angle is used, and a
        // non-finite result becomes 0 in the transform.
        const double angolo =
            (d.dirx != 0 || d.diry != 0) ? std::atan2(d.diry, d.dirx) * kGradi : d.angle * kGradi;
        const double altezza = d.height > 0 && Finito(d.height) ? d.height : 1.0;
        // One text per line as the view lays it out, each at its line's left end.
        QTransform posa;
        // Each line offset from RigheMText is rotated, then moved to the insertion point. With no
        // rotation, an offset of (0, -2) from (10, 5) lands at (10, 3).
        posa.translate(d.ipx, d.ipy);
        posa.rotate(Finito(angolo) ? angolo : 0.0);
        for (const auto& [inizio, riga] : dxf::RigheMText(
                 metrica_, testo, altezza, Finito(d.width) ? d.width : 0, d.attachmentPoint,
                 Finito(d.lineSpacingFactor) ? d.lineSpacingFactor : 1))
            Testo(posa.map(inizio), altezza, angolo, false, riga, d.style);
    }
    // A dimension is its block, drawn by its CAD where it stands; without
    // one, what the view draws from its points.
    void addDimAlign(const DL_DimensionData& d, const DL_DimAlignedData& e) override
    {
        QuotaDa(d, e);
    }
    void addDimLinear(const DL_DimensionData& d, const DL_DimLinearData& e) override
    {
        QuotaDa(d, e);
    }
    void addDimRadial(const DL_DimensionData& d, const DL_DimRadialData& e) override
    {
        QuotaDa(d, e);
    }
    void addDimDiametric(const DL_DimensionData& d, const DL_DimDiametricData& e) override
    {
        QuotaDa(d, e);
    }
    void addDimAngular(const DL_DimensionData& d, const DL_DimAngular2LData&) override
    {
        // Angular and ordinate dimensions give Quota no points and a measure of 0, so what stands
        // is their own block, or whatever DisegnaQuota draws from no points.
        Quota(d, {}, 0);
    }
    void addDimAngular3P(const DL_DimensionData& d, const DL_DimAngular3PData&) override
    {
        Quota(d, {}, 0);
    }
    void addDimOrdinate(const DL_DimensionData& d, const DL_DimOrdinateData&) override
    {
        Quota(d, {}, 0);
    }

    void addInsert(const DL_InsertData& d) override
    {
        if (Saltato() || !Finito(d.ipx) || !Finito(d.ipy))
            return;
        RecordImportato e = Entita(QStringLiteral("INSERT"));
        // The INSERT names its block by number after the padded type. Blocco hands out that number
        // even when the block is defined later in the file.
        e.descr += QString::number(Blocco(decodifica_.Grezzo(d.name).trimmed()));
        Punto(e, 0, d.ipx, d.ipy);
        // A scale of 0 or a non-finite scale becomes 1, and a non-finite angle becomes 0.
        e.campi[2] = TestoCampo(Finito(d.sx) && d.sx != 0 ? d.sx : 1.0);
        e.campi[3] = TestoCampo(Finito(d.sy) && d.sy != 0 ? d.sy : 1.0);
        e.campi[4] = TestoCampo(Finito(d.angle) ? d.angle : 0.0);
        Metti(std::move(e));
    }

    void Fine()
    {
        // This finishes anything the file left pending once dxflib returns. ChiudiTolleranza can
        // still add a reserve here, so ScriviRiserve must come last.
        Chiudi();
        ChiudiSpline();
        ChiudiTratteggio();
        ChiudiTolleranza();
        ScriviRiserve();
    }

private:
    // A figure drawn as a block of its own: a dimension whose block holds
    // nothing or a tolerance frame, its lines and its texts laid out in the
    // frame `posa` places.
    struct Riserva {
        size_t inserto = 0; // its reference among the records
        int blocco = 0;     // the block it names, 0 none
        int layer = 0, colore = 256;
        std::vector<QLineF> linee;
        std::vector<dxf::Corsa> corse;
        QTransform posa;
        // The dimension's text style, used to find the style number of each text the reserve
        // writes.
        std::string stile;
    };
    // Layer ids follow creation order, taken from the map's size. A repeated name, ignoring case
    // and surrounding blanks, keeps its first spelling and colour.
    void Layer(const QString& nome, int colore)
    {
        const QString chiave = nome.trimmed().toUpper();
        if (chiave.isEmpty() || layerPerNome_.contains(chiave))
            return;
        RecordImportato l;
        l.sezione = 'L';
        l.id = int(layerPerNome_.size());
        l.descr = nome.trimmed();
        l.colore = colore;
        layerPerNome_.insert(chiave, l.id);
        Metti(std::move(l));
    }
    int LayerDi() { return LayerDi(decodifica_.Grezzo(attributes.getLayer()).trimmed()); }
    int LayerDi(const QString& nome)
    {
        // An unknown layer named by an entity is created with colour 7.
        Layer(nome, 7);
        return layerPerNome_.value(nome.toUpper(), 0);
    }
    // Block numbers start at 1 in the order names are first met, ignoring case. nomiBlocchi keeps
    // the first spelling at index number - 1.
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
        // An entity is dropped inside a layout block or an external reference, or in paper space
        // outside any block.
        return inSpazio_ || esterno_ || (!blocco_ && attributes.isInPaperSpace());
    }
    void Metti(RecordImportato&& n)
    {
        // The cap is checked before each push, so an oversized drawing throws partway. The
        // exception leaves ImportaDxf before anything is written.
        if (qint64(record.size()) >= kEntitaMassimeImportate)
            throw platform::Errore(
                codiciDxf::Troncato,
                platform::TestoMessaggio(918, "The drawing is larger than %L1 records")
                    .arg(kEntitaMassimeImportate));
        // Every 'B' record marks its block as not empty. ScriviRiserve relies on this to leave a
        // CAD-drawn dimension block alone.
        if (n.sezione == 'B')
            pieni_.insert(n.id);
        record.push_back(std::move(n));
    }
    // An entity of the block being read, or of model space with a number of its own.
    RecordImportato Entita(const QString& tipo, int id = 0)
    {
        RecordImportato e;
        e.sezione = blocco_ ? 'B' : 'E';
        // All entities of a block share the block's number. In model space, each entity takes the
        // next number unless the caller gives one.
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
        // Colours 0 to 256 are kept. Anything else is stored as 256.
        e.colore = colore >= 0 && colore <= 256 ? colore : 256;
        return e;
    }
    static void Punto(RecordImportato& e, int primo, double x, double y)
    {
        // The x and y go to two consecutive fields, and a non-finite value is written as 0.
        e.campi[primo] = TestoCampo(Finito(x) ? x : 0.0);
        e.campi[primo + 1] = TestoCampo(Finito(y) ? y : 0.0);
    }
    void Chiudi()
    {
        if (!polilinea_)
            return;
        polilinea_ = false;
        // A polyline with fewer than two vertices writes nothing. Only a closed one in model space
        // with at least three vertices becomes a polygon.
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
            // Consecutive equal points merge, and the later bulge is kept.
            if (!v.empty() && v.back().p == vertice.p)
                v.back().bulge = vertice.bulge; // a side of no length
            else
                v.push_back(vertice);
        }
        // A closing point that repeats the first is dropped: A B C A becomes A B C. Fewer than
        // three distinct points fall back to a closed polyline.
        if (v.size() > 3 && v.back().p == v.front().p)
            v.pop_back();
        if (v.size() < 3) {
            Polilinea(v, true);
            return;
        }
        RecordImportato e = Entita(QStringLiteral("POLYGON"));
        e.descr += QStringLiteral("7");
        const int id = e.id;
        Metti(std::move(e));
        for (const dxf::Vertice& vertice : v) {
            RecordImportato p;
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
        // With at least two control points, the curve comes from the knots and weights. Otherwise
        // it is drawn through the fit points.
        const QPainterPath curva =
            controllo_.size() >= 2
                ? dxf::Spline(gradoSpline_, nodi_, controllo_, pesi_, splineChiusa_)
                : dxf::SplinePerPunti(adattamento_, splineChiusa_);
        for (QPolygonF tratto : dxf::Poligoni(curva)) {
            // The repeated closing point is dropped, since the closed flag already joins the ends.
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
        RecordImportato e = Entita(tipo);
        // The closed flag, '1' or '0', follows the padded type in descr.
        e.descr += chiusa ? QChar('1') : QChar('0');
        const int id = e.id, layer = e.layer;
        Metti(std::move(e));
        for (const dxf::Vertice& v : vertici) {
            RecordImportato vertice;
            vertice.sezione = blocco_ ? 'B' : 'P';
            vertice.id = id;
            // Vertices carry their polyline's layer so that they can be told apart from other
            // records with the same id.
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
        // Whenever this function exits, even on an early return or a throw from Metti, the guard
        // resets tratteggioLayer_ to -1, so later entities stop taking the hatch's layer and
        // colour.
        struct Ripristino {
            int& layer;
            ~Ripristino() { layer = -1; }
        } ripristino{tratteggioLayer_};
        const QPainterPath contorno = contorno_.Prendi();
        // A hatch whose boundary could not be built writes nothing.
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
            // A solid fill is cut into trapezoids, and each is written as a closed four-corner
            // SOLID.
            for (const auto& t : dxf::Trapezi(contorno))
                Polilinea({{t[0]}, {t[1]}, {t[2]}, {t[3]}}, true, QStringLiteral("SOLID"));
            return;
        }
        QPainterPath linee;
        // If no pattern lines can be made from the groups motivo_ read, only the boundaries
        // remain.
        if (!dxf::LineeMotivo(contorno, motivo_.Letto(scalaMotivo_), linee))
            return;
        // Each subpath with n points gives n - 1 separate LINE records.
        for (const QPolygonF& l : linee.toSubpathPolygons())
            for (qsizetype i = 1; i < l.size(); ++i) {
                RecordImportato e = Entita(QStringLiteral("LINE"));
                Punto(e, 0, l[i - 1].x(), l[i - 1].y());
                Punto(e, 2, l[i].x(), l[i].y());
                Metti(std::move(e));
            }
    }
    template <class Dati> void QuotaDa(const DL_DimensionData& d, const Dati& e)
    {
        double misura = 0;
        const std::vector<QPointF> punti = dxf::PuntiQuota(d, e, misura);
        Quota(d, punti, misura);
    }
    void Quota(const DL_DimensionData& d, const std::vector<QPointF>& punti, double misura)
    {
        // The dimension's block name comes from group 2 of the entity being read.
        const QString nome = decodifica_.Grezzo(dxf_.getStringValue(2, "")).trimmed();
        if (Saltato())
            return;
        dxf::FiguraQuota figura =
            dxf::DisegnaQuota(metrica_, CarattereDi(d.style), punti, misura,
                              decodifica_.Testo(d.text), QPointF(d.mpx, d.mpy), quote_);
        // Without a named block and with nothing to draw, the dimension leaves no record.
        if (nome.isEmpty() && figura.Vuota())
            return;
        RecordImportato e = Entita(QString());
        const int blocco = nome.isEmpty() ? 0 : Blocco(nome);
        InPosto(e, blocco);
        if (!figura.Vuota()) {
            QTransform posa;
            posa.translate(figura.centro.x(), figura.centro.y());
            posa.rotate(figura.angolo);
            // record.size() is the index this INSERT will have once Metti pushes it. ScriviRiserve
            // later rewrites that record in place.
            riserve_.push_back({record.size(), blocco, e.layer, e.colore, std::move(figura.linee),
                                std::move(figura.corse), posa, d.style});
        }
        Metti(std::move(e));
    }
    // Figures whose block holds nothing get one of their own, with what
    // the view draws for them, once every block has been read.
    void ScriviRiserve()
    {
        // Names are tried as QUOTA_1, QUOTA_2 and so on, skipping any already used. If the file
        // defines QUOTA_1, the first reserve becomes QUOTA_2.
        int k = 0; // every name below the last one given is taken
        for (Riserva& r : riserve_) {
            // A named block that received entities stands as its CAD drew it, so its reserve is
            // dropped.
            if (r.blocco && pieni_.contains(r.blocco))
                continue;
            QString nome;
            do
                nome = QStringLiteral("QUOTA_%1").arg(++k);
            while (bloccoPerNome_.contains(nome));
            const int blocco = Blocco(nome);
            RecordImportato n;
            n.sezione = 'N';
            n.id = blocco;
            n.descr = nome;
            Metti(std::move(n));
            InPosto(record[r.inserto], blocco);
            Figura(blocco, r);
        }
        riserve_.clear();
    }
    // A tolerance frame as a block of its own holding its boxes and texts.
    void ChiudiTolleranza()
    {
        // This runs at the next code 0 or in Fine, and only for a raw TOLERANCE entity.
        if (grezzo_.tipo != 2)
            return;
        const dxf::EntitaGrezza t = std::exchange(grezzo_, dxf::EntitaGrezza());
        // These are the same rules as Saltato, but the paper-space flag comes from the raw groups.
        if (inSpazio_ || esterno_ || (!blocco_ && t.carta))
            return;
        const dxf::FiguraTolleranza figura = dxf::DisegnaTolleranza(
            metrica_, CarattereDi(""), dxf::Decodifica::Speciali(decodifica_.Grezzo(t.testo)),
            quote_.AltezzaTesto());
        if (figura.corse.empty())
            return;
        RecordImportato e;
        e.sezione = blocco_ ? 'B' : 'E';
        // The tolerance frame is written with the fields set here rather than through Entita, so
        // the hatch override does not touch it.
        e.id = blocco_ ? blocco_ : ++entita;
        e.layer = LayerDi(decodifica_.Grezzo(t.layer.empty() ? std::string("0") : t.layer));
        e.colore = t.colore >= 0 && t.colore <= 256 ? t.colore : 256;
        QTransform posa;
        posa.translate(t.p.x(), t.p.y());
        posa.rotate(t.Angolo());
        // Blocco 0 is never in pieni_, so a tolerance frame always gets its own block.
        Riserva r{record.size(), 0, e.layer, e.colore, {}, figura.corse, posa, {}};
        // The box outlines are mapped into drawing coordinates now. The texts keep their local
        // places and are mapped through posa when written.
        for (const QPolygonF& p : dxf::Poligoni(posa.map(figura.cornici)))
            for (qsizetype i = 1; i < p.size(); ++i)
                r.linee.emplace_back(p[i - 1], p[i]);
        riserve_.push_back(std::move(r));
        InPosto(e, 0);
        Metti(std::move(e));
    }
    // A reference to the block that draws a figure where it stands.
    static void InPosto(RecordImportato& e, int blocco)
    {
        // The INSERT stands at the origin with scale 1 and angle 0, so the block's coordinates are
        // drawing coordinates.
        e.descr = Riempi10(QStringLiteral("INSERT")) + QString::number(blocco);
        Punto(e, 0, 0, 0);
        e.campi[2] = e.campi[3] = QStringLiteral("1");
        e.campi[4] = QStringLiteral("0");
    }
    // A figure's lines and texts into a block.
    void Figura(int blocco, const Riserva& r)
    {
        RecordImportato base;
        base.sezione = 'B';
        base.id = blocco;
        base.layer = r.layer;
        base.colore = r.colore;
        for (const QLineF& l : r.linee) {
            RecordImportato e = base;
            e.descr = Riempi10(QStringLiteral("LINE"));
            Punto(e, 0, l.x1(), l.y1());
            Punto(e, 2, l.x2(), l.y2());
            Metti(std::move(e));
        }
        // QLineF::angle measures the other way round from QTransform::rotate, so it is negated.
        // For a 30° frame, the angle of 330 gives -330, which points the same way as 30.
        const QLineF asse = r.posa.map(QLineF(0, 0, 1, 0));
        for (const dxf::Corsa& c : r.corse) {
            // Blank runs and runs of no positive size write nothing.
            if (c.testo.trimmed().isEmpty() || !(c.dimensione > 0))
                continue;
            RecordImportato e = base;
            e.descr = Riempi10(QStringLiteral("TEXT"));
            Scritta(e, r.posa.map(c.a), c.dimensione * metrica_.Maiuscole(c.carattere),
                    -asse.angle(), false, c.testo, r.stile);
            Metti(std::move(e));
        }
    }
    dxf::Carattere CarattereDi(const std::string& stile) const
    {
        const QString nome = decodifica_.Grezzo(stile).trimmed().toUpper();
        // An empty style name means STANDARD. An unknown style gets the default family, upright,
        // with width 1.
        return caratteri_.value(nome.isEmpty() ? QStringLiteral("STANDARD") : nome,
                                dxf::Carattere{dxf::FamigliaDaFile(QString()), false, false, 1.0});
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
        // Equal third and fourth corners make a triangle.
        if (v[2].p == v[3].p)
            v.pop_back();
        if (blocco_)
            Polilinea(v, true);
        else
            Poligono(v);
    }
    void Testo(const QPointF& p, double altezza, double angolo, bool centrato, QString testo,
               const std::string& stile)
    {
        // A text with a non-finite insertion point is dropped rather than moved to 0.
        if (Saltato() || !Finito(p.x()) || !Finito(p.y()))
            return;
        RecordImportato e = Entita(QStringLiteral("TEXT"));
        Scritta(e, p, altezza, angolo, centrato, std::move(testo), stile);
        Metti(std::move(e));
    }
    // A text record's justification, style, place, angle, height and text.
    void Scritta(RecordImportato& e, const QPointF& p, double altezza, double angolo, bool centrato,
                 QString testo, const std::string& stile)
    {
        // Line breaks become spaces, so each text record holds a single line.
        testo.replace(QChar('\n'), QChar(' ')).replace(QChar('\r'), QChar(' '));
        e.descr += centrato ? QChar('C') : QChar('L');
        const int s = stiliPerNome_.value(decodifica_.Grezzo(stile).trimmed().toUpper(), 0);
        if (s)
            e.descr += QStringLiteral("S%1").arg(s); // resolved when written
        Punto(e, 0, p.x(), p.y());
        e.campi[2] = TestoCampo(Finito(angolo) ? angolo : 0.0);
        e.campi[3] = QStringLiteral("0");
        // A height that is not positive or not finite is written as 1.
        e.campi[4] = TestoCampo(altezza > 0 && Finito(altezza) ? altezza : 1.0);
        e.testo = testo;
    }

    DL_Dxf& dxf_;
    dxf::Decodifica decodifica_;
    QHash<QString, int> layerPerNome_, bloccoPerNome_, stiliPerNome_;
    // The number of the block being read, or 0 outside any block.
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
    dxf::MisureQuote quote_;
    std::vector<Riserva> riserve_;
    QSet<int> pieni_; // blocks with something in them
    QHash<QString, dxf::Carattere> caratteri_;
    dxf::EntitaGrezza grezzo_;
    bool tratteggio_ = false, solido_ = false;
    double scalaMotivo_ = 1;
    // A layer of -1 means no hatch is giving its layer and colour to the records being made.
    int tratteggioLayer_ = -1, tratteggioColore_ = 256;
};

} // namespace

void ImportaDxf(DatabaseGrafico& db, const QString& file)
{
    // ControllaFileDxf runs before dxflib opens the file.
    ControllaFileDxf(file);
    DL_Dxf dxf;
    Importatore lettore(dxf);
    dxf::InizioLettura(dxf, &lettore);
    // The name is encoded with QFile::encodeName because dxflib takes a std::string path. A false
    // return from the read raises error 919.
    if (!dxf.in(QFile::encodeName(file).toStdString(), &lettore))
        throw platform::Errore(codiciDxf::NonDxf,
                               platform::TestoMessaggio(919, "%1 cannot be read").arg(file));
    // Fine must run before the records are written, or the pending entities and reserves would be
    // missing.
    lettore.Fine();
    ScriviImportati(db, lettore.record, lettore.entita, lettore.blocchi, lettore.stili);
}

} // namespace engine
