/*
 * Builds the print dialog: a toolbar beside a box of report chapters with three discount boxes,
 * and a box of drawing options for area, scale, pen and background. Each exec first runs
 * Form_Load, which resets the controls from the project, the background state and two session-wide
 * values: the last typed scale and whether the last drawing print was at scale. Option signals
 * keep the private members in step, so the getters can be read after the dialog closes. The
 * Reports and Save buttons work while the dialog stays open. Drawing checks the scale, then closes
 * the dialog with StampaDisegno set. SetProgetto and SetStatoSfondo must be called before exec,
 * because Form_Load reads both.
 */
#include "reports/mStampe.h"

#include "app/Impostazioni.h"
#include "app/InputNumerico.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "platform/MessageService.h"
#include "project/LarghezzaBarra.h"
#include "project/mProgetto.h"
#include "reports/OperazioniDisegno.h"
#include "reports/RelazioneRtf.h"
#include "ui/buttonbar/sdBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace reports
{
namespace
{

// "Print scale": the scale box as a refusal names it.
constexpr int kScalaDiStampa = 1102;

// The file-choice hook shared by every dialog instance. While it is empty, ChiediFileRTF shows the
// save dialog instead.
std::function<QString(const QString&)>& SceltaFile()
{
    static std::function<QString(const QString&)> f;
    return f;
}

// Creates a control owned by parent and gives it an object name. A zero key skips ImpostaChiave,
// so the frames built with 0 get no key.
template <class T> T* Controllo(const char* nome, int chiave, QWidget* parent)
{
    auto* c = new T(parent);
    c->setObjectName(QString::fromLatin1(nome));
    if (chiave)
        app::ImpostaChiave(c, chiave);
    return c;
}

// A line edit capped at 50 pixels wide; txtScala widens its own to 80.
QLineEdit* Casella(const char* nome, const QString& testo, QWidget* parent)
{
    auto* t = new QLineEdit(testo, parent);
    t->setObjectName(QString::fromLatin1(nome));
    t->setMaximumWidth(50);
    return t;
}

// A discount: a number from 0 to 100, comma or point as decimal sign.
bool Sconto(const QString& testo, double& valore)
{
    // For example, " 12,5 " becomes "12.5" and reads as 12.5, which is accepted. "-1", "101" and
    // empty text are refused, because the empty string fails to parse. valore is written even when
    // the check fails.
    QString t = testo.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    valore = QLocale::c().toDouble(t, &ok);
    return ok && valore >= 0 && valore <= 100;
}

} // namespace

mStampe::mStampe(QWidget* parent) : QDialog(parent)
{
    CreaControlli();
    CollegaOpzioni();
}

mStampe::~mStampe() = default;

QGroupBox* mStampe::CreaRiquadroRelazioni()
{
    auto* riquadro = Controllo<QGroupBox>("lblDatiGenerali", 387, this);
    auto* v = new QVBoxLayout(riquadro);
    static const char* const nomi[] = {"optStampe0", "optStampe1", "optStampe2"};
    for (int i = 0; i < 3; ++i) {
        // The three chapter boxes take consecutive keys 388, 389 and 390. optStampe[0], [1] and
        // [2] are the chapters that CreaRelazioni reads as tecnica, computo and capitolato.
        optStampe[size_t(i)] = Controllo<QCheckBox>(nomi[i], 388 + i, riquadro);
        v->addWidget(optStampe[size_t(i)]);
    }
    // Only the second chapter box enables this frame (see CollegaOpzioni), and Form_Load disables
    // it on every opening.
    frmSconto = Controllo<QGroupBox>("frmSconto", 0, riquadro);
    auto* h = new QHBoxLayout(frmSconto);
    h->addWidget(Controllo<QLabel>("Label1", 391, frmSconto));
    TxtScontoA = Casella("TxtScontoA", QStringLiteral("0"), frmSconto);
    TxtScontoB = Casella("TxtScontoB", QStringLiteral("0"), frmSconto);
    TxtScontoC = Casella("TxtScontoC", QStringLiteral("0"), frmSconto);
    h->addWidget(TxtScontoA);
    h->addWidget(new QLabel(QStringLiteral("% +"), frmSconto));
    h->addWidget(TxtScontoB);
    h->addWidget(new QLabel(QStringLiteral("% +"), frmSconto));
    h->addWidget(TxtScontoC);
    h->addWidget(new QLabel(QStringLiteral("%"), frmSconto));
    h->addStretch(1);
    v->addWidget(frmSconto);
    v->addStretch(1);
    return riquadro;
}

QGroupBox* mStampe::CreaRiquadroDisegno()
{
    auto* riquadro = Controllo<QGroupBox>("Label5", 392, this);
    auto* g = new QGridLayout(riquadro);
    auto* area = Controllo<QGroupBox>("frmStampaTutto", 0, riquadro);
    auto* va = new QVBoxLayout(area);
    optTutto = Controllo<QRadioButton>("optTutto", 393, area);
    optPorzione = Controllo<QRadioButton>("optPorzione", 394, area);
    va->addWidget(optTutto);
    va->addWidget(optPorzione);
    auto* scala = Controllo<QGroupBox>("frmScala", 0, riquadro);
    auto* gs = new QGridLayout(scala);
    optAdattato = Controllo<QRadioButton>("optAdattato", 395, scala);
    optScala = Controllo<QRadioButton>("optScala", 396, scala);
    // Starts empty; Form_Load fills it with the scale remembered for the session.
    txtScala = Casella("txtScala", QString(), scala);
    txtScala->setMaximumWidth(80);
    gs->addWidget(optAdattato, 0, 0, 1, 2);
    gs->addWidget(optScala, 1, 0);
    gs->addWidget(txtScala, 1, 1);
    auto* penna = Controllo<QGroupBox>("Frame2", 0, riquadro);
    auto* vp = new QVBoxLayout(penna);
    optPennaNera = Controllo<QRadioButton>("optPennaNera", 397, penna);
    optPennaBianca = Controllo<QRadioButton>("optPennaBianca", 398, penna);
    optColori = Controllo<QRadioButton>("optColori", 399, penna);
    vp->addWidget(optPennaNera);
    vp->addWidget(optPennaBianca);
    vp->addWidget(optColori);
    chkStampaSfondo = Controllo<QCheckBox>("chkStampaSfondo", 400, riquadro);
    g->addWidget(area, 0, 0);
    g->addWidget(scala, 0, 1);
    g->addWidget(penna, 1, 0);
    g->addWidget(chkStampaSfondo, 1, 1, Qt::AlignTop);
    return riquadro;
}

void mStampe::CreaControlli()
{
    setObjectName(QStringLiteral("mStampe"));
    tlbOpzioni = new buttonbar::sdBar(this);
    tlbOpzioni->setObjectName(QStringLiteral("tlbOpzioni"));
    // The toolbar's caption argument is dropped; only the button index selects the action.
    connect(tlbOpzioni, &buttonbar::sdBar::BtnClick, this,
            [this](qint16 indice, const QString&) { tlbOpzioni_BtnClick(indice); });
    auto* destra = new QVBoxLayout;
    destra->addWidget(CreaRiquadroRelazioni());
    destra->addWidget(CreaRiquadroDisegno());
    auto* principale = new QHBoxLayout(this);
    principale->addWidget(tlbOpzioni);
    principale->addLayout(destra, 1);
}

void mStampe::CollegaOpzioni()
{
    // These handlers mirror the widgets into members, so StampaSfondo, StampaAdattato and the
    // other getters stay valid once the widgets are no longer consulted.
    connect(chkStampaSfondo, &QCheckBox::toggled, this, [this](bool v) { stampaSfondo_ = v; });
    connect(optAdattato, &QRadioButton::toggled, this, [this](bool v) {
        // A radio losing its check is ignored, because the exclusive partner being checked fires
        // its own handler with true.
        if (!v)
            return;
        txtScala->setEnabled(false);
        stampaAdattato_ = true;
    });
    connect(optScala, &QRadioButton::toggled, this, [this](bool v) {
        if (!v)
            return;
        txtScala->setEnabled(true);
        txtScala->setFocus();
        stampaAdattato_ = false;
    });
    // optPorzione needs no handler: checking it unchecks optTutto, which sets stampaTutto_ to
    // false.
    connect(optTutto, &QRadioButton::toggled, this, [this](bool v) { stampaTutto_ = v; });
    const std::pair<QRadioButton*, qint16> penne[] = {
        {optPennaNera, 1}, {optPennaBianca, 2}, {optColori, 3}};
    for (const auto& [opzione, codice] : penne)
        connect(opzione, &QRadioButton::toggled, this, [this, c = codice](bool v) {
            if (v)
                tipoPenna_ = c;
        });
    // The discount boxes can be edited only while the second chapter is ticked.
    connect(optStampe[1], &QCheckBox::toggled, frmSconto, &QWidget::setEnabled);
}

void mStampe::PreparaBarra()
{
    // Button order matches tlbOpzioni_BtnClick: index 0 accepts, 1 writes reports, 2 requests the
    // drawing, 3 saves.
    static const std::pair<int, const char*> pulsanti[] = {{55, ":/icons/esci.svg"},
                                                           {555, ":/icons/stampa.svg"},
                                                           {556, ":/icons/disegno.svg"},
                                                           {557, ":/icons/salva.svg"}};
    tlbOpzioni->SetNumBottoni(3);
    for (qint16 i = 0; i < 4; ++i)
        tlbOpzioni->xAddBottoneEX(i, app::CaricaTesto(pulsanti[i].first), QString(),
                                  QString::fromLatin1(pulsanti[i].second),
                                  QString::fromLatin1(pulsanti[i].second));
    tlbOpzioni->Refresh();
    tlbOpzioni->SetCaptionTitle(app::CaricaTesto(213));
    // Fixes the bar to the width LarghezzaBarra computes, so the option boxes take the rest of the
    // row.
    const int larghezza = project::LarghezzaBarra(*tlbOpzioni);
    tlbOpzioni->setMinimumSize(larghezza, tlbOpzioni->sizeHint().height());
    tlbOpzioni->setMaximumWidth(larghezza);
}

namespace
{
// The scale last printed at: the next print of the session proposes it.
QString& ScalaDellaSessione()
{
    // Lives for the whole session, across dialog instances. Only Disegno updates it, and only when
    // the print is at scale.
    static QString scala;
    return scala;
}
// The last drawing print of the session was at a scale: the next opening
// shows that scale chosen.
bool& InScalaNellaSessione()
{
    // Set by exec only when the dialog closed with a drawing request.
    static bool inScala = false;
    return inScala;
}
} // namespace

void mStampe::Form_Load()
{
    PreparaBarra();
    // The members are also assigned directly below, because setChecked on a button already in that
    // state emits no toggled. A reused dialog would otherwise keep stale values.
    txtScala->setText(ScalaDellaSessione());
    optTutto->setChecked(true);
    // At scale only if the last drawing print was at scale and a scale text was saved. With
    // nothing saved, the fitted option is chosen.
    const bool inScala = InScalaNellaSessione() && !ScalaDellaSessione().isEmpty();
    (inScala ? optScala : optAdattato)->setChecked(true);
    optColori->setChecked(true);
    stampaTutto_ = true;
    stampaAdattato_ = !inScala;
    tipoPenna_ = 3;
    txtScala->setEnabled(inScala);
    for (QCheckBox* c : optStampe)
        c->setChecked(false);
    // Set directly, since unchecking boxes that were already unchecked would not fire the signal
    // that disables the frame.
    frmSconto->setEnabled(false);
    // Without a project the option counts as 1, so the background box is disabled. It is enabled
    // and ticked only for options 2 or 3 while statoSfondo_ is true.
    const qint16 sfondo = progetto_ ? progetto_->GetOpzioneSfondo() : 1;
    const bool conSfondo = (sfondo == 2 || sfondo == 3) && statoSfondo_;
    chkStampaSfondo->setEnabled(conSfondo);
    chkStampaSfondo->setChecked(conSfondo);
    stampaSfondo_ = conSfondo;
    // Cleared so that a drawing request from an earlier exec does not carry over.
    stampaDisegno_ = false;
    setWindowTitle(app::CaricaTesto(386));
    app::TraduciForm(this);
}

int mStampe::exec()
{
    Form_Load();
    const int esito = QDialog::exec();
    // Closing by Exit or the window leaves the remembered at-scale choice untouched.
    if (stampaDisegno_)
        InScalaNellaSessione() = !stampaAdattato_;
    return esito;
}

void mStampe::tlbOpzioni_BtnClick(int indice)
{
    switch (indice) {
    case 0:
        // Exit closes the dialog with StampaDisegno still false.
        accept();
        break;
    case 1:
        CreaRelazioni();
        break;
    case 2:
        Disegno();
        break;
    case 3:
        if (progetto_)
            SalvaDisegnoProgetto(*progetto_, this);
        break;
    default:
        break;
    }
}

void mStampe::Disegno()
{
    // At scale the scale is a number from 1 to the largest, typed whole.
    double scala = 0;
    // Checked only at scale. On failure focus goes back to the box and the dialog stays open. A
    // fitted print leaves scala_ at 0.
    if (!stampaAdattato_ &&
        !app::ControllaNumeroDigitato(txtScala->text(), app::CaricaTesto(kScalaDiStampa),
                                      {1, ScalaMassima, true}, &scala)) {
        txtScala->setFocus();
        return;
    }
    scala_ = scala;
    if (!stampaAdattato_)
        ScalaDellaSessione() = txtScala->text().trimmed();
    stampaDisegno_ = true;
    accept();
}

bool mStampe::LeggiSconti(std::array<double, 3>& sconti) const
{
    const QLineEdit* caselle[] = {TxtScontoA, TxtScontoB, TxtScontoC};
    // Stops at the first invalid box with message 952. Entries before it are already written into
    // sconti.
    for (size_t i = 0; i < 3; ++i)
        if (!Sconto(caselle[i]->text(), sconti[i])) {
            platform::MsgBox(app::CaricaTesto(952), platform::Pulsanti::OK,
                             platform::Icona::Esclamazione);
            return false;
        }
    return true;
}

void mStampe::ImpostaSceltaFile(std::function<QString(const QString&)> scelta)
{
    SceltaFile() = std::move(scelta);
}

QString mStampe::ChiediFileRTF()
{
    // Without a project nothing is suggested.
    const QString suggerito =
        progetto_ ? progetto_->NomeDirLavoro() + progetto_->windowTitle() + QStringLiteral(".rtf")
                  : QString();
    if (SceltaFile())
        return SceltaFile()(suggerito).trimmed();
    QFileDialog dialogo(this, app::CaricaTesto(494), QString(), app::CaricaTesto(493));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setDefaultSuffix(QStringLiteral("rtf"));
    dialogo.selectFile(suggerito);
    // Cancel gives the empty path, which CreaRelazioni treats as abandoning the report.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst().trimmed();
}

void mStampe::CreaRelazioni()
{
    if (!progetto_)
        return;
    RichiestaRelazione r;
    r.tecnica = optStampe[0]->isChecked();
    r.computo = optStampe[1]->isChecked();
    r.capitolato = optStampe[2]->isChecked();
    // Discounts are read only when the computo chapter is ticked; otherwise r.sconti keeps its
    // initial value.
    if (r.computo && !LeggiSconti(r.sconti))
        return;
    r.percorso = ChiediFileRTF();
    if (r.percorso.isEmpty())
        return;
    r.fileLavoro = progetto_->NomeFileLavoro();
    r.progetto = progetto_->windowTitle();
    r.apri = app::IMPOSTAZIONI.AUTOOPENWORD;
    project::mProgetto* p = progetto_;
    // Captures the project pointer. ScriviRelazione runs within this call, while the project is
    // still set.
    r.contenutoAcqua = [p] { return p->CalcolaContH2O(); };
    // The chapters read their own connection: the window's grids and the
    // drawing are left as they are, highlighting off meanwhile.
    const bool evidenzia = p->EvidenziaZona;
    p->EvidenziaZona = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor and the highlighting on every way out of this scope, whether
    // ScriviRelazione returns true, false or throws.
    const auto ripristina = qScopeGuard([&] {
        QApplication::restoreOverrideCursor();
        p->EvidenziaZona = evidenzia;
    });
    // The confirmation appears only when writing succeeded and the file is not opened
    // automatically.
    if (ScriviRelazione(r) && !r.apri)
        platform::MsgBox(
            app::CaricaTesto(835).arg(QDir::toNativeSeparators(PercorsoRtf(r.percorso))),
            platform::Pulsanti::OK, platform::Icona::Informazione);
}

} // namespace reports
