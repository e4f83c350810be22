/*
 * Builds the grid, snap and ortho indicator labels inside three option frames and keeps their
 * captions and colours in step with the three switches. The constructor fills each frame from the
 * top with a vertical layout and files every new label in etichette_ under its switch. Aggiorna
 * can then repaint all labels of one switch in a single pass. Each label has this object as its
 * event filter, which turns a mouse release on it into the Cliccata signal carrying the label's
 * object name.
 */
#include "project/IndicatoriDisegno.h"

#include "app/GestioneErrori.h"
#include "app/TabellaStringhe.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace project
{

IndicatoriDisegno::IndicatoriDisegno(QFrame* controlli, QFrame* tubi, QFrame* usp,
                                     QWidget* sottoTubi, QWidget* sottoUSP)
    : QObject(controlli)
{
    struct Cornice {
        QFrame* cornice;
        const char* prefisso;
        bool ortho;
        QWidget* sotto;
    };
    const Cornice cornici[] = {{controlli, "lbl", true, nullptr},
                               {tubi, "lblTubi", true, sottoTubi},
                               {usp, "lblUSP", false, sottoUSP}};
    // Labels are pushed in frame order: switches 0 and 1 get one label per frame, and switch 2
    // gets labels only from the two frames flagged ortho.
    for (const Cornice& c : cornici) {
        auto* corpo = new QVBoxLayout(c.cornice);
        corpo->setContentsMargins(4, 4, 4, 4);
        const QString p = QLatin1String(c.prefisso);
        QLabel* griglia = Nuova(p + QStringLiteral("Griglia"), c.cornice);
        QLabel* snap = Nuova(p + QStringLiteral("Snap"), c.cornice);
        corpo->addWidget(griglia);
        corpo->addWidget(snap);
        etichette_[0].push_back(griglia);
        etichette_[1].push_back(snap);
        if (c.ortho) {
            // Names as the canvas knows them: lblORTHO, lbltubiORTHO.
            QLabel* ortho = Nuova(
                c.sotto ? QStringLiteral("lbltubiORTHO") : QStringLiteral("lblORTHO"), c.cornice);
            corpo->addWidget(ortho);
            etichette_[2].push_back(ortho);
        }
        // A widget given as `sotto` takes all the height left under the labels; without one, a
        // stretch keeps the labels at the top.
        if (c.sotto)
            corpo->addWidget(c.sotto, 1);
        else
            corpo->addStretch(1);
    }
}

QLabel* IndicatoriDisegno::Nuova(const QString& nome, QWidget* padre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Raised);
    // One line of text plus 10 px for the raised panel frame.
    l->setMinimumHeight(l->fontMetrics().height() + 10);
    l->setCursor(Qt::PointingHandCursor);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    // Without the filter, clicks would never reach eventFilter.
    l->installEventFilter(this);
    return l;
}

void IndicatoriDisegno::Aggiorna(bool griglia, bool snap, bool ortho)
{
    const bool acceso[] = {griglia, snap, ortho};
    // On and off caption keys for switch i, in the same order as acceso.
    const int messaggiOn[] = {237, 238, 239};
    const int messaggiOff[] = {305, 307, 306};
    for (size_t i = 0; i < 3; ++i) {
        QString testo;
        // testo starts empty, so it stays empty if the text is not loaded.
        app::IgnoraErrori(
            [&] { testo = app::CaricaTesto(acceso[i] ? messaggiOn[i] : messaggiOff[i]); });
        for (QLabel* l : etichette_[i]) {
            QPalette pal = l->palette();
            pal.setColor(QPalette::Window, acceso[i] ? QColor(0, 255, 0) : QColor(255, 0, 0));
            // An on label uses the palette's button-text colour on green; an off label is white on
            // red.
            pal.setColor(QPalette::WindowText,
                         acceso[i] ? pal.color(QPalette::ButtonText) : QColor(Qt::white));
            l->setPalette(pal);
            l->setText(testo);
        }
    }
}

bool IndicatoriDisegno::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonRelease)
        emit Cliccata(oggetto->objectName());
    // The event is not consumed, so the label still receives it.
    return QObject::eventFilter(oggetto, evento);
}

} // namespace project
