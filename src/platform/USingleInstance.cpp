/*
 * Holds the parts of the single-instance guard shared by both systems: the lock's names and the
 * local channel between holder and later start. The holder calls ListenForShowRequests once
 * TryAcquire has succeeded. A later start calls AskHolderToShow, which reads the holder's process
 * id, grants it the foreground and sends the show request, all under one deadline.
 */
#include "platform/USingleInstance.h"

#include "platform/URuntimeFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>

namespace {

// The holder greets each caller with its process id on a line; the caller answers "show".
// Nothing longer is ever sent.
constexpr qint64 MaxLineLength = 64;
const QByteArray ShowRequest = QByteArrayLiteral("show");

// A passed deadline gives 0, so later waits end at once rather than starting a fresh full timeout.
int Remaining(const QDeadlineTimer& deadline) {
    return static_cast<int>(deadline.remainingTime());
}

} // namespace

QString TSingleInstance::LockName() {
    return QStringLiteral("Orvane{6E2B9F4C-3A17-4D85-9C0E-7B1F2A8D5E43}");
}

QString TSingleInstance::LockFileName() {
    return RuntimeFolder() + LockName() + QStringLiteral(".lock");
}

bool TSingleInstance::IsHeld() const {
    return FHeld;
}

bool TSingleInstance::ListenForShowRequests(std::function<void()> handler) {
    if (!FHeld)
        return false;
    auto server = std::make_unique<QLocalServer>();
    // Limits connections to the current user's processes.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // Only the lock's holder listens, so a channel that is still there was left by a holder
    // that died.
    QLocalServer::removeServer(ChannelName());
    if (!server->listen(ChannelName()))
        return false;
    QLocalServer* raw = server.get();
    // The server object is the connection's context, so the handler goes away with it.
    QObject::connect(raw, &QLocalServer::newConnection, raw, [raw, handler] {
        while (QLocalSocket* socket = raw->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, handler] {
                if (!socket->canReadLine()) {
                    // A caller that sends more than the limit without a newline is cut off rather
                    // than buffered without end.
                    if (socket->bytesAvailable() > MaxLineLength)
                        socket->abort();
                    return;
                }
                // Any other line just ends the connection without running the handler.
                const bool show = socket->readLine(MaxLineLength).trimmed() == ShowRequest;
                socket->disconnectFromServer();
                if (show)
                    handler();
            });
            // The greeting goes out at once, so the caller can grant the foreground before asking
            // to be shown.
            socket->write(QByteArray::number(QCoreApplication::applicationPid()) + '\n');
            socket->flush();
        }
    });
    FServer = std::move(server);
    return true;
}

bool TSingleInstance::AskHolderToShow(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(ChannelName());
    if (!socket.waitForConnected(Remaining(deadline)))
        return false;
    while (!socket.canReadLine()) {
        if (socket.bytesAvailable() > MaxLineLength ||
            !socket.waitForReadyRead(Remaining(deadline)))
            return false;
    }
    bool isNumber = false;
    // A greeting that is not a number still gets the show request; only the foreground grant is
    // skipped.
    const qint64 holder = socket.readLine(MaxLineLength).trimmed().toLongLong(&isNumber);
    if (isNumber)
        AllowToTakeForeground(holder);
    socket.write(ShowRequest + '\n');
    if (!socket.waitForBytesWritten(Remaining(deadline)))
        return false;
    socket.disconnectFromServer();
    // Disconnecting may already have finished when nothing was pending, so waiting is done only
    // otherwise.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(Remaining(deadline));
    return true;
}
