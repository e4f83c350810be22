#pragma once

#include <QStyledItemDelegate>

namespace app
{

// The cell editor of the grids that take typed numbers: a plain line that
// shows the stored number in the decimal sign of the program's language,
// never the process locale's, and hands the typed text, read with either
// sign, to ScriviNumero. A cell left as it was shown writes nothing, so its
// stored value stays whole. Other cells keep Qt's editors.
class DelegatoNumeri : public QStyledItemDelegate
{
public:
    explicit DelegatoNumeri(QObject* padre = nullptr);

    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opzione,
                          const QModelIndex& indice) const override;
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* modello,
                      const QModelIndex& indice) const override;

protected:
    // Whether the cell takes a typed number (by default every editable cell).
    virtual bool Numerica(const QModelIndex& indice) const;
    // Writes a typed text: by default it goes to the model as it is, and the
    // model reads and checks it.
    virtual void ScriviNumero(QAbstractItemModel* modello, const QModelIndex& indice,
                              const QString& testo) const;
};

} // namespace app
