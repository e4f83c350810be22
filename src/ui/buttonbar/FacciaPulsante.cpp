/*
 * Face of one bar button. It keeps a normal and a disabled picture, of which SetAbilitata chooses
 * one, and paints a sunken state or a hover frame behind a picture centred and shrunk to fit. All
 * pointer input goes to the bar, which sets the frame through SetCornice and the enabled state.
 */
#include "ui/buttonbar/FacciaPulsante.h"

#include "ui/buttonbar/BarraPulsanti.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>

namespace buttonbar
{

FacciaPulsante::FacciaPulsante(BarraPulsanti* barra, int indice, bool disegnaCornice)
    : QWidget(barra), barra_(barra), indice_(indice), disegnaCornice_(disegnaCornice)
{
    setObjectName(QStringLiteral("picBottone_%1").arg(indice));
    setMouseTracking(true);
}

void FacciaPulsante::MostraImmagine(const QPixmap& p)
{
    immagine_ = p;
    update();
}

void FacciaPulsante::ImpostaImmagini(const QPixmap& normale, const QPixmap& disabilitata)
{
    normale_ = normale;
    disabilitata_ = disabilitata;
}

void FacciaPulsante::SetAbilitata(bool v)
{
    // The disabled picture may be null, and then a disabled face shows no picture.
    immagine_ = v ? normale_ : disabilitata_;
    abilitata_ = v;
    update();
}

void FacciaPulsante::SetInfossata(bool v)
{
    // Setting the same value causes no repaint.
    if (infossata_ == v) return;
    infossata_ = v;
    update();
}

void FacciaPulsante::SetCornice(bool marcata, bool visibile)
{
    incorniciata_ = marcata;
    corniceVisibile_ = visibile;
    update();
}

void FacciaPulsante::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    // Insetting by half a pixel puts the 1-pixel antialiased border on whole pixels.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath bordo;
    bordo.addRoundedRect(r, 4, 4);

    // The sunken state wins over the hover frame.
    if (infossata_) {
        QColor fondo = pal.color(QPalette::Highlight);
        fondo.setAlpha(80);
        p.fillPath(bordo, fondo);
        p.setPen(QPen(pal.color(QPalette::Dark), 1));
        p.drawPath(bordo);
    } else if (disegnaCornice_ && corniceVisibile_) {
        QColor fondo = pal.color(QPalette::Highlight);
        fondo.setAlpha(35);
        p.fillPath(bordo, fondo);
        p.setPen(QPen(pal.color(QPalette::Highlight), 1));
        p.drawPath(bordo);
    }

    if (immagine_.isNull()) return;
    QPixmap img = immagine_;
    // A disabled face is greyed by the style even when it shows the disabled picture.
    if (!abilitata_) {
        QStyleOption opt;
        opt.initFrom(this);
        img = style()->generatedIconPixmap(QIcon::Disabled, img, &opt);
    }
    // Pictures are only shrunk, never enlarged. A 48x48 logical picture on a 40x40 face fits into
    // 38x38 and is placed at (1, 1).
    const QSize spazio = size() - QSize(2, 2);
    const qreal dpr = img.devicePixelRatio();
    QSizeF dim = QSizeF(img.size()) / dpr;
    if (dim.width() > spazio.width() || dim.height() > spazio.height())
        dim.scale(QSizeF(spazio), Qt::KeepAspectRatio);
    QRectF dest(QPointF((width() - dim.width()) / 2, (height() - dim.height()) / 2), dim);
    // A sunken face shifts the picture one pixel right and down.
    if (infossata_) dest.translate(1, 1);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(dest, img, QRectF(img.rect()));
}

void FacciaPulsante::mouseMoveEvent(QMouseEvent* e)
{
    barra_->Movimento(this, e);
    e->accept();
}

void FacciaPulsante::mousePressEvent(QMouseEvent* e)
{
    e->accept();
    barra_->Pressione(this, e);
}

void FacciaPulsante::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    barra_->Rilascio(this, e);
}

// The second press of a double click is not a click.
void FacciaPulsante::mouseDoubleClickEvent(QMouseEvent* e)
{
    e->accept();
}

} // namespace buttonbar
