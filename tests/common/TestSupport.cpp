/*
 * Holds file and error helpers for the tests, and TOrdinaryUser, which runs a callback with an
 * ordinary user's rights. On Unix the constructor makes a temporary folder, under /tmp and handed
 * to the nobody ids when running as root. Run then forks: the child drops root's groups and ids,
 * calls the callback, and writes its UTF-8 result into a pipe, which the parent reads to the end
 * before it waits for the child. On other systems Run calls the callback in the same process.
 */
#include "common/TestSupport.h"

#include "platform/UOrvaneError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

QByteArray ReadWholeFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool WriteWholeFile(const QString& fileName, const QByteArray& bytes) {
    // The result of creating the folder is ignored; if that fails, the open below fails and gives
    // false.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as a failure too, not only an error from write.
    return file.write(bytes) == bytes.size();
}

QString ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const EOrvaneError& e) {
        return e.ClassName() + QStringLiteral(": ") + e.Message();
    }
    return QString();
}

#ifdef Q_OS_UNIX
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The single id that the child takes, both as user and as group.
constexpr uid_t NobodyId = 65534;

bool IsRoot() {
    return ::geteuid() == 0;
}

} // namespace

TOrdinaryUser::TOrdinaryUser() {
    // The test's own temporary folder may sit below folders only root can pass through.
    FFolder = IsRoot() ? std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/orvane-user-XXXXXX"))
                       : std::make_unique<QTemporaryDir>();
    // Without a folder, Folder gives an empty string and Run reports the missing folder instead of
    // forking.
    if (!FFolder->isValid() || (IsRoot() && ::chown(QFile::encodeName(FFolder->path()).constData(),
                                                    NobodyId, NobodyId) != 0))
        FFolder.reset();
}

TOrdinaryUser::~TOrdinaryUser() = default;

QString TOrdinaryUser::Folder() const {
    return FFolder ? FFolder->path() : QString();
}

QString TOrdinaryUser::Run(const std::function<QString()>& part) const {
    if (!FFolder)
        return QStringLiteral("no folder for the ordinary user");
    int channel[2];
    if (::pipe(channel) != 0)
        return QStringLiteral("no pipe to the child");
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return QStringLiteral("no child process");
    }
    // In the child, the read end is closed so that only the parent reads. The order setgroups,
    // setgid, setuid matters: once setuid has dropped root, the process can no longer change its
    // groups or its group id. The final geteuid check catches a drop that reported success but
    // still left root.
    if (child == 0) {
        ::close(channel[0]);
        QByteArray result;
        if (IsRoot() && (::setgroups(0, nullptr) != 0 || ::setgid(NobodyId) != 0 ||
                         ::setuid(NobodyId) != 0 || ::geteuid() == 0))
            result = "the child could not drop root's rights";
        else
            result = part().toUtf8();
        const char* data = result.constData();
        qsizetype left = result.size();
        // write may take fewer bytes than asked, hence the loop. An error ends the text early
        // instead of blocking the child.
        while (left > 0) {
            const ssize_t n = ::write(channel[1], data, size_t(left));
            if (n <= 0)
                break;
            data += n;
            left -= n;
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray result;
    char buffer[512];
    // The loop reads until end of file, which comes when the child's write end closes at its exit.
    // The parent closed its own copy of the write end above; otherwise this read would never end.
    for (;;) {
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        result.append(buffer, n);
    }
    ::close(channel[0]);
    int status = 0;
    // Any abnormal end, a crash included, is reported together with whatever text the child wrote
    // before it.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("the child process did not end normally: ") +
               QString::fromUtf8(result);
    return QString::fromUtf8(result);
}

#else

// Elsewhere a read-only file is refused to every user, so the part runs here.
TOrdinaryUser::TOrdinaryUser() : FFolder(std::make_unique<QTemporaryDir>()) {
    if (!FFolder->isValid())
        FFolder.reset();
}

TOrdinaryUser::~TOrdinaryUser() = default;

QString TOrdinaryUser::Folder() const {
    return FFolder ? FFolder->path() : QString();
}

QString TOrdinaryUser::Run(const std::function<QString()>& part) const {
    return FFolder ? part() : QStringLiteral("no folder for the ordinary user");
}

#endif

bool RunningUnderWine() {
#ifdef Q_OS_WIN
    // Looks up an export that Wine's ntdll provides and the Windows one does not.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}
