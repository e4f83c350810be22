#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QString>
#include <QWidget>
#include <clocale>

namespace testsupport
{

// The process locale of a scope, the C library's and Qt's.
class LocaleProcesso
{
public:
    explicit LocaleProcesso(const char* nome)
    {
        presente_ = std::setlocale(LC_ALL, nome) != nullptr;
        QLocale::setDefault(QLocale(QString::fromLatin1(nome).section('.', 0, 0)));
    }
    ~LocaleProcesso()
    {
        std::setlocale(LC_ALL, "C");
        QLocale::setDefault(prima_);
    }
    LocaleProcesso(const LocaleProcesso&) = delete;
    LocaleProcesso& operator=(const LocaleProcesso&) = delete;
    bool Presente() const { return presente_; }

private:
    QLocale prima_;
    bool presente_ = false;
};

// A key pressed and released on a widget, as the keyboard gives it.
inline void PremiTasto(QWidget* w, int tasto, const QString& testo = {})
{
    QKeyEvent giu(QEvent::KeyPress, tasto, Qt::NoModifier, testo);
    QApplication::sendEvent(w, &giu);
    QKeyEvent su(QEvent::KeyRelease, tasto, Qt::NoModifier, testo);
    QApplication::sendEvent(w, &su);
}

} // namespace testsupport
