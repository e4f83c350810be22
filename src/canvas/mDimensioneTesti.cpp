/*
 * Dialog for two text heights in metres, each edited as a row of label, box and "[m]". The caller
 * sets both values and calls Esegui, which loads the boxes and runs the dialog modally, then reads
 * the values back once ChiusoConOK is true. Form_Load records what each box shows, and cmdOK_Click
 * uses that record to skip boxes the user left alone.
 */
#include "canvas/mDimensioneTesti.h"

#include "app/InputNumerico.h"
#include "app/NumeriLingua.h"
#include "app/PulsantiDialogo.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "canvas/Modale.h"
#include "canvas/Numeri.h"
#include "canvas/mSettaAreaDisegno.h"
#include "db/ValoreMostrato.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace canvas
{

mDimensioneTesti::mDimensioneTesti(QWidget* parent)
    : QDialog(parent), dimensioneMassima_(mSettaAreaDisegno::LatoMassimo)
{
    setObjectName(QStringLiteral("mDimensioneTesti"));
    auto* corpo = new QGridLayout(this);
    // Text keys of the two labels; cmdOK_Click passes the same keys to the height check.
    const int etichette[2] = {516, 517};
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(app::CaricaTesto(etichette[i]), this);
        app::ImpostaChiave(l, etichette[i]);
        txt_[i] = new QLineEdit(this);
        txt_[i]->setObjectName(i == 0 ? QStringLiteral("txtDimensione")
                                      : QStringLiteral("txtDimensione2"));
        corpo->addWidget(l, i, 0);
        corpo->addWidget(txt_[i], i, 1);
        corpo->addWidget(new QLabel(QStringLiteral("[m]"), this), i, 2);
    }
    const auto [ok, annulla, pulsanti] = app::CreaPulsantiDialogo(this);
    connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(annulla, &QPushButton::clicked, this, [this] { reject(); });
    corpo->addLayout(pulsanti, 2, 0, 1, 3);
}

void mDimensioneTesti::Form_Load()
{
    // Reset on each load, so a dialog shown again reports OK only for its latest run.
    chiusoConOK_ = false;
    const double valori[2] = {dimensione_, dimensione2_};
    for (int i = 0; i < 2; ++i) {
        txt_[i]->setText(app::NumeroInLingua(valori[i]));
        db::RicordaValore(txt_[i], valori[i]);
    }
    setWindowTitle(app::CaricaTesto(515));
    app::TraduciForm(this);
}

void mDimensioneTesti::Esegui()
{
    Form_Load();
    Modale::Esegui(*this);
}

void mDimensioneTesti::cmdOK_Click()
{
    // Starts from the current values: a box skipped as unchanged keeps its exact value, not one
    // reparsed from the shown text.
    double valori[2] = {dimensione_, dimensione2_};
    const int etichette[2] = {516, 517};
    for (int i = 0; i < 2; ++i) {
        if (db::ValoreInvariato(txt_[i]))
            continue;
        const QString t = txt_[i]->text().trimmed();
        // The first refused box gets the focus and nothing is stored; both values are written only
        // after every box passes.
        if (!ControllaAltezzaTesto(t, etichette[i], dimensioneMassima_, valori[i])) {
            txt_[i]->setFocus();
            return;
        }
    }
    dimensione_ = valori[0];
    dimensione2_ = valori[1];
    chiusoConOK_ = true;
    accept();
}

} // namespace canvas
