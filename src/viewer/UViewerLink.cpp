/*
 * Queues requests to the running viewer, a channel table read and a tune to a channel number, and
 * runs at most one automation call at a time. Each kind waits at most once: a newer tune replaces
 * the waiting one, and a further read merges into the waiting or running read. A reply is parsed
 * and announced with TableRead or Tuned; a failure starts a retry pause that refuses automatic
 * reads while the viewer's registration stays the same, and Failed is emitted later from the event
 * loop. Each end of a call starts the next waiting request, tune first.
 */
#include "viewer/UViewerLink.h"

#include "platform/UOrvaneError.h"
#include "platform/UViewerAutomation.h"
#include "viewer/UViewerEnvironment.h"

TViewerLink::TViewerLink(QObject* parent) : QObject(parent) {
}

TViewerLink::~TViewerLink() {
    // A call still running is cancelled before the link goes.
    if (FCall)
        FCall->Cancel();
}

std::optional<TViewerLink::TRegistration> TViewerLink::CurrentRegistration() {
    return ActiveObjectRegistration(QString::fromUtf16(ViewerClassID));
}

bool TViewerLink::TableReadAsked() const {
    return FWaitingTable || (FCall && FCurrent.Kind == TKind::Table);
}

bool TViewerLink::Pausing() const {
    // The pause holds only after a failure, before its deadline, and while the viewer has the
    // registration it failed under; a new registration, such as a restarted viewer, ends it at
    // once.
    return FFailed && !FPauseEnds.hasExpired() && CurrentRegistration() == FFailedRegistration;
}

void TViewerLink::RequestTable(bool automatic) {
    if (!IsViewerRunning() || (automatic && Pausing()))
        return;
    // A read that is already asked for serves; the user now waits for it too.
    if (FCall && FCurrent.Kind == TKind::Table) {
        // Automatic only while every asker is: one user request turns it into a user read, which
        // Fail does not drop.
        FCurrent.Automatic = FCurrent.Automatic && automatic;
        return;
    }
    if (FWaitingTable) {
        FWaitingTable->Automatic = FWaitingTable->Automatic && automatic;
        return;
    }
    FWaitingTable = TRequest{TKind::Table, -1, automatic};
    StartNext();
}

void TViewerLink::RequestTune(int channelNumber) {
    if (channelNumber < 0 || !IsViewerRunning())
        return;
    // A newer tune replaces one still waiting, so only the last channel asked for is tuned.
    FWaitingTune = TRequest{TKind::Tune, channelNumber, false};
    StartNext();
}

void TViewerLink::DropTableRead() {
    FWaitingTable.reset();
    if (FCall && FCurrent.Kind == TKind::Table) {
        FCall->Cancel();
        // Clearing FCall makes any late signal of the cancelled call fail the call != FCall check.
        EndCall();
        StartNext();
    }
}

void TViewerLink::StartNext() {
    if (FCall)
        return;
    // The user waits for a tune; a read can come after it.
    std::optional<TRequest>& next = FWaitingTune ? FWaitingTune : FWaitingTable;
    if (!next)
        return;
    // Copied before the reset, since next refers to the member itself.
    const TRequest request = *next;
    next.reset();
    Start(request);
}

void TViewerLink::Start(const TRequest& request) {
    // The viewer ended meanwhile: as when it was not running, nothing is asked.
    if (!IsViewerRunning()) {
        FWaitingTune.reset();
        FWaitingTable.reset();
        return;
    }
    const std::optional<TRegistration> registration = CurrentRegistration();
    if (!registration) {
        // Failing with no registration keeps automatic reads paused for as long as none appears,
        // because Pausing compares against that empty value.
        Fail(request, std::nullopt, tr("DVBViewer is not running."));
        StartNext();
        return;
    }
    FCurrent = request;
    FCurrentRegistration = registration;
    const QJsonObject call = request.Kind == TKind::Table
                                 ? GetChannelsRequest()
                                 : SetCurrentChannelNrRequest(request.ChannelNumber);
    auto* started =
        new TActiveObjectCall(QString::fromUtf16(ViewerClassID), call, AutomationTimeoutMs, this);
    FCall = started;
    // The lambdas capture their own call, so signals from a cancelled or replaced call are
    // recognised and ignored.
    connect(started, &TActiveObjectCall::Replied, this,
            [this, started](const QByteArray& line) { Finished(started, line); });
    connect(started, &TActiveObjectCall::Failed, this,
            [this, started](const QString& message) { CallFailed(started, message); });
    started->Start();
}

void TViewerLink::Finished(TActiveObjectCall* call, const QByteArray& line) {
    if (call != FCall)
        return;
    const TRequest request = FCurrent;
    const std::optional<TRegistration> registration = FCurrentRegistration;
    // The slot is freed before parsing, so StartNext still runs when the reply raises.
    EndCall();
    try {
        if (request.Kind == TKind::Table) {
            const TViewerChannelTable table = ParseGetChannelsReply(line);
            // Success clears the failure and so ends any pause.
            FFailed = false;
            Q_EMIT TableRead(table);
        } else {
            ParseSetCurrentChannelNrReply(line, request.ChannelNumber);
            FFailed = false;
            Q_EMIT Tuned(request.ChannelNumber);
        }
    } catch (const EAutomationError& e) {
        Fail(request, registration, e.Message());
    }
    StartNext();
}

void TViewerLink::CallFailed(TActiveObjectCall* call, const QString& message) {
    if (call != FCall)
        return;
    const TRequest request = FCurrent;
    const std::optional<TRegistration> registration = FCurrentRegistration;
    EndCall();
    Fail(request, registration, message);
    StartNext();
}

void TViewerLink::Fail(const TRequest& request, const std::optional<TRegistration>& registration,
                       const QString& message) {
    FFailed = true;
    FFailedRegistration = registration;
    FPauseEnds = QDeadlineTimer(FRetryPauseMs);
    // What the timer asked for meanwhile would only fail again.
    if (FWaitingTable && FWaitingTable->Automatic)
        FWaitingTable.reset();
    // Later, from the event loop: whoever shows the message may open a modal box, and the
    // caller that asked (a timer's tick) must not run inside it.
    const bool automatic = request.Automatic;
    QMetaObject::invokeMethod(
        this, [this, message, automatic] { Q_EMIT Failed(message, automatic); },
        Qt::QueuedConnection);
}

void TViewerLink::EndCall() {
    if (FCall)
        FCall->deleteLater();
    FCall = nullptr;
}
