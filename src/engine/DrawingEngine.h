#pragma once

#include "engine/StatoMotore.h"

#include <QObject>
#include <QString>
#include <map>
#include <memory>

namespace engine
{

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

signals:
    void aggiornamentoRichiesto();

private:
    DatabaseGrafico& Selezionato(const char* operazione);
    void Rilascia();
    void Posiziona(uint32_t numero);
    uint32_t NuovaEntita(const QString& chiave, const QString& tipo);
    QString IdLayerCorrente(DatabaseGrafico& db) const;

    StatoMotore stato_;
    // Databases this engine has used, kept open between selections.
    std::map<QString, std::shared_ptr<DatabaseGrafico>> aperti_;
};

} // namespace engine
