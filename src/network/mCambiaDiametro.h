#pragma once

#include <QDialog>
#include <memory>

class QLabel;
class QTableView;

namespace db
{
class DataControl;
}

namespace network
{

// The pipe-change window of Modify DN: every archive pipe, smallest inside
// diameter first, the segment's current pipe chosen and named; OK or a
// double-click takes the chosen one.
class mCambiaDiametro : public QDialog
{
    Q_OBJECT
public:
    // The archive file and its language offset (0, 1000, ... 9000).
    mCambiaDiametro(const QString& archivio, int lingua, QWidget* parent = nullptr);
    ~mCambiaDiametro() override;

    // The segment's current pipe before showing (0 for none); the chosen one
    // after OK.
    qint32 IDNuovoTubo = 0;
    QString DNNuovoTubo;
    bool ChiusoConOK = false;

    // Lists the pipes, positions on IDNuovoTubo and shows the window.
    int exec() override;

    QTableView* grdDatiTubi() const { return grdDatiTubi_; }
    QLabel* lblDiametroAttuale() const { return lblDiametroAttuale_; }

private:
    void cmdOK_Click();

    std::unique_ptr<db::DataControl> dbDiametriTubazioni_;
    QTableView* grdDatiTubi_ = nullptr;
    QLabel* lblDiametroAttuale_ = nullptr;
};

} // namespace network
