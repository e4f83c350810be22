#pragma once

#include <QDialog>
#include <QVariant>

class QLabel;

namespace network
{

// The pump window: the pump flow, the pump head (supply plus return side)
// and the water content of the installation, as whole numbers. A value
// never calculated shows empty.
class mDatiPompa : public QDialog
{
    Q_OBJECT
public:
    explicit mDatiPompa(QWidget* parent = nullptr);

    // The values of DatiGenerali (Null when never calculated) and the water
    // content.
    void Valori(const QVariant& portata, const QVariant& prevalenzaA, const QVariant& prevalenzaR,
                double contH2O);

    QLabel* lblPortata() const { return lblPortata_; }
    QLabel* lblPrevalenza() const { return lblPrevalenza_; }
    QLabel* lblContH2O() const { return lblContH2O_; }

private:
    QLabel* lblPortata_ = nullptr;
    QLabel* lblPrevalenza_ = nullptr;
    QLabel* lblContH2O_ = nullptr;
};

// The values shown: "" for a Null flow, and for the head when either side
// is Null; whole numbers otherwise.
QString TestoPortataPompa(const QVariant& portata);
QString TestoPrevalenzaPompa(const QVariant& prevalenzaA, const QVariant& prevalenzaR);

} // namespace network
