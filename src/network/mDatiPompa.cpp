/*
 * Shows the pump figures in a dialog with only an OK button. The constructor lays out three rows
 * of caption, value label and unit, and Valori fills the value labels. The two free functions turn
 * the nullable stored values into the shown text, so a value never calculated appears as an empty
 * label rather than zero.
 */
#include "network/mDatiPompa.h"

#include "app/PulsantiDialogo.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace network
{

namespace
{

// A framed, right-aligned label at least ten digits wide, so the three values line up in the
// grid's middle column.
QLabel* Valore(const QString& nome, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}

} // namespace

QString TestoPortataPompa(const QVariant& portata)
{
    // Zero decimals: a flow of 1234.6 shows as the formatted whole number, a Null flow as "".
    return portata.isNull() ? QString() : app::Formatta(portata.toDouble(), 0);
}

QString TestoPrevalenzaPompa(const QVariant& prevalenzaA, const QVariant& prevalenzaR)
{
    // The head is the sum of both sides, e.g. 1200 + 800 shows "2000"; if either side is Null the
    // label is left empty rather than showing one side alone.
    if (prevalenzaA.isNull() || prevalenzaR.isNull())
        return QString();
    return app::Formatta(prevalenzaA.toDouble() + prevalenzaR.toDouble(), 0);
}

mDatiPompa::mDatiPompa(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("mDatiPompa"));
    auto* corpo = new QVBoxLayout(this);
    QLabel* titolo = app::Didascalia(26, this);
    titolo->setObjectName(QStringLiteral("lblDatiGenerali"));
    QFont grassetto = titolo->font();
    grassetto.setBold(true);
    titolo->setFont(grassetto);
    corpo->addWidget(titolo);

    auto* griglia = new QGridLayout;
    lblPortata_ = Valore(QStringLiteral("lblPortata"), this);
    lblPrevalenza_ = Valore(QStringLiteral("lblPrevalenza"), this);
    lblContH2O_ = Valore(QStringLiteral("lblContH2O"), this);
    struct Riga {
        int etichetta;
        QLabel* valore;
        int unita;
    };
    // A unit key of 0 marks the row whose unit is the literal dm³ label instead of a translated
    // caption.
    const Riga righe[] = {{27, lblPortata_, 28}, {29, lblPrevalenza_, 30}, {666, lblContH2O_, 0}};
    for (int r = 0; r < 3; ++r) {
        griglia->addWidget(app::Didascalia(righe[r].etichetta, this), r, 0);
        griglia->addWidget(righe[r].valore, r, 1);
        griglia->addWidget(righe[r].unita ? app::Didascalia(righe[r].unita, this)
                                          : new QLabel(QStringLiteral("dm³"), this),
                           r, 2);
    }
    corpo->addLayout(griglia);

    auto* cmdOK = new QPushButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    app::ImpostaChiave(cmdOK, 31);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(cmdOK);
    corpo->addLayout(pulsanti);

    setWindowTitle(app::CaricaTesto(25));
    app::TraduciForm(this);
}

void mDatiPompa::Valori(const QVariant& portata, const QVariant& prevalenzaA,
                        const QVariant& prevalenzaR, double contH2O)
{
    lblPortata_->setText(TestoPortataPompa(portata));
    lblPrevalenza_->setText(TestoPrevalenzaPompa(prevalenzaA, prevalenzaR));
    // The water content is a plain double, so it is always shown, 0 included.
    lblContH2O_->setText(app::Formatta(contH2O, 0));
}

} // namespace network
