/*
 * Builds a fixed dialog: a grid of six captions, each beside its unit symbol, with a default Close
 * button under the unit column that accepts the dialog. The Italian texts are written first; the
 * title is loaded from the string table and TraduciForm then runs over the whole dialog.
 */
#include "app/mUnitaDiMisura.h"

#include "app/GestioneErrori.h"
#include "app/TabellaStringhe.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace app
{

mUnitaDiMisura::mUnitaDiMisura(QWidget* parent) : QDialog(parent)
{
    setObjectName("mUnitaDiMisura");
    auto* griglia = new QGridLayout(this);
    const struct {
        int chiave;
        const char* testo;
        const char* unita;
    } righe[] = {{496, "Lunghezza:", "m"},    {497, "Correzione lunghezza:", "m"},
                 {498, "Altre curve:", "--"}, {499, "Portata:", "kg/h"},
                 {500, "Velocità:", "m/s"},   {501, "P. di carico:", "daPa"}};
    int riga = 0;
    for (const auto& r : righe) {
        auto* etichetta = new QLabel(QString::fromUtf8(r.testo), this);
        // Each caption is named lbl plus its string key, e.g. lbl496, and gets that key; the unit
        // labels get neither a name nor a key.
        etichetta->setObjectName(QStringLiteral("lbl%1").arg(r.chiave));
        ImpostaChiave(etichetta, r.chiave);
        griglia->addWidget(etichetta, riga, 0);
        griglia->addWidget(new QLabel(r.unita, this), riga++, 1);
    }
    auto* ok = new QPushButton(QStringLiteral("Chiudi"), this);
    ok->setObjectName("cmdOK");
    ImpostaChiave(ok, 31);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    griglia->addWidget(ok, riga, 1);
    // Should loading text 495 fail, the title stays unset instead of the construction stopping.
    IgnoraErrori([this] { setWindowTitle(CaricaTesto(495)); });
    TraduciForm(this);
}

} // namespace app
