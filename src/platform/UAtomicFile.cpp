#include "platform/UAtomicFile.h"

#include "platform/UOrvaneError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <io.h>
#include <windows.h>
#endif

namespace {

qint64 NextWriteFailureAfter = -1;
int NextSyncError = 0;
int WritesBeforeFailure = 0;
int CommitsBeforeFailure = -1;
TFileStepHook FileStepHook = nullptr;

// What the test seam makes of the write under way: nothing, a failure after some bytes, or
// a failure when the bytes are flushed to the disk.
struct TSeamFault {
    qint64 FailAfter = -1;
    int SyncError = 0;
};

TSeamFault TakeSeamFault() {
    TSeamFault fault;
    if (WritesBeforeFailure > 0) {
        --WritesBeforeFailure;
        return fault;
    }
    fault.FailAfter = NextWriteFailureAfter;
    fault.SyncError = NextSyncError;
    NextWriteFailureAfter = -1;
    NextSyncError = 0;
    return fault;
}

QString SystemErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString Quoted(const QString& fileName) {
    return u'"' + QDir::toNativeSeparators(fileName) + u'"';
}

[[noreturn]] void RaiseCreateError(const QString& fileName, const QString& reason,
                                   bool accessDenied = false) {
    EFCreateError error(QCoreApplication::translate("TAtomicFile", "Cannot create file %1. %2")
                            .arg(Quoted(fileName), reason));
    if (accessDenied)
        error.SetAccessDenied();
    throw error;
}

// Whether the last failed open or create was refused for lack of rights, asked right after
// the failure, before another call changes the answer.
bool LastFailureWasAccessDenied() {
#ifdef Q_OS_WIN
    const DWORD error = ::GetLastError();
    return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT || errno == EACCES ||
           errno == EPERM;
#else
    return errno == EACCES || errno == EPERM || errno == EROFS;
#endif
}

[[noreturn]] void RaiseWriteError(const QString& fileName, const QString& reason) {
    throw EWriteError(QCoreApplication::translate("TAtomicFile", "Cannot write file %1. %2")
                          .arg(Quoted(fileName), reason));
}

// A file of a name of its own beside the target, removed again unless it became the target.
// It is made the way any program makes a new file (read and write for everyone less the
// umask, or what the folder's default rules say): a temporary file is made owner-only, and
// that mode would stay with a new list, backup or settings file after the rename.
class TTemporaryBeside {
public:
    TTemporaryBeside() = default;
    ~TTemporaryBeside() {
        if (!FKept && FFile.isOpen())
            FFile.close();
        if (!FKept && !FCreated.isEmpty())
            QFile::remove(FCreated);
    }
    TTemporaryBeside(const TTemporaryBeside&) = delete;
    TTemporaryBeside& operator=(const TTemporaryBeside&) = delete;

    bool Open(const QFileInfo& target) {
        const QString stem = target.absoluteDir().filePath(u'.' + target.fileName() + u'.');
        for (int attempt = 0; attempt < 100; ++attempt) {
            FFile.setFileName(stem + RandomTag() + QStringLiteral(".tmp"));
            errno = 0;
            if (FFile.open(QIODevice::ReadWrite | QIODevice::NewOnly)) {
                FCreated = FFile.fileName();
                return true;
            }
            FAccessDenied = LastFailureWasAccessDenied();
            // Only a name that is taken is worth another try.
            if (!QFileInfo(FFile.fileName()).exists())
                return false;
        }
        return false;
    }
    QFile& File() { return FFile; }
    QString FileName() const { return FFile.fileName(); }
    bool AccessDenied() const { return FAccessDenied; }
    void Keep() { FKept = true; }

private:
    static QString RandomTag() {
        static constexpr char Letters[] =
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        QString tag;
        for (int i = 0; i < 6; ++i)
            tag +=
                QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)]);
        return tag;
    }

    QFile FFile;
    QString FCreated;
    bool FKept = false;
    bool FAccessDenied = false;
};

} // namespace

void SetNextWriteFailureAfter(qint64 bytes) {
    SetWriteFailureAfter(bytes, 0);
}

void SetWriteFailureAfter(qint64 bytes, int writesBefore) {
    NextWriteFailureAfter = bytes;
    NextSyncError = 0;
    WritesBeforeFailure = bytes >= 0 ? writesBefore : 0;
}

void SetWriteFailureAtSync(int systemError, int writesBefore) {
    NextWriteFailureAfter = -1;
    NextSyncError = systemError;
    WritesBeforeFailure = systemError != 0 ? writesBefore : 0;
}

void SetCommitFailure(int commitsBefore) {
    CommitsBeforeFailure = commitsBefore;
}

void SetFileStepHook(TFileStepHook hook) {
    FileStepHook = hook;
}

void ReportFileStep(const char* step, const QString& fileName) {
    if (FileStepHook)
        FileStepHook(step, fileName);
}

// What a writer holds while its pieces come: the temporary file, a second handle that reads
// back what the first wrote, and the test seam's fault for this write.
struct TStagedFileWriter::TState {
    QString FileName;
    QString Target;
    TTemporaryBeside Temp;
    QFile Check;
    TSeamFault Fault;
    qint64 Written = 0;
    QByteArray ReadBack;

    ~TState() {
        // Windows removes no file that a handle still holds: the reading one goes first.
        Check.close();
    }

    [[noreturn]] void RaiseNotReadBack() const {
        RaiseWriteError(FileName,
                        QCoreApplication::translate(
                            "TAtomicFile", "The written data could not be read back unchanged."));
    }

    // Compares what the file holds from the read position on with the piece just written,
    // through one small buffer: a second whole image in memory would cost as much as the
    // write itself on a large list.
    void ReadBackUnchanged(QByteArrayView piece) {
        constexpr qsizetype ChunkSize = 1 << 20;
        if (ReadBack.size() < qMin(ChunkSize, piece.size()))
            ReadBack.resize(qMin(ChunkSize, piece.size()));
        qsizetype done = 0;
        while (done < piece.size()) {
            const qint64 n =
                Check.read(ReadBack.data(), qMin(ReadBack.size(), piece.size() - done));
            if (n <= 0 || std::memcmp(ReadBack.constData(), piece.data() + done, size_t(n)) != 0)
                RaiseNotReadBack();
            done += n;
        }
    }
};

TStagedFileWriter::TStagedFileWriter(const QString& fileName) : F(std::make_unique<TState>()) {
    F->FileName = fileName;
    // A link stays a link: the file it points to is the one replaced.
    QFileInfo target(fileName);
    if (target.isSymLink())
        target = QFileInfo(target.symLinkTarget());
    if (target.exists() && (target.isDir() || !target.isWritable()))
        RaiseCreateError(fileName, QCoreApplication::translate("TAtomicFile", "Access denied."),
                         !target.isDir());
    F->Target = target.absoluteFilePath();

    // The temporary file stands beside the target, so the final rename stays on one file
    // system and replaces the target in one step.
    ReportFileStep("stage", fileName);
    if (!F->Temp.Open(target)) {
        TakeSeamFault();
        RaiseCreateError(fileName, F->Temp.File().errorString(), F->Temp.AccessDenied());
    }
    // A file that is replaced keeps its mode; a new one keeps the mode it was made with.
    if (target.exists())
        F->Temp.File().setPermissions(target.permissions());
    F->Fault = TakeSeamFault();
    // What actually reached the file is read back before it may replace the old one.
    F->Check.setFileName(F->Temp.FileName());
    if (!F->Check.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        RaiseWriteError(fileName, F->Check.errorString());
}

TStagedFileWriter::~TStagedFileWriter() = default;

void TStagedFileWriter::Write(QByteArrayView piece) {
    TState& s = *F;
    QFile& file = s.Temp.File();
    // The test seam lets only the bytes up to its limit reach the file.
    const qint64 failAfter = s.Fault.FailAfter;
    const bool fails = failAfter >= 0 && s.Written + piece.size() > failAfter;
    const qint64 size = fails ? failAfter - s.Written : piece.size();
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file.write(piece.data() + done, size - done);
        if (n <= 0)
            RaiseWriteError(s.FileName, file.errorString());
        done += n;
    }
    if (fails)
        RaiseWriteError(s.FileName, QStringLiteral("No space left on device (simulated)"));
    if (!file.flush())
        RaiseWriteError(s.FileName, file.errorString());
    s.ReadBackUnchanged(piece);
    s.Written += piece.size();
}

TStagedFile TStagedFileWriter::Finish() {
    TState& s = *F;
    QFile& file = s.Temp.File();
    if (!file.flush())
        RaiseWriteError(s.FileName, file.errorString());
    // A full disk may take every byte into its cache and refuse them only here (the test seam
    // answers in its place). The bytes must be on the disk before the rename makes them the
    // file: a crash in between must leave the old file, never an empty new one.
    int syncError = s.Fault.SyncError;
#ifdef Q_OS_UNIX
    if (syncError == 0 && ::fsync(file.handle()) != 0)
        syncError = errno;
#elif defined(Q_OS_WIN)
    if (syncError == 0 && ::_commit(file.handle()) != 0)
        syncError = errno;
#endif
    if (syncError != 0)
        RaiseWriteError(s.FileName, SystemErrorText(syncError));
    ReportFileStep("written", s.FileName);
    // Nothing may follow what was written either.
    char extra = 0;
    if (s.Check.size() != s.Written || s.Check.read(&extra, 1) != 0)
        s.RaiseNotReadBack();
    s.Check.close();
    file.close();
    s.Temp.Keep();
    return TStagedFile(s.FileName, s.Target, s.Temp.FileName());
}

TStagedFile::TStagedFile(QString fileName, QString target, QString temporary)
    : FFileName(std::move(fileName)), FTarget(std::move(target)), FTemporary(std::move(temporary)) {
}

namespace {

TStagedFile Staged(const QString& fileName, const QByteArray& image) {
    TStagedFileWriter writer(fileName);
    writer.Write(image);
    return writer.Finish();
}

} // namespace

TStagedFile::TStagedFile(const QString& fileName, const QByteArray& image)
    : TStagedFile(Staged(fileName, image)) {
}

TStagedFile::~TStagedFile() {
    if (!FCommitted && !FTemporary.isEmpty())
        QFile::remove(FTemporary);
}

TStagedFile::TStagedFile(TStagedFile&& other) noexcept
    : FFileName(std::move(other.FFileName)), FTarget(std::move(other.FTarget)),
      FTemporary(std::move(other.FTemporary)), FCommitted(other.FCommitted) {
    other.FTemporary.clear();
    other.FCommitted = true;
}

void TStagedFile::Commit() {
    if (FCommitted)
        return;
    ReportFileStep("rename", FFileName);
    std::error_code error;
    if (CommitsBeforeFailure == 0)
        error = std::make_error_code(std::errc::permission_denied);
    else
        std::filesystem::rename(std::filesystem::path(FTemporary.toStdU16String()),
                                std::filesystem::path(FTarget.toStdU16String()), error);
    if (CommitsBeforeFailure >= 0)
        --CommitsBeforeFailure;
    if (error)
        RaiseCreateError(FFileName, QString::fromStdString(error.message()),
                         error == std::errc::permission_denied ||
                             error == std::errc::operation_not_permitted ||
                             error == std::errc::read_only_file_system);
    FCommitted = true;
    ReportFileStep("renamed", FFileName);
}

void WriteFileAtomically(const QString& fileName, const QByteArray& image) {
    TStagedFile(fileName, image).Commit();
}
