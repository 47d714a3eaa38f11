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
    FChanged.wait(lock, [this] { return !FHasWaiting || FFailure; });
    RaiseFailure();
    FWaiting.resize(piece.size());
    std::memcpy(FWaiting.data(), piece.data(), size_t(piece.size()));
    FHasWaiting = true;
    lock.unlock();
    FChanged.notify_all();
}

void TWriteBehind::Finish() {
    std::unique_lock<std::mutex> lock(FMutex);
    FChanged.wait(lock, [this] { return (!FHasWaiting && !FSinkBusy) || FFailure; });
    RaiseFailure();
}

void TWriteBehind::Run() {
    QByteArray piece;
    std::unique_lock<std::mutex> lock(FMutex);
    for (;;) {
        FChanged.wait(lock, [this] { return FHasWaiting || FStop; });
        if (FStop)
            return;
        std::swap(piece, FWaiting);
        FHasWaiting = false;
        FSinkBusy = true;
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
        FFailure = failure;
        FChanged.notify_all();
        if (FFailure)
            return;
    }
}
