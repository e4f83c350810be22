/*
 * Builds a dialog's confirm and cancel buttons in one row, and labels that carry a translation
 * key.
 */
#include "app/PulsantiDialogo.h"

#include "app/TabellaStringhe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace app
{

PulsantiDialogo CreaPulsantiDialogo(QWidget* dialogo, const QString& nomeOk, int chiaveOk)
{
    PulsantiDialogo p;
    p.ok = new QPushButton(CaricaTesto(chiaveOk), dialogo);
    p.ok->setObjectName(nomeOk);
    ImpostaChiave(p.ok, chiaveOk);
    // The default button, so Enter confirms the dialog.
    p.ok->setDefault(true);
    p.annulla = new QPushButton(CaricaTesto(13), dialogo);
    p.annulla->setObjectName(QStringLiteral("cmdAnnulla"));
    ImpostaChiave(p.annulla, 13);
    // The row is created without a parent. The caller adds it to the dialog's layout, which then
    // owns it.
    p.riga = new QHBoxLayout;
    p.riga->addStretch(1);
    p.riga->addWidget(p.ok);
    p.riga->addWidget(p.annulla);
    return p;
}

QLabel* Didascalia(int chiave, QWidget* parent)
{
    // The label gets no text here. Only ImpostaChiave gives it its key.
    auto* l = new QLabel(parent);
    ImpostaChiave(l, chiave);
    return l;
}

} // namespace app
