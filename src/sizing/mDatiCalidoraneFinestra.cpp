// The strip dialog's window: its controls, the button bar and the bound
// fields.

#include "app/NumeriLingua.h"
#include "app/PulsantiDialogo.h"
#include "sizing/BarraComandi.h"
#include "sizing/mDatiCalidorane.h"

#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "db/DataControl.h"
#include "ui/buttonbar/sdBar.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sizing
{
namespace
{

using app::Didascalia;

// Makes a sunken value box, right-aligned for numbers; boxes that hold text switch to left
// alignment after the call.
QLabel* Valore(const QString& nome, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(nome);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(70);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Makes a 14-pixel indicator dot; its colour is set later by MostraIndicatori.
QLabel* Spia(const QString& nome, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(nome);
    l->setFixedSize(14, 14);
    return l;
}

// Number format with a fixed number of decimals in the user's language, used for the bound display
// fields.
db::DataControl::Formato Fisso(int decimali)
{
    return app::FormatoInLingua(decimali);
}

} // namespace

// Builds the whole window: the button bar on the left, and on the right the bold title, the
// inputs, the red warning label and the results. Clicks on the bar reach tlbOpzioni_BtnClick with
// the button index, so the order of the bar's buttons decides which command runs. The popup menu
// is built last; Disegna opens it when the user must pick a start connection.
void mDatiCalidorane::CreaControlli()
{
    setObjectName(QStringLiteral("mDatiCalidorane"));
    tlbOpzioni = new buttonbar::sdBar(this);
    tlbOpzioni->setObjectName(QStringLiteral("tlbOpzioni"));
    connect(tlbOpzioni, &buttonbar::sdBar::BtnClick, this,
            [this](qint16 indice, const QString&) { tlbOpzioni_BtnClick(indice); });
    auto* titolo = Didascalia(34, this);
    QFont f = titolo->font();
    f.setBold(true);
    titolo->setFont(f);
    auto* destra = new QVBoxLayout;
    destra->addWidget(titolo);
    destra->addWidget(CreaIngressi());
    lblWarning = Didascalia(761, this);
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    lblWarning->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    destra->addWidget(lblWarning);
    destra->addWidget(CreaRisultati());
    destra->addStretch();
    auto* principale = new QHBoxLayout(this);
    principale->addWidget(tlbOpzioni);
    principale->addLayout(destra, 1);

    // The order of the actions matters. Disegna maps the first action to 1 and any other to 2, and
    // mnAttacco_Click turns these into mandata true or false.
    mnPopupBAbbinate = new QMenu(this);
    auto* mandata = mnPopupBAbbinate->addAction(QString());
    mandata->setObjectName(QStringLiteral("mnAttaccoMandata"));
    app::ImpostaChiave(mandata, 558);
    auto* ritorno = mnPopupBAbbinate->addAction(QString());
    ritorno->setObjectName(QStringLiteral("mnAttaccoRitorno"));
    app::ImpostaChiave(ritorno, 559);
}

// Lays out the input grid in rows 0 to 8: the zone's identity, installation height, orientation,
// start connection, line length with its limit, calculation variant, model and line count. It also
// connects the edit signals that mark the record modified.
QWidget* mDatiCalidorane::CreaIngressi()
{
    auto* riquadro = new QWidget(this);
    auto* g = new QGridLayout(riquadro);
    g->setContentsMargins(0, 0, 0, 0);
    lblNumeroZona = Valore(QStringLiteral("lblNumeroZona"), riquadro);
    lblLatoXZona = Valore(QStringLiteral("lblLatoXZona"), riquadro);
    lblLatoYZona = Valore(QStringLiteral("lblLatoYZona"), riquadro);
    lblDescrizioneZona = Valore(QStringLiteral("lblDescrizioneZona"), riquadro);
    lblDescrizioneZona->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* zona = new QHBoxLayout;
    zona->addWidget(lblNumeroZona);
    zona->addWidget(new QLabel(QStringLiteral("("), riquadro));
    zona->addWidget(lblLatoXZona);
    zona->addWidget(new QLabel(QStringLiteral("m x"), riquadro));
    zona->addWidget(lblLatoYZona);
    zona->addWidget(new QLabel(QStringLiteral("m )"), riquadro));
    zona->addStretch();
    g->addWidget(Didascalia(35, riquadro), 0, 0);
    g->addLayout(zona, 0, 1, 1, 3);
    g->addWidget(Didascalia(36, riquadro), 1, 0);
    g->addWidget(lblDescrizioneZona, 1, 1, 1, 3);

    txtHInst = new QLineEdit(riquadro);
    txtHInst->setObjectName(QStringLiteral("txtHInst"));
    txtHInst->setMaximumWidth(90);
    g->addWidget(Didascalia(441, riquadro), 2, 0);
    g->addWidget(txtHInst, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("m"), riquadro), 2, 2);

    cmbOrientamento = new QComboBox(riquadro);
    cmbOrientamento->setObjectName(QStringLiteral("cmbOrientamento"));
    g->addWidget(Didascalia(37, riquadro), 3, 0);
    g->addWidget(cmbOrientamento, 3, 1, 1, 3);
    // activated is emitted only on a user choice, not when the text is set from code, so loading a
    // record does not run cmbOrientamento_Click.
    connect(cmbOrientamento, &QComboBox::activated, this, [this] { cmbOrientamento_Click(); });

    lblAndataRitorno = Valore(QStringLiteral("lblAndataRitorno"), riquadro);
    lblAndataRitorno->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblQuantitaLinee = Valore(QStringLiteral("lblQuantitaLinee"), riquadro);
    cmdSelezionaAndata = new QPushButton(QStringLiteral("..."), riquadro);
    cmdSelezionaAndata->setObjectName(QStringLiteral("cmdSelezionaAndata"));
    cmdSelezionaAndata->setMaximumWidth(30);
    auto* attacco = new QHBoxLayout;
    attacco->addWidget(lblAndataRitorno, 1);
    attacco->addWidget(lblQuantitaLinee);
    attacco->addWidget(cmdSelezionaAndata);
    g->addWidget(Didascalia(38, riquadro), 4, 0);
    g->addLayout(attacco, 4, 1, 1, 3);
    connect(cmdSelezionaAndata, &QPushButton::clicked, this,
            [this] { cmdSelezionaAndata_Click(); });

    txtLuLinee = new QLineEdit(riquadro);
    txtLuLinee->setObjectName(QStringLiteral("txtLuLinee"));
    txtLuLinee->setMaximumWidth(90);
    lblMaxLunghezza = new QLabel(riquadro);
    lblMaxLunghezza->setObjectName(QStringLiteral("lblMaxLunghezza"));
    lblLunghLinee = new QLabel(riquadro);
    lblLunghLinee->setObjectName(QStringLiteral("lblLunghLinee"));
    lblLunghLinee->setAutoFillBackground(true);
    cmdLunghLinee = new QPushButton(QStringLiteral("..."), riquadro);
    cmdLunghLinee->setObjectName(QStringLiteral("cmdLunghLinee"));
    cmdLunghLinee->setMaximumWidth(30);
    auto* lunghezza = new QHBoxLayout;
    // Both tables need as many entries as lblIntornoMassimo, because the loop indexes them by its
    // size.
    const char* const intorno[] = {"m  (", "≤", ")"};
    const char* const nomiIntorno[] = {"lblUnitaLuLinee", "lblMinoreUguale", "lblChiusaLuLinee"};
    for (size_t i = 0; i < lblIntornoMassimo.size(); ++i) {
        lblIntornoMassimo[i] = new QLabel(QString::fromUtf8(intorno[i]), riquadro);
        lblIntornoMassimo[i]->setObjectName(QLatin1String(nomiIntorno[i]));
    }
    lunghezza->addWidget(txtLuLinee);
    lunghezza->addWidget(lblIntornoMassimo[0]);
    lunghezza->addWidget(lblIntornoMassimo[1]);
    lunghezza->addWidget(lblMaxLunghezza);
    lunghezza->addWidget(lblIntornoMassimo[2]);
    lunghezza->addWidget(lblLunghLinee, 1);
    lunghezza->addWidget(cmdLunghLinee);
    lunghezza->addStretch();
    g->addWidget(Didascalia(39, riquadro), 5, 0);
    g->addLayout(lunghezza, 5, 1, 1, 3);
    connect(cmdLunghLinee, &QPushButton::clicked, this, [this] { cmdLunghLinee_Click(); });
    txtLuLinee->installEventFilter(this);

    auto* frmCalcoli = new QGroupBox(riquadro);
    frmCalcoli->setObjectName(QStringLiteral("frmCalcoli"));
    app::ImpostaChiave(frmCalcoli, 40);
    auto* opzioni = new QGridLayout(frmCalcoli);
    // Keys 41 to 44 give the captions of the four variant buttons. The button index i is the value
    // Calcola stores as the variant.
    static const int chiavi[] = {41, 42, 43, 44};
    for (int i = 0; i < 4; ++i) {
        optCalcoli[size_t(i)] = new QRadioButton(frmCalcoli);
        optCalcoli[size_t(i)]->setObjectName(QStringLiteral("optCalcoli%1").arg(i));
        app::ImpostaChiave(optCalcoli[size_t(i)], chiavi[i]);
        // Places two buttons per row: indexes 0 and 1 on row 0, and 2 and 3 on row 1.
        opzioni->addWidget(optCalcoli[size_t(i)], i / 2, i % 2);
        connect(optCalcoli[size_t(i)], &QRadioButton::clicked, this,
                [this, i] { optCalcoli_Click(i); });
    }
    g->addWidget(frmCalcoli, 6, 0, 1, 4);

    lblModello = Valore(QStringLiteral("lblModello"), riquadro);
    lblModello->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cmbModelli = new QComboBox(riquadro);
    cmbModelli->setObjectName(QStringLiteral("cmbModelli"));
    lblNumLinee = Valore(QStringLiteral("lblNumLinee"), riquadro);
    txtNumLinee = new QLineEdit(riquadro);
    txtNumLinee->setObjectName(QStringLiteral("txtNumLinee"));
    txtNumLinee->setMaximumWidth(90);
    auto* modello = new QHBoxLayout;
    modello->addWidget(lblModello, 1);
    modello->addWidget(cmbModelli, 1);
    auto* linee = new QHBoxLayout;
    linee->addWidget(lblNumLinee);
    linee->addWidget(txtNumLinee);
    linee->addStretch();
    g->addWidget(Didascalia(45, riquadro), 7, 0);
    g->addLayout(modello, 7, 1, 1, 3);
    g->addWidget(Didascalia(46, riquadro), 8, 0);
    g->addLayout(linee, 8, 1, 1, 3);
    g->setColumnStretch(3, 1);

    // Marks the record modified only while inAggiornamento_ is 0, so writes made under a Guardia,
    // as in Copia and Calcola, do not count as user edits.
    const auto segna = [this] {
        if (inAggiornamento_ == 0)
            SettaModificato();
    };
    // Empty text is ignored, so clearing the height does not mark the record modified.
    connect(txtHInst, &QLineEdit::textChanged, this, [segna](const QString& t) {
        if (!t.isEmpty())
            segna();
    });
    connect(txtLuLinee, &QLineEdit::textChanged, this, [this, segna](const QString& t) {
        if (!t.isEmpty())
            segna();
        // Any change to the length, even clearing it, means the length must be checked again
        // before the next command.
        lunghezzaControllata_ = false;
    });
    // Changes to the line count are ignored while Calcola runs, since Calcola itself writes the
    // result into the bound field.
    connect(txtNumLinee, &QLineEdit::textChanged, this, [this, segna] {
        if (!inCalcolo_)
            segna();
    });
    connect(cmbModelli, &QComboBox::activated, this, [segna] { segna(); });
    return riquadro;
}

// Builds the results group as a grid of rows, each with a caption, a value, a unit and an optional
// indicator dot, taken from the righe array. A row with no caption puts the portata layout, which
// holds two captions side by side, in column 0.
QWidget* mDatiCalidorane::CreaRisultati()
{
    auto* frm = new QGroupBox(this);
    frm->setObjectName(QStringLiteral("frmRisultati"));
    app::ImpostaChiave(frm, 47);
    auto* g = new QGridLayout(frm);
    lblResaTot = Valore(QStringLiteral("lblResaTot"), frm);
    lblResaMl = Valore(QStringLiteral("lblResaMl"), frm);
    lblFabbisogno = Valore(QStringLiteral("lblFabbisogno"), frm);
    lblDPLinea = Valore(QStringLiteral("lblDPLinea"), frm);
    lblInterasse = Valore(QStringLiteral("lblInterasse"), frm);
    lblQCalidorana = Valore(QStringLiteral("lblQCalidorana"), frm);
    lblQperTubo = Valore(QStringLiteral("lblQperTubo"), frm);
    lblContH2O = Valore(QStringLiteral("lblContH2O"), frm);
    imgFabbisogno = Spia(QStringLiteral("imgFabbisogno"), frm);
    imgInterasse = Spia(QStringLiteral("imgInterasse"), frm);
    imgQTubo = Spia(QStringLiteral("imgQTubo"), frm);
    lblCaption50 = Didascalia(50, frm);
    lblCaption53 = Didascalia(53, frm);
    auto* portata = new QHBoxLayout;
    portata->addWidget(Didascalia(52, frm));
    portata->addWidget(lblCaption53);
    struct Riga {
        QWidget* didascalia;
        QLabel* valore;
        const char* unita;
        QLabel* indicatore;
    };
    const Riga righe[] = {{Didascalia(48, frm), lblResaTot, "W", nullptr},
                          {Didascalia(658, frm), lblResaMl, "W/m", nullptr},
                          {Didascalia(49, frm), lblFabbisogno, "W", imgFabbisogno},
                          {lblCaption50, lblDPLinea, "daPa", nullptr},
                          {Didascalia(51, frm), lblInterasse, "m", imgInterasse},
                          {nullptr, lblQCalidorana, "kg/h", nullptr},
                          {Didascalia(54, frm), lblQperTubo, "kg/h", imgQTubo},
                          {Didascalia(509, frm), lblContH2O, "dm³", nullptr}};
    // r counts the grid rows, so the order of the righe entries is the order shown.
    int r = 0;
    for (const Riga& riga : righe) {
        if (riga.didascalia)
            g->addWidget(riga.didascalia, r, 0);
        else
            g->addLayout(portata, r, 0);
        g->addWidget(riga.valore, r, 1);
        g->addWidget(new QLabel(QString::fromUtf8(riga.unita), frm), r, 2);
        if (riga.indicatore)
            g->addWidget(riga.indicatore, r, 3);
        ++r;
    }
    // Column 4 takes any extra width, so the value, unit and indicator columns keep their natural
    // size.
    g->setColumnStretch(4, 1);
    return frm;
}

// Seven buttons, in the order tlbOpzioni_BtnClick expects; each entry gives two text keys and an
// icon, and the last two share the drawing icon.
void mDatiCalidorane::PreparaBarra()
{
    static const PulsanteBarra pulsanti[] = {
        {55, 56, ":/icons/esci.svg"},     {57, 58, ":/icons/indietro.svg"},
        {59, 60, ":/icons/avanti.svg"},   {61, 62, ":/icons/copia.svg"},
        {63, 63, ":/icons/calcola.svg"},  {64, 65, ":/icons/disegno.svg"},
        {667, 668, ":/icons/disegno.svg"}};
    PreparaBarraComandi(*tlbOpzioni, pulsanti);
}

// Binds each control to a field, either of the zone control dbDatiZone_ or of the strip control
// dbDatiCalid_. Modello and NLinee are each bound twice, to a display label and to an editable
// control, so both show the same stored value. The result labels use fixed decimals; the typed
// fields use the language format with no fixed count.
void mDatiCalidorane::AssociaCampi()
{
    db::DataControl& z = *dbDatiZone_;
    z.Associa(lblNumeroZona, QStringLiteral("Zona"));
    z.Associa(lblLatoXZona, QStringLiteral("LatoX"), Fisso(2));
    z.Associa(lblLatoYZona, QStringLiteral("LatoY"), Fisso(2));
    z.Associa(lblDescrizioneZona, QStringLiteral("Descrizione"));
    z.Associa(lblFabbisogno, QStringLiteral("Fabbisogno"), Fisso(0));
    db::DataControl& c = *dbDatiCalid_;
    c.Associa(txtHInst, QStringLiteral("Altezza CL"), app::FormatoInLingua());
    c.Associa(cmbOrientamento, QStringLiteral("Orientamento"));
    c.Associa(lblAndataRitorno, QStringLiteral("lblAndataRitorno"));
    c.Associa(lblQuantitaLinee, QStringLiteral("lblQuantLinee"));
    c.Associa(txtLuLinee, QStringLiteral("LunghezzaLinee"), app::FormatoInLingua());
    c.Associa(lblModello, QStringLiteral("Modello"));
    c.Associa(cmbModelli, QStringLiteral("Modello"));
    c.Associa(lblNumLinee, QStringLiteral("NLinee"), Fisso(0));
    c.Associa(txtNumLinee, QStringLiteral("NLinee"), app::FormatoInLingua());
    c.Associa(lblResaTot, QStringLiteral("Resa"), Fisso(0));
    c.Associa(lblResaMl, QStringLiteral("ResaMl"), Fisso(0));
    c.Associa(lblDPLinea, QStringLiteral("DpLinea"), Fisso(0));
    c.Associa(lblInterasse, QStringLiteral("InterasseLinee"), Fisso(2));
    c.Associa(lblQperTubo, QStringLiteral("Portata"), Fisso(0));
    c.Associa(lblQCalidorana, QStringLiteral("PortataLinea"), Fisso(0));
    c.Associa(lblContH2O, QStringLiteral("ContH2O"), Fisso(0));
}

// Paints the three indicator dots from indicatori_: green or red for those two states, grey for
// any other. The state is also stored as the int property indicatore on the label.
void mDatiCalidorane::MostraIndicatori()
{
    const auto colore = [](QLabel* l, Indicatore i) {
        const char* c = i == Indicatore::Verde   ? "#2e7d32"
                        : i == Indicatore::Rosso ? "#c62828"
                                                 : "#b0b6bc";
        l->setStyleSheet(
            QStringLiteral("background: %1; border: 1px solid #4a5560; border-radius: 7px")
                .arg(QLatin1String(c)));
        l->setProperty("indicatore", int(i));
    };
    colore(imgFabbisogno, indicatori_.fabbisogno);
    colore(imgInterasse, indicatori_.interasse);
    colore(imgQTubo, indicatori_.portataTubo);
}

} // namespace sizing
