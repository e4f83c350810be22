/*
 * Builds the general-data page in one grid layout: designer, building, address, notes, supply
 * temperature, temperature drop and execution type. It then binds the boxes to fields of the data
 * control's record. When focus leaves the supply box, the execution option follows the
 * temperature. TemperatureValide checks both temperature texts. AggiornaDatiGenerali writes the
 * record, remembers the designer lines in the settings and stores the execution type. It then
 * warns when supply minus drop falls below 35 °C.
 */
#include "project/PaginaDatiGenerali.h"

#include "app/ElencoModificabile.h"
#include "app/Impostazioni.h"
#include "app/InputNumerico.h"
#include "app/NumeriLingua.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "db/DataControl.h"
#include "db/ValoreMostrato.h"
#include "platform/MessageService.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace project
{

namespace
{

// Highest supply temperature of standard execution (°C).
constexpr double limiteStandard = 100;
// Lowest return temperature without a warning (°C).
constexpr double ritornoMinimo = 35;

// The caption comes from string key `chiave`; `titolo` makes it bold for section headings.
QLabel* Etichetta(const QString& nome, int chiave, QWidget* padre, bool titolo = false)
{
    auto* l = new QLabel(padre);
    l->setObjectName(nome);
    app::ImpostaChiave(l, chiave);
    if (titolo) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QLineEdit* Casella(const QString& nome, QWidget* padre)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(nome);
    return e;
}

// An editable list pre-filled with the given values, at least 90 px wide.
QComboBox* Combo(const QString& nome, const QStringList& voci, QWidget* padre)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(nome);
    app::ImpostaElencoModificabile(c);
    c->addItems(voci);
    c->setMinimumWidth(90);
    return c;
}

} // namespace

// Parented to the frame, so the page goes with it. Controls must exist before Associa binds them.
PaginaDatiGenerali::PaginaDatiGenerali(QFrame* cornice, db::DataControl& dati)
    : QObject(cornice), dati_(dati)
{
    CreaControlli(cornice);
    Associa();
}

void PaginaDatiGenerali::CreaControlli(QFrame* cornice)
{
    auto* griglia = new QGridLayout(cornice);
    griglia->setContentsMargins(24, 16, 24, 16);
    griglia->setHorizontalSpacing(12);
    griglia->setVerticalSpacing(8);
    int riga = 0;

    griglia->addWidget(Etichetta(QStringLiteral("Label8"), 215, cornice, true), riga++, 0, 1, 4);
    // One caption with two boxes below each other, each on its own row spanning columns 1 to 3.
    // The names get suffixes 0 and 1, as in txtProgettista0 and txtProgettista1. riga advances per
    // box, so the caption sits beside the first box.
    auto coppia = [&](const char* etichetta, int chiave, std::array<QLineEdit*, 2>& caselle,
                      const char* nome) {
        griglia->addWidget(Etichetta(QLatin1String(etichetta), chiave, cornice), riga, 0);
        for (int i = 0; i < 2; ++i) {
            caselle[size_t(i)] =
                Casella(QStringLiteral("%1%2").arg(QLatin1String(nome)).arg(i), cornice);
            griglia->addWidget(caselle[size_t(i)], riga++, 1, 1, 3);
        }
    };
    coppia("lblProgettista", 216, txtProgettista_, "txtProgettista");
    coppia("lblEdificio", 217, txtEdificio_, "txtEdificio");
    coppia("lblIndirizzo", 543, txtIndirizzo_, "txtIndirizzo");
    // The notes caption is aligned to the top beside the multi-line box, which is at most 110 px
    // high.
    griglia->addWidget(Etichetta(QStringLiteral("Label1"), 218, cornice), riga, 0, Qt::AlignTop);
    text1_ = new QPlainTextEdit(cornice);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setMaximumHeight(110);
    griglia->addWidget(text1_, riga++, 1, 1, 3);

    griglia->addItem(new QSpacerItem(0, 12), riga++, 0);
    griglia->addWidget(Etichetta(QStringLiteral("Label10"), 219, cornice, true), riga++, 0, 1, 4);
    cmbTMandata_ = Combo(QStringLiteral("cmbTMandata"),
                         {"40", "45", "50", "55", "60", "65", "70", "75", "80", "85", "90", "95",
                          "100", "120", "140", "160", "180", "200"},
                         cornice);
    cmbSaltoTermico_ =
        Combo(QStringLiteral("cmbSaltoTermico"), {"10", "15", "20", "30", "40"}, cornice);
    // Caption in column 0, combo in column 1 and a "[°C]" label named by `unita` in column 2.
    auto temperatura = [&](const char* etichetta, int chiave, QComboBox* combo, const char* unita) {
        griglia->addWidget(Etichetta(QLatin1String(etichetta), chiave, cornice), riga, 0);
        griglia->addWidget(combo, riga, 1);
        auto* u = new QLabel(QStringLiteral("[°C]"), cornice);
        u->setObjectName(QLatin1String(unita));
        griglia->addWidget(u, riga++, 2);
    };
    temperatura("lblTMandata", 220, cmbTMandata_, "Label2");
    temperatura("lblSaltoTermico", 221, cmbSaltoTermico_, "Label3");

    frmEsecuzione_ = new QGroupBox(cornice);
    frmEsecuzione_->setObjectName(QStringLiteral("frmEsecuzione"));
    auto* esecuzione = new QVBoxLayout(frmEsecuzione_);
    esecuzione->addWidget(Etichetta(QStringLiteral("Label11"), 544, frmEsecuzione_, true));
    optStandard_ = new QRadioButton(frmEsecuzione_);
    optStandard_->setObjectName(QStringLiteral("optStandard"));
    app::ImpostaChiave(optStandard_, 545);
    optSpeciale_ = new QRadioButton(frmEsecuzione_);
    optSpeciale_->setObjectName(QStringLiteral("optSpeciale"));
    app::ImpostaChiave(optSpeciale_, 546);
    esecuzione->addWidget(optStandard_);
    esecuzione->addWidget(optSpeciale_);
    griglia->addItem(new QSpacerItem(0, 12), riga++, 0);
    griglia->addWidget(frmEsecuzione_, riga++, 0, 1, 4);

    // Column 3 takes the spare width, and the empty row after the last control takes the spare
    // height, keeping everything at the top.
    griglia->setColumnStretch(3, 1);
    griglia->setRowStretch(riga, 1);

    // Both the combo and its line edit are filtered, so focus leaving either runs
    // cmbTMandata_LostFocus.
    for (QObject* o :
         {static_cast<QObject*>(cmbTMandata_), static_cast<QObject*>(cmbTMandata_->lineEdit())})
        o->installEventFilter(this);
}

void PaginaDatiGenerali::Associa()
{
    dati_.Associa(txtProgettista_[0], QStringLiteral("Progettista1"));
    dati_.Associa(txtProgettista_[1], QStringLiteral("Progettista2"));
    dati_.Associa(txtEdificio_[0], QStringLiteral("edificio1"));
    dati_.Associa(txtEdificio_[1], QStringLiteral("edificio2"));
    dati_.Associa(txtIndirizzo_[0], QStringLiteral("indirizzo1"));
    dati_.Associa(txtIndirizzo_[1], QStringLiteral("indirizzo2"));
    dati_.Associa(text1_, QStringLiteral("Note"));
    // Both temperatures are read and shown in the current language's number format.
    dati_.Associa(cmbTMandata_, QStringLiteral("TMandata"), app::FormatoInLingua());
    dati_.Associa(cmbSaltoTermico_, QStringLiteral("DT"), app::FormatoInLingua());
    // A refused text names its box by these captions.
    app::ImpostaNomeCampo(cmbTMandata_, 220);
    app::ImpostaNomeCampo(cmbSaltoTermico_, 221);
}

bool PaginaDatiGenerali::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut)
        cmbTMandata_LostFocus();
    return QObject::eventFilter(oggetto, evento);
}

void PaginaDatiGenerali::cmbTMandata_LostFocus()
{
    double t = 0; // beyond a double's range: refused where it is stored
    app::LeggiValoreNumerico(db::TestoDaLeggere(cmbTMandata_), t);
    // Above 100 °C, special execution is forced and standard is disabled, so 120 selects special.
    // At 100 or below, standard is re-enabled and always checked, replacing an earlier special
    // choice.
    if (t > limiteStandard) {
        optSpeciale_->setChecked(true);
        optStandard_->setEnabled(false);
    } else {
        optStandard_->setEnabled(true);
        optStandard_->setChecked(true);
    }
}

bool PaginaDatiGenerali::TemperatureValide()
{
    // Captions 220 and 221 name the boxes in the refusal.
    const std::pair<QComboBox*, int> caselle[] = {{cmbTMandata_, 220}, {cmbSaltoTermico_, 221}};
    for (const auto& [casella, chiave] : caselle) {
        // A drop of 0 would leave the strips without a flow.
        const app::LimitiNumero limiti = casella == cmbTMandata_
                                             ? app::LimitiNumero{0, 200.0}
                                             : app::LimitiNumero{0, 100.0, false};
        // The first refused box takes the focus and the check stops there, so at most one refusal
        // is shown.
        if (!app::ControllaNumeroDigitato(db::TestoDaLeggere(casella), chiave, limiti)) {
            casella->setFocus();
            return false;
        }
    }
    return true;
}

void PaginaDatiGenerali::MostraTipoEsecuzione(int tipo)
{
    // Any other value leaves both options as they are.
    if (tipo == 0)
        optStandard_->setChecked(true);
    else if (tipo == 1)
        optSpeciale_->setChecked(true);
}

void PaginaDatiGenerali::AggiornaDatiGenerali()
{
    // A designer line is kept without the blanks round it (the blank of an
    // empty line is where the typing starts); an empty one stays one blank.
    for (QLineEdit* riga : txtProgettista_) {
        // For example, "  abc " becomes "abc" and "   " becomes " ".
        const QString testo = riga->text().trimmed();
        if (riga->text() != testo || testo.isEmpty())
            riga->setText(testo.isEmpty() ? QStringLiteral(" ") : testo);
    }
    // The bound boxes are written to the record before the saved designer lines are read back
    // below.
    dati_.UpdateRecord();

    db::Recordset& rs = dati_.Rs();
    // A designer line left blank does not replace the remembered one.
    QString* ricordati[] = {&app::IMPOSTAZIONI.PROG1, &app::IMPOSTAZIONI.PROG2};
    for (int i = 0; i < 2; ++i) {
        const QString salvato = rs[i == 0 ? "Progettista1" : "Progettista2"].Testo();
        // A line stored as the single blank, or saved empty, leaves the remembered settings entry
        // as it was.
        if (!salvato.isEmpty() && txtProgettista_[size_t(i)]->text() != QLatin1String(" "))
            *ricordati[i] = salvato;
    }

    // With neither option checked, TipoEsecuzione is not written.
    if (optStandard_->isChecked() || optSpeciale_->isChecked()) {
        rs.Edit();
        rs["TipoEsecuzione"] = optStandard_->isChecked() ? 0 : 1;
        rs.Update();
    }

    double t = 0, dt = 0;
    // The warning appears only when both texts read as numbers. Supply 40 with drop 10 gives 30,
    // below 35, so it warns; 45 with 10 gives exactly 35, so it does not.
    if (app::LeggiValoreNumerico(db::TestoDaLeggere(cmbTMandata_), t) &&
        app::LeggiValoreNumerico(db::TestoDaLeggere(cmbSaltoTermico_), dt) &&
        t - dt < ritornoMinimo)
        platform::MsgBox(app::CaricaTesto(313) + QLatin1Char('\r') + app::CaricaTesto(314),
                         platform::Pulsanti::OK, platform::Icona::Esclamazione);
}

} // namespace project
