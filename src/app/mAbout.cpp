/*
 * Builds the about dialog in code on a grid. The logo spans the first three rows beside the title,
 * version and credit lines. Below come the maker's link, the software house picture with its link,
 * and an OK button that accepts. The two link labels are kept in members so callers can reach
 * them.
 */
#include "app/mAbout.h"

#include "app/mMain.h"
#include "app/modGenerale.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace app
{
namespace
{

QLabel* collegamento(const QString& indirizzo, const QString& suggerimento, QWidget* parent)
{
    auto* l = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>")
                             .arg(indirizzo, QString(indirizzo).remove("https://").remove('/')),
                         parent);
    l->setToolTip(suggerimento);
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // Clicks go to ApriPaginaWeb rather than Qt's own link opening; because parent is the context
    // object, the connection ends when parent is destroyed.
    QObject::connect(l, &QLabel::linkActivated, parent,
                     [](const QString& url) { ApriPaginaWeb(url); });
    return l;
}

} // namespace

mAbout::mAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName("mAbout");
    setWindowTitle(QStringLiteral("Informazioni su ") + mMain::Titolo);
    auto* griglia = new QGridLayout(this);
    auto* logo = new QLabel(this);
    logo->setPixmap(QIcon(QStringLiteral(":/pictures/about-logo.svg")).pixmap(96, 96));
    // The logo occupies rows 0 to 2 of column 0, so the title, version and credit lines stack
    // beside it.
    griglia->addWidget(logo, 0, 0, 3, 1);
    auto* titolo = new QLabel(QStringLiteral("<b>%1</b>").arg(mMain::Titolo), this);
    griglia->addWidget(titolo, 0, 1);
    griglia->addWidget(new QLabel(QStringLiteral("Versione: 2.0"), this), 1, 1);
    auto* sviluppo = new QLabel(
        QStringLiteral("Software sviluppato per %1 dalla software house.").arg(mMain::Titolo),
        this);
    sviluppo->setWordWrap(true);
    griglia->addWidget(sviluppo, 2, 1);
    label2_ = collegamento(mMain::IndirizzoWeb, QStringLiteral("Sito Web del produttore"), this);
    label2_->setObjectName("Label2");
    griglia->addWidget(label2_, 3, 1);
    auto* casa = new QLabel(this);
    casa->setPixmap(QIcon(QStringLiteral(":/pictures/about-house.svg")).pixmap(128, 48));
    griglia->addWidget(casa, 4, 0);
    lblWeb_ = collegamento(mMain::IndirizzoSoftwareHouse,
                           QStringLiteral("Sito Web della software house"), this);
    lblWeb_->setObjectName("lblWeb");
    griglia->addWidget(lblWeb_, 4, 1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName("cmdOK");
    // As the default button, OK answers the Enter key and closes the dialog through accept.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    griglia->addWidget(ok, 5, 1, Qt::AlignRight);
}

} // namespace app
