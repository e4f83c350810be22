#pragma once

#include <QWidget>

class QLabel;

namespace app
{

// The logo window shown at start-up while the settings are read.
class mLogo : public QWidget
{
    Q_OBJECT
public:
    explicit mLogo(QWidget* parent = nullptr);
    // False when the start-up picture was missing or unreadable.
    bool ImmagineCaricata() const { return caricata_; }

private:
    QLabel* picLogo_ = nullptr;
    bool caricata_ = false;
};

} // namespace app
