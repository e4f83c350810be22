/*
 * A modal dialog that sets the drawing area: no background, a raster file, or a vector plan, plus
 * the unit and the two sides. The caller fills the fields through the setters and calls Esegui,
 * which loads them into the widgets and shows the dialog. As the user works, the option and unit
 * handlers change opzione_, nomeFile_, startX_/startY_ and unita_. cmdOK_Click checks the sides
 * against LatoMassimo in the chosen unit and closes with chiusoConOK_ set. The caller then reads
 * the results back through the getters. A vector plan is measured with a separate DrawingEngine,
 * and its extents take the place of the typed sides.
 */
#include "canvas/mSettaAreaDisegno.h"

#include "app/InputNumerico.h"
#include "app/NumeriLingua.h"
#include "app/PulsantiDialogo.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "canvas/Modale.h"
#include "canvas/Numeri.h"
#include "db/ValoreMostrato.h"
#include "engine/DrawingEngine.h"
#include "platform/MessageService.h"
#include "project/DisegnoPrincipale.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

namespace canvas
{

namespace
{

constexpr int kFiltroDxfArea = 821; // "Vector image DXF (*.dxf)"
// The drawing component shows no larger raster (64 million pixels).
constexpr qint64 pixelMassimi = 64ll * 1024 * 1024;

// The label's text comes from the text table by key, and the key is also attached to the widget
// with app::ImpostaChiave.
QLabel* EtichettaArea(int chiave, QWidget* padre)
{
    auto* l = new QLabel(app::CaricaTesto(chiave), padre);
    app::ImpostaChiave(l, chiave);
    return l;
}

// Builds a radio button in the same way as EtichettaArea, and also sets its object name.
QRadioButton* Opzione(const char* nome, int chiave, QWidget* padre)
{
    auto* o = new QRadioButton(app::CaricaTesto(chiave), padre);
    o->setObjectName(QLatin1String(nome));
    app::ImpostaChiave(o, chiave);
    return o;
}

// The extents of a vector plan, read with a drawing component of its own;
// false when it cannot be read or has no extent (the reason, when the
// engine gives one, in *motivo).
bool MisuraPiano(const QString& file, double& xmin, double& ymin, double& larghezza,
                 double& altezza, QString* motivo = nullptr)
{
    // A local engine, so the dialog's measuring touches no drawing that is already open.
    engine::DrawingEngine motore;
    motore.DbcPrepara(1);
    const int handle = motore.DbcApriFileSfondo(file);
    // The reason is taken before the handle is checked, so *motivo can carry a warning even when
    // the file opened.
    if (motivo)
        *motivo = project::TestoAvvisoSfondo(motore.PrendiAvvisoSfondo(), file);
    if (handle < 0)
        return false;
    double xmax = 0, ymax = 0;
    motore.DbcEstremoMin(handle, xmin, ymin);
    motore.DbcEstremoMax(handle, xmax, ymax);
    motore.DbcChiudiFileSfondo(handle);
    // The extents are the corner-to-corner differences: for example xmin 10 and xmax 60 give a
    // width of 50.
    larghezza = xmax - xmin;
    altezza = ymax - ymin;
    // A zero, negative, infinite or NaN extent counts as no plan.
    return larghezza > 0 && altezza > 0 && std::isfinite(larghezza) && std::isfinite(altezza);
}

} // namespace

mSettaAreaDisegno::mSettaAreaDisegno(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("mSettaAreaDisegno"));
    auto* corpo = new QVBoxLayout(this);
    auto* frame1 = new QGroupBox(app::CaricaTesto(371), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    app::ImpostaChiave(frame1, 371);
    auto* opzioni = new QVBoxLayout(frame1);
    optAreaLibera_ = Opzione("optAreaLibera", 373, frame1);
    optRaster_ = Opzione("optRaster", 374, frame1);
    optVett_ = Opzione("optVett", 375, frame1);
    // Each option's clicked signal reaches its handler below. clicked comes only from the user,
    // never from setChecked.
    for (QRadioButton* o : {optAreaLibera_, optRaster_, optVett_})
        opzioni->addWidget(o);
    corpo->addWidget(frame1);
    connect(optAreaLibera_, &QRadioButton::clicked, this, [this] { optAreaLibera_Click(); });
    connect(optRaster_, &QRadioButton::clicked, this, [this] { optRaster_Click(); });
    connect(optVett_, &QRadioButton::clicked, this, [this] { optVett_Click(); });

    auto* frame2 = new QGroupBox(this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* lati = new QGridLayout(frame2);
    txtLatoX_ = new QLineEdit(frame2);
    txtLatoX_->setObjectName(QStringLiteral("txtLatoX"));
    txtLatoY_ = new QLineEdit(frame2);
    txtLatoY_->setObjectName(QStringLiteral("txtLatoY"));
    label1_ = new QLabel(QStringLiteral("[m]"), frame2);
    label1_->setObjectName(QStringLiteral("Label1"));
    label3_ = new QLabel(QStringLiteral("[m]"), frame2);
    label3_->setObjectName(QStringLiteral("Label3"));
    cmbUnita_ = new QComboBox(frame2);
    cmbUnita_->setObjectName(QStringLiteral("cmbUnita"));
    cmbUnita_->addItems(
        {QStringLiteral("m"), QStringLiteral("dm"), QStringLiteral("cm"), QStringLiteral("mm")});
    // activated is emitted only on a user choice, so setCurrentIndex in Form_Load converts no
    // start point.
    connect(cmbUnita_, &QComboBox::activated, this, [this] { cmbUnita_Click(); });
    lati->addWidget(EtichettaArea(377, frame2), 0, 0);
    lati->addWidget(txtLatoX_, 0, 1);
    lati->addWidget(label1_, 0, 2);
    lati->addWidget(EtichettaArea(378, frame2), 1, 0);
    lati->addWidget(txtLatoY_, 1, 1);
    lati->addWidget(label3_, 1, 2);
    lati->addWidget(EtichettaArea(376, frame2), 2, 0);
    lati->addWidget(cmbUnita_, 2, 1);
    corpo->addWidget(frame2);

    const auto [ok, annulla, pulsanti] = app::CreaPulsantiDialogo(this);
    connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    // Cancel clears the flag before reject, so ChiusoConOK reads false after cancelling.
    connect(annulla, &QPushButton::clicked, this, [this] {
        chiusoConOK_ = false;
        reject();
    });
    corpo->addLayout(pulsanti);
}

void mSettaAreaDisegno::Form_Load()
{
    // Resets the plan flag, so a plan measured in an earlier use of the dialog is measured again.
    inCaricamento_ = true;
    pianoScelto_ = false;
    QRadioButton* opzioni[3] = {optAreaLibera_, optRaster_, optVett_};
    // With auto-exclusive on, a checked button cannot be unchecked by setChecked(false). Turning
    // it off for a moment lets all three buttons be cleared.
    for (QRadioButton* o : opzioni) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    // An opzione_ outside 1..3 leaves no option checked.
    if (opzione_ >= 1 && opzione_ <= 3)
        opzioni[opzione_ - 1]->setChecked(true);
    MostraLati(areaX_, areaY_);
    txtLatoX_->setEnabled(true);
    txtLatoY_->setEnabled(true);
    chiusoConOK_ = false;
    inCaricamento_ = false;
    // Maps units per metre to the list entry: 1 gives m, 10 dm, 100 cm and 1000 mm. Any other
    // value gives -1, which empties the list and leaves the [m] captions as they are.
    const int indice = unita_ == 1000  ? 3
                       : unita_ == 100 ? 2
                       : unita_ == 10  ? 1
                       : unita_ == 1   ? 0
                                       : -1;
    cmbUnita_->setCurrentIndex(indice);
    if (indice >= 0) {
        label1_->setText(QStringLiteral("[") + cmbUnita_->currentText() + QStringLiteral("]"));
        label3_->setText(label1_->text());
    }
    setWindowTitle(app::CaricaTesto(372));
    app::TraduciForm(this);
}

void mSettaAreaDisegno::Esegui()
{
    // Form_Load must run first, so the widgets show the values the caller just set.
    Form_Load();
    Modale::Esegui(*this);
}

void mSettaAreaDisegno::cmbUnita_Click()
{
    const int indice = cmbUnita_->currentIndex();
    if (indice < 0)
        return;
    // Entry i gives 10^i units per metre: cm, at index 2, gives 100.
    const double nuova = std::pow(10.0, indice);
    // The start handed in is the forced node in drawing units: it keeps its
    // place in metres. A vector plan's corner is in the plan's own units.
    if (!pianoScelto_ && unita_ > 0) {
        // Keeps the point in metres: a start of 5 in m (unita_ 1) becomes 5 / 1 * 100 = 500 when
        // cm is chosen. The unita_ > 0 check avoids dividing by zero.
        startX_ = startX_ / unita_ * nuova;
        startY_ = startY_ / unita_ * nuova;
    }
    unita_ = nuova;
    label1_->setText(QStringLiteral("[") + cmbUnita_->currentText() + QStringLiteral("]"));
    label3_->setText(label1_->text());
}

void mSettaAreaDisegno::optAreaLibera_Click()
{
    txtLatoX_->setEnabled(true);
    txtLatoY_->setEnabled(true);
    if (inCaricamento_)
        return;
    // A free area keeps no file and starts at the origin.
    nomeFile_.clear();
    opzione_ = 1;
    startX_ = startY_ = 0;
    pianoScelto_ = false;
}

// Every failed file choice ends here. Checking the free-area button and running its handler sets
// opzione_ back to 1, clears the file and zeroes the start.
void mSettaAreaDisegno::TornaASenzaSfondo()
{
    optAreaLibera_->setChecked(true);
    optAreaLibera_->setFocus();
    optAreaLibera_Click();
}

void mSettaAreaDisegno::optRaster_Click()
{
    txtLatoX_->setEnabled(true);
    txtLatoY_->setEnabled(true);
    if (inCaricamento_)
        return;
    opzione_ = 2;
    pianoScelto_ = false;
    // ApriFileRaster can fall back through TornaASenzaSfondo, which sets opzione_ to 1. The check
    // below stops the start being zeroed a second time.
    ApriFileRaster();
    if (opzione_ != 2)
        return;
    startX_ = startY_ = 0;
}

void mSettaAreaDisegno::optVett_Click()
{
    // The sides are disabled because a vector plan's extents become the sides.
    txtLatoX_->setEnabled(false);
    txtLatoY_->setEnabled(false);
    if (inCaricamento_)
        return;
    opzione_ = 3;
    ApriFileVector();
    // An empty name means the file choice was cancelled or the path was not a file. ApriFileVector
    // does not fall back by itself, so the fallback happens here.
    if (nomeFile_.isEmpty() || opzione_ != 3) {
        TornaASenzaSfondo();
        return;
    }
    // A .dwg plan is refused by its extension, with a message, before the engine is tried.
    if (QFileInfo(nomeFile_).suffix().compare(QLatin1String("dwg"), Qt::CaseInsensitive) == 0) {
        platform::MsgBox(app::CaricaTesto(920), platform::Pulsanti::OK);
        TornaASenzaSfondo();
        return;
    }
    double xmin = 0, ymin = 0, larghezza = 0, altezza = 0;
    QString motivo;
    if (!MisuraPiano(nomeFile_, xmin, ymin, larghezza, altezza, &motivo)) {
        // The engine's reason is shown when it gives one, otherwise a general text.
        platform::MsgBox(motivo.isEmpty() ? app::CaricaTesto(524) : motivo, platform::Pulsanti::OK);
        TornaASenzaSfondo();
        return;
    }
    MostraLati(larghezza, altezza);
    // The plan's lower-left corner becomes the start, in the plan's own units. pianoScelto_ stops
    // cmbUnita_Click from converting it and stops cmdOK_Click from measuring the plan again.
    startX_ = xmin;
    startY_ = ymin;
    pianoScelto_ = true;
    larghezzaPiano_ = larghezza;
    altezzaPiano_ = altezza;
}

void mSettaAreaDisegno::ApriFileRaster()
{
    const QString file =
        Modale::ScegliFile(this, app::CaricaTesto(381),
                           app::CaricaTesto(526) + QStringLiteral(";;*.bmp *.BMP"), cartella_);
    // A cancelled choice, or a path that is not a regular file, falls back to no background.
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        TornaASenzaSfondo();
        return;
    }
    QImageReader lettore(file);
    const QSize d = lettore.size();
    // The size comes from the image header without decoding the pixels. The product is taken in
    // qint64: 10000 × 10000 = 100,000,000 is more than 67,108,864 and is refused without an int
    // overflow. The message shows the cap as 64 (millions of pixels).
    if (d.isValid() && qint64(d.width()) * d.height() > pixelMassimi) {
        platform::MsgBox(
            app::CaricaTesto(921).arg(d.width()).arg(d.height()).arg(pixelMassimi / (1024 * 1024)),
            platform::Pulsanti::OK);
        TornaASenzaSfondo();
        return;
    }
    // An unknown size or a format the reader cannot handle is also refused.
    if (!d.isValid() || !lettore.canRead()) {
        platform::MsgBox(app::CaricaTesto(524), platform::Pulsanti::OK);
        TornaASenzaSfondo();
        return;
    }
    // nomeFile_ changes only when a file passes every check.
    nomeFile_ = file;
}

void mSettaAreaDisegno::ApriFileVector()
{
    const QString file = Modale::ScegliFile(
        this, app::CaricaTesto(382),
        app::CaricaTesto(kFiltroDxfArea) + QStringLiteral(";;") + app::CaricaTesto(527), cartella_);
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        // Clearing the name is the only failure signal; optVett_Click tests it.
        nomeFile_.clear();
        return;
    }
    nomeFile_ = file;
}

void mSettaAreaDisegno::MostraLati(double x, double y)
{
    txtLatoX_->setText(app::FormattaInLingua(x, 1));
    txtLatoY_->setText(app::FormattaInLingua(y, 1));
    db::RicordaValore(txtLatoX_, x);
    db::RicordaValore(txtLatoY_, y);
}

// The allowed range is 0 to LatoMassimo times the unit: 0 to 100000 when cm is chosen.
void mSettaAreaDisegno::RifiutaLato(int motivo, int etichetta, const std::optional<QString>& testo)
{
    // Which box, what was typed and what it takes, in the unit chosen.
    platform::MsgBox(
        app::CaricaTesto(motivo) + QLatin1Char('\n') +
            app::TestoValoreNonValido(
                app::CaricaTesto(etichetta).trimmed(), testo,
                app::TestoLimiti({0, LatoMassimo * unita_, false, 1}, cmbUnita_->currentText())),
        platform::Pulsanti::OK);
}

void mSettaAreaDisegno::cmdOK_Click()
{
    // Names the width box when the plan's width is over the cap, otherwise the height box.
    auto troppoGrande = [this] {
        RifiutaLato(380, larghezzaPiano_ / unita_ > LatoMassimo ? 377 : 378, std::nullopt);
    };
    // With no valid unit, OK does nothing and the dialog stays open.
    if (!(unita_ > 0))
        return;
    if (optVett_->isChecked()) {
        double x0, y0;
        // A plan set by the caller but not measured in this use is measured now. If the measuring
        // fails, OK still closes the dialog.
        if (!pianoScelto_ && !nomeFile_.isEmpty() &&
            MisuraPiano(nomeFile_, x0, y0, larghezzaPiano_, altezzaPiano_))
            pianoScelto_ = true;
        // The plan's extents become the area: the same cap in the unit
        // chosen, so that a plan in millimetres is not taken as metres.
        if (pianoScelto_ &&
            (larghezzaPiano_ / unita_ > LatoMassimo || altezzaPiano_ / unita_ > LatoMassimo)) {
            troppoGrande();
            return;
        }
    } else if (optAreaLibera_->isChecked() || optRaster_->isChecked()) {
        const struct {
            QLineEdit* casella;
            int etichetta;
        } lati[] = {{txtLatoX_, 377}, {txtLatoY_, 378}};
        double valori[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            const auto& l = lati[i];
            const QString t = db::TestoDaLeggere(l.casella);
            double& v = valori[i];
            // Text must be non-empty and pass ENumero before any parsing.
            const bool cifre = !t.trimmed().isEmpty() && ENumero(t);
            // Digits beyond a double's range are too large (or, negative, no side).
            const bool entro = cifre && app::LeggiValoreNumerico(t, v);
            // A parsed value must be positive. Digits that do not parse count as a number only
            // when there is no leading '-': that is a value too large rather than no value.
            const bool numero = cifre && (entro ? v > 0 : !t.trimmed().startsWith('-'));
            if (!numero || !entro || v / unita_ > LatoMassimo) {
                // "0" or "-5" get the no-number message. In m, "5000" gets the too-large message,
                // because 5000 / 1 > 1000.
                RifiutaLato(numero ? 380 : 379, l.etichetta, t);
                l.casella->setFocus();
                return;
            }
        }
        // The sides are stored only for the free and raster options. With a vector plan, areaX_
        // and areaY_ keep their earlier values.
        areaX_ = valori[0];
        areaY_ = valori[1];
    }
    chiusoConOK_ = true;
    accept();
}

} // namespace canvas
