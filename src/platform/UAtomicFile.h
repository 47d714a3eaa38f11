#pragma once

// Writes a whole file so that a crash or a full disk never leaves it half-written: the
// image goes to a temporary file beside the target, is read back and compared, and only
// then replaces the target.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

// Raises EFCreateError when the file cannot be created and EWriteError when writing or
// verifying fails; the message names the file and what the system said. On failure the
// old file is untouched.
void WriteFileAtomically(const QString& fileName, const QByteArray& image);

// The two halves of WriteFileAtomically apart: the constructor writes the image whole beside
// the target (raising as above), Commit puts it in the target's place in one rename. A command
// that writes several files stages them all first, so that a failure to write any of them
// leaves every old file as it was, and only renames stand between the old files and the new.
// A staged file that is never committed is removed again.
class TStagedFile {
public:
    TStagedFile(const QString& fileName, const QByteArray& image);
    ~TStagedFile();
    TStagedFile(TStagedFile&& other) noexcept;
    TStagedFile& operator=(TStagedFile&&) = delete;
    TStagedFile(const TStagedFile&) = delete;
    TStagedFile& operator=(const TStagedFile&) = delete;

    // Replaces the target; raises EFCreateError naming the target when the rename fails, and
    // the target then keeps its old bytes.
    void Commit();
    bool IsCommitted() const { return FCommitted; }
    const QString& FileName() const { return FFileName; }

private:
    friend class TStagedFileWriter;
    TStagedFile(QString fileName, QString target, QString temporary);

    QString FFileName;
    QString FTarget;
    QString FTemporary;
    bool FCommitted = false;
};

// A staged file written in the pieces its maker hands on as it goes, for files that need not
// be in memory whole first (the exports of a long list). Each piece is read back and compared
// as soon as it is written; Finish flushes the file to the disk and gives the staged file to
// commit. The constructor and Write raise as WriteFileAtomically does, with the same messages;
// a writer that goes unfinished (its maker raised, or Write did) removes what it wrote, so the
// target keeps its old bytes.
class TStagedFileWriter {
public:
    explicit TStagedFileWriter(const QString& fileName);
    ~TStagedFileWriter();
    TStagedFileWriter(const TStagedFileWriter&) = delete;
    TStagedFileWriter& operator=(const TStagedFileWriter&) = delete;

    void Write(QByteArrayView piece);
    TStagedFile Finish();

private:
    struct TState;
    std::unique_ptr<TState> F;
};

// Test seam: the next write fails after that many bytes have been written (-1: no
// failure). It applies to one write only.
void SetNextWriteFailureAfter(qint64 bytes);
// The same for the write that follows writesBefore successful ones, for commands that
// write several files in a row.
void SetWriteFailureAfter(qint64 bytes, int writesBefore);
// Test seam: the rename of a staged file that follows commitsBefore successful ones fails
// (-1: none).
void SetCommitFailure(int commitsBefore);
// Test seam: called before and after every step that changes a file on the disk (a staged
// file written, a rename, a removal), with a word for the step and the file it concerns, so
// that a test can end the process between any two steps.
using TFileStepHook = void (*)(const char* step, const QString& fileName);
void SetFileStepHook(TFileStepHook hook);
// Tells the hook of a step; the file operations of the platform call it.
void ReportFileStep(const char* step, const QString& fileName);

// The same at the step where the written bytes are flushed to the disk, which fails with
// that system error (ENOSPC: a full disk that took every byte into its cache). 0: none.
void SetWriteFailureAtSync(int systemError, int writesBefore = 0);
