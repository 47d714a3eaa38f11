#pragma once

#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

// One instance of the program at a time: the first process to take the lock keeps it until
// it ends; a later one sees it taken, asks the holder to show itself and leaves. A holder that
// died does not block.
class TSingleInstance {
public:
    // The lock's name, "Orvane" followed by the program's fixed GUID.
    static QString LockName();
    // The lock file in the runtime folder.
    static QString LockFileName();
    // The local channel on which the holder hears later starts: a socket in the runtime folder,
    // or on Windows a pipe of the user's session.
    static QString ChannelName();

    TSingleInstance();
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // False only when another live process holds the lock: this one must end. True when this
    // object holds it, and also when no lock can be made at all (an unusable runtime folder):
    // the program then runs unguarded rather than not at all.
    bool TryAcquire();
    bool IsHeld() const;

    // While this object holds the lock, a later start's AskHolderToShow runs the handler in
    // this process's event loop. False when the lock is not held or the channel cannot be
    // opened; the program then goes on without it.
    bool ListenForShowRequests(std::function<void()> handler);
    // For a start that found the lock taken: asks the holder to bring its windows to the front
    // and lets it take the foreground from this process, which the user just started. False
    // when no holder answered in time; the caller leaves either way.
    static bool AskHolderToShow(int timeoutMs = 3000);

private:
    // The system's lock object: a lock file here, a named mutex on Windows.
    struct THolder;
    std::unique_ptr<THolder> FHolder;
    bool FHeld = false;
    std::unique_ptr<QLocalServer> FServer;
};

// Lets that process bring its window to the front while this one has the foreground: Windows
// hands the foreground only to the process the user last worked with. Nothing elsewhere.
void AllowToTakeForeground(qint64 processId);
// Makes the native top-level window the foreground window on Windows, restoring it when it is
// minimised; elsewhere the toolkit's own activation is all there is, and this does nothing.
void BringNativeWindowForward(quintptr windowId);
