/*
 * Implements the core of the button bar. The constructor makes the title button and button 0,
 * whose face and caption always exist, and SetNumBottoni rebuilds buttons 1..n from button 0's
 * state. Pointer input from faces, captions, the title and the bar itself goes through Movimento,
 * Pressione and Rilascio into MovimentoFaccia, which keeps the hovered index (evidenziato_) and
 * the emulated capture (cattura_) in step with the frames the faces draw. Sgancia clears both when
 * the bar is disabled, hidden, deactivated or rebuilt. Layout, hot area and press come from the
 * subclass through Disponi, DentroArea and Premi.
 */
#include "ui/buttonbar/BarraPulsanti.h"

#include "ui/buttonbar/DidascaliaPulsante.h"
#include "ui/buttonbar/FacciaPulsante.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace buttonbar
{

namespace
{

// Persisted keys in the order they are written and read.
const char* const kBackColor = "BackColor";
const char* const kEnabled = "Enabled";
const char* const kNumBottoni = "NumBottoni";
const char* const kCaptionTitle = "CaptionTitle";
const char* const kCaptionToolTip = "CaptionToolTip";
const char* const kBottoneAbilitato = "BottoneAbilitato";
const char* const kCaptionMousePinter = "CaptionMousePinter";

// A point no hot area contains.
const QPoint kFuori(-1, -1);

// Each pressed mouse button sets its own bit, so left and right together give 3.
qint16 CodiceTasti(Qt::MouseButtons b)
{
    qint16 c = 0;
    if (b & Qt::LeftButton) c |= 1;
    if (b & Qt::RightButton) c |= 2;
    if (b & Qt::MiddleButton) c |= 4;
    return c;
}

// Each modifier sets its own bit, so Shift with Ctrl gives 3.
qint16 CodiceMaiuscole(Qt::KeyboardModifiers m)
{
    qint16 c = 0;
    if (m & Qt::ShiftModifier) c |= 1;
    if (m & Qt::ControlModifier) c |= 2;
    if (m & Qt::AltModifier) c |= 4;
    return c;
}

} // namespace

BarraPulsanti::BarraPulsanti(QSize faccia, bool captionAcapo, int altezzaDidascalia,
                             QWidget* parent)
    : QWidget(parent), faccia_(faccia), captionAcapo_(captionAcapo),
      altezzaDidascalia_(altezzaDidascalia)
{
    // Tracking makes moves arrive with no button held, which hover tracking needs.
    setMouseTracking(true);
    titolo_ = new QPushButton(this);
    titolo_->setObjectName(QStringLiteral("btnCaption"));
    titolo_->setFocusPolicy(Qt::NoFocus);
    titolo_->setMouseTracking(true);
    // Lets eventFilter see the title's moves while a face holds the capture.
    titolo_->installEventFilter(this);
    // Px(344) is (688 + 15) / 30 = 23 pixels high.
    titolo_->setGeometry(0, 0, width(), Px(344));
    connect(titolo_, &QPushButton::clicked, this, &BarraPulsanti::CaptionClick);

    // Button 0 is created here and never removed, so facce_[0] and didascalie_[0] can always be
    // read.
    facce_ << NuovaFaccia(0);
    didascalie_ << NuovaDidascalia(0);
    RilasciaCattura();
    evidenziato_ = NessunPulsante;
}

BarraPulsanti::~BarraPulsanti()
{
    RilasciaCattura();
}

FacciaPulsante* BarraPulsanti::NuovaFaccia(int i)
{
    // The caption wrap flag also decides whether the face draws its hover frame.
    auto* f = new FacciaPulsante(this, i, captionAcapo_);
    f->resize(faccia_);
    return f;
}

DidascaliaPulsante* BarraPulsanti::NuovaDidascalia(int i)
{
    auto* d = new DidascaliaPulsante(this, i, captionAcapo_);
    // A height of 0 or less leaves the label at its own height.
    if (altezzaDidascalia_ > 0) d->resize(d->width(), altezzaDidascalia_);
    return d;
}

FacciaPulsante* BarraPulsanti::Faccia(int i) const
{
    return IndiceValido(i) ? facce_[i] : nullptr;
}

DidascaliaPulsante* BarraPulsanti::Didascalia(int i) const
{
    return IndiceValido(i) ? didascalie_[i] : nullptr;
}

// --- Properties -----------------------------------------------------------

bool BarraPulsanti::Enabled() const
{
    // This is true unless the bar itself was disabled, so it stays true while only a parent is
    // disabled.
    return !testAttribute(Qt::WA_ForceDisabled);
}

void BarraPulsanti::SetEnabled(bool v)
{
    QWidget::setEnabled(v);
    // A disabled bar keeps no frame, hover or capture.
    if (!v) Sgancia();
    emit ProprietaCambiata(QString::fromLatin1(kEnabled));
}

void BarraPulsanti::Refresh()
{
    // Keeps the existing buttons and only lays them out again.
    CancellaBottoni(false);
    update();
}

void BarraPulsanti::SetNumBottoni(qint16 n)
{
    // The count must be stored first because CancellaBottoni reads it. n = 3 gives faces 0..3, and
    // a negative n leaves only button 0.
    numBottoni_ = n;
    CancellaBottoni(true);
    emit ProprietaCambiata(QString::fromLatin1(kNumBottoni));
}

QString BarraPulsanti::CaptionTitle() const
{
    return titolo_->text();
}

void BarraPulsanti::SetCaptionTitle(const QString& testo)
{
    titolo_->setText(testo);
    emit ProprietaCambiata(QString::fromLatin1(kCaptionTitle));
}

QString BarraPulsanti::CaptionToolTip() const
{
    return titolo_->toolTip();
}

void BarraPulsanti::SetCaptionToolTip(const QString& testo)
{
    titolo_->setToolTip(testo);
    emit ProprietaCambiata(QString::fromLatin1(kCaptionToolTip));
}

bool BarraPulsanti::BottoneAbilitato(qint16 Indice) const
{
    return IndiceValido(Indice) && facce_[Indice]->Abilitata();
}

void BarraPulsanti::SetBottoneAbilitato(qint16 Indice, bool v)
{
    if (!IndiceValido(Indice)) return;
    // The face swaps its picture and the caption dims, so a disabled button looks disabled in both
    // parts.
    facce_[Indice]->SetAbilitata(v);
    didascalie_[Indice]->SetAttenuata(!v);
    emit ProprietaCambiata(QString::fromLatin1(kBottoneAbilitato));
}

void BarraPulsanti::SetCaptionMousePinter(qint16 forma)
{
    puntatoreTitolo_ = forma;
    ApplicaPuntatoreTitolo();
    emit ProprietaCambiata(QString::fromLatin1(kCaptionMousePinter));
}

void BarraPulsanti::ApplicaPuntatoreTitolo()
{
    // Codes missing from the table, such as 0, clear the title's own cursor so it shows the
    // default.
    static const QHash<int, Qt::CursorShape> forme = {
        {1, Qt::ArrowCursor},    {2, Qt::CrossCursor},      {3, Qt::IBeamCursor},
        {4, Qt::ArrowCursor},    {5, Qt::SizeAllCursor},    {6, Qt::SizeBDiagCursor},
        {7, Qt::SizeVerCursor},  {8, Qt::SizeFDiagCursor},  {9, Qt::SizeHorCursor},
        {10, Qt::UpArrowCursor}, {11, Qt::WaitCursor},      {12, Qt::ForbiddenCursor},
        {13, Qt::BusyCursor},    {14, Qt::WhatsThisCursor}, {15, Qt::SizeAllCursor}};
    const auto it = forme.constFind(puntatoreTitolo_);
    if (it == forme.constEnd())
        titolo_->unsetCursor();
    else
        titolo_->setCursor(it.value());
}

void BarraPulsanti::SetBackColor(quint32 colore)
{
    coloreSfondo_ = colore;
    update();
}

void BarraPulsanti::SetValoreBottoneAbilitato(bool v)
{
    // Stored and saved only; no button's state follows it.
    valoreAbilitato_ = v;
    emit ProprietaCambiata(QString::fromLatin1(kBottoneAbilitato));
}

QColor BarraPulsanti::ColoreSfondo() const
{
    // Any value with the high bit set is a system colour and gives the palette's window colour.
    if (coloreSfondo_ & 0x80000000u) return palette().color(QPalette::Window);
    // The low byte is red, the next is green and the third is blue: 0x00FF8000 gives red 0, green
    // 0x80 and blue 0xFF.
    return QColor(coloreSfondo_ & 0xFF, (coloreSfondo_ >> 8) & 0xFF, (coloreSfondo_ >> 16) & 0xFF);
}

// --- Persistence ----------------------------------------------------------

BarraPulsanti::ProprietaSalvate BarraPulsanti::SalvaProprieta() const
{
    ProprietaSalvate r;
    // Each key is written only when its value differs from the default that RipristinaProprieta
    // uses for a missing key.
    if (coloreSfondo_ != ColoreSistemaAreaLavoro)
        r.append({QString::fromLatin1(kBackColor), QVariant::fromValue(coloreSfondo_)});
    if (!Enabled()) r.append({QString::fromLatin1(kEnabled), false});
    if (numBottoni_ != 0) r.append({QString::fromLatin1(kNumBottoni), int(numBottoni_)});
    if (!CaptionTitle().isEmpty()) r.append({QString::fromLatin1(kCaptionTitle), CaptionTitle()});
    if (!CaptionToolTip().isEmpty())
        r.append({QString::fromLatin1(kCaptionToolTip), CaptionToolTip()});
    if (valoreAbilitato_) r.append({QString::fromLatin1(kBottoneAbilitato), true});
    if (puntatoreTitolo_ != 0)
        r.append({QString::fromLatin1(kCaptionMousePinter), int(puntatoreTitolo_)});
    return r;
}

void BarraPulsanti::RipristinaProprieta(const QVariantMap& valori)
{
    auto valore = [&](const char* chiave, const QVariant& predefinito) {
        return valori.value(QString::fromLatin1(chiave), predefinito);
    };
    // Fields are set directly, so no ProprietaCambiata is emitted and the stored count creates no
    // faces.
    coloreSfondo_ = valore(kBackColor, QVariant::fromValue(ColoreSistemaAreaLavoro)).toUInt();
    QWidget::setEnabled(valore(kEnabled, true).toBool());
    numBottoni_ = static_cast<qint16>(valore(kNumBottoni, 0).toInt());
    titolo_->setText(valore(kCaptionTitle, QString()).toString());
    titolo_->setToolTip(valore(kCaptionToolTip, QString()).toString());
    valoreAbilitato_ = valore(kBottoneAbilitato, false).toBool();
    puntatoreTitolo_ = static_cast<qint16>(valore(kCaptionMousePinter, 0).toInt());
    ApplicaPuntatoreTitolo();
    update();
}

// --- Buttons --------------------------------------------------------------

bool BarraPulsanti::EsisteFileBarra(const QString& percorso)
{
    // The file must exist, be readable and have more than zero bytes.
    if (percorso.isEmpty()) return false;
    const QFileInfo fi(percorso);
    return fi.isFile() && fi.isReadable() && fi.size() > 0;
}

bool BarraPulsanti::IndiceAggiungibile(qint16 Indice) const
{
    // After a restore with a count of 5 but only face 0 built, only index 0 passes.
    return Indice >= 0 && Indice <= numBottoni_ && IndiceValido(Indice);
}

bool BarraPulsanti::ImpostaPulsante(qint16 i, const QString& Titolo, const QString& tooltip,
                                    const QPixmap& immagine, const QPixmap& immagineDis,
                                    const QString& chiave)
{
    if (!IndiceAggiungibile(i)) return false;
    FacciaPulsante* f = facce_[i];
    // The normal picture shows at once, and the pair is kept for SetAbilitata to choose from.
    f->MostraImmagine(immagine);
    f->ImpostaImmagini(immagine, immagineDis);
    didascalie_[i]->setText(Titolo);
    f->setToolTip(tooltip);
    // The face and the caption share one tooltip.
    didascalie_[i]->setToolTip(tooltip);
    f->SetChiave(chiave);
    return true;
}

bool BarraPulsanti::ImpostaPulsanteDaFile(qint16 i, const QString& Titolo, const QString& tooltip,
                                          const QString& immagine, const QString& immagineDis,
                                          const QString& chiave)
{
    if (!IndiceAggiungibile(i)) return false;
    bool letti = true;
    // A missing file gives no picture; a file that is not a picture is a failure.
    auto carica = [&](const QString& percorso) {
        QPixmap p;
        // A missing or empty path gives a null picture and still counts as read.
        if (EsisteFileBarra(percorso) && !p.load(percorso)) {
            letti = false;
            p = QPixmap();
        }
        return p;
    };
    const QPixmap normale = carica(immagine);
    const QPixmap disabilitata = carica(immagineDis);
    // The button is set first, even when a picture failed to load, and only then is the result
    // combined.
    return ImpostaPulsante(i, Titolo, tooltip, normale, disabilitata, chiave) && letti;
}

void BarraPulsanti::CancellaBottoni(bool ricrea)
{
    if (ricrea) {
        // Dropping the hover and the capture first keeps cattura_ from naming a face about to go.
        Sgancia();
        // Button 0 is blanked in place and keeps its enabled and sunken state.
        FacciaPulsante* f0 = facce_[0];
        DidascaliaPulsante* d0 = didascalie_[0];
        f0->MostraImmagine(QPixmap());
        f0->ImpostaImmagini(QPixmap(), QPixmap());
        f0->SetChiave(QString());
        f0->setToolTip(QString());
        d0->setText(QString());
        d0->setToolTip(QString());
        // Removed later: the press that led here may still be running in one of them.
        for (int i = UltimoIndice(); i >= 1; --i) {
            facce_[i]->hide();
            facce_[i]->deleteLater();
            didascalie_[i]->hide();
            didascalie_[i]->deleteLater();
        }
        // Both lists now hold only button 0.
        facce_.resize(1);
        didascalie_.resize(1);
        // New buttons take the state of button 0.
        for (int i = 1; i <= numBottoni_; ++i) {
            FacciaPulsante* f = NuovaFaccia(i);
            f->SetAbilitata(f0->Abilitata());
            f->SetInfossata(f0->Infossata());
            DidascaliaPulsante* d = NuovaDidascalia(i);
            d->SetAttenuata(d0->Attenuata());
            facce_ << f;
            didascalie_ << d;
            // Children added to a visible parent stay hidden until shown.
            f->show();
            d->show();
        }
    }
    // Both a rebuild and a plain refresh end in a new layout.
    Disponi();
    update();
}

int BarraPulsanti::AltezzaTitolo() const
{
    // 23 pixels, the same height the constructor gives the title.
    return Px(344);
}

void BarraPulsanti::DisponiTitolo()
{
    titolo_->setGeometry(0, 0, width(), AltezzaTitolo());
}

// --- Hover tracking -------------------------------------------------------

void BarraPulsanti::Incornicia(int i, bool v)
{
    if (!IndiceValido(i)) return;
    facce_[i]->SetCornice(v, v);
    update();
}

void BarraPulsanti::Cattura(int i)
{
    // An index out of range clears the capture.
    cattura_ = IndiceValido(i) ? i : -1;
}

void BarraPulsanti::MovimentoFaccia(int i, QPoint p)
{
    // An invalid index, such as NessunPulsante, drops the capture and becomes the hovered value.
    if (!IndiceValido(i)) {
        RilasciaCattura();
        evidenziato_ = static_cast<qint16>(i);
        return;
    }
    // Example: the pointer enters face 2 with nothing hovered, so face 2 is framed and captured.
    // Moves inside it change nothing. A move outside, or kFuori, unframes it, releases the capture
    // and sets the hovered index back to NessunPulsante.
    const bool dentro = DentroArea(i, p);
    if (dentro && i != evidenziato_) {
        const int precedente = evidenziato_;
        Incornicia(i, true);
        Cattura(i);
        // A face still framed without the capture (taken away meanwhile).
        if (IndiceValido(precedente) && facce_[precedente]->Incorniciata())
            Incornicia(precedente, false);
    }
    if (!dentro) {
        // With NessunPulsante hovered, Incornicia skips the out-of-range index.
        Incornicia(evidenziato_, false);
        RilasciaCattura();
        i = NessunPulsante;
    }
    evidenziato_ = static_cast<qint16>(i);
}

void BarraPulsanti::Sgancia()
{
    // Clears every face flagged or drawn with a frame, not only the hovered one.
    for (int i = 0; i < facce_.size(); ++i)
        if (facce_[i]->Incorniciata() || facce_[i]->CorniceVisibile()) Incornicia(i, false);
    RilasciaCattura();
    evidenziato_ = NessunPulsante;
}

void BarraPulsanti::EmettiClick(int i)
{
    // The caller passes a valid index; facce_[i] is read unchecked.
    const QString chiave = facce_[i]->Chiave();
    emit BtnClick(static_cast<qint16>(i), chiave);
}

// --- Pointer input ----------------------------------------------------------

void BarraPulsanti::Movimento(QWidget* sorgente, QMouseEvent* e)
{
    // isEnabled also covers a disabled parent.
    if (!isEnabled()) return;
    // Every source's point is put in bar coordinates so the captured face can map it back.
    const QPoint pBarra =
        sorgente == this ? e->position().toPoint() : sorgente->mapTo(this, e->position().toPoint());
    if (IndiceValido(cattura_)) {
        // The capture holder sees every move in its own coordinates, from whichever widget
        // reported it, so it notices when the pointer leaves its area.
        MovimentoFaccia(cattura_, facce_[cattura_]->mapFrom(this, pBarra));
        return;
    }
    if (auto* f = qobject_cast<FacciaPulsante*>(sorgente)) {
        const int i = f->Indice();
        // The identity check ignores faces removed by a rebuild but still waiting for deleteLater.
        if (IndiceValido(i) && facce_[i] == f && f->Abilitata())
            MovimentoFaccia(i, e->position().toPoint());
        return;
    }
    if (auto* d = qobject_cast<DidascaliaPulsante*>(sorgente)) {
        const int i = d->Indice();
        if (IndiceValido(i) && didascalie_[i] == d && facce_[i]->Abilitata()) {
            // The caption counts as its face's point (0, 0), and the capture is taken even when
            // that face was already hovered, a case MovimentoFaccia leaves alone.
            MovimentoFaccia(i, QPoint(0, 0));
            Cattura(i);
        }
        return;
    }
    // The title's moves without a capture stop here.
    if (sorgente != this) return;
    // The bar's own surface inside a button's hot area belongs to that button.
    for (int i = 0; i < facce_.size(); ++i) {
        const QPoint pFaccia = facce_[i]->mapFrom(this, pBarra);
        if (facce_[i]->Abilitata() && DentroArea(i, pFaccia)) {
            MovimentoFaccia(i, pFaccia);
            return;
        }
    }
    // Pixels become twips at 15 each: point (10, 4) reports X 150 and Y 60.
    emit MouseMove(CodiceTasti(e->buttons()), CodiceMaiuscole(e->modifiers()),
                   float(pBarra.x()) * 15.0f, float(pBarra.y()) * 15.0f);
}

void BarraPulsanti::Pressione(QWidget* sorgente, QMouseEvent*)
{
    if (!isEnabled()) return;
    int i = -1;
    // The capture holder takes the press wherever it was reported. Without a capture a caption
    // press finds no face and does nothing.
    if (IndiceValido(cattura_)) {
        i = cattura_;
    } else if (auto* f = qobject_cast<FacciaPulsante*>(sorgente)) {
        if (IndiceValido(f->Indice()) && facce_[f->Indice()] == f) i = f->Indice();
    }
    // Disabled faces give no press.
    if (i < 0 || !facce_[i]->Abilitata()) return;
    Premi(i);
}

void BarraPulsanti::Rilascio(QWidget* sorgente, QMouseEvent*)
{
    // With no capture held, a release over a live enabled face takes the capture back.
    if (!isEnabled() || IndiceValido(cattura_)) return;
    if (auto* f = qobject_cast<FacciaPulsante*>(sorgente)) {
        const int i = f->Indice();
        if (IndiceValido(i) && facce_[i] == f && f->Abilitata()) Cattura(i);
    }
}

void BarraPulsanti::mouseMoveEvent(QMouseEvent* e)
{
    Movimento(this, e);
}
void BarraPulsanti::mousePressEvent(QMouseEvent* e)
{
    Pressione(this, e);
}
void BarraPulsanti::mouseReleaseEvent(QMouseEvent* e)
{
    Rilascio(this, e);
}
void BarraPulsanti::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Accepting without calling the base keeps a double click from becoming a second press.
    e->accept();
}

bool BarraPulsanti::eventFilter(QObject* o, QEvent* e)
{
    // The title reports moves only to a face that holds the capture.
    if (o == titolo_ && e->type() == QEvent::MouseMove && IndiceValido(cattura_))
        Movimento(titolo_, static_cast<QMouseEvent*>(e));
    // The title still gets its own events.
    return QWidget::eventFilter(o, e);
}

// The pointer left the bar: what a captured face would see as a move outside.
void BarraPulsanti::leaveEvent(QEvent* e)
{
    if (IndiceValido(cattura_)) MovimentoFaccia(cattura_, kFuori);
    QWidget::leaveEvent(e);
}

void BarraPulsanti::hideEvent(QHideEvent* e)
{
    // A hidden bar keeps no frame or capture.
    Sgancia();
    QWidget::hideEvent(e);
}

void BarraPulsanti::changeEvent(QEvent* e)
{
    // The capture does not outlive the window's activation or the bar's enabled state.
    if ((e->type() == QEvent::ActivationChange && !isActiveWindow()) ||
        (e->type() == QEvent::EnabledChange && !isEnabled()))
        Sgancia();
    QWidget::changeEvent(e);
}

void BarraPulsanti::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Only the background is painted; faces and captions draw themselves on top.
    p.fillRect(rect(), ColoreSfondo());
}

void BarraPulsanti::resizeEvent(QResizeEvent*)
{
    Disponi();
}

} // namespace buttonbar
