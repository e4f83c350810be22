#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace buttonbar
{

class BarraPulsanti;

// The face of one bar button: its picture, the hover frame, the sunken
// (pressed) look and the disabled look. Pointer input goes to the bar.
class FacciaPulsante : public QWidget
{
    Q_OBJECT
public:
    FacciaPulsante(BarraPulsanti* barra, int indice, bool disegnaCornice);

    int Indice() const { return indice_; }

    // Picture currently shown, and the two stored pictures.
    QPixmap Immagine() const { return immagine_; }
    QPixmap ImmagineNormale() const { return normale_; }
    QPixmap ImmagineDisabilitata() const { return disabilitata_; }
    void MostraImmagine(const QPixmap& p);
    void ImpostaImmagini(const QPixmap& normale, const QPixmap& disabilitata);

    bool Abilitata() const { return abilitata_; }
    void SetAbilitata(bool v);

    bool Infossata() const { return infossata_; }
    void SetInfossata(bool v);

    // The framed mark and whether the frame is drawn at present.
    bool Incorniciata() const { return incorniciata_; }
    bool CorniceVisibile() const { return corniceVisibile_; }
    void SetCornice(bool marcata, bool visibile);

    QString Chiave() const { return chiave_; }
    void SetChiave(const QString& c) { chiave_ = c; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    BarraPulsanti* barra_;
    int indice_;
    bool disegnaCornice_;
    QPixmap immagine_;
    QPixmap normale_;
    QPixmap disabilitata_;
    bool abilitata_ = true;
    bool infossata_ = false;
    bool incorniciata_ = false;
    bool corniceVisibile_ = false;
    QString chiave_;
};

} // namespace buttonbar
