#pragma once

#include <QDialog>
#include <memory>

class QTableView;

namespace db
{
class DataControl;
}

namespace project
{
class mProgetto;
}

namespace network
{

// The balancing window: the circuits of StampaDPBilanciamento as the last
// calculation left them; choosing one moves the project window's pipe grid
// to the circuit's supply segment.
class mDpBilanciamento : public QDialog
{
    Q_OBJECT
public:
    explicit mDpBilanciamento(QWidget* parent = nullptr);
    ~mDpBilanciamento() override;

    void SetDBName(const QString& nome) { dbName_ = nome; }
    void SetProgetto(project::mProgetto* progetto) { progetto_ = progetto; }

    // Reads the table and shows the window.
    int exec() override;

    QTableView* grdBilanciamenti() const { return grdBilanciamenti_; }

private:
    void grdBilanciamenti_RowColChange();

    QString dbName_;
    project::mProgetto* progetto_ = nullptr;
    std::unique_ptr<db::DataControl> dbBilanciamenti_;
    QTableView* grdBilanciamenti_ = nullptr;
};

} // namespace network
