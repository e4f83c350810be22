/*
 * Builds the connection-type dialog as five radio options, each with a picture in a grid row, plus
 * OK and Cancel. The choice is kept in fields that the caller reads after the dialog closes.
 * Form_Load runs from exec, resets the OK flag, translates the captions and selects the stored
 * type, so the fields are filled even when the designer just confirms. Esegui goes through a
 * replaceable function so the modal run can be swapped out.
 */
#include "sizing/mAndataRitorno.h"

#include "app/PulsantiDialogo.h"
#include "app/TabellaStringhe.h"
#include "app/TipiAttacco.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sizing
{
namespace
{

// The place of each type's option from the top.
constexpr int posto[] = {0, 2, 3, 1, 4};

} // namespace

mAndataRitorno::mAndataRitorno(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("mAndataRitorno"));
    auto* griglia = new QGridLayout;
    // Option k is type k and sits in row posto[k], so from the top the types read 0, 3, 1, 2, 4.
    for (int k = 0; k < 5; ++k) {
        auto* o = new QRadioButton(this);
        o->setObjectName(QStringLiteral("optAndataRitorno%1").arg(k));
        app::ImpostaChiave(o, app::MessaggioOpzioneAttacco(k));
        auto* immagine = new QLabel(this);
        immagine->setObjectName(QStringLiteral("Image%1").arg(k + 1));
        immagine->setPixmap(QPixmap(QStringLiteral(":/pictures/attacco%1.svg").arg(k)));
        immagine->setFrameShape(QFrame::StyledPanel);
        griglia->addWidget(immagine, posto[k], 0);
        griglia->addWidget(o, posto[k], 1);
        optAndataRitorno[size_t(k)] = o;
        Image[size_t(k)] = immagine;
        // The option reacts to clicked, not toggled, so setChecked from code does not update the
        // fields.
        connect(o, &QRadioButton::clicked, this, [this, k] { optAndataRitorno_Click(k); });
    }
    griglia->setColumnStretch(1, 1);
    const app::PulsantiDialogo comandi = app::CreaPulsantiDialogo(this);
    cmdOK = comandi.ok;
    cmdAnnulla = comandi.annulla;
    QHBoxLayout* pulsanti = comandi.riga;
    auto* v = new QVBoxLayout(this);
    v->addLayout(griglia);
    v->addLayout(pulsanti);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });
}

void mAndataRitorno::Form_Load()
{
    chiusoConOK_ = false;
    setWindowTitle(app::CaricaTesto(9));
    app::TraduciForm(this);
    // A type outside 0..4 is shown as type 0.
    const int tipo = tipo_ >= 0 && tipo_ <= 4 ? tipo_ : 0;
    optAndataRitorno[size_t(tipo)]->setChecked(true);
    // setChecked does not emit clicked, so the fields are filled here explicitly.
    optAndataRitorno_Click(tipo);
}

namespace
{
// A single function shared by all dialogs, empty until ImpostaEsecuzione sets it.
std::function<int(mAndataRitorno&)>& EsecuzionemAndataRitorno()
{
    static std::function<int(mAndataRitorno&)> e;
    return e;
}
} // namespace

int mAndataRitorno::Esegui(mAndataRitorno& dialogo)
{
    // An empty function means the real modal exec.
    if (EsecuzionemAndataRitorno())
        return EsecuzionemAndataRitorno()(dialogo);
    return dialogo.exec();
}

void mAndataRitorno::ImpostaEsecuzione(std::function<int(mAndataRitorno&)> e)
{
    EsecuzionemAndataRitorno() = std::move(e);
}

int mAndataRitorno::exec()
{
    // The fields and selection are refreshed before every show.
    Form_Load();
    return QDialog::exec();
}

void mAndataRitorno::optAndataRitorno_Click(int i)
{
    tipo_ = qint16(i);
    descrTipo_ = optAndataRitorno[size_t(i)]->text();
    // Only type 2 gives ValoreY 2 and the text of message 14 in QuantLinee; every other type gives
    // 1 and a single space.
    if (i == 2) {
        quantLinee_ = app::CaricaTesto(14);
        valoreY_ = 2;
    } else {
        quantLinee_ = QStringLiteral(" ");
        valoreY_ = 1;
    }
}

void mAndataRitorno::cmdOK_Click()
{
    // The flag is set before accept, so it can be read once exec has returned.
    chiusoConOK_ = true;
    accept();
}

void mAndataRitorno::cmdAnnulla_Click()
{
    chiusoConOK_ = false;
    reject();
}

} // namespace sizing
