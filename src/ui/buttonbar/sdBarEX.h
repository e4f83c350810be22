#pragma once

#include "ui/buttonbar/BarraPulsanti.h"

namespace buttonbar
{

// A button bar with one row per button (a small picture, a one-line
// caption to its right) and push buttons only: a press returns the
// button to flat before BtnClick arrives. The hover frame is drawn on the
// bar around the button's row.
class sdBarEX : public BarraPulsanti
{
    Q_OBJECT
public:
    explicit sdBarEX(QWidget* parent = nullptr);

    // Sets up button Indice (0..NumBottoni); false for an index out of range.
    bool xAddBottone(qint16 Indice, const QString& Titolo, const QString& tooltip,
                     const QPixmap& immagine, const QPixmap& immagineDis,
                     const QString& chiave = QString());
    // The same with the pictures read from files or resources.
    bool xAddBottoneEX(qint16 Indice, const QString& Titolo, const QString& tooltip,
                       const QString& immagine, const QString& immagineDis,
                       const QString& chiave = QString());

    // Row pitch, in pixels.
    static int Passo() { return Px(315) + Px(60); }

    QSize sizeHint() const override;

protected:
    void Disponi() override;
    bool DentroArea(int i, QPoint p) const override;
    void Premi(int i) override;
    void paintEvent(QPaintEvent* e) override;
};

} // namespace buttonbar
