#pragma once

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace buttonbar
{
class sdBar;
}
namespace project
{
class mProgetto;
}

namespace reports
{

// The print dialog: the report chapters with the discounts of the
// commercial data, and how the drawing is to be printed. Its Reports and
// Save buttons work while it stays open; Drawing closes it asking for the
// drawing print, which the print command then runs.
class mStampe : public QDialog
{
    Q_OBJECT
public:
    explicit mStampe(QWidget* parent = nullptr);
    ~mStampe() override;

    void SetStatoSfondo(bool v) { statoSfondo_ = v; }
    void SetProgetto(project::mProgetto* progetto) { progetto_ = progetto; }
    bool StampaSfondo() const { return stampaSfondo_; }
    bool StampaAdattato() const { return stampaAdattato_; }
    bool StampaTutto() const { return stampaTutto_; }
    double Scala() const { return scala_; }
    // The largest print scale (1:n) taken: the largest of the common scales
    // the drawing print proposes when a window does not fit.
    static constexpr double ScalaMassima = 100000;
    qint16 TipoPenna() const { return tipoPenna_; }
    bool StampaDisegno() const { return stampaDisegno_; }

    void Form_Load();
    int exec() override;
    void tlbOpzioni_BtnClick(int indice);

    // The Reports button: asks for the file and writes the chapters ticked.
    void CreaRelazioni();
    // The report path chosen in the save dialog; empty when cancelled.
    QString ChiediFileRTF();
    // Tests replace the save dialog (suggested path in, chosen path out);
    // nullptr restores it.
    static void ImpostaSceltaFile(std::function<QString(const QString&)> scelta);
    // The three discounts, each a number from 0 to 100 (comma or point);
    // false, with its message, when one is not.
    bool LeggiSconti(std::array<double, 3>& sconti) const;

    std::array<QCheckBox*, 3> optStampe{};
    QGroupBox* frmSconto = nullptr;
    QLineEdit* TxtScontoA = nullptr;
    QLineEdit* TxtScontoB = nullptr;
    QLineEdit* TxtScontoC = nullptr;
    QRadioButton* optTutto = nullptr;
    QRadioButton* optPorzione = nullptr;
    QRadioButton* optAdattato = nullptr;
    QRadioButton* optScala = nullptr;
    QLineEdit* txtScala = nullptr;
    QRadioButton* optPennaNera = nullptr;
    QRadioButton* optPennaBianca = nullptr;
    QRadioButton* optColori = nullptr;
    QCheckBox* chkStampaSfondo = nullptr;
    buttonbar::sdBar* tlbOpzioni = nullptr;

private:
    void CreaControlli();
    QGroupBox* CreaRiquadroRelazioni();
    QGroupBox* CreaRiquadroDisegno();
    void CollegaOpzioni();
    void PreparaBarra();
    void Disegno();

    project::mProgetto* progetto_ = nullptr;
    bool statoSfondo_ = false;
    bool stampaSfondo_ = false;
    bool stampaAdattato_ = true;
    bool stampaTutto_ = true;
    double scala_ = 0;
    qint16 tipoPenna_ = 3;
    bool stampaDisegno_ = false;
};

} // namespace reports
