/*
 * Gives numeric cells a plain QLineEdit and leaves every other cell to QStyledItemDelegate's
 * editors. setEditorData fills the line with ValoreInLingua of the cell's EditRole value and hands
 * the line and that value to db::RicordaValore. setModelData asks db::ValoreInvariato first, so
 * only changed text reaches ScriviNumero. Grids override the two virtual hooks, Numerica and
 * ScriviNumero.
 */
#include "app/DelegatoNumeri.h"

#include "app/NumeriLingua.h"
#include "db/ValoreMostrato.h"

#include <QLineEdit>

namespace app
{

DelegatoNumeri::DelegatoNumeri(QObject* padre) : QStyledItemDelegate(padre) {}

bool DelegatoNumeri::Numerica(const QModelIndex& indice) const
{
    return indice.flags().testFlag(Qt::ItemIsEditable);
}

QWidget* DelegatoNumeri::createEditor(QWidget* padre, const QStyleOptionViewItem& opzione,
                                      const QModelIndex& indice) const
{
    if (Numerica(indice))
        return new QLineEdit(padre);
    return QStyledItemDelegate::createEditor(padre, opzione, indice);
}

void DelegatoNumeri::setEditorData(QWidget* editor, const QModelIndex& indice) const
{
    // A failed cast means the editor came from the base class, so the base class fills it too.
    auto* riga = qobject_cast<QLineEdit*>(editor);
    if (!riga || !Numerica(indice)) {
        QStyledItemDelegate::setEditorData(editor, indice);
        return;
    }
    const QVariant valore = indice.data(Qt::EditRole);
    riga->setText(ValoreInLingua(valore));
    db::RicordaValore(riga, valore);
}

void DelegatoNumeri::setModelData(QWidget* editor, QAbstractItemModel* modello,
                                  const QModelIndex& indice) const
{
    auto* riga = qobject_cast<QLineEdit*>(editor);
    if (!riga || !Numerica(indice)) {
        QStyledItemDelegate::setModelData(editor, modello, indice);
        return;
    }
    // Skipping an untouched line keeps the stored value as it is, rather than the text it was
    // shown as.
    if (!db::ValoreInvariato(riga))
        ScriviNumero(modello, indice, riga->text());
}

void DelegatoNumeri::ScriviNumero(QAbstractItemModel* modello, const QModelIndex& indice,
                                  const QString& testo) const
{
    modello->setData(indice, testo, Qt::EditRole);
}

} // namespace app
