#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <functional>

namespace db
{

class DataControl;

// The rows of a data control as a Qt table model, one column per field of
// the record source. Columns are found by field name; cells of the base
// table's fields can be edited (through a JOIN too); Yes/No fields show a
// check box. Rows removed through the model are deleted from the table.
//
//     auto* m = dati.Modello();
//     m->ImpostaIntestazione("Sup_pianta", "Area [m²]");
//     m->ImpostaFormato("Sup_pianta", formato0_0);
//     grid->setColumnHidden(m->Colonna("ID"), true);
class ModelloTabella : public QAbstractTableModel
{
    Q_OBJECT
public:
    using Formato = std::function<QString(const QVariant&)>;

    explicit ModelloTabella(DataControl* controllo);

    // Index of the column of a field (without regard to case), -1 if none.
    int Colonna(const QString& campo) const;
    void ImpostaIntestazione(const QString& campo, const QString& intestazione);
    void ImpostaFormato(const QString& campo, Formato formato);
    void ImpostaSolaLettura(const QString& campo, bool solaLettura = true);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& indice, const QVariant& valore,
                 int ruolo = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento,
                        int ruolo = Qt::DisplayRole) const override;
    bool removeRows(int riga, int quante, const QModelIndex& parent = QModelIndex()) override;

signals:
    // An edit or a delete through the model failed (the view cannot take an
    // exception); the number and description of the platform::Errore.
    void ErroreScrittura(int numero, const QString& descrizione);

public:
    // Called by the data control.
    void Ricarica();
    void InizioRicarica() { beginResetModel(); }
    void FineRicarica() { endResetModel(); }
    void RigaCambiata(int riga);

private:
    bool Booleano(int colonna) const;
    DataControl* controllo_;
    QHash<QString, QString> intestazioni_; // lower-case field -> caption
    QHash<QString, Formato> formati_;
    QHash<QString, bool> soloLettura_;
};

} // namespace db
