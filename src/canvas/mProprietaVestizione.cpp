/*
 * Dialog editing an annotation's properties: a colour picked from fourteen swatches, plus either a
 * line type and thickness or a text, height and rotation. Form_Load snapshots the incoming values,
 * then shows the text frame when a text is set and the line frame otherwise. cmdOK_Click validates
 * and writes only the visible group, and the Cambiato accessors compare the results with the
 * snapshot. Swatch clicks arrive through eventFilter, which also keeps the highlight frame on the
 * chosen swatch as the layout moves it.
 */
#include "canvas/mProprietaVestizione.h"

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

#include <QComboBox>
#include <QEvent>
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

namespace
{

constexpr int latoCampione = 22;
constexpr int lunghezzaMassimaTesto = 254; // the TEXT field of an entity

QLabel* Etichetta(int chiave, QWidget* padre)
{
    auto* l = new QLabel(app::CaricaTesto(chiave), padre);
    app::ImpostaChiave(l, chiave);
    return l;
}

QGroupBox* Cornice(int chiave, QWidget* padre)
{
    auto* g = new QGroupBox(app::CaricaTesto(chiave), padre);
    app::ImpostaChiave(g, chiave);
    return g;
}

} // namespace

// Indexes numero - 1 into a fixed table; any number outside 1 to 14 gives black, the same as
// swatch 7.
QColor ColoreCampione(int numero)
{
    static const QColor colori[14] = {{255, 0, 0},   {255, 255, 0},  {0, 255, 0},   {0, 255, 255},
                                      {0, 0, 255},   {255, 0, 255},  {0, 0, 0},     {128, 0, 0},
                                      {128, 128, 0}, {0, 128, 0},    {0, 128, 128}, {0, 0, 128},
                                      {128, 0, 128}, {255, 255, 255}};
    return numero >= 1 && numero <= 14 ? colori[numero - 1] : QColor(0, 0, 0);
}

QString TestoPerDisegno(const QString& testo)
{
    QString r = testo;
    // Only characters of category Other_Control are replaced, one for one, so the length is kept.
    for (QChar& c : r)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return r;
}

mProprietaVestizione::mProprietaVestizione(QWidget* parent)
    : QDialog(parent), dimensioneMassima_(mSettaAreaDisegno::LatoMassimo)
{
    setObjectName(QStringLiteral("mProprietaVestizione"));
    auto* corpo = new QVBoxLayout(this);
    auto* titolo = Etichetta(363, this);
    titolo->setObjectName(QStringLiteral("lblDatiGenerali"));
    QFont f = titolo->font();
    f.setBold(true);
    titolo->setFont(f);
    corpo->addWidget(titolo);

    frmColori_ = Cornice(364, this);
    auto* griglia = new QGridLayout(frmColori_);
    griglia->setSpacing(8);
    shpHilite_ = new QFrame(frmColori_);
    shpHilite_->setObjectName(QStringLiteral("shpHilite"));
    shpHilite_->setFrameShape(QFrame::Box);
    shpHilite_->setLineWidth(2);
    // Swatches are laid out seven per row at i / 7 and i % 7, so swatch 8 starts the second row;
    // each carries its number 1 to 14 in the Tag property that eventFilter reads.
    for (int i = 0; i < 14; ++i) {
        auto* c = new QLabel(frmColori_);
        c->setObjectName(QStringLiteral("lblColore%1").arg(i));
        c->setFixedSize(latoCampione, latoCampione);
        c->setAutoFillBackground(true);
        c->setFrameShape(QFrame::Panel);
        c->setFrameShadow(QFrame::Sunken);
        QPalette pal = c->palette();
        pal.setColor(QPalette::Window, ColoreCampione(i + 1));
        c->setPalette(pal);
        c->setProperty("Tag", i + 1);
        c->installEventFilter(this);
        griglia->addWidget(c, i / 7, i % 7);
        campioni_[size_t(i)] = c;
    }
    corpo->addWidget(frmColori_);

    frmLinea_ = Cornice(365, this);
    auto* linea = new QGridLayout(frmLinea_);
    cmbTipi_ = new QComboBox(frmLinea_);
    cmbTipi_->setObjectName(QStringLiteral("cmbTipi"));
    cmbSpessori_ = new QComboBox(frmLinea_);
    cmbSpessori_->setObjectName(QStringLiteral("cmbSpessori"));
    // Thickness entries run 0 to 10, so an entry's index equals its thickness.
    for (int i = 0; i <= 10; ++i)
        cmbSpessori_->addItem(QString::number(i));
    linea->addWidget(Etichetta(366, frmLinea_), 0, 0);
    linea->addWidget(cmbTipi_, 0, 1);
    linea->addWidget(Etichetta(367, frmLinea_), 1, 0);
    linea->addWidget(cmbSpessori_, 1, 1);
    // activated fires only on a user choice, not when Form_Load sets the index.
    connect(cmbTipi_, &QComboBox::activated, this, [this] { cmbTipi_Click(); });
    corpo->addWidget(frmLinea_);

    frmTesto_ = Cornice(368, this);
    auto* testo = new QGridLayout(frmTesto_);
    txtTesto_ = new QLineEdit(frmTesto_);
    txtTesto_->setObjectName(QStringLiteral("txtTesto"));
    txtTesto_->setMaxLength(lunghezzaMassimaTesto);
    txtDimensione_ = new QLineEdit(frmTesto_);
    txtDimensione_->setObjectName(QStringLiteral("txtDimensione"));
    lblUM_ = new QLabel(frmTesto_);
    lblUM_->setObjectName(QStringLiteral("lblUM"));
    testo->addWidget(txtTesto_, 0, 0, 1, 3);
    testo->addWidget(Etichetta(369, frmTesto_), 1, 0);
    testo->addWidget(txtDimensione_, 1, 1);
    testo->addWidget(lblUM_, 1, 2);
    auto* rotazione = Cornice(370, frmTesto_);
    rotazione->setObjectName(QStringLiteral("frmRotazione"));
    auto* r = new QHBoxLayout(rotazione);
    optZero_ = new QRadioButton(QStringLiteral("0°"), rotazione);
    optZero_->setObjectName(QStringLiteral("optZero"));
    optNovanta_ = new QRadioButton(QStringLiteral("90°"), rotazione);
    optNovanta_->setObjectName(QStringLiteral("optNovanta"));
    r->addWidget(optZero_);
    r->addWidget(optNovanta_);
    // As in the insert dialog, "0°" stores 0.1, so clicking it on a text whose rotation was 0
    // makes RotazioneCambiata true.
    connect(optZero_, &QRadioButton::clicked, this, [this] { rotation_ = 0.1; });
    connect(optNovanta_, &QRadioButton::clicked, this, [this] { rotation_ = 90; });
    testo->addWidget(rotazione, 2, 0, 1, 3);
    corpo->addWidget(frmTesto_);

    const auto [ok, annulla, pulsanti] = app::CreaPulsantiDialogo(this);
    corpo->addLayout(pulsanti);
    connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(annulla, &QPushButton::clicked, this, [this] { reject(); });
}

void mProprietaVestizione::Form_Load()
{
    chiusoConOK_ = false;
    setWindowTitle(app::CaricaTesto(362));
    app::TraduciForm(this);
    // The five type entries are reloaded on every load, so type indices run 0 to 4.
    cmbTipi_->clear();
    for (int chiave : {652, 653, 654, 655, 656})
        cmbTipi_->addItem(app::CaricaTesto(chiave));
    // The snapshot is taken before the controls are set, and the Cambiato accessors compare
    // against it.
    coloreIniziale_ = indiceColore_;
    lineaIniziale_ = tipoLinea_;
    testoIniziale_ = testo_;
    rotazioneIniziale_ = rotation_;
    dimensioneCambiata_ = false;
    Evidenzia(indiceColore_);
    // tipoLinea_ holds a thickness when it is 0 or more (type 0) and a negated type index when
    // negative. For example, 3 shows type 0 with thickness 3, and -2 shows type 2 with thickness
    // 0, disabled.
    if (tipoLinea_ >= 0) {
        cmbTipi_->setCurrentIndex(0);
        cmbSpessori_->setCurrentIndex(std::min<int>(tipoLinea_, 10));
    } else {
        cmbTipi_->setCurrentIndex(std::min<int>(-tipoLinea_, 4));
        cmbSpessori_->setCurrentIndex(0);
    }
    cmbSpessori_->setEnabled(cmbTipi_->currentIndex() == 0);
    // An empty text selects the line layout; only one of the two frames is shown.
    layoutTesto_ = !testo_.isEmpty();
    frmTesto_->setVisible(layoutTesto_);
    frmLinea_->setVisible(!layoutTesto_);
    if (layoutTesto_) {
        txtTesto_->setText(testo_);
        lblUM_->setText(unitaDiMisura_);
        txtDimensione_->setText(app::FormattaInLingua(dimensione_, 1));
        db::RicordaValore(txtDimensione_, dimensione_);
        (rotation_ < 90 ? optZero_ : optNovanta_)->setChecked(true);
    }
    // Resizes the dialog to the frame left visible.
    adjustSize();
}

void mProprietaVestizione::Esegui()
{
    Form_Load();
    Modale::Esegui(*this);
}

void mProprietaVestizione::Evidenzia(int numero)
{
    if (numero < 1 || numero > 14) {
        shpHilite_->hide();
        return;
    }
    // The highlight frames the swatch with two pixels to spare.
    if (layout())
        layout()->activate();
    QLabel* c = campioni_[size_t(numero - 1)];
    shpHilite_->setGeometry(c->geometry().adjusted(-3, -3, 3, 3));
    shpHilite_->show();
    // Lowered behind the swatches, so only its border shows around the chosen one.
    shpHilite_->lower();
    shpHilite_->setProperty("campione", numero);
}

void mProprietaVestizione::ScegliColore(int numero)
{
    // Stored without a range check; Evidenzia hides the highlight for a number outside 1 to 14.
    indiceColore_ = qint16(numero);
    Evidenzia(numero);
}

void mProprietaVestizione::cmbTipi_Click()
{
    // Thickness applies only to type 0; any other type resets it to 0 and disables it.
    if (cmbTipi_->currentIndex() == 0) {
        cmbSpessori_->setEnabled(true);
        return;
    }
    cmbSpessori_->setCurrentIndex(0);
    cmbSpessori_->setEnabled(false);
}

void mProprietaVestizione::cmdOK_Click()
{
    if (layoutTesto_) {
        const QString testo = TestoPerDisegno(txtTesto_->text());
        if (testo.trimmed().isEmpty()) {
            platform::MsgBox(app::CaricaTesto(823) /* a valid text */, platform::Pulsanti::OK,
                             platform::Icona::Esclamazione);
            return;
        }
        // A height left as shown (one decimal) keeps the text's own.
        const bool cambiata = !db::ValoreInvariato(txtDimensione_);
        double letta = 0;
        if (cambiata && !ControllaAltezzaTesto(txtDimensione_->text().trimmed(), 369,
                                               dimensioneMassima_, letta)) {
            txtDimensione_->setFocus();
            return;
        }
        testo_ = testo;
        dimensioneCambiata_ = cambiata;
        if (dimensioneCambiata_)
            dimensione_ = letta;
    } else {
        // Compares the combos with how Form_Load showed lineaIniziale_; while they still match,
        // tipoLinea_ keeps its exact incoming value and LineaCambiata stays false. Otherwise type
        // 0 stores the thickness and types 1 to 4 store the negated type, so type 3 gives -3.
        const bool modificato =
            cmbTipi_->currentIndex() != (lineaIniziale_ >= 0 ? 0 : -lineaIniziale_) ||
            (cmbTipi_->currentIndex() == 0 && cmbSpessori_->currentIndex() != lineaIniziale_);
        if (modificato)
            tipoLinea_ = qint16(cmbTipi_->currentIndex() == 0 ? cmbSpessori_->currentIndex()
                                                              : -cmbTipi_->currentIndex());
    }
    Conferma();
}

void mProprietaVestizione::Conferma()
{
    // The flag is set before accept, which ends the modal run.
    chiusoConOK_ = true;
    accept();
}

bool mProprietaVestizione::eventFilter(QObject* oggetto, QEvent* evento)
{
    const auto t = evento->type();
    // Only the swatches have this filter installed, so numero is a swatch number from 1 to 14.
    const int numero = oggetto->property("Tag").toInt();
    // The highlight follows its swatch when the layout places it.
    if ((t == QEvent::Move || t == QEvent::Resize) && numero == indiceColore_)
        shpHilite_->setGeometry(campioni_[size_t(numero - 1)]->geometry().adjusted(-3, -3, 3, 3));
    // A press chooses the colour, and a double click also confirms the dialog as OK would.
    // Returning true keeps the swatch from handling the click itself.
    if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick) {
        if (numero >= 1 && numero <= 14) {
            ScegliColore(numero);
            if (t == QEvent::MouseButtonDblClick)
                cmdOK_Click();
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

} // namespace canvas
