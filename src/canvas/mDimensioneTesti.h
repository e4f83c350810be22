#pragma once

#include <QDialog>

class QLineEdit;

namespace canvas
{

// The heights (metres) of the strip numbers (Dimensione) and of the
// network numbers (Dimensione2).
class mDimensioneTesti : public QDialog
{
    Q_OBJECT
public:
    explicit mDimensioneTesti(QWidget* parent = nullptr);

    double Dimensione() const { return dimensione_; }
    void SetDimensione(double d) { dimensione_ = d; }
    double Dimensione2() const { return dimensione2_; }
    void SetDimensione2(double d) { dimensione2_ = d; }
    bool ChiusoConOK() const { return chiusoConOK_; }
    // The largest height (metres): the drawing area's larger side.
    void SetDimensioneMassima(double d) { dimensioneMassima_ = d; }

    void Form_Load();
    void Esegui();
    // OK: both heights from 0.01 m to the largest; a box left as shown
    // keeps its exact value.
    void cmdOK_Click();
    QLineEdit* txtDimensione() const { return txt_[0]; }
    QLineEdit* txtDimensione2() const { return txt_[1]; }

private:
    double dimensione_ = 0, dimensione2_ = 0, dimensioneMassima_;
    bool chiusoConOK_ = false;
    QLineEdit* txt_[2] = {};
};

} // namespace canvas
