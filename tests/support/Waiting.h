#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

// Serves this process's events until `done` holds or `ms` pass; whether it
// held. Tests wait for the condition they need, never a guessed time.
inline bool WaitUntil(const std::function<bool()>& done, int ms = 3000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

// Serves events for `ms` milliseconds (what another process does meanwhile
// has no condition this process can see).
inline void Serve(int ms)
{
    WaitUntil([] { return false; }, ms);
}

// Input from another process arrives when it arrives: wait up to 2 s for
// `cond` instead of guessing how long it takes on a loaded machine.
#define EXPECT_SOON(cond) \
    EXPECT_TRUE(WaitUntil([&] { return static_cast<bool>(cond); }, 2000)) << #cond
