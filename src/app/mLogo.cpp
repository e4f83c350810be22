/*
 * Builds the frameless splash window. It reads the settings first so that the install folder is
 * known, then decodes the picture into a label at the origin and sizes the window exactly to that
 * label. caricata_ records whether the picture was shown or the text heading was used in its
 * place.
 */
#include "app/mLogo.h"

#include "app/Impostazioni.h"
#include "app/modGenerale.h"

#include <QImageReader>
#include <QLabel>
#include <QPixmap>

namespace app
{

mLogo::mLogo(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName("mLogo");
    LeggiINI();
    picLogo_ = new QLabel(this);
    picLogo_->setObjectName("picLogo");
    // The picture's format is read from its content ("Splash.dat").
    QImageReader lettore(AggiungiBarra(IMPOSTAZIONI.INSTALLAZIONE) + QStringLiteral("Splash.dat"));
    lettore.setDecideFormatFromContent(true);
    const QImage immagine = lettore.read();
    caricata_ = !immagine.isNull();
    if (caricata_)
        picLogo_->setPixmap(QPixmap::fromImage(immagine));
    else
        picLogo_->setText(QStringLiteral("<h1>Kestrel Vane</h1>"));
    picLogo_->adjustSize();
    picLogo_->move(0, 0);
    setFixedSize(picLogo_->size());
}

} // namespace app
