#pragma once

#include <QThread>
#include <functional>
#include <memory>

// Runs Azione on a thread with a small stack (256 KiB) and waits for it:
// work whose depth grows with the size of a network overflows it.
inline bool SuPilaRidotta(const std::function<void()>& Azione)
{
    std::unique_ptr<QThread> filo(QThread::create(Azione));
    filo->setStackSize(256 * 1024);
    filo->start();
    return filo->wait();
}
