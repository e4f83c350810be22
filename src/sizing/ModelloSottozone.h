#pragma once

#include <QIdentityProxyModel>
#include <QString>

namespace db
{
class DataControl;
}

namespace sizing
{

// Why a sub-zone's panel is refused: longer than the longest its sub-zone
// takes, with the allowed range.
QString TestoPannelloTroppoLungo(const QString& progressivo, double massimo);

// The sub-zone rows as the grid edits them: lengths checked (comma or
// point, no letters, negatives or huge values), a sub-zone shorter than
// 3 m raised to 3, a strip length rounded to whole metres and at least 2;
// a strip longer than its sub-zone takes (its length less 1 m, rounded
// down) is refused with the range before it is stored.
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
    // False, after saying why, when the panel is longer than the row's sub-zone takes.
    bool PannelloNeiLimiti(int riga, double pannello);

    db::DataControl& sottozone_;
};

} // namespace sizing
