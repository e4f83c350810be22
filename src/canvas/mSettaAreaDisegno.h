#pragma once

#include <QDialog>
#include <optional>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QLabel;

namespace canvas
{

// The drawing area: no background, a raster plan stretched over the area
// or a vector plan whose extents become the area; the unit (m, dm, cm,
// mm) and, without a vector plan, the two sides. A side is at most
// 1000 m, also a vector plan's side in the chosen unit. The start of the
// area handed in is the forced grid node in drawing units: a change of
// unit keeps it in metres.
class mSettaAreaDisegno : public QDialog
{
    Q_OBJECT
public:
    explicit mSettaAreaDisegno(QWidget* parent = nullptr);

    double StartAreaX() const { return startX_; }
    void SetStartAreaX(double v) { startX_ = v; }
    double StartAreaY() const { return startY_; }
    void SetStartAreaY(double v) { startY_ = v; }
    double Unita() const { return unita_; }
    void SetUnita(double v) { unita_ = v; }
    double AreaDisegnoX() const { return areaX_; }
    void SetAreaDisegnoX(double v) { areaX_ = v; }
    double AreaDisegnoY() const { return areaY_; }
    void SetAreaDisegnoY(double v) { areaY_ = v; }
    int OpzioneSfondo() const { return opzione_; }
    void SetOpzioneSfondo(int v) { opzione_ = v; }
    QString NomeFileSfondo() const { return nomeFile_; }
    // The extents of the vector plan chosen (0 when none was measured).
    double LarghezzaPiano() const { return pianoScelto_ ? larghezzaPiano_ : 0; }
    double AltezzaPiano() const { return pianoScelto_ ? altezzaPiano_ : 0; }
    void SetNomeFileSfondo(const QString& v) { nomeFile_ = v; }
    bool ChiusoConOK() const { return chiusoConOK_; }
    // Starting folder of the file choices.
    void SetCartella(const QString& c) { cartella_ = c; }

    void ApriFileRaster();
    void ApriFileVector();

    void Form_Load();
    void Esegui();
    // The options, the unit list and OK as the user works them.
    void optAreaLibera_Click();
    void optRaster_Click();
    void optVett_Click();
    void cmbUnita_Click();
    void cmdOK_Click();
    QRadioButton* optAreaLibera() const { return optAreaLibera_; }
    QRadioButton* optRaster() const { return optRaster_; }
    QRadioButton* optVett() const { return optVett_; }
    QComboBox* cmbUnita() const { return cmbUnita_; }
    QLineEdit* txtLatoX() const { return txtLatoX_; }
    QLineEdit* txtLatoY() const { return txtLatoY_; }

    // Longest side in metres.
    static constexpr double LatoMassimo = 1000;

private:
    void TornaASenzaSfondo();
    // A side refused (message motivo: no number, or too large): the box
    // (its caption), the text typed and the values it takes.
    void RifiutaLato(int motivo, int etichetta, const std::optional<QString>& testo);
    // The sides in their boxes, one decimal shown, kept whole.
    void MostraLati(double x, double y);

    double startX_ = 0, startY_ = 0, unita_ = 1, areaX_ = 0, areaY_ = 0;
    int opzione_ = 1;
    QString nomeFile_, cartella_;
    bool chiusoConOK_ = false, inCaricamento_ = false;
    // Extents of the vector plan chosen in this use (drawing units).
    bool pianoScelto_ = false;
    double larghezzaPiano_ = 0, altezzaPiano_ = 0;

    QRadioButton* optAreaLibera_ = nullptr;
    QRadioButton* optRaster_ = nullptr;
    QRadioButton* optVett_ = nullptr;
    QLineEdit* txtLatoX_ = nullptr;
    QLineEdit* txtLatoY_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label3_ = nullptr;
    QComboBox* cmbUnita_ = nullptr;
};

} // namespace canvas
