#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>

class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

namespace app
{

class InterfacciaProgetto;

// The program's main window: a multiple-document window whose children are
// the open project windows. It owns the menus seen when no project is open,
// the toolbar and the status bar (panel 1 is the prompt line of every
// drawing command).
class mMain : public QMainWindow
{
    Q_OBJECT
public:
    // argomenti: the command line after the program name.
    explicit mMain(const QStringList& argomenti = {}, QWidget* parent = nullptr);
    ~mMain() override;

    static constexpr const char* Titolo = "Kestrel Vane";
    static constexpr const char* IndirizzoWeb = "https://www.kestrelvane.example/";
    static constexpr const char* IndirizzoSoftwareHouse = "https://www.softwarehouse.example/";
    // The size of the first start (bounded by the screen).
    static constexpr QSize DimensioniIniziali{1280, 860};
    // The first start's geometry (the window's inside) on a screen's available
    // area: DimensioniIniziali at most, its frame within the area, centred.
    static QRect GeometriaIniziale(const QRect& disponibile, const QMargins& cornice);

    // Public members, in the order other windows rely on.
    void mnNuovo_Click();
    void mnSalva_Click();
    void mnSalvaNome_Click();
    void mnSovrapponi_Click();
    void mnAffOr_Click();
    void mnAffVert_Click();
    void mnDisponiIcone_Click();
    void mnEsci_Click();
    void mnHelpInLinea_Click();
    void ApriLavoro2();
    void CancellaTutto(const QString& cartella);

    // The project-file commands, wired by the modules that own them. An
    // empty one does nothing.
    struct Comandi {
        std::function<void()> nuovoLavoro;                 // NuovoLavoro2
        std::function<void()> apriLavoro;                  // ApriLavoro2 (project manager)
        std::function<void(const QString&)> apriCartella;  // ApriLavoro (command line)
        std::function<void(bool)> salvaLavoro;             // SalvaLavoro(saveAs)
        std::function<void(const QString&)> cancellaTutto; // CancellaTutto
        std::function<void()> opzioni;                     // options dialog without project
    };
    Comandi& comandi() { return comandi_; }

    // The work of each activation (also run by the window's activation).
    void Form_Activate();
    // Toolbar and status-bar dispatch by key (exact, case-sensitive).
    void tlbComandi_ButtonClick(const QString& chiave);
    void stbStato_PanelClick(const QString& chiave);

    // Status bar panel 1, the prompt line.
    void ScriviPrompt(const QString& testo);
    QString Prompt() const;

    // The zoom group (separator, five zoom buttons, Pan) and the print button.
    void MostraGruppoZoom(bool visibile);
    void MostraStampa(bool visibile);
    // Arranges the child windows: 0 cascade, 1 tile horizontally,
    // 2 tile vertically, 3 arrange icons.
    void Disponi(int codice);

    QMdiArea* areaMdi() const { return area_; }
    QToolBar* tlbComandi() const { return barra_; }
    // A menu item or toolbar button by its name ("mnSalva", "esci", ...).
    QAction* azione(const QString& nome) const;
    QMenu* menu(const QString& nome) const;
    QString LineaComando() const { return lineaComando_; }
    // The project window of the active child, if any.
    InterfacciaProgetto* progettoAttivo() const;

protected:
    void closeEvent(QCloseEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    bool event(QEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void ImpostaDimensioni();
    void AdattaCornice();
    void creaMenu();
    void creaBarra();
    void creaBarraStato();
    void aggiornaMenuFinestra();
    QAction* voce(QMenu* menu, const char* nome, int chiave, const QString& testo,
                  void (mMain::*azione)() = nullptr, bool visibile = true);

    Comandi comandi_;
    QMdiArea* area_ = nullptr;
    QToolBar* barra_ = nullptr;
    QLabel* prompt_ = nullptr;
    QLabel* web_ = nullptr;
    QMenu* menuFinestra_ = nullptr;
    QList<QAction*> finestreElencate_;
    bool primaAttivazione_ = true;
    // The first start's placement, until its frame is known to fit.
    bool primaCollocazione_ = false;
    QString lineaComando_;
};

// The main window of the running program (nullptr before it loads).
mMain* FinestraPrincipale();

} // namespace app
