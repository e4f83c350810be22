#pragma once

#include "app/InputNumerico.h"
#include "project/mProgetto.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace canvas
{

// Grid and snap steps and the forced grid node, in metres. OK hands the
// values to the project window (SettaggioGrigliaChiuso); "Define <" closes
// the dialog to pick the node on the drawing (PickRichiesto).
class mPassiGrigliaESnap : public QDialog
{
    Q_OBJECT
public:
    explicit mPassiGrigliaESnap(QWidget* parent = nullptr);

    void SetProgetto(project::mProgetto* p) { progetto_ = p; }
    double PosXGrid() const { return v_.PosXGrid; }
    void SetPosXGrid(double v) { v_.PosXGrid = v; }
    double PosYGrid() const { return v_.PosYGrid; }
    void SetPosYGrid(double v) { v_.PosYGrid = v; }
    double PassoHGrid() const { return v_.PassoHGrid; }
    void SetPassoHGrid(double v) { v_.PassoHGrid = v; }
    double PassoVGrid() const { return v_.PassoVGrid; }
    void SetPassoVGrid(double v) { v_.PassoVGrid = v; }
    double PassoHSnap() const { return v_.PassoHSnap; }
    void SetPassoHSnap(double v) { v_.PassoHSnap = v; }
    double PassoVSnap() const { return v_.PassoVSnap; }
    void SetPassoVSnap(double v) { v_.PassoVSnap = v; }
    void SetUnita(const QString& u) { unita_ = u; }
    void SetValoreUnita(double v) { valoreUnita_ = v; }
    // The drawing area's sides in metres: the range of the steps.
    void SetArea(double larghezza, double altezza)
    {
        larghezza_ = larghezza;
        altezza_ = altezza;
    }
    bool ChiusoConOK() const { return v_.ChiusoConOK; }
    bool PickRichiesto() const { return pick_; }

    void Form_Load();
    void Esegui();
    void cmdOK_Click();
    void bntPick_Click();
    QLineEdit* Casella(const char* nome) const;

    // Grid lines per direction beyond which a step is refused.
    static constexpr double LineeMassime = 10000;

private:
    // The values step box i takes, in metres.
    app::LimitiNumero LimitiPasso(int i) const;
    // Box i read and rounded to its decimals; false (the designer told
    // which box and what it takes) for a text out of its range.
    bool LeggiCasella(int i, double& valore) const;

    project::mProgetto* progetto_ = nullptr;
    project::ValoriGrigliaSnap v_;
    QString unita_;
    double valoreUnita_ = 1, larghezza_ = 0, altezza_ = 0;
    bool pick_ = false;
};

} // namespace canvas
