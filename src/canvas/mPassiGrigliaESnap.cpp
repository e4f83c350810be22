/*
 * Dialog editing the grid steps, the forced grid node and the snap steps, all in metres. The campi
 * table drives everything. The constructor builds one row per entry, Form_Load fills each box with
 * that entry's decimals, and cmdOK_Click reads the boxes back in the same order through
 * LeggiCasella. LeggiCasella checks each step against LimitiPasso and accepts any number for the
 * node. On OK the six values go to v_, and to the project window when one is set; the pick button
 * instead closes the dialog with PickRichiesto set.
 */
#include "canvas/mPassiGrigliaESnap.h"

#include "app/InputNumerico.h"
#include "app/NumeriLingua.h"
#include "app/PulsantiDialogo.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "canvas/Modale.h"
#include "canvas/Numeri.h"
#include "canvas/mSettaAreaDisegno.h"
#include "db/ValoreMostrato.h"
#include "platform/MessageService.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace canvas
{

namespace
{

// The constructor names the widgets from casella and unita, and every later lookup finds them by
// those names through findChild.
struct Campo {
    const char* casella;
    const char* unita;
    int etichetta;
    int decimali;
    int cornice; // caption of the frame of a step; 0 for the node
};
// In the order OK reads them.
const Campo campi[6] = {
    {"txtPassoHGrid", "lblUMHGrid", 169, 2, 168}, {"txtPassoVGrid", "lblUMVGrid", 170, 2, 168},
    {"txtPosXNodo", "lblUMXGrid", 521, 4, 0},     {"txtPosYNodo", "lblUMYGrid", 522, 4, 0},
    {"txtPassoHSnap", "lblUMHSnap", 169, 2, 171}, {"txtPassoVSnap", "lblUMVSnap", 170, 2, 171}};

// A step box is named by its frame and its label ("Snap step, Grid width").
QString NomeCasella(const Campo& c)
{
    // For the node boxes (cornice 0) the label alone names the box.
    return c.cornice
               ? app::NomeCampo(c.cornice) + QStringLiteral(", ") + app::NomeCampo(c.etichetta)
               : app::NomeCampo(c.etichetta);
}

void Rifiuta(const Campo& c, const QString& testo, const QString& ammessi)
{
    // Shows the box's name, the text read and what the box accepts, with an exclamation icon and
    // caption key 70.
    platform::MsgBox(app::TestoValoreNonValido(NomeCasella(c), testo, ammessi),
                     platform::Pulsanti::OK, platform::Icona::Esclamazione, app::CaricaTesto(70));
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
        // Entries 0 to 3 go in the grid frame in rows 0 to 3; entries 4 and 5 go in the snap frame
        // in rows 0 and 1.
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
    // The pick button spans rows 2 and 3, beside the two node boxes.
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
    // Both outcome flags are reset, so each run reports only its own OK or pick.
    v_.ChiusoConOK = false;
    pick_ = false;
    for (const Campo& c : campi)
        findChild<QLabel*>(QLatin1String(c.unita))->setText(unita_);
    const double valori[6] = {v_.PassoHGrid, v_.PassoVGrid, v_.PosXGrid,
                              v_.PosYGrid,   v_.PassoHSnap, v_.PassoVSnap};
    for (int i = 0; i < 6; ++i) {
        Casella(campi[i].casella)->setText(app::FormattaInLingua(valori[i], campi[i].decimali));
        db::RicordaValore(Casella(campi[i].casella), valori[i]);
    }
    setWindowTitle(app::CaricaTesto(166));
    app::TraduciForm(this);
}

void mPassiGrigliaESnap::Esegui()
{
    Form_Load();
    Modale::Esegui(*this);
}

app::LimitiNumero mPassiGrigliaESnap::LimitiPasso(int i) const
{
    // Up to the area's larger side; a grid step no smaller than gives the
    // most lines across its side, and never below the 0.01 m shown.
    const double lato = std::max(larghezza_, altezza_);
    double minimo = 0.01;
    if (i < 2) {
        const double attraverso = i == 0 ? larghezza_ : altezza_;
        // Rounds the quotient up to hundredths. A 500 m wide area gives 500 / 10000 * 100 = 5, so
        // 0.05 m; a 20 m one gives 0.2, whose ceiling is 1, so 0.01 m. The 1e-9 keeps an exact
        // quotient such as 5 from rising to the next hundredth through floating error.
        minimo = std::max(minimo, std::ceil(attraverso / LineeMassime * 100 - 1e-9) / 100);
    }
    // With the area unset (both sides 0), the upper limit falls back to
    // mSettaAreaDisegno::LatoMassimo.
    return {minimo, lato > 0 ? lato : mSettaAreaDisegno::LatoMassimo};
}

bool mPassiGrigliaESnap::LeggiCasella(int i, double& valore) const
{
    const Campo& c = campi[i];
    const QLineEdit* casella = Casella(c.casella);
    const QString testo = db::TestoDaLeggere(casella);
    double letto = 0;
    // On a text that is not a number, valore is left as it was, and the range test below fails
    // through numero.
    const bool numero = ENumero(testo) && app::LeggiValoreNumerico(testo, letto);
    // A typed value rounded to the decimals shown, one left as shown kept whole.
    if (numero)
        valore = db::ValoreInvariato(casella)
                     ? letto
                     : app::ValoreNumerico(app::Formatta(letto, c.decimali));
    if (!c.cornice) { // the node: any number
        if (!numero)
            Rifiuta(c, testo, app::CaricaTesto(907));
        return numero;
    }
    // Only steps reach here: LimitiPasso gives the grid steps a minimum from the area and the snap
    // steps 0.01.
    app::LimitiNumero limiti = LimitiPasso(i);
    limiti.decimali = c.decimali;
    if (numero && valore >= limiti.minimo && valore <= limiti.massimo)
        return true;
    Rifiuta(c, testo, app::TestoLimiti(limiti, QStringLiteral("m")));
    return false;
}

void mPassiGrigliaESnap::cmdOK_Click()
{
    double valori[6];
    for (int i = 0; i < 6; ++i)
        if (!LeggiCasella(i, valori[i])) {
            Casella(campi[i].casella)->setFocus();
            return;
        }
    v_.PassoHGrid = valori[0];
    v_.PassoVGrid = valori[1];
    v_.PosXGrid = valori[2];
    v_.PosYGrid = valori[3];
    v_.PassoHSnap = valori[4];
    v_.PassoVSnap = valori[5];
    v_.ChiusoConOK = true;
    // Without a project window the values stay only in v_ for the caller to read.
    if (progetto_)
        progetto_->SettaggioGrigliaChiuso(v_);
    accept();
}

void mPassiGrigliaESnap::bntPick_Click()
{
    // Closes through reject, so ChiusoConOK stays false and the caller tells a pick from a cancel
    // by PickRichiesto.
    pick_ = true;
    reject();
}

} // namespace canvas
