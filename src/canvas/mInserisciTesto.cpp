/*
 * Dialog that collects a text to insert into the drawing, with its height and a 0° or 90°
 * rotation. The caller sets rotation, height, unit label and largest height, then calls Esegui,
 * which runs Form_Load and shows the dialog modally. When ChiusoConOK is true, the caller reads
 * back Testo, Dimensione and Rotation. The radio buttons write rotation_ as soon as they are
 * clicked, while text and height are stored only by btnInserisci_Click after both pass their
 * checks.
 */
#include "canvas/mInserisciTesto.h"

#include "app/InputNumerico.h"
#include "app/NumeriLingua.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "canvas/Modale.h"
#include "canvas/Numeri.h"
#include "canvas/mProprietaVestizione.h"
#include "canvas/mSettaAreaDisegno.h"
#include "db/ValoreMostrato.h"
#include "platform/MessageService.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace canvas
{

mInserisciTesto::mInserisciTesto(QWidget* parent)
    : QDialog(parent), dimensioneMassima_(mSettaAreaDisegno::LatoMassimo)
{
    setObjectName(QStringLiteral("mInserisciTesto"));
    auto* corpo = new QGridLayout(this);
    // A lambda called at once with key 135 builds the caption label and tags it with its key.
    auto* etichetta = [this](int chiave) {
        auto* l = new QLabel(app::CaricaTesto(chiave), this);
        app::ImpostaChiave(l, chiave);
        return l;
    }(135);
    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setMaxLength(254); // the TEXT field of an entity
    text1_->setMinimumWidth(320);
    txtDimensione_ = new QLineEdit(this);
    txtDimensione_->setObjectName(QStringLiteral("txtDimensione"));
    lblUM_ = new QLabel(this);
    lblUM_->setObjectName(QStringLiteral("lblUM"));
    auto* dimensione = new QLabel(app::CaricaTesto(136), this);
    app::ImpostaChiave(dimensione, 136);
    auto* rotazione = new QGroupBox(app::CaricaTesto(138), this);
    rotazione->setObjectName(QStringLiteral("frmRotazione"));
    app::ImpostaChiave(rotazione, 138);
    auto* r = new QHBoxLayout(rotazione);
    optZero_ = new QRadioButton(QStringLiteral("0°"), rotazione);
    optZero_->setObjectName(QStringLiteral("optZero"));
    optNovanta_ = new QRadioButton(QStringLiteral("90°"), rotazione);
    optNovanta_->setObjectName(QStringLiteral("optNovanta"));
    r->addWidget(optZero_);
    r->addWidget(optNovanta_);
    // Only a click changes rotation_, and "0°" is stored as 0.1 rather than 0. Checking a button
    // from Form_Load does not emit clicked, so until the user clicks, rotation_ stays what the
    // caller set.
    connect(optZero_, &QRadioButton::clicked, this, [this] { rotation_ = 0.1; });
    connect(optNovanta_, &QRadioButton::clicked, this, [this] { rotation_ = 90; });

    auto* ok = new QPushButton(app::CaricaTesto(6), this);
    ok->setObjectName(QStringLiteral("btnInserisci"));
    app::ImpostaChiave(ok, 6);
    ok->setDefault(true);
    auto* annulla = new QPushButton(app::CaricaTesto(13), this);
    annulla->setObjectName(QStringLiteral("btnAnnulla"));
    app::ImpostaChiave(annulla, 13);
    connect(ok, &QPushButton::clicked, this, [this] { btnInserisci_Click(); });
    // Cancel clears the flag explicitly, so the caller sees no OK.
    connect(annulla, &QPushButton::clicked, this, [this] {
        chiusoConOK_ = false;
        reject();
    });

    corpo->addWidget(etichetta, 0, 0, 1, 3);
    corpo->addWidget(text1_, 1, 0, 1, 3);
    corpo->addWidget(dimensione, 2, 0);
    corpo->addWidget(txtDimensione_, 2, 1);
    corpo->addWidget(lblUM_, 2, 2);
    corpo->addWidget(rotazione, 3, 0, 1, 3);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(ok);
    pulsanti->addWidget(annulla);
    corpo->addLayout(pulsanti, 4, 0, 1, 3);
}

void mInserisciTesto::Form_Load()
{
    chiusoConOK_ = false;
    lblUM_->setText(unitaDiMisura_);
    // The height is shown with one decimal; RicordaValore records the value behind that text.
    txtDimensione_->setText(app::FormattaInLingua(dimensione_, 1));
    db::RicordaValore(txtDimensione_, dimensione_);
    (rotation_ < 90 ? optZero_ : optNovanta_)->setChecked(true);
    setWindowTitle(app::CaricaTesto(134));
    app::TraduciForm(this);
}

void mInserisciTesto::Esegui()
{
    Form_Load();
    Modale::Esegui(*this);
}

void mInserisciTesto::btnInserisci_Click()
{
    // Control characters become blanks first, so a text made only of them is refused like an empty
    // one.
    const QString testo = TestoPerDisegno(text1_->text());
    double dimensione = 0;
    if (testo.trimmed().isEmpty()) {
        platform::MsgBox(app::CaricaTesto(139), platform::Pulsanti::OK);
        return;
    }
    if (!ControllaAltezzaTesto(db::TestoDaLeggere(txtDimensione_), 136, dimensioneMassima_,
                               dimensione)) {
        txtDimensione_->setFocus();
        return;
    }
    // Reached only after both checks, so a refused click leaves testo_, dimensione_ and the flag
    // untouched.
    chiusoConOK_ = true;
    testo_ = testo;
    dimensione_ = dimensione;
    accept();
}

} // namespace canvas
