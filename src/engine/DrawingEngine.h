#pragma once

#include "engine/BandeParallele.h"
#include "engine/FormeEvidenziate.h"
#include "engine/RiferimentoDxf.h"
#include "engine/ScenaDisegno.h"
#include "engine/StatoMotore.h"
#include "engine/StatoVista.h"

#include <QCursor>
#include <QDateTime>
#include <QObject>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <atomic>
#include <functional>
#include <map>
#include <memory>

namespace engine
{

class VistaDisegno;

// The drawing component of a window (or a hidden one): graphic databases
// reached through numbered-style operations under their historic names.
class DrawingEngine : public QObject
{
    Q_OBJECT
public:
    explicit DrawingEngine(QObject* parent = nullptr);
    ~DrawingEngine() override;

    const StatoMotore& Stato() const { return stato_; }

    // Databases.
    void DbcPrepara(int modo);
    void DbcSelezionaDatabase(const QString& nome);
    void DbcCreaDatabase(const QString& nome, int opzione);
    // A database that holds nothing that cannot be made again may be
    // released without syncing its files (see DatabaseGrafico::Durevole).
    void DbcImpostaDurevole(const QString& nome, bool durevole);
    // A database found unreadable: selecting or making it again is refused
    // with the text (DisegnoIlleggibile) until an empty text lifts the mark.
    void DbcSegnaIlleggibile(const QString& nome, const QString& rifiuto);
    bool DbcIlleggibile(const QString& nome) const;
    // Writes every database this engine has open (also done on release).
    void SalvaTutto();

    // Records.
    void DbcCerca(const QString& chiave);
    int DbcTrovato() const;
    int DbcFineRecord() const;
    void DbcAvanza(int passi);
    void DbcPrimoRecord();
    void DbcPrimoFisico();
    int DbcNumeroRecord() const;
    int DbcPosizione() const;
    void DbcVaiARecord(int numero);
    QString DbcLeggiCampo(const QString& campo) const;
    void DbcScriviCampo(const QString& campo, const QString& valore);
    void DbcCancellaRecord();
    QString DbcIDCorrente() const;
    void DbcAggiorna();

    // Settings for new entities.
    void DbcCreaLayer(const QString& nome, int colore, int tipoLinea);
    void DbcLayerCorrente(const QString& nome);
    void DbcColoreCorrente(int colore);
    void DbcLineaCorrente(int tipoLinea);
    void DbcCreaStileTesto(const QString& nome, const QString& font, int peso, int corsivo,
                           double larghezza);
    void DbcStileCorrente(const QString& nome);

    // New entities. An empty key gives a new engine id; another key is the
    // id itself (temporary records, or a further record of an entity).
    void DbcIniziaBlocco(const QString& nome);
    void DbcChiudiBlocco();
    void DbcAggiungiPunto(const QString& chiave, double x, double y);
    void DbcAggiungiLinea(const QString& chiave, double x1, double y1, double x2, double y2);
    void DbcAggiungiCerchio(const QString& chiave, double x, double y, double raggio);
    void DbcAggiungiTesto(const QString& chiave, double x, double y, const QString& giustificazione,
                          double altezza, double parametro, double rotazione, const QString& testo);
    void DbcInserisciBlocco(const QString& chiave, const QString& blocco, double x, double y,
                            double scalaX, double scalaY, double rotazione,
                            const QString& attributi);
    void DbcIniziaPoligono(const QString& a, int stile, const QString& b);
    void DbcAggiungiVertice(double x, double y);

    // Display passes.
    void DbcModoVista(int modo);
    void DbcRigenera();
    void DbcNascondiLayer(const QString& nome);
    void DbcMostraLayer(const QString& nome);
    void DbcRidisegna();

    // Feedback and marks.
    void DbcDisegnaXor(const QString& chiave, int codice);
    void DbcEvidenzia(const QString& id, int codice);

    // Hit search.
    void DbcApertura(int pixel);
    void DbcCercaInPunto(double& x, double& y, int dopoRecord);
    void DbcImpostaRegione(const QString& idPoligono);
    void DbcCercaInRegione(int modo, int dopoRecord);

    // Interaction. A pick returns in DbcTastoUscita 13 (accepted with a
    // click or Enter), 27 (Esc, or the view closed) or 2 (right click).
    void DbcChiediPunto(const QString& prompt, double& x, double& y);
    void DbcChiediSecondoPunto(const QString& prompt, double& x2, double& y2, double x1, double y1,
                               int modo);
    int DbcTastoUscita() const;
    void DbcImpostaCursore(const QString& nome, const QCursor& cursore, int modo);
    void DbcZoom(int codice);
    void DbcLeggiVista(double& x1, double& y1, double& x2, double& y2, double& larghezza,
                       double& altezza) const;
    void DbcImpostaVista(double x1, double y1, double x2, double y2);
    void DbcLeggiPalette(int indice, int& r, int& g, int& b) const;
    void DbcScriviPalette(int indice, int r, int g, int b);
    void DbcOpzioneIniziale(int opzione);
    void DbcParametriIniziali(double a, int b, int c);

    // Backgrounds.
    void DbcColoreRaster(int r, int g, int b);
    void DbcCreaRasterVuoto(int larghezza, int altezza);
    void DbcCalibraRaster(double px1, double py1, double x1, double y1, double px2, double py2,
                          double x2, double y2);
    void DbcCaricaSfondoRaster(const QString& file);
    int DbcApriFileSfondo(const QString& file);
    int DbcLarghezzaRaster(int handle) const;
    int DbcAltezzaRaster(int handle) const;
    void DbcEstremoMin(int handle, double& x, double& y) const;
    void DbcEstremoMax(int handle, double& x, double& y) const;
    void DbcChiudiFileSfondo(int handle);
    void DbcAllegaRiferimento(const QString& a, const QString& file, const QString& nome,
                              QObject* oggetto = nullptr);
    void DbcMostraSfondoRaster(int mostra);
    void DbcMostraRiferimento(const QString& nome, int mostra);
    // What the caller should tell the user about the last vector plan: why
    // DbcApriFileSfondo gave -1, or that the plan is shown only up to the
    // shape budget or without some of its contents (codiciDxf), with what
    // was left out. Each is given once per file version; number 0 when there
    // is nothing to tell.
    struct AvvisoSfondo {
        int numero = 0;
        QString descrizione;
        OmissioniDxf omissioni;
    };
    AvvisoSfondo PrendiAvvisoSfondo();
    // The texts of the progress dialog of a plan that takes long to load.
    void TestiCaricamento(const QString& etichetta, const QString& annulla);

    // The view: made on request (hidden engines have none).
    VistaDisegno* CreaVista(QWidget* parent = nullptr);
    VistaDisegno* Vista() const;
    const StatoVista& StatoDellaVista() const { return sv_; }
    // Paints the whole scene for a device of that size.
    // The drawing itself is kept as an image: a write paints again only the
    // parts it changed, a new window paints it again whole (in bands on a few
    // threads); feedback images and highlights go over it on every paint.
    void DisegnaScena(QPainter& p, const QSize& dimensione, bool usaCopia = true);
    // The same without waiting after a zoom or a pan: the kept image is shown
    // moved and scaled at once, and the sharp one is painted meanwhile and
    // shown when ready (the view repaints then).
    void DisegnaScenaSubito(QPainter& p, const QSize& dimensione);
    // Waits for the sharp image being painted and keeps it; false when none was.
    bool CompletaResa();
    // Brings the kept image in step after writes and returns the pixels to
    // show again (all of them when the image must be painted whole).
    QRegion PortaVistaAlPasso(const QSize& dimensione, qreal dpr = 1.0);
    // The display list of a database, rebuilt when the database changed.
    std::shared_ptr<ListaVisualizzazione> Lista(const std::shared_ptr<DatabaseGrafico>& db);
    // The shapes of the highlighted entities, one list a database, kept
    // between paints while the writes leave them as they are.
    const std::vector<std::shared_ptr<ListaVisualizzazione>>& ListeEvidenziate() const
    {
        return evidenze_.Liste(sv_.evidenziati, sv_.versioneEvidenziati);
    }
    // Called by the view.
    void NotaDimensione(const QSize& pixel);
    void NotaMouse(int evento, int pulsante, int shift, const QPointF& mondo);

signals:
    void aggiornamentoRichiesto();
    void MouseDown(int pulsante, int shift, double x, double y);
    void MouseUp(int pulsante, int shift, double x, double y);
    void MouseMove(int pulsante, int shift, double x, double y);

private:
    DatabaseGrafico& Selezionato(const char* operazione);
    void Rilascia();
    void Posiziona(uint32_t numero);
    uint32_t NuovaEntita(const QString& chiave, const QString& tipo);
    QString IdLayerCorrente(DatabaseGrafico& db) const;

    void Ridisegna();
    void NuovaFinestra(const QRectF& r, bool ricorda);
    QRectF Estensione();
    double Tolleranza() const;
    int Scegli(int modo, const QPointF& primo, QPointF& punto);

    StatoMotore stato_;
    StatoVista sv_;
    QPointer<VistaDisegno> vista_;
    struct ListaDi {
        std::weak_ptr<DatabaseGrafico> db;
        std::shared_ptr<ListaVisualizzazione> lista;
    };
    std::map<const DatabaseGrafico*, ListaDi> liste_;
    struct FileSfondo {
        QSize dimensione;
        QRectF estensione;
    };
    std::map<int, FileSfondo> fileSfondo_;
    // The kept image of the drawing and what it shows.
    ScenaDisegno Istantanea(const QSize& dimensione, qreal dpr);
    void Sovrapposizioni(QPainter& p, const QSize& dimensione);
    QRect ZonaSovrapposizioni(const QTransform& m) const;
    QRect sovrapposte_; // where the last paint put feedback images and highlights
    mutable FormeEvidenziate evidenze_;
    bool ridisegnoInAttesa_ = false;
    void PortaCopiaAlPasso(const ScenaDisegno& s);
    void DipingiInBande(QImage& img, const ScenaDisegno& s, std::function<void()> fine);
    // `libera`: an image whose pixels the new one may take (null: none).
    void AvviaResa(ScenaDisegno s, QImage libera = {});
    void ResaPronta(uint64_t turno);
    void FermaResa();
    BandeParallele& Bande();
    struct Copia {
        QImage immagine;
        ScenaDisegno scena;
        // Kept at fewer colours as the preview of a moved view while its sharp
        // image is painted; never shown as sharp again.
        bool anteprima = false;
    };
    // Gives back the image it replaced (null when it replaced none).
    QImage RiduciAdAnteprima();
    Copia copia_;
    Copia resa_; // being painted
    bool resaInCorso_ = false;
    uint64_t turnoResa_ = 0;
    std::atomic<bool> annulla_{false};
    std::unique_ptr<BandeParallele> bande_;
    CacheTesti cacheTesti_; // this thread's
    int prossimoHandle_ = 1;
    struct PianoLetto {
        QString file;
        QDateTime modifica;
        qint64 dimensione = -1;
        std::shared_ptr<ListaVisualizzazione> lista;
    } pianoLetto_;
    // The raster last read: a redraw that lays the same unchanged file again
    // reuses it (same pixels, same cache key, so the kept image stays valid).
    struct RasterLetto {
        QString file;
        QDateTime modifica;
        qint64 dimensione = -1;
        QImage immagine;
    } rasterLetto_;
    std::shared_ptr<ListaVisualizzazione> LeggiPiano(const QString& file);
    void Avvisa(const QString& file, int numero, const QString& descrizione,
                const OmissioniDxf& omissioni = {});
    AvvisoSfondo avviso_;
    QString chiaveAvviso_;
    QStringList avvisiDati_;
    QString testoCaricamento_ = QStringLiteral("Loading the plan...");
    QString testoAnnulla_ = QStringLiteral("Cancel");
    bool inScelta_ = false;
    // Databases this engine has used, kept open between selections.
    std::map<QString, std::shared_ptr<DatabaseGrafico>> aperti_;
};

} // namespace engine
