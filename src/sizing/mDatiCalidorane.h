#pragma once

#include "sizing/ArchivioStrisce.h"
#include "sizing/ControlliStriscia.h"
#include "sizing/mDatiSottozone.h"

#include <QDialog>
#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace buttonbar
{
class sdBar;
}
namespace db
{
class DataControl;
}
namespace project
{
class EstensioneStrisce;
}

namespace sizing
{

// What the strip dialog needs of the project window.
struct ProgettoStrisce {
    db::DataControl* dataDatiCalid = nullptr;      // strip rows; Back and Forward move it
    int tipoEsecuzione = 0;                        // DatiGenerali.TipoEsecuzione
    project::EstensioneStrisce* strisce = nullptr; // the strip layout
    ProgettoSottozone* sottozone = nullptr;        // sub-zones defined on the drawing
    // Removes the drawn subdivision lines whose entity ids are given.
    std::function<void(const QStringList&)> cancellaLineeSottozone;
};

// The strip data dialog: one DatiCalidorane row with its zone, edited in
// place. Every input change marks the row for recalculation (DaRicalcolare
// = 1) and disables Draw until the next calculation; showing a row never
// marks it. The bar runs Exit, Back, Forward, Copy, Calculate, Draw and
// Sub-zones.
class mDatiCalidorane : public QDialog, public DatiCalidSottozone
{
    Q_OBJECT
public:
    explicit mDatiCalidorane(QWidget* parent = nullptr);
    ~mDatiCalidorane() override;

    void SetSalvatoSottozone(bool v) { salvatoSottozone_ = v; }
    void SetDefinitoSottozone(bool v) { definitoSottozone_ = v; }
    void SetUnita(double u) { unita_ = u; }
    void SetDT(double dt) { dt_ = dt; }
    void SetTempMandata(double t) { tempMandata_ = t; }
    void SetNomeProgetto(const QString& p) { nomeProgetto_ = p; }
    void SetIDCalid(qint32 id) { idCalid_ = id; }
    qint32 IDCalid() const { return idCalid_; }
    void SetProgetto(const ProgettoStrisce& progetto) { progetto_ = progetto; }

    // DatiCalidSottozone.
    void SettaModificato() override;
    void ChiudiPerDisegno() override;

    void Form_Load();
    void Form_Activate();
    int exec() override;
    void reject() override;

    // Reactions, callable by tests.
    void tlbOpzioni_BtnClick(int indice);
    void optCalcoli_Click(int indice);
    void cmbOrientamento_Click();
    void cmdSelezionaAndata_Click();
    void cmdLunghLinee_Click();
    void txtLuLinee_LostFocus();
    void mnAttacco_Click(bool mandata);

    // Chooses the entry of the start-connection popup (tests replace it;
    // nullptr restores the menu): 1 supply, 2 return, 0 none.
    static void ImpostaSceltaPopup(std::function<int()> scelta);

    Indicatori StatoIndicatori() const { return indicatori_; }
    bool DisegnoAbilitato() const;

    // Controls.
    buttonbar::sdBar* tlbOpzioni = nullptr;
    QLabel *lblNumeroZona = nullptr, *lblLatoXZona = nullptr, *lblLatoYZona = nullptr,
           *lblDescrizioneZona = nullptr;
    QLineEdit* txtHInst = nullptr;
    QComboBox* cmbOrientamento = nullptr;
    QLabel *lblAndataRitorno = nullptr, *lblQuantitaLinee = nullptr;
    QPushButton* cmdSelezionaAndata = nullptr;
    QLineEdit* txtLuLinee = nullptr;
    QLabel *lblMaxLunghezza = nullptr, *lblLunghLinee = nullptr;
    // "m  (", "≤" and ")" around the maximum: shown with the length box.
    std::array<QLabel*, 3> lblIntornoMassimo{};
    QPushButton* cmdLunghLinee = nullptr;
    std::array<QRadioButton*, 4> optCalcoli{};
    QLabel* lblModello = nullptr;
    QComboBox* cmbModelli = nullptr;
    QLabel* lblNumLinee = nullptr;
    QLineEdit* txtNumLinee = nullptr;
    QLabel* lblWarning = nullptr;
    QLabel *lblResaTot = nullptr, *lblResaMl = nullptr, *lblFabbisogno = nullptr,
           *lblDPLinea = nullptr, *lblInterasse = nullptr, *lblQCalidorana = nullptr,
           *lblQperTubo = nullptr, *lblContH2O = nullptr;
    QLabel *lblCaption50 = nullptr, *lblCaption53 = nullptr;
    QLabel *imgFabbisogno = nullptr, *imgInterasse = nullptr, *imgQTubo = nullptr;
    QMenu* mnPopupBAbbinate = nullptr;

    db::DataControl& dbDatiCalid() { return *dbDatiCalid_; }

private:
    void showEvent(QShowEvent* evento) override;

    // Window (mDatiCalidoraneFinestra.cpp).
    void CreaControlli();
    QWidget* CreaIngressi();
    QWidget* CreaRisultati();
    void PreparaBarra();
    void AssociaCampi();
    void MostraIndicatori();

    // The row (mDatiCalidorane.cpp).
    void MostraRecord();
    bool AggiornaMaxLunghezza();
    void AbilitaLunghezzaLinee(bool lunghezzaDigitata);
    void MostraLunghezzeSottozone();
    void MostraDidascalieTipo();
    bool ApriSottozone();
    // With salva false the row is left alone (Calculate stores only a result).
    void ControllaLunghezzaLinee(bool salva = true);
    // The typed numbers (only the height when soloAltezza) within limits.
    bool CampiValidi(bool soloAltezza = false);
    bool SalvaModifiche();
    void AggiornaGrigliaCalid();
    void ControllaRisultati(bool avvisa);
    void AbilitaDisegno();
    void AvvisaLunghezzaLinee();
    void LeggiOrientamento(const QString& testo, qint16& orientamento, qint16& verso) const;
    void Scrivi(const QString& campo, const QVariant& valore);
    QVariant Riga(const QString& campo);
    QVariant Zona(const QString& campo);
    int Tipo();

    // Commands (mDatiCalidoraneComandi.cpp).
    void Spostati(int passo);
    void Copia();
    void Calcola();
    void Disegna();
    void DisegnaStrisce(bool rispostaIngresso, const QString& codice, qint16 colore);
    project::EstensioneStrisce& Strisce();

    struct Guardia {
        explicit Guardia(int& n) : n_(n) { ++n_; }
        ~Guardia() { --n_; }
        int& n_;
    };

    bool salvatoSottozone_ = false, definitoSottozone_ = false;
    double unita_ = 1, dt_ = 0, tempMandata_ = 0;
    QString nomeProgetto_;
    qint32 idCalid_ = 0;
    ProgettoStrisce progetto_;

    db::DataControl* dbDatiCalid_ = nullptr;
    db::DataControl* dbDatiZone_ = nullptr;
    ArchivioStrisce archivio_;
    Indicatori indicatori_;

    int inAggiornamento_ = 0; // nested writes of the dialog's own
    bool inCalcolo_ = false;
    bool primaAttivazione_ = true;
    bool caricata_ = false;
    bool chiusa_ = false;
    bool lunghezzaControllata_ = false;
    QString ultimoOrientamento_;
    QString orientamentoMostrato_;
};

} // namespace sizing
