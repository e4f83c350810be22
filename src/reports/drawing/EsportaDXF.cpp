#include "reports/drawing/EsportaDXF.h"

#include "app/GestioneErrori.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "engine/DrawingEngine.h"
#include "engine/ScritturaFile.h"
#include "engine/UscitaDisegno.h"
#include "graphicdb/RecordGrafici.h"
#include "platform/Errore.h"
#include "platform/FileProvvisori.h"
#include "platform/MessageService.h"
#include "platform/TestiMessaggi.h"
#include "project/mProgetto.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPointF>
#include <QSet>
#include <vector>

namespace reports
{

namespace
{

// A polygon of the main drawing, read before the copy is changed.
struct PoligonoDXF {
    QString Id;
    std::vector<QPointF> Vertici;
};

double Numero(engine::DrawingEngine& dbc, const char* campo)
{
    return app::ValoreNumerico(dbc.DbcLeggiCampo(QLatin1String(campo)));
}

// Walks the entity records of the selected database.
template <class F> void PerOgniEntita(engine::DrawingEngine& dbc, F&& f)
{
    dbc.DbcCerca(QStringLiteral("E"));
    if (!dbc.DbcTrovato())
        return;
    for (; !dbc.DbcFineRecord() && dbc.DbcLeggiCampo("SECTION").trimmed() == "E"; dbc.DbcAvanza(1))
        f();
}

// A file copied through the checked writer: a failure gives its real
// cause (a full disk is error 61) naming the copy.
void CopiaFile(const QString& origine, const QString& copia)
{
    QFile sorgente(origine);
    if (!sorgente.open(QIODevice::ReadOnly))
        throw platform::Errore(
            platform::codici::FileNonTrovato,
            platform::TestoMessaggio(894, "Cannot read %1").arg(QDir::toNativeSeparators(origine)));
    engine::ScritturaFile f(copia, engine::ScritturaFile::Modo::Nuovo);
    qint64 posizione = 0;
    for (QByteArray blocco; !(blocco = sorgente.read(1 << 20)).isEmpty();) {
        f.Scrivi(posizione, blocco.constData(), size_t(blocco.size()));
        posizione += blocco.size();
    }
    if (sorgente.error() != QFileDevice::NoError)
        throw platform::Errore(
            platform::codici::FileNonTrovato,
            platform::TestoMessaggio(894, "Cannot read %1").arg(QDir::toNativeSeparators(origine)));
}

// The temporary copy "DXF" of the main graphic database; its files go when
// the export ends, whatever happened.
class CopiaTemporanea
{
public:
    explicit CopiaTemporanea(const QString& nome) : nome_(nome) { Rimuovi(); }
    ~CopiaTemporanea()
    {
        app::IgnoraErrori([this] { Rimuovi(); });
    }
    const QString& Nome() const { return nome_; }

    // The main database's files as they are now, released first so that
    // they hold every change.
    void Copia(const QString& principale)
    {
        engine::DrawingEngine dbc;
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(principale);
        dbc.DbcSelezionaDatabase(QString());
        for (const char* estensione : {".dbf", ".ndx"}) {
            QString origine = principale + QLatin1String(estensione);
            if (!QFile::exists(origine))
                origine = principale + QString::fromLatin1(estensione).toUpper();
            CopiaFile(origine, nome_ + QLatin1String(estensione));
        }
    }

private:
    void Rimuovi()
    {
        for (const char* estensione : {".dbf", ".ndx", ".DBF", ".NDX"})
            engine::ScritturaFile::Rimuovi(nome_ + QLatin1String(estensione));
    }
    QString nome_;
};

std::vector<PoligonoDXF> LeggiPoligoniDXF(const QString& principale)
{
    std::vector<PoligonoDXF> lista;
    engine::DrawingEngine dbc;
    dbc.DbcPrepara(1);
    dbc.DbcSelezionaDatabase(principale);
    PerOgniEntita(dbc, [&] {
        if (dbc.DbcLeggiCampo("DESCR").left(7).trimmed() == QLatin1String("POLYGON"))
            lista.push_back({dbc.DbcIDCorrente().trimmed(), {}});
    });
    for (PoligonoDXF& p : lista) {
        dbc.DbcCerca("P" + p.Id);
        if (!dbc.DbcTrovato())
            continue;
        for (; !dbc.DbcFineRecord() && dbc.DbcLeggiCampo("SECTION").trimmed() == "P" &&
               dbc.DbcIDCorrente().trimmed() == p.Id;
             dbc.DbcAvanza(1))
            p.Vertici.emplace_back(Numero(dbc, "VX1"), Numero(dbc, "VY1"));
    }
    dbc.DbcSelezionaDatabase(QString());
    return lista;
}

// The zone polygons of the copy in draw style 7, as the window shows zones
// outside the zone page.
void StileZone(const QString& fileLavoro, engine::DrawingEngine& copia)
{
    QStringList ids;
    {
        db::Database d(fileLavoro);
        db::Recordset rs(d, QStringLiteral("SELECT id_grafico FROM DatiZone ORDER BY ID"));
        for (; !rs.EOF_(); rs.MoveNext())
            ids << app::NonNullo(rs["id_grafico"].Valore()).toString().trimmed();
    }
    for (const QString& id : ids) {
        if (id.isEmpty() || !graphicdb::CercaEntitaEsatta(copia, id))
            continue;
        if (copia.DbcLeggiCampo("DESCR").left(7) == QLatin1String("POLYGON")) {
            copia.DbcScriviCampo("DESCR", QStringLiteral("POLYGON   7"));
            copia.DbcScriviCampo("ELINE", QStringLiteral("256"));
            copia.DbcScriviCampo("TEXT", QString());
        }
    }
}

// The names the export gives its own layer and blocks.
const QStringList& NomiDellEsportazione()
{
    static const QStringList nomi = {"CALIDORANE",  "CALIDORANA", "ATTACCO",
                                     "AEROTERMOSB", "PILASTRO",   "CENTRALE"};
    return nomi;
}

// Block and layer names of an imported background made fit for a DXF file,
// and renamed ("_1" added) where they are the export's own. Only name
// records: block contents keep their types and references.
void CorreggiNomiDXF(engine::DrawingEngine& copia)
{
    static const QString vietati = QStringLiteral(".,;()?/!%&[]+-*\\|^' ");
    QSet<QString> usati;
    std::vector<std::pair<int, QString>> nomi; // record number, name
    for (copia.DbcPrimoRecord(); !copia.DbcFineRecord(); copia.DbcAvanza(1)) {
        const QString sezione = copia.DbcLeggiCampo("SECTION").trimmed();
        if (sezione != QLatin1String("N") && sezione != QLatin1String("L"))
            continue;
        const QString nome = copia.DbcLeggiCampo("DESCR").trimmed();
        QString nuovo = nome;
        for (const QChar c : vietati)
            nuovo.replace(c, QChar('_'));
        usati.insert(nuovo.toUpper());
        nomi.push_back({copia.DbcPosizione(), nuovo});
        if (nuovo != nome)
            copia.DbcScriviCampo("DESCR", nuovo);
    }
    for (const auto& [record, nome] : nomi) {
        if (!NomiDellEsportazione().contains(nome, Qt::CaseInsensitive))
            continue;
        QString nuovo;
        for (int k = 1; nuovo.isEmpty() || usati.contains(nuovo.toUpper()); ++k)
            nuovo = QStringLiteral("%1_%2").arg(nome).arg(k);
        usati.insert(nuovo.toUpper());
        copia.DbcVaiARecord(record);
        copia.DbcScriviCampo("DESCR", nuovo);
    }
}

void DefinisciBlocchiDXF(engine::DrawingEngine& c, bool conSfondo)
{
    auto passo = [](const std::function<void()>& f) { app::IgnoraErrori(f); };
    auto contorno = [&](double m) {
        passo([&] { c.DbcAggiungiLinea(QString(), -m, -m, m, -m); });
        passo([&] { c.DbcAggiungiLinea(QString(), m, -m, m, m); });
        passo([&] { c.DbcAggiungiLinea(QString(), m, m, -m, m); });
        passo([&] { c.DbcAggiungiLinea(QString(), -m, m, -m, -m); });
    };
    passo([&] { c.DbcLayerCorrente(QStringLiteral("0")); });
    passo([&] { c.DbcIniziaBlocco(QStringLiteral("CALIDORANA")); });
    contorno(0.5);
    passo([&] { c.DbcChiudiBlocco(); });
    passo([&] { c.DbcIniziaBlocco(QStringLiteral("ATTACCO")); });
    passo([&] { c.DbcAggiungiCerchio(QString(), 0, 0, 0.05); });
    passo([&] { c.DbcScriviCampo("ECOLOR", QStringLiteral("0")); });
    passo([&] { c.DbcAggiungiPunto(QString(), 0, 0); });
    passo([&] { c.DbcScriviCampo("ECOLOR", QStringLiteral("0")); });
    passo([&] { c.DbcChiudiBlocco(); });
    passo([&] { c.DbcIniziaBlocco(QStringLiteral("AEROTERMOSB")); });
    contorno(0.5);
    passo([&] { c.DbcLayerCorrente(QStringLiteral("LINEEAEROTERMI")); });
    for (const double y : {-0.3, 0.0, 0.3}) {
        passo([&] { c.DbcAggiungiLinea(QString(), 0.6, y, 1.1, y); });
        passo([&] { c.DbcAggiungiLinea(QString(), -0.6, y, -1.1, y); });
    }
    passo([&] { c.DbcChiudiBlocco(); });
    if (conSfondo) {
        passo([&] { c.DbcIniziaBlocco(QStringLiteral("PILASTRO")); });
        contorno(0.25);
        passo([&] { c.DbcChiudiBlocco(); });
        passo([&] { c.DbcIniziaBlocco(QStringLiteral("CENTRALE")); });
        contorno(1);
        passo([&] { c.DbcAggiungiCerchio(QString(), 0, 1.1, 0.1); });
        passo([&] { c.DbcAggiungiPunto(QString(), 0, 1.1); });
        passo([&] { c.DbcChiudiBlocco(); });
        for (const char* stile : {"NUMERIANDATA", "NUMERIRITORNO"})
            passo([&] {
                c.DbcCreaStileTesto(QLatin1String(stile), QStringLiteral("Arial"), 400, 0, 1);
            });
    }
    passo([&] {
        c.DbcCreaStileTesto(QStringLiteral("NUMERICALID"), QStringLiteral("Arial"), 400, 0, 1);
    });
}

// One entity of the project read on `da`, added to the copy: the listed
// block references as their blocks, lines and circles and points as they
// are, texts centred in the style "NUMERICALID". Polygons come from the
// list; other block references are not copied.
void CopiaEntita(engine::DrawingEngine& da, engine::DrawingEngine& copia,
                 const std::vector<std::pair<QString, QString>>& blocchi, const QString& ruotato,
                 const QHash<QString, QString>& lineeLayer)
{
    const QString descr = da.DbcLeggiCampo("DESCR");
    auto n = [&](const char* campo) { return Numero(da, campo); };
    // A line keeps the line type it is drawn with (its layer's, when it has none).
    auto linea = [&] {
        QString tipo = da.DbcLeggiCampo("ELINE").trimmed();
        if (tipo.isEmpty() || tipo == QLatin1String("256"))
            tipo = lineeLayer.value(da.DbcLeggiCampo("LAYER").trimmed(), QStringLiteral("0"));
        copia.DbcScriviCampo("ELINE", tipo);
    };
    if (descr.left(6).trimmed() == QLatin1String("INSERT")) {
        const QString id = descr.mid(6).trimmed();
        for (const auto& [idBlocco, nome] : blocchi)
            if (!idBlocco.trimmed().isEmpty() && id == idBlocco.trimmed()) {
                const double rotazione = nome == ruotato || nome == QLatin1String("PILASTRO") ||
                                                 nome == QLatin1String("CENTRALE")
                                             ? n("RAD")
                                             : 0;
                copia.DbcInserisciBlocco(QString(), nome, n("VX1"), n("VY1"), n("VX2"), n("VY2"),
                                         rotazione, QString());
                return;
            }
    } else if (descr.left(6).trimmed() == QLatin1String("LINE")) {
        copia.DbcAggiungiLinea(QString(), n("VX1"), n("VY1"), n("VX2"), n("VY2"));
        copia.DbcScriviCampo("ECOLOR", da.DbcLeggiCampo("ECOLOR"));
        linea();
    } else if (descr.left(6).trimmed() == QLatin1String("CIRCLE")) {
        copia.DbcAggiungiCerchio(QString(), n("VX1"), n("VY1"), n("RAD"));
        copia.DbcScriviCampo("ECOLOR", da.DbcLeggiCampo("ECOLOR"));
        linea();
    } else if (descr.trimmed() == QLatin1String("POINT")) {
        copia.DbcAggiungiPunto(QString(), n("VX1"), n("VY1"));
    } else if (descr.left(4) == QLatin1String("TEXT")) {
        copia.DbcStileCorrente(QStringLiteral("NUMERICALID"));
        copia.DbcAggiungiTesto(QString(), n("VX1"), n("VY1"), QStringLiteral("C"), n("RAD"), 0,
                               n("VX2"), da.DbcLeggiCampo("TEXT"));
    }
}

// The entities of a project database put into the copy on "CALIDORANE".
void CopiaSuCalidorane(const QString& nomeDB, engine::DrawingEngine& copia,
                       const std::vector<std::pair<QString, QString>>& blocchi,
                       const QString& ruotato)
{
    copia.DbcLayerCorrente(QStringLiteral("CALIDORANE"));
    engine::DrawingEngine da;
    da.DbcPrepara(1);
    da.DbcSelezionaDatabase(nomeDB);
    // A block the window holds no id of is found by its name.
    std::vector<std::pair<QString, QString>> ids = blocchi;
    for (auto& [id, nome] : ids)
        if (id.trimmed().isEmpty())
            id = graphicdb::IdBloccoPerNome(da, nome);
    QHash<QString, QString> lineeLayer;
    da.DbcCerca(QStringLiteral("L"));
    for (; da.DbcTrovato() && !da.DbcFineRecord() && da.DbcLeggiCampo("SECTION").trimmed() == "L";
         da.DbcAvanza(1))
        lineeLayer.insert(da.DbcIDCorrente().trimmed(), da.DbcLeggiCampo("ELINE").trimmed());
    PerOgniEntita(da, [&] { CopiaEntita(da, copia, ids, ruotato, lineeLayer); });
    da.DbcSelezionaDatabase(QString());
}

void DisegnaPoligoniDXF(engine::DrawingEngine& copia, const std::vector<PoligonoDXF>& lista)
{
    copia.DbcLayerCorrente(QStringLiteral("CALIDORANE"));
    for (const PoligonoDXF& p : lista) {
        if (p.Vertici.empty())
            continue;
        copia.DbcIniziaPoligono(QString(), 7, QString());
        for (const QPointF& v : p.Vertici)
            copia.DbcAggiungiVertice(v.x(), v.y());
    }
}

bool ChiediSfondo(const project::mProgetto& p)
{
    if (p.GetNomeFileSfondo().trimmed().isEmpty() || p.GetOpzioneSfondo() != 3)
        return false;
    return platform::MsgBox(app::CaricaTesto(756), platform::Pulsanti::SiNo,
                            platform::Icona::Domanda, app::CaricaTesto(70)) == platform::rSi;
}

// The export itself, its working copy at `nome` (without extension).
void Esporta(project::mProgetto& p, const QString& percorso, bool conSfondo, const QString& nome)
{
    CopiaTemporanea copia(nome);
    const std::vector<PoligonoDXF> poligoni = LeggiPoligoniDXF(p.NomeDBGraficoMAIN);
    copia.Copia(p.NomeDBGraficoMAIN);
    engine::DrawingEngine appoggio;
    // Nothing in the copy outlives the export: no need to sync it.
    appoggio.DbcImpostaDurevole(copia.Nome(), false);
    appoggio.DbcPrepara(1);
    appoggio.DbcSelezionaDatabase(copia.Nome());
    StileZone(p.NomeFileLavoro(), appoggio);
    if (conSfondo) {
        engine::UscitaDisegno(appoggio).DbcImportaDisegno(p.GetNomeFileSfondo());
        CorreggiNomiDXF(appoggio);
    }
    appoggio.DbcCreaLayer(QStringLiteral("CALIDORANE"), 7, 2);
    DefinisciBlocchiDXF(appoggio, conSfondo);
    CopiaSuCalidorane(p.NomeDBGraficoCALID, appoggio,
                      {{p.IDBloccoCalidorana, QStringLiteral("CALIDORANA")},
                       {p.IDBloccoAttacco, QStringLiteral("ATTACCO")},
                       {p.IDBloccoUSP, QStringLiteral("AEROTERMOSB")}},
                      QStringLiteral("AEROTERMOSB"));
    if (conSfondo) {
        CopiaSuCalidorane(p.NomeDBGraficoMAIN, appoggio,
                          {{p.IDBloccoPilastro, QStringLiteral("PILASTRO")},
                           {p.IDBloccoCentrale, QStringLiteral("CENTRALE")}},
                          QString());
        DisegnaPoligoniDXF(appoggio, poligoni);
    }
    // A dash of the pipes' line types 5 cm long, as a drawing at 1:100 shows it.
    const double trattino = p.Unita > 0 ? p.Unita * 0.05 : 1;
    engine::UscitaDisegno(appoggio).DbcEsportaDXF(percorso, trattino);
    appoggio.DbcSelezionaDatabase(QString());
}

} // namespace

void EsportaDXF(project::mProgetto& p, const QString& percorso)
{
    const bool conSfondo = ChiediSfondo(p);
    // The working copy stays out of the project folder, in a folder of this
    // process's own: an export cut short leaves nothing among the project's
    // files, and the next one, or the program's next start, removes it.
    std::unique_ptr<platform::CartellaProvvisoria> lavoro;
    try {
        lavoro =
            std::make_unique<platform::CartellaProvvisoria>(QStringLiteral("esportazione-dxf"));
        Esporta(p, percorso, conSfondo, lavoro->FilePath(QStringLiteral("DXF")));
    } catch (const platform::Errore& e) {
        // A failure of the working copy (made, copied, written) names its folder.
        if (!lavoro || e.Descrizione().contains(lavoro->Percorso()))
            throw ErroreCopiaDiLavoro(e, QDir::toNativeSeparators(QDir::tempPath()));
        throw;
    }
}

} // namespace reports
