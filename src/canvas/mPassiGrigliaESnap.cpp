#include "canvas/mPassiGrigliaESnap.h"

#include "app/InputNumerico.h"
#include "app/PulsantiDialogo.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "canvas/Modale.h"
#include "canvas/Numeri.h"
#include "platform/MessageService.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace canvas
{

namespace
{

struct Campo {
    const char* casella;
    const char* unita;
    int etichetta;
    int decimali;
};
// In the order OK reads them.
const Campo campi[6] = {
    {"txtPassoHGrid", "lblUMHGrid", 169, 2}, {"txtPassoVGrid", "lblUMVGrid", 170, 2},
    {"txtPosXNodo", "lblUMXGrid", 521, 4},   {"txtPosYNodo", "lblUMYGrid", 522, 4},
    {"txtPassoHSnap", "lblUMHSnap", 169, 2}, {"txtPassoVSnap", "lblUMVSnap", 170, 2}};

void Avvisa(const QString& testo)
{
    platform::MsgBox(testo, platform::Pulsanti::OK, platform::Icona::Esclamazione);
}

} // namespace

mPassiGrigliaESnap::mPassiGrigliaESnap(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("mPassiGrigliaESnap"));
    auto* corpo = new QVBoxLayout(this);
    auto* titolo = new QLabel(app::CaricaTesto(167), this);
    titolo->setObjectName(QStringLiteral("lblDatiGenerali"));
    app::ImpostaChiave(titolo, 167);
    QFont f = titolo->font();
    f.setBold(true);
    titolo->setFont(f);
    corpo->addWidget(titolo);

    QGroupBox* cornici[2] = {new QGroupBox(app::CaricaTesto(168), this),
                             new QGroupBox(app::CaricaTesto(171), this)};
    app::ImpostaChiave(cornici[0], 168);
    app::ImpostaChiave(cornici[1], 171);
    cornici[0]->setObjectName(QStringLiteral("frmPassoGriglia"));
    cornici[1]->setObjectName(QStringLiteral("frmPassoSnap"));
    QGridLayout* griglie[2] = {new QGridLayout(cornici[0]), new QGridLayout(cornici[1])};
    for (int i = 0; i < 6; ++i) {
        QGroupBox* cornice = cornici[i < 4 ? 0 : 1];
        QGridLayout* g = griglie[i < 4 ? 0 : 1];
        const int riga = i < 4 ? i : i - 4;
        auto* l = new QLabel(app::CaricaTesto(campi[i].etichetta), cornice);
        app::ImpostaChiave(l, campi[i].etichetta);
        auto* t = new QLineEdit(cornice);
        t->setObjectName(QLatin1String(campi[i].casella));
        auto* u = new QLabel(cornice);
        u->setObjectName(QLatin1String(campi[i].unita));
        g->addWidget(l, riga, 0);
        g->addWidget(t, riga, 1);
        g->addWidget(u, riga, 2);
    }
    auto* pick = new QPushButton(app::CaricaTesto(523), cornici[0]);
    pick->setObjectName(QStringLiteral("bntPick"));
    app::ImpostaChiave(pick, 523);
    griglie[0]->addWidget(pick, 2, 3, 2, 1);
    connect(pick, &QPushButton::clicked, this, [this] { bntPick_Click(); });
    corpo->addWidget(cornici[0]);
    corpo->addWidget(cornici[1]);

    const auto [ok, annulla, pulsanti] = app::CreaPulsantiDialogo(this);
    connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(annulla, &QPushButton::clicked, this, [this] { reject(); });
    corpo->addLayout(pulsanti);
}

QLineEdit* mPassiGrigliaESnap::Casella(const char* nome) const
{
    return findChild<QLineEdit*>(QLatin1String(nome));
}

void mPassiGrigliaESnap::Form_Load()
{
    v_.ChiusoConOK = false;
    pick_ = false;
    for (const Campo& c : campi)
        findChild<QLabel*>(QLatin1String(c.unita))->setText(unita_);
    const double valori[6] = {v_.PassoHGrid, v_.PassoVGrid, v_.PosXGrid,
                              v_.PosYGrid,   v_.PassoHSnap, v_.PassoVSnap};
    for (int i = 0; i < 6; ++i)
        Casella(campi[i].casella)->setText(app::Formatta(valori[i], campi[i].decimali));
    setWindowTitle(app::CaricaTesto(166));
    app::TraduciForm(this);
}

void mPassiGrigliaESnap::Esegui()
{
    Form_Load();
    Modale::Esegui(*this);
}

void mPassiGrigliaESnap::cmdOK_Click()
{
    double valori[6];
    for (int i = 0; i < 6; ++i) {
        const QString testo = Casella(campi[i].casella)->text();
        double letto = 0;
        if (!ENumero(testo) || !app::LeggiValoreNumerico(testo, letto)) {
            Avvisa(app::CaricaTesto(923));
            Casella(campi[i].casella)->setFocus();
            return;
        }
        // Rounded to the decimals shown.
        valori[i] = app::ValoreNumerico(app::Formatta(letto, campi[i].decimali));
    }
    const double larghezze[4] = {larghezza_, altezza_, larghezza_, altezza_};
    const int passi[4] = {0, 1, 4, 5};
    for (int k = 0; k < 4; ++k) {
        const double passo = valori[passi[k]];
        if (!(passo > 0)) {
            Avvisa(app::CaricaTesto(924));
            Casella(campi[passi[k]].casella)->setFocus();
            return;
        }
        if (k < 2 && larghezze[k] / passo > LineeMassime) {
            Avvisa(app::CaricaTesto(925).arg(LineeMassime));
            Casella(campi[passi[k]].casella)->setFocus();
            return;
        }
    }
    v_.PassoHGrid = valori[0];
    v_.PassoVGrid = valori[1];
    v_.PosXGrid = valori[2];
    v_.PosYGrid = valori[3];
    v_.PassoHSnap = valori[4];
    v_.PassoVSnap = valori[5];
    v_.ChiusoConOK = true;
    if (progetto_)
        progetto_->SettaggioGrigliaChiuso(v_);
    accept();
}

void mPassiGrigliaESnap::bntPick_Click()
{
    pick_ = true;
    reject();
}

} // namespace canvas
