#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace testsupport
{

// Runs `passo` on the modal dialog of type D that is up when the event
// loop next turns (after `ritardo` ms), as the designer would act on it
// inside its real exec(). Another dialog, or none, fails the test and is
// closed, so that the test never hangs.
template <class D> void AlDialogo(std::function<void(D&)> passo, int ritardo = 0)
{
    QTimer::singleShot(ritardo, [passo] {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* d = qobject_cast<D*>(w)) {
            passo(*d);
            return;
        }
        ADD_FAILURE() << "expected dialog " << D::staticMetaObject.className() << ", found "
                      << (w ? w->metaObject()->className() : "none");
        if (auto* altro = qobject_cast<QDialog*>(w))
            altro->reject();
    });
}

} // namespace testsupport
