#pragma once

#include <QDialog>
#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;

namespace sizing
{

// The connection-type dialog: the five ways the supply and return of a
// zone's strips are connected (TipoAndataRitorno 0 D same side, 1 B
// opposite sides, 2 B coupled double, 3 D series, 4 B series), each with a
// picture of its layout. The caller sets Tipo, shows it, and on ChiusoConOK
// reads Tipo, ValoreY, DescrTipo and QuantLinee. DescrTipo is the option's
// caption; a strip row stores app::TestoTipoAttacco of the type.
class mAndataRitorno : public QDialog
{
    Q_OBJECT
public:
    explicit mAndataRitorno(QWidget* parent = nullptr);

    bool ChiusoConOK() const { return chiusoConOK_; }
    qint16 ValoreY() const { return valoreY_; }
    void SetValoreY(qint16 v) { valoreY_ = v; }
    qint16 Tipo() const { return tipo_; }
    // 0..4; another value is taken as 0.
    void SetTipo(qint16 t) { tipo_ = t; }
    QString DescrTipo() const { return descrTipo_; }
    QString QuantLinee() const { return quantLinee_; }

    void Form_Load();
    int exec() override;
    // Shows the dialog modally (tests replace it; nullptr restores exec).
    static int Esegui(mAndataRitorno& dialogo);
    static void ImpostaEsecuzione(std::function<int(mAndataRitorno&)> esecuzione);
    // Selecting option i (the designer's click, or the load).
    void optAndataRitorno_Click(int i);
    void cmdOK_Click();
    void cmdAnnulla_Click();

    // Options by type; Image[k] shows the layout of type k.
    std::array<QRadioButton*, 5> optAndataRitorno{};
    std::array<QLabel*, 5> Image{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAnnulla = nullptr;

private:
    bool chiusoConOK_ = false;
    qint16 valoreY_ = 1;
    qint16 tipo_ = 0;
    QString descrTipo_;
    QString quantLinee_ = QStringLiteral(" ");
};

} // namespace sizing
