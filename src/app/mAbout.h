#pragma once

#include <QDialog>

class QLabel;

namespace app
{

// The about window: version, the maker's and the software house's sites.
class mAbout : public QDialog
{
    Q_OBJECT
public:
    explicit mAbout(QWidget* parent = nullptr);

    QLabel* Label2() const { return label2_; }
    QLabel* lblWeb() const { return lblWeb_; }

private:
    QLabel* label2_ = nullptr;
    QLabel* lblWeb_ = nullptr;
};

} // namespace app
