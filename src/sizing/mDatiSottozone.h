#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QLabel;
class QTableView;

namespace buttonbar
{
class sdBar;
}
namespace db
{
class DataControl;
}

namespace sizing
{

class ModelloSottozone;

// What the sub-zone dialog asks of the project window: the definition of
// the sub-zones on the drawing.
class ProgettoSottozone
{
public:
    virtual ~ProgettoSottozone() = default;
    virtual bool DefinisciSottozone(qint32 IDZona, qint32 IDCalid, const QString& IDGraficoZona,
                                    qint16 Orientamento) = 0;
};

// What it asks of the strip data dialog that opened it.
class DatiCalidSottozone
{
public:
    virtual ~DatiCalidSottozone() = default;
    // Marks the strip row for recalculation.
    virtual void SettaModificato() = 0;
    // Closes the strip data dialog (the designer goes to the drawing).
    virtual void ChiudiPerDisegno() = 0;
};

// The sub-zone dialog of a D-series strip row: the zone's sub-zones
// (DatiSottozone) listed, added, deleted and edited in place, checked when
// the dialog closes; or handed over to the drawing.
class mDatiSottozone : public QDialog
{
    Q_OBJECT
public:
    explicit mDatiSottozone(QWidget* parent = nullptr);
    ~mDatiSottozone() override;

    // 1: the sub-zones follow the zone's LatoX, any other value its LatoY.
    void SetOrientamento(qint16 o) { orientamento_ = o; }
    void SetVerso(qint16 v) { verso_ = v; }
    void SetProgetto(ProgettoSottozone* progetto) { progetto_ = progetto; }
    void SetDatiCalid(DatiCalidSottozone* datiCalid) { datiCalid_ = datiCalid; }
    void SetNomeProgetto(const QString& percorso) { nomeProgetto_ = percorso; }
    bool ChiusoConOK() const { return chiusoConOK_; }
    double LunghTotCalid() const { return lunghTotCalid_; }
    bool ModificatoDati() const { return modificatoDati_; }
    void SetModificatoDati(bool v) { modificatoDati_ = v; }
    qint32 IDZona() const { return idZona_; }
    void SetIDZona(qint32 id) { idZona_ = id; }
    qint32 IDCalid() const { return idCalid_; }
    void SetIDCalid(qint32 id) { idCalid_ = id; }

    // Loads the dialog once; exec() loads it when the caller has not.
    void Form_Load();
    int exec() override;
    // Shows the dialog modally (tests replace it; nullptr restores exec).
    static int Esegui(mDatiSottozone& dialogo);
    static void ImpostaEsecuzione(std::function<int(mDatiSottozone&)> esecuzione);
    void reject() override;
    void tlbOpzioni_BtnClick(int indice);

    // The check of the list (it also works out LunghTotCalid); its
    // messages are shown. Throws a database failure.
    bool ControllaSottozone();

    buttonbar::sdBar* tlbOpzioni = nullptr;
    QLabel* lblNumeroZona = nullptr;
    QLabel* lblDescrizioneZona = nullptr;
    QLabel* lblLatoXZona = nullptr;
    QLabel* lblLatoYZona = nullptr;
    QCheckBox* chkMostraSuddiv = nullptr;
    QTableView* grdSottozone = nullptr;
    db::DataControl& dbDatiSottozone() { return *dbDatiSottozone_; }
    ModelloSottozone& Modello() { return *modello_; }

private:
    void CreaControlli();
    void PreparaBarra();
    void Esci();
    void Nuova();
    void Elimina();
    void DaDisegno();
    // Closing: the check (unless told not to), then the strip row marked.
    bool Chiusura();
    void Avviso(const QString& testo);

    qint16 orientamento_ = 1;
    qint16 verso_ = 0;
    ProgettoSottozone* progetto_ = nullptr;
    DatiCalidSottozone* datiCalid_ = nullptr;
    QString nomeProgetto_;
    bool chiusoConOK_ = false;
    double lunghTotCalid_ = 0;
    bool modificatoDati_ = false;
    qint32 idZona_ = 0;
    qint32 idCalid_ = 0;
    bool daControllare_ = true;
    bool controlloFallito_ = false;
    bool chiusa_ = false;
    bool caricata_ = false; // loaded once: a second load would clear ModificatoDati
    db::DataControl* dbDatiZone_ = nullptr;
    db::DataControl* dbDatiSottozone_ = nullptr;
    ModelloSottozone* modello_ = nullptr;
};

} // namespace sizing
