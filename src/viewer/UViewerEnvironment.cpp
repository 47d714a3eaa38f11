#include "viewer/UViewerEnvironment.h"

#include "platform/UAtomicFile.h"
#include "platform/UAutomationClient.h"
#include "platform/UOrvaneError.h"
#include "platform/UProcessInfo.h"
#include "platform/UServices.h"
#include "platform/UViewerAutomation.h"
#include "settings/USettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString ViewerActiveObjectName() {
    return u'!' + QString::fromUtf16(ViewerClassID);
}

bool IsViewerDisplayName(const QString& displayName) {
    const qsizetype open = displayName.indexOf(u'{');
    const qsizetype close = displayName.indexOf(u'}');
    if (open < 0 || close < 0)
        return false;
    // The text from the "{" whose length is the 1-based position of the "}" less one. Taken
    // only when that much text is there: a shorter piece would let "ab{ID}" pass as the viewer.
    const qsizetype length = close; // 1-based position (close + 1) less one
    if (open + length > displayName.size())
        return false;
    return QStringView(displayName).mid(open, length) == QStringView(ViewerClassID);
}

bool IsViewerRunning() {
    for (const QString& name : RunningObjectDisplayNames()) {
        if (IsViewerDisplayName(name))
            return true;
    }
    return false;
}

bool IsViewerProcessRunning() {
    return IsProcessRunningByName(QStringLiteral("DVBViewer.exe"));
}

bool MayViewerHoldList() {
    return IsViewerRunning() || IsViewerProcessRunning();
}

TAutomationClient ConnectToViewer() {
    const QString classId = QString::fromUtf16(ViewerClassID);
    if (!ActiveObjectRegistration(classId))
        throw EAutomationError(
            QCoreApplication::translate("TViewerEnvironment", "DVBViewer is not running."));
    return ConnectToActiveObject(classId);
}

QString GetViewerDataFolder() {
    if (!IsViewerRunning())
        return QString();
    return ConnectToViewer().DataFolder();
}

namespace {

// The default work folder, made when it is set: the open and save dialogs start in it, and
// one that does not exist sends them to wherever the process happens to run. A folder that
// cannot be made only costs that start.
// The data folder comes first, made as the program makes it (open to the machine's users).
QString ProgramWorkFolder() {
    const QString folder = GetProgramDataFolder() + QStringLiteral("Channels") + QDir::separator();
    if (EnsureProgramDataFolder())
        QDir().mkpath(folder);
    return folder;
}

} // namespace

void DetectFolders() {
    const QString viewerFolder = GetViewerDataFolder();
    Settings().DVBViewerDataFolder = viewerFolder;
    Settings().DefaultWorkFolder = ProgramWorkFolder();
}

bool HoldsViewerChannelList(const QString& folder) {
    return !folder.isEmpty() && QFileInfo(QDir(folder), QStringLiteral("channels.dat")).isFile();
}

void UseChosenViewerDataFolder(const QString& folder) {
    QString native = QDir::toNativeSeparators(QDir(folder).absolutePath());
    if (!native.endsWith(QDir::separator()))
        native += QDir::separator();
    Settings().DVBViewerDataFolder = native;
    Settings().DefaultWorkFolder = ProgramWorkFolder();
}

int GetServiceState(const QString& machineName, const QString& serviceName) {
    return QueryServiceState(machineName, serviceName);
}

bool IsRecorderServiceRunning() {
    return GetServiceState(QStringLiteral("127.0.0.1"), QString::fromUtf16(RecorderServiceName)) ==
           ServiceStateRunning;
}

void CopyFileContents(const QString& source, const QString& destination) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw EFOpenError(
            QCoreApplication::translate("TViewerEnvironment", "Cannot open file \"%1\". %2")
                .arg(source, in.errorString()));
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        throw EReadError(
            QCoreApplication::translate("TViewerEnvironment", "Cannot read file \"%1\". %2")
                .arg(source, in.errorString()));
    // Backups are written like every other file: read back and compared before they
    // replace anything.
    WriteFileAtomically(destination, bytes);
}
