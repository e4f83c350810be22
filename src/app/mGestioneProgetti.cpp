/*
 * Implements the project chooser dialog. ImpostaGestione stores the mode and the projects folder,
 * then fills the list with those subfolders that hold a project. Picking an entry sets the name
 * box; browsing also records an external folder that overrides the projects folder. OK_Click
 * checks the choice against the flags the caller set (AperturaProgetto, ProgettoCorrente), writes
 * FilePath and sets ChiusoConOK before accepting. Each refusal shows a message and leaves the
 * dialog open.
 */
#include "app/mGestioneProgetti.h"

#include "app/GestioneErrori.h"
#include "app/GestioneLavori.h"
#include "app/ScambioProgetto.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "platform/MessageService.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace app
{
namespace
{

void rifiuta(int messaggio)
{
    // Refusals use an OK-only exclamation box, and the dialog stays open for another try.
    platform::MsgBox(CaricaTesto(messaggio), platform::Pulsanti::OK, platform::Icona::Esclamazione);
}

QString senzaBarra(QString cartella)
{
    // Trailing slashes are removed so that joins with '/' give a single separator; the size check
    // keeps a lone "/" intact.
    while (cartella.size() > 1 && cartella.endsWith('/'))
        cartella.chop(1);
    return cartella;
}

} // namespace

mGestioneProgetti::mGestioneProgetti(QWidget* parent) : QDialog(parent)
{
    setObjectName("mGestioneProgetti");
    auto* griglia = new QGridLayout(this);
    etichettaElenco_ = new QLabel(this);
    griglia->addWidget(etichettaElenco_, 0, 0, 1, 2);
    elenco_ = new QListWidget(this);
    elenco_->setObjectName("GestLav");
    elenco_->setIconSize(QSize(16, 16));
    griglia->addWidget(elenco_, 1, 0, 1, 2);
    etichettaNome_ = new QLabel(this);
    griglia->addWidget(etichettaNome_, 2, 0);
    nome_ = new QLineEdit(this);
    nome_->setObjectName("txtNome");
    griglia->addWidget(nome_, 2, 1);
    auto* pulsanti = new QHBoxLayout;
    sfoglia_ = new QPushButton(this);
    pulsanti->addWidget(sfoglia_);
    pulsanti->addStretch();
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName("OK");
    ok_->setDefault(true);
    ImpostaChiave(ok_, 6);
    annulla_ = new QPushButton(QStringLiteral("Annulla"), this);
    annulla_->setObjectName("Cancel");
    ImpostaChiave(annulla_, 13);
    pulsanti->addWidget(ok_);
    pulsanti->addWidget(annulla_);
    griglia->addLayout(pulsanti, 3, 0, 1, 2);

    connect(ok_, &QPushButton::clicked, this, &mGestioneProgetti::OK_Click);
    connect(annulla_, &QPushButton::clicked, this, &mGestioneProgetti::Cancel_Click);
    connect(sfoglia_, &QPushButton::clicked, this, &mGestioneProgetti::sfoglia);
    // An empty text, as when aggiornaElenco clears the list, is ignored so it does not wipe a
    // typed name or a browsed folder.
    connect(elenco_, &QListWidget::currentTextChanged, this, [this](const QString& t) {
        if (!t.isEmpty())
            ScegliNome(t);
    });
    // A double-click runs the same checks as the OK button.
    connect(elenco_, &QListWidget::itemDoubleClicked, this, [this] { OK_Click(); });

    ChiusoConOK = false;
    ImpostaChiave(etichettaNome_, 826); // "Name:"
    ImpostaChiave(sfoglia_, 806);       // "Browse..."
    // The title and list caption are set directly with failures ignored, so a missing message
    // leaves them as they were. TraduciForm then handles the controls carrying keys.
    IgnoraErrori([this] { setWindowTitle(CaricaTesto(129)); });
    IgnoraErrori([this] { etichettaElenco_->setText(CaricaTesto(529)); });
    TraduciForm(this);
    resize(420, 360);
}

void mGestioneProgetti::ImpostaGestione(bool nuovoProgetto, const QString& cartellaLavori)
{
    nuovoProgetto_ = nuovoProgetto;
    cartellaLavori_ = senzaBarra(cartellaLavori);
    // In open mode the name comes from the list: the box shows it, plainly
    // not for typing.
    nome_->setReadOnly(!nuovoProgetto);
    nome_->setFocusPolicy(nuovoProgetto ? Qt::StrongFocus : Qt::NoFocus);
    QPalette colori = palette();
    // In open mode the box takes the window colour, so it reads as a label rather than an input.
    if (!nuovoProgetto)
        colori.setColor(QPalette::Base, colori.color(QPalette::Window));
    nome_->setPalette(colori);
    aggiornaElenco();
}

void mGestioneProgetti::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (nuovoProgetto_)
        nome_->setFocus();
}

bool mGestioneProgetti::ContieneProgetto(const QString& cartella)
{
    // A folder left by an interrupted save-as is one too: opening it mends it.
    return QFileInfo(AggiungiBarra(cartella) + FileProgetto).isFile() ||
           ScambioInterrotto(cartella);
}

bool mGestioneProgetti::NomeValido(const QString& nome)
{
    // Both slash kinds are refused on every platform, so a name typed on one system cannot form a
    // path on another.
    if (nome.trimmed().isEmpty() || nome == "." || nome == "..")
        return false;
    for (QChar c : nome)
        if (c == '/' || c == '\\' || c.category() == QChar::Other_Control)
            return false;
    return true;
}

void mGestioneProgetti::aggiornaElenco()
{
    elenco_->clear();
    const QIcon icona(QStringLiteral(":/icons/app.svg"));
    const auto cartelle =
        QDir(cartellaLavori_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& c : cartelle)
        if (ContieneProgetto(cartellaLavori_ + '/' + c))
            elenco_->addItem(new QListWidgetItem(icona, c));
}

QStringList mGestioneProgetti::ProgettiElencati() const
{
    QStringList nomi;
    for (int i = 0; i < elenco_->count(); ++i)
        nomi << elenco_->item(i)->text();
    return nomi;
}

void mGestioneProgetti::ScegliNome(const QString& nome)
{
    // Picking from the list drops any folder chosen earlier by browsing, so CartellaScelta falls
    // back to the projects folder.
    cartellaEsterna_.clear();
    nome_->setText(nome);
}

void mGestioneProgetti::ScegliCartella(const QString& cartella)
{
    // The browsed folder is made absolute and stored; the name box shows only its last component.
    cartellaEsterna_ = senzaBarra(QFileInfo(cartella).absoluteFilePath());
    nome_->setText(QFileInfo(cartellaEsterna_).fileName());
}

QString mGestioneProgetti::NomeScelto() const
{
    return nome_->text().trimmed();
}

QString mGestioneProgetti::CartellaScelta() const
{
    // An external folder wins over the name box. Otherwise an invalid typed name gives an empty
    // string rather than a malformed path.
    if (!cartellaEsterna_.isEmpty())
        return cartellaEsterna_;
    if (!NomeValido(NomeScelto()))
        return QString();
    return cartellaLavori_ + '/' + NomeScelto();
}

QString mGestioneProgetti::CartellaGenitore() const
{
    // QFileInfo::path of the external folder is its parent, e.g. /a/b/c gives /a/b.
    return cartellaEsterna_.isEmpty() ? cartellaLavori_ : QFileInfo(cartellaEsterna_).path();
}

void mGestioneProgetti::sfoglia()
{
    const QString cartella =
        QFileDialog::getExistingDirectory(this, windowTitle(), cartellaLavori_);
    if (!cartella.isEmpty())
        ScegliCartella(cartella);
}

void mGestioneProgetti::OK_Click()
{
    // A typed name must be one folder of the projects folder.
    if (NomeScelto().isEmpty() || (cartellaEsterna_.isEmpty() && !NomeValido(NomeScelto()))) {
        rifiuta(133);
        return;
    }
    FilePath = CartellaScelta();
    // A new project or a copy makes the folder and working names beside it:
    // they must fit the file system.
    if (!AperturaProgetto &&
        !NomeProgettoValido(CartellaGenitore(), QFileInfo(FilePath).fileName())) {
        rifiuta(133);
        return;
    }
    // ProgettoCorrente ends with '/' and FilePath never does, hence the appended slash. Choosing
    // the project that is being saved is refused.
    if (ProgettoCorrente == FilePath + '/') {
        rifiuta(651);
        return;
    }
    const bool esiste = ContieneProgetto(FilePath);
    if (!AperturaProgetto && esiste) {
        // Overwriting an existing project asks first, and any answer other than Yes leaves the
        // dialog open.
        const int r =
            platform::MsgBox(CaricaTesto(130) + '\n' + CaricaTesto(131), platform::Pulsanti::SiNo,
                             platform::Icona::Domanda, QString(), 2);
        if (r != platform::rSi)
            return;
    } else if (AperturaProgetto && !esiste) {
        // What a killed save-as left there goes all the same.
        TogliAbbandonati(FilePath);
        rifiuta(132);
        return;
    }
    // ChiusoConOK is set only here, so the caller sees false after Cancel, a refusal or a closed
    // window.
    ChiusoConOK = true;
    accept();
}

void mGestioneProgetti::Cancel_Click()
{
    reject();
}

} // namespace app
