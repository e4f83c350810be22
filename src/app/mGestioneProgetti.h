#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace app
{

// The project-manager dialog: lists the project folders of the projects
// folder, lets the user pick one or type a new name (new and save-as
// modes), or choose a folder elsewhere. The caller sets it up, shows it
// modally and reads ChiusoConOK and FilePath afterwards.
class mGestioneProgetti : public QDialog
{
    Q_OBJECT
public:
    explicit mGestioneProgetti(QWidget* parent = nullptr);

    // Set-up by the caller: new-project flag (a new name may be typed) and
    // the projects folder (listed at once).
    void ImpostaGestione(bool nuovoProgetto, const QString& cartellaLavori);

    bool AperturaProgetto = false;
    QString ProgettoCorrente; // folder of the project being saved, with "/"
    bool ChiusoConOK = false;
    QString FilePath; // the chosen folder, without trailing "/"

    // The choice as the control holds it: a project name (typed or picked)
    // or a folder chosen elsewhere.
    void ScegliNome(const QString& nome);
    void ScegliCartella(const QString& cartella);
    QString NomeScelto() const;
    // The folder of the choice, without trailing "/" ("" when no valid name).
    QString CartellaScelta() const;
    // The folder the choice lies in: the projects folder, or the parent of
    // a folder chosen elsewhere.
    QString CartellaGenitore() const;
    // The project folders listed (names).
    QStringList ProgettiElencati() const;

    void OK_Click();
    void Cancel_Click();

    // The marker of a project folder.
    static constexpr const char* FileProgetto = "PrjCalidorane.dat";
    static bool ContieneProgetto(const QString& cartella);
    // A typed project name is one path component.
    static bool NomeValido(const QString& nome);

protected:
    // A new name is typed at once: the name box has the focus in new mode.
    void showEvent(QShowEvent* evento) override;

private:
    void aggiornaElenco();
    void sfoglia();

    QListWidget* elenco_ = nullptr;
    QLineEdit* nome_ = nullptr;
    QLabel* etichettaNome_ = nullptr;
    QLabel* etichettaElenco_ = nullptr;
    QPushButton* sfoglia_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* annulla_ = nullptr;
    QString cartellaLavori_;
    QString cartellaEsterna_; // a folder chosen outside the projects folder
    bool nuovoProgetto_ = false;
};

} // namespace app
