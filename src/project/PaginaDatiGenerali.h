#pragma once

#include <QObject>
#include <QString>
#include <array>

class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace db
{
class DataControl;
}

namespace project
{

// The general-data page: designer, building and address lines, a note,
// supply temperature and temperature drop, and the pipework's execution
// type, bound to the one row of DatiGenerali and edited in place.
class PaginaDatiGenerali : public QObject
{
    Q_OBJECT
public:
    // Builds the page's controls inside `cornice` and binds them to `dati`.
    PaginaDatiGenerali(QFrame* cornice, db::DataControl& dati);

    // Stores the page: blank designer lines become a single blank, the
    // bound boxes go into the row, the remembered designer lines follow a
    // designer the user typed, the execution type is written, and a return
    // temperature below 35 °C is pointed out (the data are stored anyway).
    void AggiornaDatiGenerali();
    // The supply temperature and the drop as typed: a text that is no
    // number in range is refused with the box's name and range, the focus
    // goes to it and the result is false.
    bool TemperatureValide();
    // A supply temperature above 100 °C asks for special execution.
    void cmbTMandata_LostFocus();
    // The stored execution type into the two options (0 standard, 1 special).
    void MostraTipoEsecuzione(int tipo);

    QLineEdit* txtProgettista(int i) const { return txtProgettista_.at(size_t(i)); }
    QLineEdit* txtEdificio(int i) const { return txtEdificio_.at(size_t(i)); }
    QLineEdit* txtIndirizzo(int i) const { return txtIndirizzo_.at(size_t(i)); }
    QPlainTextEdit* Text1() const { return text1_; }
    QComboBox* cmbTMandata() const { return cmbTMandata_; }
    QComboBox* cmbSaltoTermico() const { return cmbSaltoTermico_; }
    QRadioButton* optStandard() const { return optStandard_; }
    QRadioButton* optSpeciale() const { return optSpeciale_; }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void CreaControlli(QFrame* cornice);
    void Associa();

    db::DataControl& dati_;
    std::array<QLineEdit*, 2> txtProgettista_{};
    std::array<QLineEdit*, 2> txtEdificio_{};
    std::array<QLineEdit*, 2> txtIndirizzo_{};
    QPlainTextEdit* text1_ = nullptr;
    QComboBox* cmbTMandata_ = nullptr;
    QComboBox* cmbSaltoTermico_ = nullptr;
    QGroupBox* frmEsecuzione_ = nullptr;
    QRadioButton* optStandard_ = nullptr;
    QRadioButton* optSpeciale_ = nullptr;
};

} // namespace project
