// The zone dialog's window: its controls, the button bar, the bound
// fields and the element grid of the simplified calculation.

#include "app/ElencoModificabile.h"
#include "app/PulsantiDialogo.h"
#include "sizing/BarraComandi.h"
#include "sizing/mDatiZona.h"

#include "app/GestioneErrori.h"
#include "app/Impostazioni.h"
#include "app/NumeriLingua.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "db/DataControl.h"
#include "db/ModelloTabella.h"
#include "sizing/CalcoloSemplificato.h"
#include "ui/buttonbar/sdBar.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace sizing
{
namespace
{

using app::Didascalia;

// A plain label for a unit of measure set after a value or a box; it has no object name and is
// never bound to a field.
QLabel* Unita(const QString& testo, QWidget* parent)
{
    return new QLabel(testo, parent);
}

// A read-only number in a sunken panel, right-aligned and at least 70 pixels wide, with the object
// name given so each shown value can be told apart.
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

// An editable number box, right-aligned like the values and capped at 110 pixels so the unit label
// stays close.
QLineEdit* Casella(const QString& nome, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setMaximumWidth(110);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// The list box is made editable before its entries are added, so a typed value is kept as well as
// a listed one. An empty list, as for cmbRicambi, gets its entries later from a model.
QComboBox* Combo(const QString& nome, const QStringList& voci, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(nome);
    app::ImpostaElencoModificabile(c);
    c->addItems(voci);
    c->setMaximumWidth(110);
    return c;
}

// A format with a fixed count of decimals in the language's style, used only for the display
// labels; the editable boxes take app::FormatoInLingua() with no count.
db::DataControl::Formato Fisso(int decimali)
{
    return app::FormatoInLingua(decimali);
}

} // namespace

// Lays the button bar on the left and a column on the right with the title, the zone data and the
// methods. The control pointers set here are dereferenced by PreparaSemplificato, so this must run
// before it.
void mDatiZona::CreaControlli()
{
    setObjectName(QStringLiteral("mDatiZona"));
    tlbOpzioni = new buttonbar::sdBar(this);
    tlbOpzioni->setObjectName(QStringLiteral("tlbOpzioni"));

    auto* destra = new QVBoxLayout;
    lblTitolo = Didascalia(88, this);
    QFont f = lblTitolo->font();
    f.setBold(true);
    lblTitolo->setFont(f);
    destra->addWidget(lblTitolo);
    destra->addWidget(CreaDatiZona());
    // Stretch 1 gives the methods group all spare height, so the element grid of the simplified
    // page is the part that grows.
    destra->addWidget(CreaMetodi(), 1);

    auto* principale = new QHBoxLayout(this);
    principale->addWidget(tlbOpzioni);
    // The right column takes all width the bar leaves.
    principale->addLayout(destra, 1);

    // An editable list box has the focus itself (its text box only follows
    // it), so its losing the focus is seen on the box.
    for (QWidget* w :
         {static_cast<QWidget*>(txtFabbisognoTotale), static_cast<QWidget*>(txtFabbisognoTotale1),
          static_cast<QWidget*>(txtVolumeZona), static_cast<QWidget*>(txtPercentuale),
          static_cast<QWidget*>(cmbHCalidoraneZona), static_cast<QWidget*>(cmbTemperaturaAmbiente)})
        w->installEventFilter(this);
    // The bar reports an index and a text; only the index is passed on.
    connect(tlbOpzioni, &buttonbar::sdBar::BtnClick, this,
            [this](qint16 indice, const QString&) { tlbOpzioni_BtnClick(indice); });
    // A choice picked from the list does not move the focus, so it runs the same handler as
    // leaving the box, and the new height is used at once.
    connect(cmbHCalidoraneZona, &QComboBox::activated, this,
            [this] { cmbHCalidoraneZona_LostFocus(); });
    connect(cmbTemperaturaAmbiente, &QComboBox::activated, this,
            [this] { cmbTemperaturaAmbiente_LostFocus(); });
}

// The zone's own data on a grid of seven columns: number and description, plan area with its
// sides, height, requirement, room and mean operative temperature, volume.
QWidget* mDatiZona::CreaDatiZona()
{
    auto* riquadro = new QFrame(this);
    auto* g = new QGridLayout(riquadro);
    g->setContentsMargins(0, 0, 0, 0);
    lblNumeroZona = Valore(QStringLiteral("lblNumeroZona"), riquadro);
    lblNumeroZona->setAlignment(Qt::AlignCenter);
    txtDescrizioneZona = new QLineEdit(riquadro);
    txtDescrizioneZona->setObjectName(QStringLiteral("txtDescrizioneZona"));
    txtDescrizioneZona->setMaxLength(255);
    g->addWidget(Didascalia(35, riquadro), 0, 0);
    g->addWidget(lblNumeroZona, 0, 1);
    g->addWidget(Didascalia(36, riquadro), 0, 2);
    // The description spans columns 3 to 6, so it widens with the dialog.
    g->addWidget(txtDescrizioneZona, 0, 3, 1, 4);

    lblSupPiantaZona = Valore(QStringLiteral("lblSupPiantaZona"), riquadro);
    lblLatoXZona = Valore(QStringLiteral("lblLatoXZona"), riquadro);
    lblLatoYZona = Valore(QStringLiteral("lblLatoYZona"), riquadro);
    // Area and sides share one row, read as "A m² (X m x Y m)", spanning every column after the
    // caption.
    auto* superficie = new QHBoxLayout;
    superficie->addWidget(lblSupPiantaZona);
    superficie->addWidget(Unita(QStringLiteral("m²  ("), riquadro));
    superficie->addWidget(lblLatoXZona);
    superficie->addWidget(Unita(QStringLiteral("m x"), riquadro));
    superficie->addWidget(lblLatoYZona);
    superficie->addWidget(Unita(QStringLiteral("m )"), riquadro));
    superficie->addStretch();
    g->addWidget(Didascalia(89, riquadro), 1, 0);
    g->addLayout(superficie, 1, 1, 1, 6);

    // The fixed heights offered; being editable, the box also takes any other typed value.
    cmbHCalidoraneZona =
        Combo(QStringLiteral("cmbHCalidoraneZona"),
              {"3", "4", "5", "6", "7", "8", "9", "10", "15", "20", "25", "30"}, riquadro);
    lblFabbisognoZona = Valore(QStringLiteral("lblFabbisognoZona"), riquadro);
    g->addWidget(Didascalia(90, riquadro), 2, 0);
    g->addWidget(cmbHCalidoraneZona, 2, 1);
    g->addWidget(Unita(QStringLiteral("m"), riquadro), 2, 2);
    g->addWidget(Didascalia(92, riquadro), 2, 3);
    g->addWidget(lblFabbisognoZona, 2, 4);
    g->addWidget(Unita(QStringLiteral("W"), riquadro), 2, 5);

    cmbTemperaturaAmbiente = Combo(QStringLiteral("cmbTemperaturaAmbiente"),
                                   {"12", "14", "15", "16", "18", "20"}, riquadro);
    lblTempOperanteMedia = Valore(QStringLiteral("lblTempOperanteMedia"), riquadro);
    g->addWidget(Didascalia(91, riquadro), 3, 0);
    g->addWidget(cmbTemperaturaAmbiente, 3, 1);
    g->addWidget(Unita(QStringLiteral("°C"), riquadro), 3, 2);
    g->addWidget(Didascalia(644, riquadro), 3, 3);
    g->addWidget(lblTempOperanteMedia, 3, 4);
    g->addWidget(Unita(QStringLiteral("°C"), riquadro), 3, 5);

    // The volume has no box of its own on the left, so only columns 3 to 5 are used in this row.
    lblVolume = Valore(QStringLiteral("lblVolume"), riquadro);
    g->addWidget(Didascalia(659, riquadro), 4, 3);
    g->addWidget(lblVolume, 4, 4);
    g->addWidget(Unita(QStringLiteral("m³"), riquadro), 4, 5);
    // Column 6 takes the spare width, keeping the other columns at their natural size on the left.
    g->setColumnStretch(6, 1);
    return riquadro;
}

// Four radio buttons, one per method, with four pages stacked below them. Every page starts hidden
// and none is shown here; button i reports i to OptCalcOption_Click, the same 0..3 range
// PaginaMostrata returns.
QWidget* mDatiZona::CreaMetodi()
{
    frmTipoCalcolo = new QGroupBox(this);
    frmTipoCalcolo->setObjectName(QStringLiteral("frmTipoCalcolo"));
    app::ImpostaChiave(frmTipoCalcolo, 93);
    auto* v = new QVBoxLayout(frmTipoCalcolo);
    frmOpzioni = new QFrame(frmTipoCalcolo);
    frmOpzioni->setObjectName(QStringLiteral("frmOpzioni"));
    auto* opzioni = new QVBoxLayout(frmOpzioni);
    opzioni->setContentsMargins(0, 0, 0, 0);
    // One text key per button, in the order of the methods.
    static const int chiavi[] = {94, 95, 96, 97};
    for (int i = 0; i < 4; ++i) {
        OptCalcOption[size_t(i)] = new QRadioButton(frmOpzioni);
        OptCalcOption[size_t(i)]->setObjectName(QStringLiteral("OptCalcOption%1").arg(i));
        app::ImpostaChiave(OptCalcOption[size_t(i)], chiavi[i]);
        opzioni->addWidget(OptCalcOption[size_t(i)]);
        // i is captured by value so each button reports its own index.
        connect(OptCalcOption[size_t(i)], &QRadioButton::clicked, this,
                [this, i] { OptCalcOption_Click(i); });
    }
    v->addWidget(frmOpzioni);
    for (int i = 0; i < 4; ++i) {
        frmOpzioniCalcolo[size_t(i)] = CreaPagina(i);
        frmOpzioniCalcolo[size_t(i)]->hide();
        // Only page 3, the simplified calculation, gets a stretch, so its grid grows while the
        // other pages keep their height.
        v->addWidget(frmOpzioniCalcolo[size_t(i)], i == 3 ? 1 : 0);
    }
    // The trailing stretch keeps a short page at the top when it is the one shown.
    v->addStretch();
    return frmTipoCalcolo;
}

// Page 0 holds the known requirement; page 1 the zone volume, the building total and the sum of
// the volumes; page 2 the percentage, the building total and the sum of the percentages. Pages 1
// and 2 each have their own building total box. Page 3 is built by CreaPaginaSemplificato.
QFrame* mDatiZona::CreaPagina(int indice)
{
    auto* pagina = new QFrame(frmTipoCalcolo);
    pagina->setObjectName(QStringLiteral("frmOpzioniCalcolo%1").arg(indice));
    pagina->setFrameShape(QFrame::StyledPanel);
    // Page 3 sets its own layout, so it returns before the grid is made; a widget takes only one
    // layout.
    if (indice == 3) {
        CreaPaginaSemplificato(pagina);
        return pagina;
    }
    auto* g = new QGridLayout(pagina);
    if (indice == 0) {
        txtFabbisognoDellaZona = Casella(QStringLiteral("txtFabbisognoDellaZona"), pagina);
        g->addWidget(Didascalia(98, pagina), 0, 0);
        g->addWidget(txtFabbisognoDellaZona, 0, 1);
        g->addWidget(Unita(QStringLiteral("W"), pagina), 0, 2);
    } else if (indice == 1) {
        txtVolumeZona = Casella(QStringLiteral("txtVolumeZona"), pagina);
        txtFabbisognoTotale = Casella(QStringLiteral("txtFabbisognoTotale"), pagina);
        lblSommaVolumi = Valore(QStringLiteral("lblSommaVolumi"), pagina);
        g->addWidget(Didascalia(101, pagina), 0, 0);
        g->addWidget(txtVolumeZona, 0, 1);
        g->addWidget(Unita(QStringLiteral("m³"), pagina), 0, 2);
        g->addWidget(Didascalia(99, pagina), 1, 0);
        g->addWidget(txtFabbisognoTotale, 1, 1);
        g->addWidget(Unita(QStringLiteral("W"), pagina), 1, 2);
        g->addWidget(Didascalia(513, pagina), 2, 0);
        g->addWidget(lblSommaVolumi, 2, 1);
        g->addWidget(Unita(QStringLiteral("m³"), pagina), 2, 2);
    } else {
        txtPercentuale = Casella(QStringLiteral("txtPercentuale"), pagina);
        txtFabbisognoTotale1 = Casella(QStringLiteral("txtFabbisognoTotale1"), pagina);
        lblSommaPercentuali = Valore(QStringLiteral("lblSommaPercentuali"), pagina);
        g->addWidget(Didascalia(100, pagina), 0, 0);
        g->addWidget(txtPercentuale, 0, 1);
        g->addWidget(Unita(QStringLiteral("%"), pagina), 0, 2);
        g->addWidget(Didascalia(99, pagina), 1, 0);
        g->addWidget(txtFabbisognoTotale1, 1, 1);
        g->addWidget(Unita(QStringLiteral("W"), pagina), 1, 2);
        g->addWidget(Didascalia(512, pagina), 2, 0);
        g->addWidget(lblSommaPercentuali, 2, 1);
        g->addWidget(Unita(QStringLiteral("%"), pagina), 2, 2);
    }
    // Column 3 stretches so boxes and units stay packed on the left.
    g->setColumnStretch(3, 1);
    return pagina;
}

// The element grid with its add and remove buttons, then the zone's plan area, height, air changes
// and temperature difference, the two totals and the update button. Rows are selected whole, one
// at a time.
void mDatiZona::CreaPaginaSemplificato(QFrame* pagina)
{
    auto* v = new QVBoxLayout(pagina);
    grdCalcoloSemplificato = new QTableView(pagina);
    grdCalcoloSemplificato->setObjectName(QStringLiteral("grdCalcoloSemplificato"));
    // At least 680 x 150 pixels so several columns and rows show without scrolling.
    grdCalcoloSemplificato->setMinimumSize(680, 150);
    grdCalcoloSemplificato->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCalcoloSemplificato->setSelectionMode(QAbstractItemView::SingleSelection);
    v->addWidget(grdCalcoloSemplificato, 1);

    auto* righe = new QHBoxLayout;
    cmdAggiungiElemento = new QPushButton(pagina);
    cmdAggiungiElemento->setObjectName(QStringLiteral("cmdAggiungiElemento"));
    app::ImpostaChiave(cmdAggiungiElemento, 904);
    cmdEliminaElemento = new QPushButton(pagina);
    cmdEliminaElemento->setObjectName(QStringLiteral("cmdEliminaElemento"));
    app::ImpostaChiave(cmdEliminaElemento, 905);
    righe->addWidget(cmdAggiungiElemento);
    righe->addWidget(cmdEliminaElemento);
    righe->addStretch();
    v->addLayout(righe);
    connect(cmdAggiungiElemento, &QPushButton::clicked, this,
            [this] { cmdAggiungiElemento_Click(); });
    connect(cmdEliminaElemento, &QPushButton::clicked, this,
            [this] { cmdEliminaElemento_Click(); });

    auto* g = new QGridLayout;
    txtSPianta = Casella(QStringLiteral("txtSPianta"), pagina);
    txtAltezza = Casella(QStringLiteral("txtAltezza"), pagina);
    // Built with no entries; PreparaSemplificato gives it a two-column model of the rates.
    cmbRicambi = Combo(QStringLiteral("cmbRicambi"), {}, pagina);
    txtDT = Casella(QStringLiteral("txtDT"), pagina);
    lblTotZona = Valore(QStringLiteral("lblTotZona"), pagina);
    lblFabbisognoCS = Valore(QStringLiteral("lblFabbisognoCS"), pagina);
    g->addWidget(Didascalia(103, pagina), 0, 0);
    g->addWidget(txtSPianta, 0, 1);
    g->addWidget(Unita(QStringLiteral("m²"), pagina), 0, 2);
    g->addWidget(Didascalia(104, pagina), 0, 3);
    g->addWidget(txtAltezza, 0, 4);
    g->addWidget(Unita(QStringLiteral("m"), pagina), 0, 5);
    g->addWidget(Didascalia(105, pagina), 1, 0);
    g->addWidget(cmbRicambi, 1, 1);
    // The label's text holds a <sup> tag, so QLabel's automatic format shows the exponent raised.
    g->addWidget(Unita(QStringLiteral("h<sup>-1</sup>"), pagina), 1, 2);
    g->addWidget(Didascalia(106, pagina), 1, 3);
    g->addWidget(txtDT, 1, 4);
    g->addWidget(Unita(QStringLiteral("°C"), pagina), 1, 5);
    // The zone total sits under the boxes in column 1, with no caption of its own in column 0.
    g->addWidget(lblTotZona, 2, 1);
    g->addWidget(Unita(QStringLiteral("W"), pagina), 2, 2);
    g->addWidget(Didascalia(107, pagina), 2, 3);
    g->addWidget(lblFabbisognoCS, 2, 4);
    g->addWidget(Unita(QStringLiteral("W"), pagina), 2, 5);
    cmdAggiornaSemplificato = new QPushButton(pagina);
    cmdAggiornaSemplificato->setObjectName(QStringLiteral("cmdAggiornaSemplificato"));
    app::ImpostaChiave(cmdAggiornaSemplificato, 102);
    // The update button goes in column 6, the column that stretches.
    g->addWidget(cmdAggiornaSemplificato, 2, 6);
    g->setColumnStretch(6, 1);
    v->addLayout(g);
    connect(cmdAggiornaSemplificato, &QPushButton::clicked, this,
            [this] { cmdAggiornaSemplificato_Click(); });
}

// Four commands, from their icons: exit, back, forward and copy; each entry carries two text keys
// and the icon path.
void mDatiZona::PreparaBarra()
{
    static const PulsanteBarra pulsanti[] = {{55, 56, ":/icons/esci.svg"},
                                             {57, 117, ":/icons/indietro.svg"},
                                             {59, 118, ":/icons/avanti.svg"},
                                             {61, 119, ":/icons/copia.svg"}};
    PreparaBarraComandi(*tlbOpzioni, pulsanti);
}

// Binds every shown control to its DatiZone field through dbDatiZona_, which must already be set
// because it is dereferenced. Labels show fixed decimals; boxes and lists use the language's
// format with no fixed count.
void mDatiZona::AssociaCampi()
{
    db::DataControl& d = *dbDatiZona_;
    d.Associa(lblNumeroZona, QStringLiteral("Zona"));
    d.Associa(txtDescrizioneZona, QStringLiteral("Descrizione"));
    d.Associa(lblSupPiantaZona, QStringLiteral("Sup_pianta"), Fisso(2));
    d.Associa(lblLatoXZona, QStringLiteral("LatoX"), Fisso(2));
    d.Associa(lblLatoYZona, QStringLiteral("LatoY"), Fisso(2));
    d.Associa(cmbHCalidoraneZona, QStringLiteral("Altezza CL"), app::FormatoInLingua());
    // lblFabbisognoZona, txtFabbisognoDellaZona and lblFabbisognoCS are all bound to Fabbisogno,
    // so the zone row, the known requirement page and the simplified page always show one value.
    d.Associa(lblFabbisognoZona, QStringLiteral("Fabbisogno"), Fisso(0));
    d.Associa(cmbTemperaturaAmbiente, QStringLiteral("Temperatura"), app::FormatoInLingua());
    d.Associa(lblVolume, QStringLiteral("VolumeZona"), Fisso(1));
    d.Associa(txtFabbisognoDellaZona, QStringLiteral("Fabbisogno"), app::FormatoInLingua());
    d.Associa(txtVolumeZona, QStringLiteral("VolumeZonaCB"), app::FormatoInLingua());
    d.Associa(txtPercentuale, QStringLiteral("PercentualeCC"), app::FormatoInLingua());
    d.Associa(txtSPianta, QStringLiteral("SPiantaZonaCS"), app::FormatoInLingua());
    d.Associa(txtAltezza, QStringLiteral("AltezzaZonaCS"), app::FormatoInLingua());
    // The rate as its list writes it, in the language's decimal sign.
    d.Associa(cmbRicambi, QStringLiteral("RicambiZonaCS"), app::FormatoInLingua());
    d.Associa(txtDT, QStringLiteral("DTZonaCS"), app::FormatoInLingua());
    d.Associa(lblTotZona, QStringLiteral("QTotaleZonaCS"), Fisso(0));
    d.Associa(lblFabbisognoCS, QStringLiteral("Fabbisogno"), Fisso(0));
}

void mDatiZona::PreparaSemplificato()
{
    // Without the archive the other methods still work; the lists stay empty.
    app::ConGestioneErrori(QStringLiteral("Archivio"), [this] {
        elenchi_ = ElenchiArchivio(app::IMPOSTAZIONI.ARCHIVIOTH, app::IMPOSTAZIONI.LINGUA);
    });
    // Write errors of the element table go to app::MostraErrore under the grid's name; only the
    // Interrompi answer ends the program, any other leaves the dialog open.
    connect(dbCalcSemplificato_->Modello(), &db::ModelloTabella::ErroreScrittura, this,
            [](int numero, const QString& descrizione) {
                if (app::MostraErrore(numero, QStringLiteral("grdCalcoloSemplificato"),
                                      descrizione) == app::Interrompi)
                    app::ChiudiProgramma();
            });

    // The air-change list shows the rate and its description; the combo
    // keeps the rate.
    auto* ricambi = new QStandardItemModel(0, 2, cmbRicambi);
    // Each archive entry becomes a row: the rate in the language's number format, then its
    // description. An archive that failed to load leaves elenchi_ empty and the list with no rows.
    for (const VoceElenco& v : elenchi_.Ricambi())
        ricambi->appendRow(
            {new QStandardItem(app::NumeroInLingua(v.valore)), new QStandardItem(v.descr)});
    ricambi->setHorizontalHeaderLabels({app::CaricaTesto(649), app::CaricaTesto(19)});
    // A table as the drop-down shows both columns under their headings; the vertical header is
    // hidden so each row starts with the rate.
    auto* vista = new QTableView(cmbRicambi);
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista->verticalHeader()->hide();
    vista->horizontalHeader()->setStretchLastSection(true);
    cmbRicambi->setModel(ricambi);
    cmbRicambi->setView(vista);
    // Column 0 is the rate, so the box's text, and the value bound to RicambiZonaCS, is the rate
    // and never the description.
    cmbRicambi->setModelColumn(0);
    // At least 320 pixels so the description column is readable beside the rate.
    vista->setMinimumWidth(320);

    // The model works on the rows of dbCalcSemplificato_, and both model and delegate keep a
    // pointer to elenchi_. elenchi_ is a member assigned above, before this, so the pointer stays
    // valid for the dialog's life.
    modelloElementi_ = new ModelloElementi(*dbCalcSemplificato_, this);
    modelloElementi_->ImpostaElenchi(&elenchi_);
    delegatoElementi_ = new DelegatoElementi(*modelloElementi_, this);
    delegatoElementi_->ImpostaElenchi(&elenchi_);
    grdCalcoloSemplificato->setModel(modelloElementi_);
    grdCalcoloSemplificato->setItemDelegate(delegatoElementi_);
    grdCalcoloSemplificato->horizontalHeader()->setStretchLastSection(true);
    grdCalcoloSemplificato->horizontalHeader()->setDefaultSectionSize(95);
    // Rows are the font's height plus 8 pixels, so an editor fits inside a cell.
    grdCalcoloSemplificato->verticalHeader()->setDefaultSectionSize(
        grdCalcoloSemplificato->fontMetrics().height() + 8);
    // With no wrapping each cell stays on one line, so its width alone, set by
    // AllargaGrigliaSemplificato, decides whether the text shows whole.
    grdCalcoloSemplificato->setWordWrap(false);
    // A new row, a new value or a second digit in the row captions may
    // need a wider grid.
    const auto allarga = [this] { AllargaGrigliaSemplificato(); };
    connect(modelloElementi_, &QAbstractItemModel::rowsInserted, this, allarga);
    connect(modelloElementi_, &QAbstractItemModel::rowsRemoved, this, allarga);
    connect(modelloElementi_, &QAbstractItemModel::modelReset, this, allarga);
    connect(modelloElementi_, &QAbstractItemModel::dataChanged, this, allarga);
}

} // namespace sizing
