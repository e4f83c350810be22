#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace canvas
{

// The text to insert in the drawing with its height (metres) and rotation
// (0.1 for "0°", chosen explicitly, or 90). The caller sets the values,
// calls Esegui and reads them back when ChiusoConOK.
class mInserisciTesto : public QDialog
{
    Q_OBJECT
public:
    explicit mInserisciTesto(QWidget* parent = nullptr);

    double Rotation() const { return rotation_; }
    void SetRotation(double r) { rotation_ = r; }
    double Dimensione() const { return dimensione_; }
    void SetDimensione(double d) { dimensione_ = d; }
    void SetUnitaDiMisura(const QString& u) { unitaDiMisura_ = u; }
    QString Testo() const { return testo_; }
    bool ChiusoConOK() const { return chiusoConOK_; }
    // The largest height (metres): the drawing area's larger side.
    void SetDimensioneMassima(double d) { dimensioneMassima_ = d; }

    void Form_Load();
    void Esegui();
    // OK: refuses an empty text and a height outside 0.01 m ... the largest.
    void btnInserisci_Click();
    QLineEdit* Text1() const { return text1_; }
    QLineEdit* txtDimensione() const { return txtDimensione_; }
    QRadioButton* optZero() const { return optZero_; }
    QRadioButton* optNovanta() const { return optNovanta_; }

private:
    double rotation_ = 0, dimensione_ = 0.5, dimensioneMassima_;
    QString unitaDiMisura_, testo_;
    bool chiusoConOK_ = false;
    QLineEdit* text1_ = nullptr;
    QLineEdit* txtDimensione_ = nullptr;
    QLabel* lblUM_ = nullptr;
    QRadioButton* optZero_ = nullptr;
    QRadioButton* optNovanta_ = nullptr;
};

} // namespace canvas
