#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;

namespace db
{
class DataControl;
}
namespace project
{
class mProgetto;
}

namespace units
{

// The choice of a door-unit model from the archive and of the material of
// its coil tubes. Lists the models of the project's water-temperature
// class and those that suit both, by model name. Used to place units
// (Insert / close) and to change a placed one (Aggiornamento: OK /
// Cancel). The results stay readable after the dialog has closed.
class mSceltaUSP : public QDialog
{
public:
    explicit mSceltaUSP(QWidget* parent = nullptr);
    ~mSceltaUSP() override;

    void SetProgetto(project::mProgetto* p) { progetto_ = p; }
    void SetDBName(const QString& archivio) { dbName_ = archivio; }
    void SetTempMandata(double t) { tempMandata_ = t; }
    void SetAggiornamento(bool a) { aggiornamento_ = a; }
    void SetUSPId(qint32 id) { uspId_ = id; }
    void SetMaterialeTubi(qint16 m) { materiale_ = m; }

    qint32 USPId() const { return uspId_; }
    QString USPNome() const { return uspNome_; }
    qint16 MaterialeTubi() const { return materiale_; }
    double USPPortata() const { return 0; }
    double USPDp() const { return 0; }
    bool ChiusoConOK() const { return chiusoConOK_; }

    // Loads the list, presets the model ID (none when below 1) and the
    // material set before, and shows the dialog modally. The material
    // argument is not read: MaterialeTubi is.
    void ApriScelta(qint32 ID, qint16 materiale);

    // The water-temperature class of a supply temperature: 1 above 100 °C,
    // otherwise 2.
    static int ClasseTemperatura(double tMandata);

    void cmdOK_Click();
    void cmdAnnulla_Click();

    QTableView* Griglia() const { return griglia_; }
    QRadioButton* OpzioneMateriale(int i) const { return optMateriale_[i]; }
    QPushButton* PulsanteOK() const { return cmdOK_; }

private:
    void Form_Load();
    void PrimaAttivazione();
    void AggiornaPulsante();

    project::mProgetto* progetto_ = nullptr;
    QString dbName_;
    double tempMandata_ = 0;
    bool aggiornamento_ = false;
    qint32 uspId_ = -1;
    QString uspNome_;
    qint16 materiale_ = 1;
    bool chiusoConOK_ = false;

    db::DataControl* dbModelliUSP_ = nullptr;
    QLabel* lblDatiGenerali_ = nullptr;
    QTableView* griglia_ = nullptr;
    QRadioButton* optMateriale_[2] = {nullptr, nullptr};
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdAnnulla_ = nullptr;
};

} // namespace units
