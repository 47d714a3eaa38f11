#pragma once

#include "channels/UChannel.h"
#include "channels/UChannelUtils.h"
#include "platform/UCodePages.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringEncoder>

#include <algorithm>
#include <charconv>
#include <functional>
#include <limits>
#include <memory>

// Where a writer's bytes go, a piece at a time: a file being written, or an array.
using TByteSink = std::function<void(QByteArrayView piece)>;

// Writes bytes through a cursor into a buffer of its own and hands them on to a sink in
// pieces. The writers of whole lists (CSV, playlists) put millions of small pieces into a file
// of many megabytes: appending each to a growing array cost more than the rest of their work,
// and building the whole file in fresh memory before writing it cost as much again. The buffer
// is reused from piece to piece; it grows only for an item longer than what is left of it.
//
// The writer's user says where a piece may end (PassOnWhenFull, between rows), so that an item
// is never cut: marks and Truncate stay valid within one item. Finish hands on the rest.
class TByteWriter {
public:
    static constexpr qsizetype DefaultPieceSize = 256 * 1024;
    // The piece size of a writer that hands all its bytes on in one piece when it finishes.
    static constexpr qsizetype Whole = std::numeric_limits<qsizetype>::max();

    explicit TByteWriter(TByteSink sink, qsizetype pieceSize = DefaultPieceSize)
        : FSink(std::move(sink)), FPieceSize(pieceSize) {
        // Room for a piece and the item that ends it; a whole file's buffer grows from there.
        Reserve(std::min(pieceSize, DefaultPieceSize) / 4 * 5);
    }
    TByteWriter(const TByteWriter&) = delete;
    TByteWriter& operator=(const TByteWriter&) = delete;

    // Room for count more bytes at the cursor, to be written directly; Advance then moves the
    // cursor to the end of what was written there.
    char* Room(qsizetype count) {
        if (FEnd - FAt < count)
            Reserve(FAt - FBuffer.get() + count);
        return FAt;
    }
    void Advance(char* end) { FAt = end; }

    void Put(QByteArrayView bytes) {
        Advance(std::copy(bytes.begin(), bytes.end(), Room(bytes.size())));
    }
    // A word written in the code: its length is known without counting.
    template <std::size_t N> void Put(const char (&word)[N]) {
        Put(QByteArrayView(word, qsizetype(N) - 1));
    }
    void Put(char byte) {
        *Room(1) = byte;
        ++FAt;
    }
    void PutNumber(qint64 value) {
        char* at = Room(24);
        Advance(std::to_chars(at, at + 24, value).ptr);
    }

    // Where the cursor stands; Truncate drops what was written after such a mark. Marks hold
    // until the next piece is handed on.
    qsizetype Mark() const { return FAt - FBuffer.get(); }
    void Truncate(qsizetype mark) { FAt = std::min(FAt, FBuffer.get() + mark); }
    // What was written after such a mark; valid until the next write.
    QByteArrayView Since(qsizetype mark) const {
        return QByteArrayView(FBuffer.get() + mark, FAt - FBuffer.get() - mark);
    }

    // A point where a piece may end: once the buffer holds a piece's worth, it goes to the sink
    // and the buffer starts over.
    void PassOnWhenFull() {
        if (Mark() >= FPieceSize)
            PassOn();
    }
    // Hands on what is left; the writer may be used on after it.
    void Finish() {
        if (Mark() > 0)
            PassOn();
    }

private:
    void PassOn() {
        FSink(QByteArrayView(FBuffer.get(), Mark()));
        FAt = FBuffer.get();
    }
    void Reserve(qsizetype size) {
        const qsizetype used = FBuffer ? Mark() : 0;
        size = std::max<qsizetype>(size, 2 * (FEnd - FBuffer.get()));
        auto buffer = std::make_unique_for_overwrite<char[]>(size_t(size));
        std::copy_n(FBuffer.get(), used, buffer.get());
        FBuffer = std::move(buffer);
        FAt = FBuffer.get() + used;
        FEnd = FBuffer.get() + size;
    }

    TByteSink FSink;
    qsizetype FPieceSize;
    std::unique_ptr<char[]> FBuffer;
    // Where the next byte goes, and the end of the buffer.
    char* FAt = nullptr;
    char* FEnd = nullptr;
};

// A sink that gathers every piece into one array, for callers that want the bytes whole.
inline TByteSink AppendTo(QByteArray& out) {
    return [&out](QByteArrayView piece) { out.append(piece); };
}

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

// Names, categories and roots as UTF-8 for a file. Plain ASCII ones, most of them, go over as
// their stored bytes where the names' code page reads ASCII as itself, which is asked once, not
// for each of a hundred thousand names; the others are decoded and encoded into a buffer of
// this object's. What Of returns lasts until its next call, and as long as the name given.
class TNameUtf8 {
public:
    QByteArrayView Of(const TStoredName& name) {
        if (FAsciiIsText && IsAscii(name.Bytes()))
            return name.Bytes();
        return FBuffer.Encode(name.Text());
    }

private:
    static bool IsAscii(QByteArrayView bytes) {
        // Every byte or-ed together: without an early exit the compiler takes many at a time.
        quint8 all = 0;
        for (const char b : bytes)
            all |= quint8(b);
        return all < 0x80;
    }

    const bool FAsciiIsText = CodePageReadsAsciiAsItself(NameCodePage());
    TUtf8Buffer FBuffer;
};
