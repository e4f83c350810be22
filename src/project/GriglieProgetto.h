#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <array>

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
class ZoneProgetto;

// The data grids of the zone, strip and pipe pages with the controls
// beside them: columns and their captions, formats and cell styles, the
// zone marking and segment highlight on a row change, the zone and strip
// dialogs, the units window, the balancing list and the pipe-network
// filters of the calculation page.
class GriglieProgetto : public QObject
{
    Q_OBJECT
public:
    GriglieProgetto(mProgetto& progetto, ZoneProgetto& zone);

    // Column captions in the current language.
    void Didascalie();

    // Buttons and double-clicks.
    void btnDettaglioZona_Click();
    void btnDettaglioCalid_Click();
    void btnUnitaDiMisura_Click();
    void btnDPBilComplessivi_Click();

    // Current row changed.
    void grdDatiZone_RowColChange();
    void grdDatiCalid_RowColChange();
    void grdDatiTubi_RowColChange();

    // Style set of a cell of the strip or pipe grid ("" for the grid's
    // default), by model row and column; names compare without case.
    QString StileCella(const QTableView* griglia, int riga, int colonna) const;

    // Pipe-grid filters (Option2 .. Option6 run them in this order).
    void btnAndata_Click();
    void btnRitorno_Click();
    void btnAbbinate_Click();
    void MostraTubiDSerie();
    void MostraTubiBSerie();
    void Option_Click(int indice);

    QPushButton* btnDettaglioZona() const { return btnDettaglioZona_; }
    QPushButton* btnDettaglioCalid() const { return btnDettaglioCalid_; }
    QPushButton* btnUnitaDiMisura() const { return btnUnitaDiMisura_; }
    QPushButton* btnDPBilComplessivi() const { return btnDPBilComplessivi_; }
    QLabel* lblDatiZone() const { return lblDatiZone_; }
    QLabel* lblDatiCalid() const { return lblDatiCalid_; }
    QLabel* lblDatiTubi() const { return lblDatiTubi_; }
    // Under the zone grid: the zones' requirements added up against the building's total.
    QLabel* lblSommaZone() const { return lblSommaZone_; }
    void MostraSommaZone();
    // Option2 .. Option6 as 0 .. 4.
    QRadioButton* Opzione(int indice) const { return opzioni_.at(size_t(indice)); }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void CreaControlli();
    void CreaOpzioniCalcolo();
    // Hidden columns, order and formats after the rows were read again.
    void DisponiColonne(QTableView* griglia);
    void Marca(bool conRigaCorrente, const QString& id);
    void FiltroTubi(bool andata, bool ritorno, qint16 rete, int titolo, const QString& sql,
                    const QVariantList& tipi, bool ridisegna);
    // Runs a command of a button or a grid event; failures go to the error box.
    void Esegui(const QString& etichetta, void (GriglieProgetto::*comando)());

    mProgetto& p_;
    ZoneProgetto& zone_;
    QLabel* lblDatiZone_ = nullptr;
    QLabel* lblDatiCalid_ = nullptr;
    QLabel* lblDatiTubi_ = nullptr;
    QLabel* lblSommaZone_ = nullptr;
    QPushButton* btnDettaglioZona_ = nullptr;
    QPushButton* btnDettaglioCalid_ = nullptr;
    QPushButton* btnUnitaDiMisura_ = nullptr;
    QPushButton* btnDPBilComplessivi_ = nullptr;
    std::array<QRadioButton*, 5> opzioni_{};
};

} // namespace project
