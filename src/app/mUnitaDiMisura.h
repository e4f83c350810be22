#pragma once

#include <QDialog>

namespace app
{

// A fixed legend of the units of the pipe results.
class mUnitaDiMisura : public QDialog
{
    Q_OBJECT
public:
    explicit mUnitaDiMisura(QWidget* parent = nullptr);
};

} // namespace app
