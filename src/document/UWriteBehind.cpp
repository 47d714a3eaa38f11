/*
 * Runs a byte sink on a worker thread fed by a bounded queue, guarded by one mutex and one
 * condition variable. Put copies each piece in, Run takes pieces out one at a time, and Finish
 * waits until the queue is empty and the sink is idle.
 */
#include "document/UWriteBehind.h"

#include <cstring>
#include <utility>

TWriteBehind::TWriteBehind(TByteSink sink) : FSink(std::move(sink)) {
    // Started last: the thread reads every member above.
    FThread = std::thread([this] { Run(); });
}

TWriteBehind::~TWriteBehind() {
    {
        const std::lock_guard<std::mutex> lock(FMutex);
        FStop = true;
    }
    FChanged.notify_all();
    FThread.join();
}

void TWriteBehind::RaiseFailure() {
    if (FFailure)
        std::rethrow_exception(FFailure);
}

void TWriteBehind::Put(QByteArrayView piece) {
    std::unique_lock<std::mutex> lock(FMutex);
    // The maker blocks while 16 pieces wait; a stored failure also wakes it, so that it raises
    // instead of waiting.
    FChanged.wait(lock, [this] { return FWaiting.size() < MaxWaiting || FFailure; });
    RaiseFailure();
    QByteArray copy;
    if (!FSpare.empty()) {
        copy = std::move(FSpare.back());
        FSpare.pop_back();
    }
    copy.resize(piece.size());
    std::memcpy(copy.data(), piece.data(), size_t(piece.size()));
    FWaiting.push_back(std::move(copy));
    lock.unlock();
    FChanged.notify_all();
}

void TWriteBehind::Finish() {
    std::unique_lock<std::mutex> lock(FMutex);
    FChanged.wait(lock, [this] { return (FWaiting.empty() && !FSinkBusy) || FFailure; });
    RaiseFailure();
}

void TWriteBehind::Run() {
    std::unique_lock<std::mutex> lock(FMutex);
    for (;;) {
        FChanged.wait(lock, [this] { return !FWaiting.empty() || FStop; });
        // Stop is tested before the queue, so pieces still waiting at destruction are dropped.
        if (FStop)
            return;
        QByteArray piece = std::move(FWaiting.front());
        FWaiting.pop_front();
        FSinkBusy = true;
        // The lock is released while the sink runs, so Put can queue further pieces in the
        // meantime.
        lock.unlock();
        FChanged.notify_all();
        std::exception_ptr failure;
        try {
            FSink(piece);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        FSinkBusy = false;
        FSpare.push_back(std::move(piece));
        FFailure = failure;
        FChanged.notify_all();
        if (FFailure)
            return;
    }
}
