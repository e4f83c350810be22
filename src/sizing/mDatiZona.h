#pragma once

#include "sizing/ElenchiArchivio.h"

#include <QDialog>
#include <array>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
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

class ModelloElementi;
class DelegatoElementi;

// The zone dialog: one row of DatiZone and its heat requirement by one of
// four methods (TipoDiCalcolo 1 known requirement, 2 building total shared
// by volume, 3 shared by percentage, 4 simplified calculation). Every
// change goes straight into the project database; the building total is
// handed in and read back. The caller sets the members, shows it and
// reads FabbisognoLocale:
//
//     mDatiZona dlg;
//     dlg.SetDataZone(&progetto.DataDatiZone());
//     dlg.SetNomeProgetto(progetto.NomeFileLavoro());
//     dlg.SetFabbisognoTotale(totale);
//     dlg.SetIDZona(id);
//     dlg.exec();
//     totale = dlg.FabbisognoLocale();
//
// Tests run Form_Load and Form_Activate instead of exec.
class mDatiZona : public QDialog
{
    Q_OBJECT
public:
    explicit mDatiZona(QWidget* parent = nullptr);
    ~mDatiZona() override;

    void SetNomeProgetto(const QString& percorso) { nomeProgetto_ = percorso; }
    QString NomeProgetto() const { return nomeProgetto_; }
    void SetIDZona(qint32 id) { idZona_ = id; }
    qint32 IDZona() const { return idZona_; }
    void SetFabbisognoTotale(double totale) { fabbisognoTotale_ = totale; }
    double FabbisognoLocale() const { return fabbisognoTotale_; }
    // The project window's data control of the zone rows, whose current
    // row is the zone shown; Back and Forward move it.
    void SetDataZone(db::DataControl* dataZone) { dataDatiZone_ = dataZone; }

    // Lifecycle (exec runs them).
    void Form_Load();
    void Form_Activate();
    int exec() override;
    void reject() override;

    // Reactions, callable by tests.
    void tlbOpzioni_BtnClick(int indice);
    void OptCalcOption_Click(int indice);
    void txtFabbisognoTotale_LostFocus();
    void txtFabbisognoTotale1_LostFocus();
    void txtVolumeZona_LostFocus();
    void txtPercentuale_LostFocus();
    void cmbHCalidoraneZona_LostFocus();
    void cmbTemperaturaAmbiente_LostFocus();
    void cmdAggiornaSemplificato_Click();
    void cmdAggiungiElemento_Click();
    void cmdEliminaElemento_Click();

    // The page of the method shown (0..3), -1 before a zone is loaded.
    int PaginaMostrata() const { return paginaMostrata_; }
    bool ZonaCaricata() const { return zonaCaricata_; }

    // Controls.
    buttonbar::sdBar* tlbOpzioni = nullptr;
    QLabel* lblTitolo = nullptr;
    QLabel* lblNumeroZona = nullptr;
    QLineEdit* txtDescrizioneZona = nullptr;
    QLabel* lblSupPiantaZona = nullptr;
    QLabel* lblLatoXZona = nullptr;
    QLabel* lblLatoYZona = nullptr;
    QComboBox* cmbHCalidoraneZona = nullptr;
    QLabel* lblFabbisognoZona = nullptr;
    QComboBox* cmbTemperaturaAmbiente = nullptr;
    QLabel* lblTempOperanteMedia = nullptr;
    QLabel* lblVolume = nullptr;
    QGroupBox* frmTipoCalcolo = nullptr;
    QFrame* frmOpzioni = nullptr;
    std::array<QRadioButton*, 4> OptCalcOption{};
    std::array<QFrame*, 4> frmOpzioniCalcolo{};
    QLineEdit* txtFabbisognoDellaZona = nullptr;
    QLineEdit* txtVolumeZona = nullptr;
    QLineEdit* txtFabbisognoTotale = nullptr;
    QLabel* lblSommaVolumi = nullptr;
    QLineEdit* txtPercentuale = nullptr;
    QLineEdit* txtFabbisognoTotale1 = nullptr;
    QLabel* lblSommaPercentuali = nullptr;
    QTableView* grdCalcoloSemplificato = nullptr;
    QLineEdit* txtSPianta = nullptr;
    QLineEdit* txtAltezza = nullptr;
    QComboBox* cmbRicambi = nullptr;
    QLineEdit* txtDT = nullptr;
    QLabel* lblTotZona = nullptr;
    QLabel* lblFabbisognoCS = nullptr;
    QPushButton* cmdAggiornaSemplificato = nullptr;
    QPushButton* cmdAggiungiElemento = nullptr;
    QPushButton* cmdEliminaElemento = nullptr;

    db::DataControl& dbDatiZona() { return *dbDatiZona_; }
    db::DataControl& dbCalcSemplificato() { return *dbCalcSemplificato_; }

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    // Building the window (mDatiZonaFinestra.cpp).
    void CreaControlli();
    QWidget* CreaDatiZona();
    QWidget* CreaMetodi();
    QFrame* CreaPagina(int indice);
    void CreaPaginaSemplificato(QFrame* pagina);
    void PreparaBarra();
    void AssociaCampi();
    void PreparaSemplificato();

    // The zone and its methods (mDatiZona.cpp).
    void CaricaZona();
    bool ImponiMetodo(int metodo);
    void SelezionaOpzione(int k);
    void AzzeraSuddivisioni();
    void ImpostaPercentualePredefinita();
    void ControllaVolumeZona();
    void SuddividiPerVolume();
    void CalcolaPerPercentuale();
    // Warns when the zones' shares of the building pass 100 %.
    void AvvisaSommaPercentuali();
    void RicalcolaSuddivisione();
    // The shares by volume stored again from the building total.
    void RicalcolaQuota();
    void AllargaGrigliaSemplificato();
    // The width a grid cell needs to show a text whole, with room for its list's arrow.
    static int LarghezzaCella(const QTableView& griglia, const QString& testo);
    void AggiornaSomme();
    void MostraTempOperante();
    bool ControllaAltezza();
    bool AggiornaVolumeZona();
    bool SalvaDatiZona();
    bool SalvaModifiche();
    bool ControllaCampi();
    // The building total in both of its boxes.
    void MostraTotale();
    bool TotaleDigitato(QLineEdit* casella);
    void Spostati(int passo);
    void Copia();
    bool Chiusura();
    bool ElementiInArchivio();
    double ValoreZona(const QString& campo);
    int NumeroZona();
    db::DataControl& DataDatiZone();

    QString nomeProgetto_;
    qint32 idZona_ = 0;
    double fabbisognoTotale_ = 0;
    db::DataControl* dataDatiZone_ = nullptr;
    db::DataControl* dbDatiZona_ = nullptr;
    db::DataControl* dbCalcSemplificato_ = nullptr;
    ModelloElementi* modelloElementi_ = nullptr;
    DelegatoElementi* delegatoElementi_ = nullptr;
    ElenchiArchivio elenchi_;

    bool primaAttivazione_ = true;
    bool zonaCaricata_ = false;
    bool caricata_ = false;
    bool chiusa_ = false;
    bool inReazione_ = false;
    bool avvisatoSenzaArea_ = false;
    double sommaAvvisata_ = 0;
    int paginaMostrata_ = -1;
};

} // namespace sizing
