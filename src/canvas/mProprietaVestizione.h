#pragma once

#include <QDialog>
#include <array>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace canvas
{

// Properties of an annotation: its colour (one of fourteen swatches) with,
// for a line, polyline, rectangle or arrow, its line type and thickness,
// or, for a text, the text, its height and rotation. The caller sets the
// values, calls Esegui and, when ChiusoConOK, reads back the values; the
// ...Cambiato flags tell which of them the user changed, so that only
// those are written (a by-layer style the user left alone stays by layer).
class mProprietaVestizione : public QDialog
{
    Q_OBJECT
public:
    explicit mProprietaVestizione(QWidget* parent = nullptr);

    double Rotation() const { return rotation_; }
    void SetRotation(double r) { rotation_ = r; }
    double Dimensione() const { return dimensione_; }
    void SetDimensione(double d) { dimensione_ = d; }
    void SetUnitaDiMisura(const QString& u) { unitaDiMisura_ = u; }
    // The largest text height (metres): the drawing area's larger side.
    void SetDimensioneMassima(double d) { dimensioneMassima_ = d; }
    bool ChiusoConOK() const { return chiusoConOK_; }
    qint16 IndiceColore() const { return indiceColore_; }
    void SetIndiceColore(qint16 i) { indiceColore_ = i; }
    qint16 TipoLinea() const { return tipoLinea_; }
    void SetTipoLinea(qint16 t) { tipoLinea_ = t; }
    QString Testo() const { return testo_; }
    void SetTesto(const QString& t) { testo_ = t; }

    bool ColoreCambiato() const { return indiceColore_ != coloreIniziale_; }
    bool LineaCambiata() const { return tipoLinea_ != lineaIniziale_; }
    bool TestoCambiato() const { return testo_ != testoIniziale_; }
    bool DimensioneCambiata() const { return dimensioneCambiata_; }
    bool RotazioneCambiata() const { return rotation_ != rotazioneIniziale_; }

    // Loads the controls from the values and shows the dialog modally.
    void Esegui();
    // The load: controls from the values (also used without showing).
    void Form_Load();

    // The controls' events, callable by tests.
    void ScegliColore(int numero);
    void cmbTipi_Click();
    void cmdOK_Click();
    QComboBox* cmbTipi() const { return cmbTipi_; }
    QComboBox* cmbSpessori() const { return cmbSpessori_; }
    QLineEdit* txtTesto() const { return txtTesto_; }
    QLineEdit* txtDimensione() const { return txtDimensione_; }
    QRadioButton* optZero() const { return optZero_; }
    QRadioButton* optNovanta() const { return optNovanta_; }
    QLabel* Campione(int numero) const { return campioni_.at(size_t(numero - 1)); }
    QFrame* shpHilite() const { return shpHilite_; }
    bool LayoutTesto() const { return layoutTesto_; }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Evidenzia(int numero);
    void Conferma();

    double rotation_ = 0, dimensione_ = 0, dimensioneMassima_;
    QString unitaDiMisura_, testo_;
    bool chiusoConOK_ = false, layoutTesto_ = false;
    qint16 indiceColore_ = 7, tipoLinea_ = 0;
    qint16 coloreIniziale_ = 7, lineaIniziale_ = 0;
    QString testoIniziale_;
    double rotazioneIniziale_ = 0;
    bool dimensioneCambiata_ = false;

    QGroupBox* frmColori_ = nullptr;
    QGroupBox* frmLinea_ = nullptr;
    QGroupBox* frmTesto_ = nullptr;
    std::array<QLabel*, 14> campioni_{};
    QFrame* shpHilite_ = nullptr;
    QComboBox* cmbTipi_ = nullptr;
    QComboBox* cmbSpessori_ = nullptr;
    QLineEdit* txtTesto_ = nullptr;
    QLineEdit* txtDimensione_ = nullptr;
    QLabel* lblUM_ = nullptr;
    QRadioButton* optZero_ = nullptr;
    QRadioButton* optNovanta_ = nullptr;
};

// Colour of a swatch number (1 to 14) as the dialog shows it.
QColor ColoreCampione(int numero);

// A text typed for the drawing: control characters become blanks (a text
// entity holds one line).
QString TestoPerDisegno(const QString& testo);

} // namespace canvas
