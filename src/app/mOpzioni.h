#pragma once

#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace app
{

class InterfacciaProgetto;

// The options dialog: interface language, automatic opening of exported
// documents, the six program paths and, when opened from a project
// window, that project's linear pressure drop (DatiGenerali.DpLineareTubi).
// A language change takes effect at once; the rest is stored by OK.
class mOpzioni : public QDialog
{
    Q_OBJECT
public:
    explicit mOpzioni(QWidget* parent = nullptr);

    // Set by the caller before showing it.
    void SetProgettoAperto(bool aperto);
    void SetProgetto(InterfacciaProgetto* progetto);
    void SetPathProgetto(const QString& percorso);

    // The load (run by exec; tests call it without showing the dialog).
    void Form_Load();
    int exec() override;

    void btnOK_Click();
    void btnAnnulla_Click();
    // The language-change reaction of cmbLingua.
    void cmbLingua_Click();

    // The Browse button of a path box: a folder or (the archives) a file.
    void Sfoglia(int indice);
    static bool PercorsoCartella(int indice);

    bool PercorsiModificati() const { return percorsiModificati_; }
    bool CaricamentoFinito() const { return caricamentoFinito_; }
    // A write of the calling project's database failed and was told.
    bool ScritturaProgettoFallita() const { return scritturaFallita_; }

    QTabWidget* tabOpzioni = nullptr;
    QComboBox* cmbLingua = nullptr;
    QCheckBox* chkAutoOpen = nullptr;
    std::array<QLineEdit*, 6> txtPerc{};
    std::array<QLabel*, 6> lblScritta{};
    std::array<QToolButton*, 6> btnSfoglia{}; // chooses the path of the box beside it
    QLineEdit* txtDpLin = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAnnulla = nullptr;

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void CaricaPercorsi();
    void SalvaPercorsi();
    void RiempiLingue();
    void CaricaDpLineare();
    void SalvaDpLineare();
    void ImpostaCaption();
    void TraduciTesti();
    // False (with a message) when the pressure drop typed is not a number
    // in 0 (excluded) ... DpLineareMassima daPa/m.
    bool DpLineareValida();
    static constexpr double DpLineareMassima = 1000;

    bool progettoAperto_ = false;
    QPointer<QObject> guardiaProgetto_; // the calling window, while it lives
    InterfacciaProgetto* progettoChiamante_ = nullptr;
    QString pathProgetto_;
    bool percorsiModificati_ = false;
    bool caricamentoFinito_ = false;
    bool dpCaricato_ = false;
    bool scritturaFallita_ = false;
};

// The Options command of the main window (progetto = nullptr) and of a
// project window: the dialog, then the project re-reads its pressure drop
// (quietly when the dialog already told that the project could not be
// written: the stored value is the one it had).
void MostraOpzioni(InterfacciaProgetto* progetto);
// Tests replace the Browse dialogs: (current text, folder?) -> the choice,
// "" for cancel (nullptr restores them).
void ImpostaSceltaPercorso(std::function<QString(const QString&, bool)> scelta);
// Tests replace the showing (nullptr restores it).
void ImpostaEsecuzioneOpzioni(std::function<void(mOpzioni&)> esecuzione);

} // namespace app
