#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringEncoder>

#include <algorithm>
#include <charconv>

// Writes bytes at the end of an array through a cursor. The writers of whole lists (CSV,
// playlists) put millions of small pieces into one file's bytes, and growing the array for
// each piece, as QByteArray's resize and append do, cost more than the rest of their work.
// The array grows by half at least when it runs out of room, and is cut to the bytes written
// when the writer goes. Bytes put must not lie inside the array: growing it moves them.
class TByteWriter {
public:
    explicit TByteWriter(QByteArray& out) : FOut(out), FAt(out.size()) {}
    ~TByteWriter() { FOut.resize(FAt); }
    TByteWriter(const TByteWriter&) = delete;
    TByteWriter& operator=(const TByteWriter&) = delete;

    // Room for count more bytes at the cursor, to be written directly; Advance then moves the
    // cursor to the end of what was written there.
    char* Room(qsizetype count) {
        if (FOut.size() - FAt < count)
            FOut.resize(std::max(FAt + count, FOut.size() + FOut.size() / 2));
        return FOut.data() + FAt;
    }
    void Advance(const char* end) { FAt = end - FOut.constData(); }

    void Put(QByteArrayView bytes) {
        Advance(std::copy(bytes.begin(), bytes.end(), Room(bytes.size())));
    }
    void Put(char byte) {
        *Room(1) = byte;
        ++FAt;
    }
    void PutNumber(qint64 value) {
        char* at = Room(24);
        Advance(std::to_chars(at, at + 24, value).ptr);
    }

    // How many bytes the array holds up to the cursor; Truncate drops what came after.
    qsizetype Size() const { return FAt; }
    void Truncate(qsizetype size) { FAt = std::min(FAt, size); }
    // The bytes written from position from on.
    QByteArrayView WrittenSince(qsizetype from) const {
        return QByteArrayView(FOut.constData() + from, FAt - from);
    }

private:
    QByteArray& FOut;
    // Where the next byte goes; the array's bytes from here on are room, not yet written.
    qsizetype FAt;
};

// Text as UTF-8 in a buffer of its own that the next call overwrites: names beyond ASCII go
// into a file's bytes without a new string for each.
class TUtf8Buffer {
public:
    QByteArrayView Encode(QStringView text) {
        FBytes.resize(FEncoder.requiredSpace(text.size()));
        const char* end = FEncoder.appendToBuffer(FBytes.data(), text);
        return QByteArrayView(FBytes.constData(), end - FBytes.constData());
    }

private:
    QStringEncoder FEncoder{QStringEncoder::Utf8};
    QByteArray FBytes;
};
