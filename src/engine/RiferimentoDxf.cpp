#include "engine/RiferimentoDxf.h"

#include "platform/Errore.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTransform>
#include <cmath>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#include <vector>

namespace engine
{

namespace
{

constexpr int kFormatoNonValido = 321;
constexpr int kProfonditaBlocchi = 8;
constexpr int kSegmentiArco = 32;
// Work allowed for expanding a plan (shapes made plus block copies placed):
// arrays of blocks nested in each other could ask for millions of millions.
constexpr qint64 kPassiMassimi = 2'000'000;

struct Pezzo {
    Primitiva p;                // coordinates in the block (or model space)
    std::vector<QPointF> punti; // polyline vertices
    QString testo;
    QString blocco; // insert: block name
    double sx = 1, sy = 1;
    int colonne = 1, righe = 1;
    double passoC = 0, passoR = 0;
    bool chiusa = false;
    bool inserimento = false;
};

class Lettore : public DL_CreationAdapter
{
public:
    std::vector<Pezzo> modello;
    QHash<QString, std::vector<Pezzo>> blocchi;
    QHash<QString, int> idLayer;
    ListaVisualizzazione* out = nullptr;

    void addLayer(const DL_LayerData& d) override
    {
        const QString nome = QString::fromStdString(d.name);
        const int id = Layer(nome);
        const int colore = std::abs(attributes.getColor());
        out->layers[id].colore = colore >= 1 && colore <= 255 ? colore : 7;
    }
    void addBlock(const DL_BlockData& d) override
    {
        blocco_ = QString::fromStdString(d.name);
        inBlocco_ = true;
        blocchi[blocco_];
    }
    void endBlock() override { inBlocco_ = false; }
    void addPoint(const DL_PointData& d) override
    {
        Pezzo z = Nuovo(Primitiva::Punto);
        z.p.a = QPointF(d.x, d.y);
        Metti(std::move(z));
    }
    void addLine(const DL_LineData& d) override
    {
        Pezzo z = Nuovo(Primitiva::Linea);
        z.p.a = QPointF(d.x1, d.y1);
        z.p.b = QPointF(d.x2, d.y2);
        Metti(std::move(z));
    }
    void addArc(const DL_ArcData& d) override
    {
        Pezzo z = Nuovo(Primitiva::Linea);
        if (!std::isfinite(d.angle1) || !std::isfinite(d.angle2))
            return;
        // Angles beyond one turn are the same angles within it.
        double a1 = std::fmod(d.angle1, 360), a2 = std::fmod(d.angle2, 360);
        while (a2 <= a1)
            a2 += 360;
        for (int i = 0; i <= kSegmentiArco; ++i) {
            const double a = (a1 + (a2 - a1) * i / kSegmentiArco) * M_PI / 180;
            z.punti.emplace_back(d.cx + d.radius * std::cos(a), d.cy + d.radius * std::sin(a));
        }
        Metti(std::move(z));
    }
    void addCircle(const DL_CircleData& d) override
    {
        Pezzo z = Nuovo(Primitiva::Cerchio);
        z.p.a = QPointF(d.cx, d.cy);
        z.p.r = std::abs(d.radius);
        Metti(std::move(z));
    }
    void addPolyline(const DL_PolylineData& d) override
    {
        Pezzo z = Nuovo(Primitiva::Linea);
        z.chiusa = d.flags & 1;
        polilinea_ = std::move(z);
        inPolilinea_ = true;
    }
    void addVertex(const DL_VertexData& d) override
    {
        if (inPolilinea_)
            polilinea_.punti.emplace_back(d.x, d.y);
    }
    void endSequence() override { Chiudi(); }
    void endEntity() override
    {
        // A LWPOLYLINE brings its vertices with it and ends here; a POLYLINE
        // ends without vertices and waits for its VERTEX entities and SEQEND.
        if (!inPolilinea_ || attesaSeqend_)
            return;
        if (polilinea_.punti.empty())
            attesaSeqend_ = true;
        else
            Chiudi();
    }
    void addInsert(const DL_InsertData& d) override
    {
        Pezzo z = Nuovo(Primitiva::Linea);
        z.inserimento = true;
        z.blocco = QString::fromStdString(d.name);
        z.p.a = QPointF(d.ipx, d.ipy);
        z.sx = d.sx;
        z.sy = d.sy;
        z.p.rotazione = d.angle;
        z.colonne = std::clamp(d.cols, 1, 1000);
        z.righe = std::clamp(d.rows, 1, 1000);
        z.passoC = d.colSp;
        z.passoR = d.rowSp;
        Metti(std::move(z));
    }
    void addText(const DL_TextData& d) override
    {
        Pezzo z = Nuovo(Primitiva::Testo);
        z.p.a = QPointF(d.ipx, d.ipy);
        z.p.r = d.height;
        z.p.rotazione = d.angle;
        z.p.giustificazione = d.hJustification == 1 ? 'C' : 'L';
        z.testo = QString::fromStdString(d.text);
        Metti(std::move(z));
    }
    void addMText(const DL_MTextData& d) override
    {
        Pezzo z = Nuovo(Primitiva::Testo);
        z.p.a = QPointF(d.ipx, d.ipy);
        z.p.r = d.height;
        z.p.rotazione = d.angle * 180 / M_PI;
        z.testo = QString::fromStdString(d.text).section(QStringLiteral("\\P"), 0, 0);
        Metti(std::move(z));
    }

    void Fine() { Chiudi(); }

private:
    int Layer(const QString& nome)
    {
        auto it = idLayer.find(nome);
        if (it != idLayer.end())
            return *it;
        const int id = int(idLayer.size());
        idLayer.insert(nome, id);
        out->layers[id].nome = nome;
        return id;
    }
    Pezzo Nuovo(Primitiva::Tipo tipo)
    {
        Chiudi(); // a polyline left open by a broken file ends here
        Pezzo z;
        z.p.tipo = tipo;
        z.p.layer = Layer(QString::fromStdString(attributes.getLayer()));
        z.p.colore = attributes.getColor();
        return z;
    }
    void Metti(Pezzo&& z)
    {
        if (inBlocco_)
            blocchi[blocco_].push_back(std::move(z));
        else
            modello.push_back(std::move(z));
    }
    void Chiudi()
    {
        if (!inPolilinea_)
            return;
        inPolilinea_ = false;
        attesaSeqend_ = false;
        if (polilinea_.punti.size() >= 2) {
            if (polilinea_.chiusa)
                polilinea_.punti.push_back(polilinea_.punti.front());
            Metti(std::move(polilinea_));
        }
        polilinea_ = Pezzo();
    }

    QString blocco_;
    bool inBlocco_ = false;
    Pezzo polilinea_;
    bool inPolilinea_ = false;
    bool attesaSeqend_ = false;
};

class Espansore
{
public:
    Espansore(const Lettore& l, ListaVisualizzazione& out) : l_(l), out_(out) {}

    void Espandi(const std::vector<Pezzo>& pezzi, const QTransform& m, double scala,
                 double rotazione, int coloreBlocco, int profondita)
    {
        for (const Pezzo& z : pezzi) {
            if (profondita > 0 && ++passi_ > kPassiMassimi)
                return;
            int colore = z.p.colore;
            if (colore == 256 || colore < 0)
                colore = out_.layers.value(z.p.layer).colore;
            else if (colore == 0)
                colore = coloreBlocco;
            if (colore < 1 || colore > 255)
                colore = 7;
            if (z.inserimento) {
                if (profondita >= kProfonditaBlocchi)
                    continue;
                const auto it = l_.blocchi.constFind(z.blocco);
                if (it == l_.blocchi.constEnd())
                    continue;
                for (int c = 0; c < z.colonne && passi_ <= kPassiMassimi; ++c)
                    for (int r = 0; r < z.righe && ++passi_ <= kPassiMassimi; ++r) {
                        QTransform t;
                        t.translate(z.p.a.x(), z.p.a.y());
                        t.rotate(z.p.rotazione);
                        t.translate(c * z.passoC, r * z.passoR);
                        t.scale(z.sx, z.sy);
                        Espandi(*it, t * m, scala * std::sqrt(std::abs(z.sx * z.sy)),
                                rotazione + z.p.rotazione, colore, profondita + 1);
                    }
                continue;
            }
            Primitiva p = z.p;
            p.colore = colore;
            p.record = 0;
            p.daBlocco = profondita > 0;
            if (!z.punti.empty()) {
                if (profondita > 0)
                    passi_ += qint64(z.punti.size());
                for (size_t i = 1; i < z.punti.size(); ++i) {
                    p.a = m.map(z.punti[i - 1]);
                    p.b = m.map(z.punti[i]);
                    out_.primitive.push_back(p);
                }
                continue;
            }
            p.a = m.map(p.a);
            p.b = m.map(p.b);
            p.r = std::abs(p.r * scala);
            if (p.tipo == Primitiva::Testo) {
                p.rotazione += rotazione;
                p.testo = int(out_.testi.size());
                out_.testi.push_back(z.testo);
            }
            out_.primitive.push_back(p);
        }
    }

private:
    const Lettore& l_;
    ListaVisualizzazione& out_;
    qint64 passi_ = 0;
};

} // namespace

std::shared_ptr<ListaVisualizzazione> LeggiRiferimentoDxf(const QString& file)
{
    const QFileInfo info(file);
    if (file.trimmed().isEmpty() || !info.isFile())
        throw platform::Errore(platform::codici::FileNonTrovato,
                               QStringLiteral("Background file not found: %1").arg(file));
    if (info.suffix().compare("dwg", Qt::CaseInsensitive) == 0)
        throw platform::Errore(kFormatoNonValido,
                               QStringLiteral("DWG drawings cannot be read. Save the plan as a DXF "
                                              "file and choose that file: %1")
                                   .arg(file));
    {
        // A DXF begins with a group code line: "0" (or "999" for a comment).
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            throw platform::Errore(platform::codici::PermessoNegato,
                                   QStringLiteral("Cannot read %1").arg(file));
        const QByteArray inizio = f.read(64).trimmed();
        if (!(inizio.startsWith("0") || inizio.startsWith("999")))
            throw platform::Errore(kFormatoNonValido,
                                   QStringLiteral("%1 is not a DXF drawing").arg(file));
    }
    auto out = std::make_shared<ListaVisualizzazione>();
    Lettore lettore;
    lettore.out = out.get();
    DL_Dxf dxf;
    if (!dxf.in(QFile::encodeName(file).toStdString(), &lettore))
        throw platform::Errore(kFormatoNonValido, QStringLiteral("Cannot read %1").arg(file));
    lettore.Fine();
    Espansore(lettore, *out).Espandi(lettore.modello, QTransform(), 1.0, 0.0, 7, 0);
    out->Completa();
    return out;
}

} // namespace engine
