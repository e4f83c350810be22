#pragma once

#include "app/DelegatoNumeri.h"
#include "sizing/ElenchiArchivio.h"

#include <QIdentityProxyModel>

namespace db
{
class DataControl;
}

namespace sizing
{

// Heat loss of one building element (W): exposure coefficient ×
// transmittance × surface × temperature difference, rounded to whole watts
// with halves away from zero.
double PerditaElemento(double coefficiente, double trasmittanza, double superficie, double dt);
// Ventilation term of a zone (W): floor area × height × air changes per
// hour × temperature difference × 0.35, multiplied in this order.
double Ventilazione(double superficie, double altezza, double ricambi, double dt);

// The element rows of one zone (ZoneCalcSemplificato) as the grid edits
// them, over the rows of a data control whose record source lists IDZona
// and the six element fields. A typed number is checked (comma or point,
// no negatives, no huge values) and a structure or exposure must be one of
// the archive's; a refused value is reported and nothing is written.
// Picking a structure fills its transmittance; every write recomputes the
// row's heat loss when its exposure is known. New rows belong to the zone
// set with ImpostaZona; a row is deleted only after the designer agrees.
class ModelloElementi : public QIdentityProxyModel
{
    Q_OBJECT
public:
    ModelloElementi(db::DataControl& elementi, QObject* parent = nullptr);

    void ImpostaZona(qint32 idZona) { idZona_ = idZona; }
    void ImpostaElenchi(const ElenchiArchivio* elenchi) { elenchi_ = elenchi; }

    // Column of a field of the rows, -1 when missing.
    int Colonna(const QString& campo) const;

    bool setData(const QModelIndex& indice, const QVariant& valore,
                 int ruolo = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    // Adds empty rows of the zone at the end, whatever the position.
    bool insertRows(int riga, int quante, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int riga, int quante, const QModelIndex& parent = QModelIndex()) override;

private:
    bool ValoreAccettato(const QString& campo, const QString& testo, QVariant& valore) const;
    void ScriviRiga(int riga, const QString& campo, const QVariant& valore);

    db::DataControl& elementi_;
    const ElenchiArchivio* elenchi_ = nullptr;
    qint32 idZona_ = 0;
};

// The cell editors of the element grid: the archive's structures and
// exposures as drop-down lists, the numbers as every grid takes them.
class DelegatoElementi : public app::DelegatoNumeri
{
    Q_OBJECT
public:
    DelegatoElementi(const ModelloElementi& modello, QObject* parent = nullptr);
    void ImpostaElenchi(const ElenchiArchivio* elenchi) { elenchi_ = elenchi; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& opzioni,
                          const QModelIndex& indice) const override;
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* modello,
                      const QModelIndex& indice) const override;

private:
    const std::vector<VoceElenco>* Elenco(const QModelIndex& indice) const;

    const ModelloElementi& modello_;
    const ElenchiArchivio* elenchi_ = nullptr;
};

} // namespace sizing
