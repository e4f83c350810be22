#pragma once

#include "engine/EspansoreDxf.h"
#include "engine/FormaDxf.h"
#include "engine/GeometriaDxf.h"
#include "engine/QuotaDxf.h"
#include "engine/TestoDxf.h"
#include "engine/TratteggioDxf.h"
#include "engine/TratteggioGrezzo.h"

#include <QHash>
#include <dxflib/dl_creationadapter.h>
#include <memory>
#include <vector>

class DL_Dxf;

namespace engine::dxf
{

// Receives the entities dxflib parses and turns them into shapes: texts laid
// out, curves as painter paths, hatches filled or patterned, dimensions
// through their blocks. Model-space entities go straight to the display list.
class Lettore : public DL_CreationAdapter
{
public:
    // `annulla`, when given, is looked at inside long work on one entity.
    Lettore(DL_Dxf& dxf, ListaVisualizzazione& out, const std::atomic<bool>* annulla = nullptr);
    ~Lettore() override;

    // Takes a group of the file before dxflib does: false when dxflib must
    // not see it. `resto` is what is left of the file, in bytes: no count
    // in it can be larger.
    bool Gruppo(unsigned int codice, std::string& valore, qint64 resto);
    // Ends the reading: the last entity, the images (looked for beside `cartella`).
    void Fine(const QString& cartella);
    bool Troncato() const { return espansore_.Troncato(); }
    const OmissioniDxf& Omissioni() { return espansore_.Omissioni(); }

    using DL_CreationAdapter::addMTextChunk;
    using DL_CreationAdapter::processCodeValuePair;
    using DL_CreationAdapter::setVariableDouble;
    using DL_CreationAdapter::setVariableInt;
    using DL_CreationAdapter::setVariableString;
    using DL_CreationAdapter::setVariableVector;

    void processCodeValuePair(unsigned int codice, const std::string& valore) override;
    void setVariableString(const std::string& chiave, const std::string& valore, int) override;
    void setVariableDouble(const std::string& chiave, double valore, int) override;
    void setVariableInt(const std::string& chiave, int valore, int) override;
    void setVariableVector(const std::string& chiave, double x, double y, double, int) override;

    void addLayer(const DL_LayerData& d) override;
    void addLinetype(const DL_LinetypeData& d) override;
    void addLinetypeDash(double lunghezza) override;
    void addTextStyle(const DL_StyleData& d) override;
    void addBlock(const DL_BlockData& d) override;
    void endBlock() override;

    void addPoint(const DL_PointData& d) override;
    void addLine(const DL_LineData& d) override;
    void addArc(const DL_ArcData& d) override;
    void addCircle(const DL_CircleData& d) override;
    void addEllipse(const DL_EllipseData& d) override;
    void addPolyline(const DL_PolylineData& d) override;
    void addVertex(const DL_VertexData& d) override;
    void addSpline(const DL_SplineData& d) override;
    void addControlPoint(const DL_ControlPointData& d) override;
    void addFitPoint(const DL_FitPointData& d) override;
    void addKnot(const DL_KnotData& d) override;
    void addInsert(const DL_InsertData& d) override;
    void addTrace(const DL_TraceData& d) override;
    void addSolid(const DL_SolidData& d) override;
    void add3dFace(const DL_3dFaceData& d) override;
    void addText(const DL_TextData& d) override;
    void addMText(const DL_MTextData& d) override;
    void addMTextChunk(const std::string& testo) override;
    void addAttribute(const DL_AttributeData& d) override;
    void addDimAlign(const DL_DimensionData& d, const DL_DimAlignedData& e) override;
    void addDimLinear(const DL_DimensionData& d, const DL_DimLinearData& e) override;
    void addDimRadial(const DL_DimensionData& d, const DL_DimRadialData& e) override;
    void addDimDiametric(const DL_DimensionData& d, const DL_DimDiametricData& e) override;
    void addDimAngular(const DL_DimensionData& d, const DL_DimAngular2LData& e) override;
    void addDimAngular3P(const DL_DimensionData& d, const DL_DimAngular3PData& e) override;
    void addDimOrdinate(const DL_DimensionData& d, const DL_DimOrdinateData& e) override;
    void addLeader(const DL_LeaderData& d) override;
    void addLeaderVertex(const DL_LeaderVertexData& d) override;
    void addHatch(const DL_HatchData& d) override;
    void addHatchLoop(const DL_HatchLoopData& d) override;
    void addHatchEdge(const DL_HatchEdgeData& d) override;
    void addImage(const DL_ImageData& d) override;
    void linkImage(const DL_ImageDefData& d) override;
    void endEntity() override;
    void endSequence() override;

private:
    enum class Attesa { Niente, Polilinea, Spline, Leader, Tratteggio };

    Forma Nuova(Forma::Tipo tipo);
    void Metti(Forma&& f);
    void Chiudi();
    void ChiudiPolilinea();
    void ChiudiSpline();
    void ChiudiLeader();
    void ChiudiTratteggio();
    // A group's value as a number; 0 when it is none.
    static double Numero(const std::string& s);
    int IdLayer(const QString& nome);
    int TipoLinea(const std::string& nome) const;
    int Colore();
    int IndiceRgb(int rgb);
    Carattere StileTesto(const std::string& stile, double* altezzaFissa = nullptr) const;
    void Testo(const DL_TextData& d);
    void Quota(const DL_DimensionData& d, const std::vector<QPointF>& punti, double misura);
    QPointF Ocs(double x, double y) const;
    bool Specchio() const;

    DL_Dxf& dxf_;
    ListaVisualizzazione& out_;
    Decodifica decodifica_;
    Metrica metrica_;
    std::vector<Layer> layers_;
    QHash<QString, int> idLayer_;
    std::string ultimoLayer_ = "\x01", ultimaLinea_ = "\x01";
    int idUltimoLayer_ = 0, idUltimaLinea_ = -1;
    QHash<int, int> indiciRgb_;
    std::vector<std::vector<double>> tipiLinea_;
    std::vector<double> trattini_; // of the line type being read
    QHash<QString, int> idTipoLinea_;
    struct StileTesto_ {
        Carattere c;
        double altezza = 0;
    };
    QHash<QString, StileTesto_> stili_;
    QHash<QString, Blocco> blocchi_;
    std::vector<std::vector<Forma>> riserve_; // of dimensions
    const std::atomic<bool>* annulla_;
    // The entity whose groups are being read, and whether dxflib still sees them.
    std::string entita_;
    bool oltreOggetto_ = false;
    // Points and knots in the groups of the entity being read, and of the one just ended.
    struct Letti {
        size_t punti = 0, adattamento = 0, nodi = 0;
    } letti_, lettiChiusa_;
    QString blocco_;
    bool inBlocco_ = false;
    Espansore espansore_;
    // Header values.
    MisureQuote quote_;
    int stilePunti_ = 0;              // $PDMODE
    double dimensionePunti_ = 0;      // $PDSIZE: > 0 units, < 0 percent of the view, 0 five percent
    QPointF estremoMin_, estremoMax_; // the extents the file says it has
    double DimensionePunti() const;
    // Entities that arrive in several calls.
    Attesa attesa_ = Attesa::Niente;
    Forma forma_;
    bool lw_ = false;
    bool scartaPolilinea_ = false;
    double larghezza_ = 0; // of the polyline being read
    std::vector<Vertice> vertici_;
    int gradoSpline_ = 3;
    int flagSpline_ = 0;
    std::vector<double> nodi_, pesi_;
    std::vector<QPointF> controllo_, adattamento_;
    int frecciaLeader_ = 0;
    bool solido_ = false;
    double scalaMotivo_ = 1;
    std::string pezziMText_;
    ContornoTratteggio contorno_;
    // Pattern lines of the hatch being read, from its group codes.
    MotivoDaGruppi motivo_;
    // An entity read from its groups alone.
    EntitaGrezza grezzo_;
    void ChiudiGrezzo();
    void Tolleranza(Forma f);
    // A multileader, read from its groups: leader lines, landings, text.
    struct Richiamo {
        bool attivo = false;
        int sezione = 0; // 0 entity, 1 context, 2 leader, 3 leader line
        std::string layer, testo;
        int colore = 256;
        bool carta = false;
        struct Tratto {
            std::vector<QPointF> punti;
            bool freccia = true;
        };
        std::vector<Tratto> tratti;
        size_t primoDelRamo = 0;
        QPointF ultimo, dogleg;
        double lunghezzaDogleg = 0;
        bool haUltimo = false;
        QPointF posizione, direzione{1, 0};
        double altezza = 0, larghezza = 0, freccia = 0;
        int attacco = 1;
    } richiamo_;
    void LeggiRichiamo(unsigned int codice, const std::string& valore);
    void ChiudiRichiamo();
    // Images: definition handles and files.
    QHash<QString, int> idImmagine_;
    std::vector<QString> fileImmagine_;
    int IdImmagine(const std::string& handle);
};

} // namespace engine::dxf
