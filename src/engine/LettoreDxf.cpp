/*
 * Receives the callbacks of a dxflib reader and turns DXF entities into Forma values. Those inside
 * a block definition go to that block's list, those of model space go to the expander, and those
 * of paper space are dropped. Layers, line types, text styles and true colours are kept in tables
 * keyed by upper-cased name or value, so later entities refer to them by number. Polylines,
 * splines, leaders and hatches arrive over several callbacks, so their state waits in attesa_
 * until endEntity, endSequence, the next entity or Fine closes it through Chiudi. Fine then loads
 * the referenced images and copies the layers out.
 */
#include "engine/LettoreDxf.h"

#include "engine/GeometriaDxf.h"
#include "engine/Tavolozza.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLineF>
#include <QPainterPathStroker>
#include <cmath>
#include <dxflib/dl_dxf.h>

namespace engine::dxf
{

namespace
{

// Larger images are left out: 64 million pixels take 256 MB.
constexpr qint64 kPixelImmagine = 64ll * 1024 * 1024;

QString Maiuscolo(const std::string& s)
{
    // Names are decoded as UTF-8, trimmed and upper-cased, which is the key form of the style and
    // line-type tables.
    return QString::fromUtf8(s.data(), qsizetype(s.size())).trimmed().toUpper();
}

// The colour index nearest to a true colour.
int IndiceVicino(int rgb)
{
    // The palette is built on the first call only.
    static const Tavolozza tavolozza;
    const QColor c = QColor::fromRgb(QRgb(rgb));
    int migliore = 7;
    int distanza = INT_MAX;
    // Index 0 is skipped, and the strict < keeps the lowest index among equal distances.
    for (int i = 1; i < 256; ++i) {
        const QColor t = tavolozza.Colore(i);
        const int d = (t.red() - c.red()) * (t.red() - c.red()) +
                      (t.green() - c.green()) * (t.green() - c.green()) +
                      (t.blue() - c.blue()) * (t.blue() - c.blue());
        if (d < distanza) {
            distanza = d;
            migliore = i;
        }
    }
    return migliore;
}

} // namespace

Lettore::Lettore(DL_Dxf& dxf, ListaVisualizzazione& out, const std::atomic<bool>* annulla)
    : dxf_(dxf), out_(out), annulla_(annulla),
      espansore_(out, layers_, blocchi_, tipiLinea_, riserve_, annulla)
{
    // Layer "0" is created first so that it has id 0, which ChiudiPolilinea relies on inside
    // blocks.
    IdLayer(QStringLiteral("0"));
}

Lettore::~Lettore() = default;

double Lettore::Numero(const std::string& s)
{
    return dxf::Numero(s);
}

// ---- header and tables -----------------------------------------------------------

void Lettore::processCodeValuePair(unsigned int codice, const std::string& valore)
{
    // The pattern lines of a hatch are read here: dxflib keeps one value per code.
    motivo_.Gruppo(codice, valore);
    // Group code 0 starts a new entity, so the raw entity and multileader gathered so far are
    // finished before their state is replaced.
    if (codice == 0) {
        ChiudiGrezzo();
        grezzo_ = EntitaGrezza();
        grezzo_.tipo = EntitaGrezza::Tipo(valore);
        ChiudiRichiamo();
        richiamo_ = Richiamo();
        richiamo_.attivo = valore == "MULTILEADER";
        return;
    }
    // Raw groups are gathered only for entities that Tipo gave a type.
    if (grezzo_.tipo)
        grezzo_.Leggi(codice, valore);
    if (richiamo_.attivo)
        LeggiRichiamo(codice, valore);
}

void Lettore::setVariableString(const std::string& chiave, const std::string& valore, int)
{
    // Version and code page decide how decodifica_ turns later names into text.
    if (chiave == "$ACADVER")
        decodifica_.Versione(valore);
    else if (chiave == "$DWGCODEPAGE")
        decodifica_.CodePage(valore);
}

void Lettore::setVariableInt(const std::string& chiave, int valore, int)
{
    if (chiave == "$PDMODE")
        stilePunti_ = valore;
}

void Lettore::setVariableVector(const std::string& chiave, double x, double y, double, int)
{
    // Non-finite extents are ignored.
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    if (chiave == "$EXTMIN")
        estremoMin_ = QPointF(x, y);
    else if (chiave == "$EXTMAX")
        estremoMax_ = QPointF(x, y);
}

void Lettore::setVariableDouble(const std::string& chiave, double valore, int)
{
    // $PDSIZE is kept even when zero or negative; each double is also handed to quote_.
    if (chiave == "$PDSIZE" && std::isfinite(valore))
        dimensionePunti_ = valore;
    quote_.Variabile(chiave, valore);
    if (!std::isfinite(valore) || valore <= 0)
        return;
    // Only a positive finite $LTSCALE reaches the expander.
    if (chiave == "$LTSCALE")
        espansore_.scalaLinee = valore;
}

int Lettore::IdLayer(const QString& nome)
{
    // Lookup ignores case, but the first spelling seen stays as the layer's name.
    const QString chiave = nome.toUpper();
    const auto it = idLayer_.constFind(chiave);
    if (it != idLayer_.constEnd())
        return *it;
    const int id = int(layers_.size());
    layers_.push_back(Layer{nome, 7, 0, false, false});
    idLayer_.insert(chiave, id);
    return id;
}

void Lettore::addLayer(const DL_LayerData& d)
{
    Layer& l = layers_[size_t(IdLayer(decodifica_.Grezzo(d.name)))];
    const int colore = attributes.getColor();
    const int rgb = attributes.getColor24();
    // A true colour wins. Otherwise the index is used without its sign, and anything outside
    // 1..255 becomes 7. Example: colour -3 gives index 3 with the layer off.
    l.colore = rgb >= 0                                           ? IndiceRgb(rgb)
               : std::abs(colore) >= 1 && std::abs(colore) <= 255 ? std::abs(colore)
                                                                  : 7;
    l.spento = d.off || colore < 0;
    l.congelato = (d.flags & 1) != 0;
    const int linea = TipoLinea(attributes.getLinetype());
    // BYLAYER and BYBLOCK (-1, -2) mean nothing on a layer, so they become 0.
    l.linea = linea > 0 ? linea : 0;
}

void Lettore::addLinetype(const DL_LinetypeData& d)
{
    // The dashes come first, as their groups are read.
    idTipoLinea_.insert(Maiuscolo(d.name), int(tipiLinea_.size()));
    tipiLinea_.push_back(std::move(trattini_));
    trattini_.clear();
}

void Lettore::addLinetypeDash(double lunghezza)
{
    // At most 32 dashes are kept per line type.
    if (trattini_.size() < 32 && std::isfinite(lunghezza))
        trattini_.push_back(lunghezza);
}

int Lettore::TipoLinea(const std::string& nome) const
{
    const QString n = Maiuscolo(nome);
    if (n.isEmpty() || n == QLatin1String("BYLAYER"))
        return -1;
    if (n == QLatin1String("BYBLOCK"))
        return -2;
    const auto it = idTipoLinea_.constFind(n);
    // A known type maps to its table position plus one, so the first defined type is 1 and 0 means
    // unknown.
    return it == idTipoLinea_.constEnd() ? 0 : *it + 1;
}

void Lettore::addTextStyle(const DL_StyleData& d)
{
    StileTesto_ s;
    s.c.famiglia = FamigliaDaFile(decodifica_.Grezzo(d.primaryFontFile));
    s.c.grassetto = d.bold;
    s.c.corsivo = d.italic;
    // Width factors outside 0.05..40 fall back to 1.
    s.c.larghezza = d.widthFactor > 0.05 && d.widthFactor < 40 ? d.widthFactor : 1.0;
    s.altezza = d.fixedTextHeight > 0 ? d.fixedTextHeight : 0;
    stili_.insert(Maiuscolo(d.name), s);
}

Carattere Lettore::StileTesto(const std::string& stile, double* altezzaFissa) const
{
    // A style with no name is looked up as STANDARD.
    const auto it = stili_.constFind(Maiuscolo(stile.empty() ? std::string("STANDARD") : stile));
    if (altezzaFissa)
        *altezzaFissa = it == stili_.constEnd() ? 0 : it->altezza;
    // An unknown style has no fixed height and gets the font chosen for an empty file name.
    return it == stili_.constEnd() ? Carattere{FamigliaDaFile(QString()), false, false, 1.0}
                                   : it->c;
}

void Lettore::addBlock(const DL_BlockData& d)
{
    // Closing first makes a waiting shape land where it began, not in the new block.
    Chiudi();
    blocco_ = decodifica_.Grezzo(d.name).toUpper();
    inBlocco_ = true;
    Blocco& b = blocchi_[blocco_];
    b.base = QPointF(d.bpx, d.bpy);
    b.esterno = (d.flags & 4) != 0;
    // A block defined again replaces the shapes of the earlier definition.
    b.forme.clear();
}

void Lettore::endBlock()
{
    Chiudi();
    inBlocco_ = false;
}

// ---- common ----------------------------------------------------------------------

bool Lettore::Specchio() const
{
    // An extrusion pointing down mirrors the entity, which Ocs applies by negating x.
    return extrusion && EstrusioneRovesciata(extrusion->getDirection());
}

QPointF Lettore::Ocs(double x, double y) const
{
    return Specchio() ? QPointF(-x, y) : QPointF(x, y);
}

int Lettore::Colore()
{
    const int rgb = attributes.getColor24();
    // Without a true colour, the index is passed on as the file gives it.
    return rgb < 0 ? attributes.getColor() : IndiceRgb(rgb);
}

int Lettore::IndiceRgb(int rgb)
{
    // Explicit white is the colour that shows on both page and screen.
    rgb &= 0xFFFFFF;
    if (rgb == 0xFFFFFF)
        return 7;
    auto it = indiciRgb_.constFind(rgb);
    if (it == indiciRgb_.constEnd())
        it = indiciRgb_.insert(rgb, IndiceVicino(rgb));
    return *it;
}

Forma Lettore::Nuova(Forma::Tipo tipo)
{
    // Starting any entity closes the one still waiting.
    Chiudi();
    Forma f;
    f.tipo = tipo;
    // Most entities repeat the layer and line type of the one before.
    if (attributes.getLayer() != ultimoLayer_) {
        // Comparing the raw strings first avoids decoding and a table lookup for each entity.
        ultimoLayer_ = attributes.getLayer();
        idUltimoLayer_ = IdLayer(decodifica_.Grezzo(ultimoLayer_));
    }
    if (attributes.getLinetype() != ultimaLinea_) {
        ultimaLinea_ = attributes.getLinetype();
        idUltimaLinea_ = TipoLinea(ultimaLinea_);
    }
    f.layer = idUltimoLayer_;
    f.colore = Colore();
    f.linea = idUltimaLinea_;
    const double s = attributes.getLinetypeScale();
    // A non-positive or non-finite scale becomes 1.
    f.scalaLinea = s > 0 && std::isfinite(s) ? s : 1;
    f.specchio = Specchio();
    // Group 67 set to 1 marks paper space; inside a block it is ignored.
    f.carta = !inBlocco_ && dxf_.getIntValue(67, 0) == 1;
    return f;
}

void Lettore::Metti(Forma&& f)
{
    if (f.carta)
        return;
    if (inBlocco_)
        blocchi_[blocco_].forme.push_back(std::move(f));
    else
        espansore_.Modello(f);
}

void Lettore::Chiudi()
{
    const Attesa a = attesa_;
    // attesa_ is cleared before the dispatch, so a second Chiudi does nothing and no shape is
    // closed twice.
    attesa_ = Attesa::Niente;
    switch (a) {
    case Attesa::Polilinea:
        ChiudiPolilinea();
        break;
    case Attesa::Spline:
        ChiudiSpline();
        break;
    case Attesa::Leader:
        ChiudiLeader();
        break;
    case Attesa::Tratteggio:
        ChiudiTratteggio();
        break;
    case Attesa::Niente:
        break;
    }
}

void Lettore::endEntity()
{
    // A LWPOLYLINE, a spline and a hatch end here; a POLYLINE waits for its
    // VERTEX entities and SEQEND.
    if ((attesa_ == Attesa::Polilinea && lw_) || attesa_ == Attesa::Spline ||
        attesa_ == Attesa::Tratteggio)
        Chiudi();
}

void Lettore::endSequence()
{
    if (attesa_ == Attesa::Polilinea)
        Chiudi();
}

void Lettore::Fine(const QString& cartella)
{
    // The waiting raw entity, multileader and shape are finished first, so they are in the list
    // before images are resolved.
    ChiudiGrezzo();
    ChiudiRichiamo();
    Chiudi();
    // Images: the path as written, else beside the plan.
    std::vector<QImage> lette(fileImmagine_.size());
    for (size_t i = 0; i < fileImmagine_.size(); ++i) {
        // Paths written on Windows keep their backslashes in the file.
        const QString f = QString(fileImmagine_[i]).replace(QChar('\\'), QChar('/'));
        // The three candidates are the path itself, the path relative to the plan's folder, and
        // the bare file name in that folder.
        for (const QString& c :
             {f, QDir(cartella).filePath(f), QDir(cartella).filePath(QFileInfo(f).fileName())}) {
            if (f.isEmpty() || !QFileInfo(c).isFile())
                continue;
            QImageReader r(c);
            const QSize s = r.size();
            // The first file found ends the search even when it is too large to read, and its
            // image then stays null.
            if (s.isValid() && qint64(s.width()) * s.height() <= kPixelImmagine)
                lette[i] = r.read();
            break;
        }
    }
    for (const auto& [indice, definizione] : espansore_.Immagini()) {
        auto& im = out_.immagini[size_t(indice)];
        if (definizione >= 0 && size_t(definizione) < lette.size())
            im.immagine = lette[size_t(definizione)];
        // An image reference with no picture is noted as omitted, with its file name when the
        // definition is known.
        if (im.immagine.isNull())
            espansore_.Omissioni().Nota(
                OmissioniDxf::Immagini,
                definizione >= 0 && size_t(definizione) < fileImmagine_.size()
                    ? QFileInfo(QString(fileImmagine_[size_t(definizione)]).replace('\\', '/'))
                          .fileName()
                    : QString());
    }
    for (Primitiva& p : out_.primitive)
        if (p.tipo == Primitiva::Immagine) {
            const auto& im = out_.immagini[size_t(p.percorso)];
            p.morto = im.immagine.isNull();
            // The box is the pixel rectangle mapped by the pose. Example: a 100×50 picture maps
            // (0, 0)–(100, 50).
            out_.FissaBox(p, im.posa.mapRect(QRectF(QPointF(0, 0), QSizeF(im.immagine.size()))));
        }
    for (size_t i = 0; i < layers_.size(); ++i)
        out_.layers.insert(int(i),
                           ListaVisualizzazione::Layer{layers_[i].nome, layers_[i].colore, 0});
}

// ---- simple entities ---------------------------------------------------------------

void Lettore::addLine(const DL_LineData& d)
{
    Forma f = Nuova(Forma::Linea);
    f.a = QPointF(d.x1, d.y1);
    f.b = QPointF(d.x2, d.y2);
    Metti(std::move(f));
}

void Lettore::addArc(const DL_ArcData& d)
{
    Forma f = Nuova(Forma::Tratto);
    // Nuova has already run, so a waiting shape is closed even when an arc with no positive radius
    // or finite angles is dropped.
    if (!std::isfinite(d.angle1) || !std::isfinite(d.angle2) || !(d.radius > 0))
        return;
    // The centre is not passed through Ocs; the whole path is mirrored instead.
    f.percorso = Specchiato(Arco(QPointF(d.cx, d.cy), d.radius, d.angle1, d.angle2), f.specchio);
    Metti(std::move(f));
}

void Lettore::addCircle(const DL_CircleData& d)
{
    Forma f = Nuova(Forma::Cerchio);
    f.a = Ocs(d.cx, d.cy);
    // A negative radius is taken by size.
    f.r = std::abs(d.radius);
    Metti(std::move(f));
}

void Lettore::addEllipse(const DL_EllipseData& d)
{
    Forma f = Nuova(Forma::Tratto);
    // The major axis vector gives the length a and, through atan2, the rotation; the minor axis is
    // a times the ratio.
    const double a = std::hypot(d.mx, d.my);
    if (!(a > 0) || !std::isfinite(a))
        return;
    // With the extrusion down the minor axis points the other way.
    const double b = a * d.ratio * (f.specchio ? -1 : 1);
    ArcoEllittico(f.percorso, QPointF(d.cx, d.cy), a, b, std::atan2(d.my, d.mx), d.angle1, d.angle2,
                  false);
    Metti(std::move(f));
}

void Lettore::addTrace(const DL_TraceData& d)
{
    Forma f = Nuova(Forma::Area);
    // Corners in the order 1, 2, 4, 3; a solid of three corners repeats the third.
    const bool quarto = !dxf_.getStringValue(13, "").empty();
    // A quad is stored with corners 1, 2, 3, 4 and drawn as 1, 2, 4, 3, so ordine is {0, 1, 3, 2}.
    // Without a group 13 the order is {0, 1, 2, 2}.
    const int ordine[4] = {0, 1, quarto ? 3 : 2, 2};
    QPolygonF q;
    for (int i : ordine)
        q << Ocs(d.x[i], d.y[i]);
    f.percorso.addPolygon(q);
    f.percorso.closeSubpath();
    Metti(std::move(f));
}

void Lettore::addSolid(const DL_SolidData& d)
{
    addTrace(d);
}

void Lettore::add3dFace(const DL_3dFaceData& d)
{
    Forma f = Nuova(Forma::Tratto);
    QPolygonF q;
    for (int i = 0; i < 4; ++i)
        q << QPointF(d.x[i], d.y[i]);
    // A 3D face becomes a closed outline, not a filled area.
    q << q.front();
    f.percorso.addPolygon(q);
    Metti(std::move(f));
}

void Lettore::addInsert(const DL_InsertData& d)
{
    Forma f = Nuova(Forma::Inserto);
    f.blocco = decodifica_.Grezzo(d.name).toUpper();
    f.a = QPointF(d.ipx, d.ipy);
    // A zero or non-finite scale becomes 1.
    f.sx = d.sx != 0 && std::isfinite(d.sx) ? d.sx : 1;
    f.sy = d.sy != 0 && std::isfinite(d.sy) ? d.sy : 1;
    // The angle keeps its sign, so -370 becomes -10.
    f.r = std::isfinite(d.angle) ? std::fmod(d.angle, 360) : 0;
    if (d.cols > kMatriceMassimaDxf || d.rows > kMatriceMassimaDxf)
        espansore_.Omissioni().Nota(OmissioniDxf::Matrici);
    // Counts below 1 become 1, and counts above the limit are cut to it after being noted.
    f.colonne = std::clamp(d.cols, 1, kMatriceMassimaDxf);
    f.righe = std::clamp(d.rows, 1, kMatriceMassimaDxf);
    f.passoC = d.colSp;
    f.passoR = d.rowSp;
    Metti(std::move(f));
}

// ---- polylines, splines, leaders ------------------------------------------------------

void Lettore::addPolyline(const DL_PolylineData& d)
{
    forma_ = Nuova(Forma::Tratto);
    attesa_ = Attesa::Polilinea;
    // A group 90 (the vertex count of a LWPOLYLINE) marks the lightweight form.
    lw_ = dxf_.getIntValue(90, -1) >= 0;
    // Meshes are surfaces, not outlines.
    scartaPolilinea_ = (d.flags & (16 | 64)) != 0;
    forma_.chiusa = (d.flags & 1) != 0;
    // A constant width (LWPOLYLINE) or equal start and end widths (POLYLINE).
    const double w = lw_ ? dxf_.getRealValue(43, 0) : dxf_.getRealValue(40, 0);
    // Example: a POLYLINE with 40 = 2 and 41 = 3 has no constant width and is drawn as a plain
    // outline.
    larghezza_ = std::isfinite(w) && w > 0 && (lw_ || w == dxf_.getRealValue(41, w)) ? w : 0;
    vertici_.clear();
}

void Lettore::addVertex(const DL_VertexData& d)
{
    if (attesa_ != Attesa::Polilinea)
        return;
    // Control points of a spline-fit polyline are not on the curve.
    if (!lw_ && (dxf_.getIntValue(70, 0) & 16))
        return;
    // Non-finite points are skipped, and at most a million vertices are kept.
    if (std::isfinite(d.x) && std::isfinite(d.y) && vertici_.size() < 1'000'000)
        vertici_.push_back(Vertice{QPointF(d.x, d.y), std::isfinite(d.bulge) ? d.bulge : 0});
}

void Lettore::ChiudiPolilinea()
{
    // A polyline with fewer than two vertices draws nothing.
    if (scartaPolilinea_ || vertici_.size() < 2)
        return;
    bool curva = false;
    for (const Vertice& v : vertici_)
        curva = curva || std::abs(v.bulge) > 1e-9;
    Forma f = std::move(forma_);
    forma_ = Forma();
    // The line type as it will be drawn; in a block, layer 0 takes the reference's.
    int linea = f.linea;
    if (linea == -1)
        linea = inBlocco_ && f.layer == 0 ? -2 : layers_[size_t(f.layer)].linea;
    if (larghezza_ > 0) {
        // A wide polyline is the area its width sweeps.
        QPainterPathStroker tratto;
        tratto.setWidth(larghezza_);
        tratto.setCapStyle(Qt::FlatCap);
        tratto.setJoinStyle(Qt::MiterJoin);
        f.tipo = Forma::Area;
        f.percorso = Specchiato(tratto.createStroke(Polilinea(vertici_, f.chiusa)), f.specchio);
        Metti(std::move(f));
        return;
    }
    // Curved, patterned or mirrored polylines stay one path.
    if (curva || linea != 0 || f.specchio) {
        f.percorso = Specchiato(Polilinea(vertici_, f.chiusa), f.specchio);
        Metti(std::move(f));
        return;
    }
    // Straight and continuous: plain segments paint fastest.
    const size_t n = vertici_.size();
    // Example: four vertices give four segments when closed, the last from vertex 3 back to 0, and
    // three when open.
    const size_t lati = f.chiusa ? n : n - 1;
    f.tipo = Forma::Linea;
    for (size_t i = 0; i < lati; ++i) {
        Forma s = f;
        s.a = vertici_[i].p;
        s.b = vertici_[(i + 1) % n].p;
        Metti(std::move(s));
    }
}

void Lettore::addSpline(const DL_SplineData& d)
{
    forma_ = Nuova(Forma::Tratto);
    attesa_ = Attesa::Spline;
    gradoSpline_ = int(d.degree);
    flagSpline_ = d.flags;
    nodi_.clear();
    pesi_.clear();
    controllo_.clear();
    adattamento_.clear();
}

void Lettore::addControlPoint(const DL_ControlPointData& d)
{
    // Control points past the cap in lettiChiusa_ are dropped, and weights that are not positive
    // and finite become 1.
    if (attesa_ != Attesa::Spline || controllo_.size() >= lettiChiusa_.punti)
        return;
    controllo_.emplace_back(d.x, d.y);
    pesi_.push_back(d.w > 0 && std::isfinite(d.w) ? d.w : 1);
}

void Lettore::addFitPoint(const DL_FitPointData& d)
{
    if (attesa_ == Attesa::Spline && adattamento_.size() < lettiChiusa_.adattamento)
        adattamento_.emplace_back(d.x, d.y);
}

void Lettore::addKnot(const DL_KnotData& d)
{
    if (attesa_ == Attesa::Spline && nodi_.size() < lettiChiusa_.nodi)
        nodi_.push_back(d.k);
}

void Lettore::ChiudiSpline()
{
    Forma f = std::move(forma_);
    forma_ = Forma();
    const bool chiusa = (flagSpline_ & 1) != 0;
    // Two or more control points make a spline from knots and weights; otherwise the curve runs
    // through the fit points.
    f.percorso = controllo_.size() >= 2 ? Spline(gradoSpline_, nodi_, controllo_, pesi_, chiusa)
                                        : SplinePerPunti(adattamento_, chiusa);
    // A spline that yields no path adds nothing.
    if (!f.percorso.isEmpty())
        Metti(std::move(f));
}

void Lettore::addLeader(const DL_LeaderData& d)
{
    forma_ = Nuova(Forma::Tratto);
    attesa_ = Attesa::Leader;
    frecciaLeader_ = d.arrowHeadFlag;
    vertici_.clear();
}

void Lettore::addLeaderVertex(const DL_LeaderVertexData& d)
{
    if (attesa_ == Attesa::Leader && vertici_.size() < lettiChiusa_.punti)
        vertici_.push_back(Vertice{QPointF(d.x, d.y), 0});
}

void Lettore::ChiudiLeader()
{
    if (vertici_.size() < 2)
        return;
    Forma f = std::move(forma_);
    forma_ = Forma();
    f.percorso = Polilinea(vertici_, false);
    // The arrow is copied before the move, so it keeps the leader's layer, colour and line type.
    Forma freccia = f;
    Metti(std::move(f));
    const QLineF primo(vertici_[0].p, vertici_[1].p);
    if (frecciaLeader_ == 0 || primo.length() <= 0)
        return;
    // Example: an arrow size of 2.5 and a first segment 4 long give a side of 2, with a base of
    // 2/3.
    const double lato = std::min(quote_.Freccia(), primo.length() / 2);
    const QPointF u = (primo.p2() - primo.p1()) / primo.length();
    const QPointF n(-u.y(), u.x());
    QPolygonF t;
    // The tip sits on the first vertex, and the base crosses the first segment at distance lato.
    t << primo.p1() << primo.p1() + u * lato + n * (lato / 6)
      << primo.p1() + u * lato - n * (lato / 6);
    freccia.tipo = Forma::Area;
    freccia.percorso = QPainterPath();
    freccia.percorso.addPolygon(t);
    freccia.percorso.closeSubpath();
    Metti(std::move(freccia));
}

// ---- images ---------------------------------------------------------------------------------

int Lettore::IdImmagine(const std::string& handle)
{
    const QString h = Maiuscolo(handle);
    const auto it = idImmagine_.constFind(h);
    if (it != idImmagine_.constEnd())
        return *it;
    const int id = int(fileImmagine_.size());
    // A slot is made by whichever of image or definition comes first, so an image read before its
    // definition still finds its file.
    fileImmagine_.emplace_back();
    idImmagine_.insert(h, id);
    return id;
}

void Lettore::addImage(const DL_ImageData& d)
{
    Forma f = Nuova(Forma::Immagine);
    if (d.width < 1 || d.height < 1)
        return;
    // Pixel (0, 0) is the top left corner; the insertion point the bottom left.
    f.posa = QTransform(d.ux, d.uy, -d.vx, -d.vy, d.ipx + d.vx * d.height, d.ipy + d.vy * d.height);
    f.immagine = IdImmagine(d.ref);
    Metti(std::move(f));
}

void Lettore::linkImage(const DL_ImageDefData& d)
{
    // The file name is stored under the definition's handle.
    fileImmagine_[size_t(IdImmagine(d.ref))] = decodifica_.Grezzo(d.file);
}

} // namespace engine::dxf
