#pragma once

#include <QIdentityProxyModel>

namespace db
{
class DataControl;
}

namespace sizing
{

// The sub-zone rows as the grid edits them: lengths checked (comma or
// point, no letters, negatives or huge values), a sub-zone shorter than
// 3 m raised to 3, a strip length rounded to whole metres and at least 2.
class ModelloSottozone : public QIdentityProxyModel
{
    Q_OBJECT
public:
    ModelloSottozone(db::DataControl& sottozone, QObject* parent = nullptr);
    int Colonna(const QString& campo) const;
    bool setData(const QModelIndex& indice, const QVariant& valore,
                 int ruolo = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;

signals:
    void Modificato();

private:
    db::DataControl& sottozone_;
};

} // namespace sizing
