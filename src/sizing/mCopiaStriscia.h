#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTableView;

namespace db
{
class DataControl;
}

namespace sizing
{

// The copy dialog: fills the zone row (Modo 1: its heat-requirement data
// and the element rows of its simplified calculation) or the strip row
// (Modo 2: its strip choice) being edited from another row of the same
// project. The copy is written at once, in one transaction; ChiusoConOK
// tells the caller whether it happened.
class mCopiaStriscia : public QDialog
{
    Q_OBJECT
public:
    explicit mCopiaStriscia(QWidget* parent = nullptr);

    void SetNomeProgetto(const QString& percorso) { nomeProgetto_ = percorso; }
    // ID of the row being edited: it receives the copy and is not listed.
    void SetIdSRC(qint32 id) { idSRC_ = id; }
    // 1 zone data (DatiZone), 2 strip data (DatiCalidorane).
    void SetModo(int modo) { modo_ = modo; }
    bool ChiusoConOK() const { return chiusoConOK_; }

    void Form_Load();
    int exec() override;

    // Copies from the list's current row and closes; nothing happens while
    // the list is empty.
    void cmdCopia_Click();
    void cmdAnnulla_Click();

    db::DataControl& dbDatiCalidSrc() { return *dbDatiCalidSrc_; }

    QLabel* lblCaption = nullptr;
    QTableView* grdElencoZone = nullptr;
    QTableView* grdElencoCalid = nullptr;
    QPushButton* cmdCopia = nullptr;
    QPushButton* cmdAnnulla = nullptr;

    // Shows the dialog modally (tests replace it; nullptr restores exec).
    static int Esegui(mCopiaStriscia& dialogo);
    static void ImpostaEsecuzione(std::function<int(mCopiaStriscia&)> esecuzione);

private:
    void CopiaZona();
    void CopiaStriscia();
    void MostraColonne(QTableView* griglia, const QStringList& campi);

    QString nomeProgetto_;
    qint32 idSRC_ = 0;
    int modo_ = 1;
    bool chiusoConOK_ = false;
    db::DataControl* dbDatiCalidSrc_ = nullptr;
};

} // namespace sizing
