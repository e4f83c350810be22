#pragma once

#include <QMainWindow>
#include <QUrl>

class QAction;
class QTextBrowser;

namespace app
{

// The program's own help window: the HTML help pages in a text browser
// with back, forward and home, offline and without a browser. Web links
// go to the desktop's browser (ApriPaginaWeb).
class mHelp : public QMainWindow
{
    Q_OBJECT
public:
    explicit mHelp(QWidget* parent = nullptr);

    // Shows a help file at an anchor ("" = its top); the file becomes home.
    void MostraPagina(const QString& file, const QString& ancora);
    // A link of a page: help pages open here, web addresses in the browser.
    void ApriCollegamento(const QUrl& indirizzo);

    QTextBrowser* Browser() const { return browser_; }
    QUrl PaginaIniziale() const { return iniziale_; }
    QAction* Indietro() const { return indietro_; }
    QAction* Avanti() const { return avanti_; }
    QAction* Inizio() const { return inizio_; }

    // Captions of the buttons in the language of the help page.
    void Traduci();

    // Shows the window in front of the one the designer works in, where it
    // takes the mouse and keys: a modal dialog while one runs (a window
    // outside it would get no input), else the main window. When that
    // dialog closes the help stays open over the main window.
    void MostraDavanti();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Sopra(QWidget* padre);

    QTextBrowser* browser_ = nullptr;
    QAction* indietro_ = nullptr;
    QAction* avanti_ = nullptr;
    QAction* inizio_ = nullptr;
    QUrl iniziale_;
};

// The one help window (made at the first call; nullptr when crea is false
// and there is none yet).
mHelp* FinestraHelp(bool crea = true);
// Closes and deletes it (tests, program end).
void ChiudiFinestraHelp();

} // namespace app
