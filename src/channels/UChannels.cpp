/*
 * Reads channel files and in-memory images into the owned channel list, writes the list back as
 * one image, and keeps edits, main-channel numbering and audio tracks. Every reader takes the same
 * steps: the header goes through CheckHeader, then the records become channels in AddRecords, or
 * in AppendValues for the value-only readers. A seenMain flag carries across all pieces of one
 * file, so a track before any main channel is marked an orphan. File reads go through
 * ReadInPieces, whose buffer size comes from g_recordsPerPiece. FHint remembers the last index
 * handed out or found; IndexOf tests it against the pointer, so a stale hint only costs a full
 * search.
 */
#include "channels/UChannels.h"

#include "channels/UChannel.h"
#include "channels/UChannelMemory.h"
#include "platform/UAtomicFile.h"
#include "platform/UOrvaneError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// Records per read when no test has set another count.
constexpr qsizetype DefaultRecordsPerPiece = 4096;
// ReadInPieces reads this only when it sizes its buffer, so SetChannelFileReadPiece affects the
// next read and not one already running.
qsizetype g_recordsPerPiece = DefaultRecordsPerPiece;

QString HeaderID(const THeader& header) {
    const char* id = header.ID;
    // The ID field holds 4 bytes and may have no terminating zero: the search stops at the first
    // zero or after the fourth byte, so "B2C2" gives a length of 4.
    const auto len = qsizetype(std::find(id, id + 4, '\0') - id);
    return QString::fromLatin1(id, len);
}

// What is wrong with a file too short for what it must hold, in plain words before the
// reader's own text.
enum class TShortness { Empty, InHeader, InRecord };

// The file as the messages name it.
QString ShownName(const QString& fileName) {
    // An image read without a file name gets the generic words; otherwise the path is quoted, with
    // the platform's separators.
    return fileName.isEmpty() ? QCoreApplication::translate("TChannels", "The file")
                              : u'"' + QDir::toNativeSeparators(fileName) + u'"';
}

[[noreturn]] void RaiseStreamReadError(const QString& fileName, TShortness shortness) {
    const QString name = ShownName(fileName);
    QString what;
    switch (shortness) {
    case TShortness::Empty:
        what = QCoreApplication::translate("TChannels", "%1 is empty.").arg(name);
        break;
    case TShortness::InHeader:
        what = QCoreApplication::translate("TChannels",
                                           "%1 is cut short: it ends inside the file header.")
                   .arg(name);
        break;
    case TShortness::InRecord:
        what = QCoreApplication::translate(
                   "TChannels", "%1 is cut short: its last channel record is incomplete.")
                   .arg(name);
        break;
    }
    // The plain words come first and the reader's own text follows on a new line.
    throw EReadError(what + QCoreApplication::translate("TChannels", "\r\nStream read error"));
}

TShortness HeaderShortness(qint64 size) {
    // A size of 0 means the file is empty; any other size below HeaderSize means it ends inside
    // the header.
    return size == 0 ? TShortness::Empty : TShortness::InHeader;
}

// A file with a header and no record: the plain words first, then the reader's own text.
[[noreturn]] void RaiseNoChannels(const QString& fileName) {
    throw EChannelException(
        QCoreApplication::translate("TChannels", "%1 holds no channels.").arg(ShownName(fileName)) +
        u"\r\n"_s + QCoreApplication::translate("TChannels", "No Channels in file"));
}

EFOpenError OpenErrorOf(const QFile& file, const QString& fileName) {
    return EFOpenError(QCoreApplication::translate("TChannels", "Cannot open file \"%1\". %2")
                           .arg(QDir::toNativeSeparators(fileName), file.errorString()));
}

EReadError ReadErrorOf(const QFile& file, const QString& fileName) {
    return EReadError(QCoreApplication::translate("TChannels", "Cannot read file \"%1\". %2")
                          .arg(QDir::toNativeSeparators(fileName), file.errorString()));
}

// Reads a channel file a piece at a time, so that a list of 100,000 channels never sits in
// memory twice, as bytes and as channels: the header goes to onHeader, which checks it and
// learns how many records the file's size promises; the complete records of each piece go to
// onRecords. Raises EReadError for a failed read, a short header and a last record cut short
// (after the complete records before it went to onRecords), and EChannelException for a
// header with nothing after it when emptyRefused.
template <typename OnHeader, typename OnRecords>
void ReadInPieces(QFile& file, const QString& fileName, bool emptyRefused, OnHeader onHeader,
                  OnRecords onRecords) {
    // The buffer holds whole records only, so every piece except the last ends on a record border.
    // With the default this is 4,096 × ChannelRecSize bytes.
    QByteArray piece(g_recordsPerPiece * ChannelRecSize, Qt::Uninitialized);
    // Reads as much as fits or the file holds; a failing read raises, so that a file that
    // could not be read whole adds nothing.
    const auto fill = [&](qsizetype wanted) {
        // QFile::read may return fewer bytes than asked for, so the loop keeps reading until the
        // count is met or a read returns 0 at the end of the file.
        qsizetype got = 0;
        while (got < wanted) {
            const qint64 n = file.read(piece.data() + got, wanted - got);
            if (n < 0)
                throw ReadErrorOf(file, fileName);
            if (n == 0)
                break;
            got += n;
        }
        return got;
    };
    // The header is read into the front of the piece buffer. The first record fill overwrites it,
    // so it is copied out first.
    const qsizetype headerBytes = fill(HeaderSize);
    if (headerBytes < HeaderSize)
        RaiseStreamReadError(fileName, HeaderShortness(headerBytes));
    THeader header;
    std::memcpy(&header, piece.constData(), HeaderSize);
    // The expected count counts whole records after the header. A file of HeaderSize + 2.5 records
    // promises 2; the max keeps the result at 0 or above.
    onHeader(header, std::max<qint64>((file.size() - HeaderSize) / ChannelRecSize, 0));

    qsizetype records = 0;
    qsizetype rest = 0;
    for (;;) {
        // A fill comes back short only at the end of the file, so the partial-record remainder is
        // final only for the last piece.
        const qsizetype got = fill(piece.size());
        const qsizetype complete = got / ChannelRecSize;
        // The last fill may hold no complete record; the callbacks are still called with a count
        // of 0 and then add nothing.
        onRecords(piece.constData(), complete);
        records += complete;
        // Only the file's end leaves a piece short.
        rest = got % ChannelRecSize;
        if (got < piece.size())
            break;
    }
    // Only a file with no byte at all after the header counts as having no channels. A file with a
    // partial record only is reported as cut short.
    if (records == 0 && rest == 0 && emptyRefused)
        RaiseNoChannels(fileName);
    if (rest != 0)
        RaiseStreamReadError(fileName, TShortness::InRecord);
}

// Channels as values, in file order; a track before any main channel is an orphan.
void AppendValues(std::vector<TChannel>& channels, const char* data, qsizetype count,
                  bool& seenMain) {
    // seenMain is passed by reference so that it persists between the pieces of one file.
    for (qsizetype i = 0; i < count; ++i) {
        TChannelRec rec;
        std::memcpy(&rec, data + i * ChannelRecSize, ChannelRecSize);
        TChannel& channel = channels.emplace_back(rec);
        if (channel.IsSubChannel() && !seenMain)
            channel.IsOrphanTrack = true;
        else if (channel.IsMainChannel())
            seenMain = true;
    }
}

} // namespace

TChannels::TChannels() = default;

TChannels::~TChannels() = default;

TChannel* TChannels::Channel(int Index) const {
    if (Index < 0 || Index >= Count())
        return nullptr;
    // Remembering the index makes an IndexOf call for the same channel right afterwards cost one
    // comparison.
    FHint = size_t(Index);
    return FChannels[size_t(Index)].get();
}

QString TChannels::ID() const {
    return HeaderID(FHeader);
}

QString TChannels::Version() const {
    return QStringLiteral("%1.%2").arg(FHeader.VersionHi).arg(FHeader.VersionLo);
}

// --- Reading -------------------------------------------------------------------------------

void SetChannelFileReadPiece(int records) {
    // Zero or a negative count restores the default.
    g_recordsPerPiece = records > 0 ? records : DefaultRecordsPerPiece;
}

void TChannels::LoadFromFile(const QString& FileName) {
    // AsChecked matters only in Append mode, so the List and Deleted readers pass false.
    ReadFile(FileName, TReadMode::List, false);
}

void TChannels::AppendFromFile(const QString& FileName, bool AsChecked) {
    ReadFile(FileName, TReadMode::Append, AsChecked);
}

void TChannels::AddFromFileAsDeleted(const QString& FileName) {
    ReadFile(FileName, TReadMode::Deleted, false);
}

void TChannels::LoadFromBytes(const QByteArray& image, const QString& FileName) {
    ReadImage(image, FileName, TReadMode::List, false);
}

void TChannels::AppendFromBytes(const QByteArray& image, const QString& FileName, bool AsChecked) {
    ReadImage(image, FileName, TReadMode::Append, AsChecked);
}

void TChannels::AddFromBytesAsDeleted(const QByteArray& image, const QString& FileName) {
    ReadImage(image, FileName, TReadMode::Deleted, false);
}

void TChannels::CheckHeader(const THeader& header, TReadMode mode, const QString& FileName) {
    // Channels added as deleted are accepted under any ID; only List and Append modes check it.
    if (mode != TReadMode::Deleted && HeaderID(header) != QLatin1String(ChannelFileID))
        throw EChannelException(
            QCoreApplication::translate("TChannels", "%1 is not a DVBViewer channel list.")
                .arg(ShownName(FileName)) +
            u"\r\n"_s +
            QCoreApplication::translate("TChannels", "Wrong File ID: %1, correct is: B2C2")
                .arg(HeaderID(header)));
}

void TChannels::AddRecords(const char* data, qsizetype count, TReadMode mode, bool AsChecked,
                           bool& seenMain) {
    for (qsizetype i = 0; i < count; ++i) {
        // Each record becomes a channel of its own, unlike in AppendValues, which builds the
        // channels in place as values.
        std::unique_ptr<TChannel> channel = TChannel::CreateFromBytes(data + i * ChannelRecSize);
        // Grafted onto whatever channel the list held before, the track would change owner,
        // and a save would write it elsewhere or not at all.
        if (channel->IsSubChannel() && !seenMain)
            channel->IsOrphanTrack = true;
        else if (channel->IsMainChannel())
            seenMain = true;
        // Append sets the check mark to AsChecked and Deleted marks the channel csDeleted. List
        // mode keeps each channel as it was read.
        if (mode == TReadMode::Append)
            channel->IsChecked = AsChecked;
        else if (mode == TReadMode::Deleted)
            channel->State = csDeleted;
        FChannels.push_back(std::move(channel));
    }
}

void TChannels::ReadImage(const QByteArray& image, const QString& FileName, TReadMode mode,
                          bool AsChecked) {
    // An image shorter than a header is reported as empty or as cut off in the header, depending
    // on its size.
    if (image.size() < HeaderSize)
        RaiseStreamReadError(FileName, HeaderShortness(image.size()));
    THeader header;
    std::memcpy(&header, image.constData(), HeaderSize);
    // A list keeps even a header it refuses.
    if (mode == TReadMode::List)
        FHeader = header;
    CheckHeader(header, mode, FileName);

    // Example: an image of HeaderSize + 3 × ChannelRecSize + 10 bytes gives 3 complete records and
    // a remainder of 10.
    const qsizetype complete = (image.size() - HeaderSize) / ChannelRecSize;
    // Only an image of exactly a header's size is refused. With a partial record it is reported as
    // cut short, and Deleted mode accepts both cases.
    if (complete == 0 && image.size() == HeaderSize && mode != TReadMode::Deleted)
        RaiseNoChannels(FileName);

    FChannels.reserve(FChannels.size() + size_t(complete));
    bool seenMain = false;
    TChannelBlockScope blocks;
    blocks.Expect(size_t(complete));
    AddRecords(image.constData() + HeaderSize, complete, mode, AsChecked, seenMain);
    // This error is raised after the complete records were added, so they stay in the list.
    if ((image.size() - HeaderSize) % ChannelRecSize != 0)
        RaiseStreamReadError(FileName, TShortness::InRecord);
}

std::vector<TChannel> TChannels::ValuesFromBytes(const QByteArray& image, const QString& FileName) {
    if (image.size() < HeaderSize)
        RaiseStreamReadError(FileName, HeaderShortness(image.size()));
    THeader header;
    std::memcpy(&header, image.constData(), HeaderSize);
    // List mode means the ID is always checked here.
    CheckHeader(header, TReadMode::List, FileName);
    const qsizetype complete = (image.size() - HeaderSize) / ChannelRecSize;
    if (complete == 0 && image.size() == HeaderSize)
        RaiseNoChannels(FileName);
    // The check comes before any channel is built, so a cut-short image returns nothing.
    if ((image.size() - HeaderSize) % ChannelRecSize != 0)
        RaiseStreamReadError(FileName, TShortness::InRecord);

    std::vector<TChannel> channels;
    channels.reserve(size_t(complete));
    bool seenMain = false;
    AppendValues(channels, image.constData() + HeaderSize, complete, seenMain);
    return channels;
}

std::vector<TChannel> TChannels::ValuesFromFile(const QString& FileName) {
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw OpenErrorOf(file, FileName);
    std::vector<TChannel> channels;
    bool seenMain = false;
    // emptyRefused is true, so a file with a header and nothing after it raises EChannelException.
    ReadInPieces(
        file, FileName, true,
        [&](const THeader& header, qint64 expected) {
            CheckHeader(header, TReadMode::List, FileName);
            channels.reserve(size_t(expected));
        },
        [&](const char* data, qsizetype count) { AppendValues(channels, data, count, seenMain); });
    return channels;
}

void TChannels::ReadFile(const QString& FileName, TReadMode mode, bool AsChecked) {
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw OpenErrorOf(file, FileName);
    // The list size before this file is kept, so that a failed read can drop exactly the channels
    // this file added.
    const size_t before = FChannels.size();
    try {
        bool seenMain = false;
        TChannelBlockScope blocks;
        ReadInPieces(
            file, FileName, mode != TReadMode::Deleted,
            [&](const THeader& header, qint64 expected) {
                if (mode == TReadMode::List)
                    FHeader = header;
                CheckHeader(header, mode, FileName);
                FChannels.reserve(FChannels.size() + size_t(expected));
                blocks.Expect(size_t(expected));
            },
            [&](const char* data, qsizetype count) {
                AddRecords(data, count, mode, AsChecked, seenMain);
            });
    } catch (const EReadError&) {
        // A read that failed half-way keeps nothing of this file; a short last record, as
        // from the whole image, keeps the complete records before it.
        if (file.error() != QFileDevice::NoError)
            FChannels.resize(before);
        throw;
    } catch (...) {
        // A wrong ID, a file with no channels or any other exception drops everything this file
        // added. FHeader, already taken in List mode, stays replaced.
        FChannels.resize(before);
        throw;
    }
}

// --- Writing -------------------------------------------------------------------------------

QByteArray TChannels::ToBytes() const {
    QByteArray image;
    image.reserve(HeaderSize + qsizetype(FChannels.size()) * ChannelRecSize);
    // The image is the raw bytes of FHeader followed by each channel's Rec, with no padding
    // between them.
    image.append(reinterpret_cast<const char*>(&FHeader), HeaderSize);
    for (const auto& channel : FChannels)
        image.append(reinterpret_cast<const char*>(&channel->Rec), ChannelRecSize);
    return image;
}

QByteArray TChannels::ToBytes(const QList<int>& Indices) const {
    QByteArray image;
    image.reserve(HeaderSize + Indices.size() * ChannelRecSize);
    image.append(reinterpret_cast<const char*>(&FHeader), HeaderSize);
    for (int index : Indices) {
        // Channel also moves FHint. An index out of range raises, and the partly built image is
        // dropped.
        const TChannel* channel = Channel(index);
        if (!channel)
            throw EChannelException(
                QCoreApplication::translate("TChannels", "List index out of bounds (%1)")
                    .arg(index));
        image.append(reinterpret_cast<const char*>(&channel->Rec), ChannelRecSize);
    }
    return image;
}

void TChannels::SaveToFile(const QString& FileName) const {
    WriteFileAtomically(FileName, ToBytes());
}

void TChannels::SaveToFile(const QString& FileName, const QList<int>& Indices) const {
    WriteFileAtomically(FileName, ToBytes(Indices));
}

void TChannels::WriteHeaderToStream(QIODevice& aStream) const {
    // A write that is short or fails raises; nothing is retried.
    if (aStream.write(reinterpret_cast<const char*>(&FHeader), HeaderSize) != HeaderSize)
        throw EWriteError(QCoreApplication::translate("TChannels", "Stream write error"));
}

// --- Ownership -----------------------------------------------------------------------------

void TChannels::ClearChannels() {
    FChannels.clear();
}

void TChannels::TakeContentsOf(TChannels& other) {
    if (&other == this)
        return;
    FHeader = other.FHeader;
    // Moving and then clearing leaves other empty whatever state the move left it in. Both hints
    // are reset because the positions now belong to other channels.
    FChannels = std::move(other.FChannels);
    other.FChannels.clear();
    FHint = 0;
    other.FHint = 0;
}

TChannel* TChannels::Add(std::unique_ptr<TChannel> aChannel) {
    // The pointer stays valid only while the list owns the channel.
    TChannel* channel = aChannel.get();
    FChannels.push_back(std::move(aChannel));
    return channel;
}

void TChannels::Delete(int Index) {
    if (Index < 0 || Index >= Count())
        throw EChannelException(
            QCoreApplication::translate("TChannels", "List index out of bounds (%1)").arg(Index));
    // Erasing destroys the channel, and any pointer to it becomes invalid.
    FChannels.erase(FChannels.begin() + Index);
}

void TChannels::Remove(TChannel* aChannel) {
    const int index = IndexOf(aChannel);
    // A pointer that is not in the list, or a nullptr, changes nothing.
    if (index >= 0)
        FChannels.erase(FChannels.begin() + index);
}

std::vector<std::unique_ptr<TChannel>>
TChannels::ReplaceRange(int First, int count, std::vector<std::unique_ptr<TChannel>> channels) {
    // This form avoids computing First + count, which could overflow. Example: with Count 10,
    // First 8 and count 3, 8 > 7 raises.
    if (First < 0 || count < 0 || First > Count() - count)
        throw EChannelException(
            QCoreApplication::translate("TChannels", "List range out of bounds (%1, %2 of %3)")
                .arg(First)
                .arg(count)
                .arg(Count()));
    const auto begin = FChannels.begin() + First;
    // The channels are moved out before the erase, so they are handed back to the caller instead
    // of being destroyed.
    std::vector<std::unique_ptr<TChannel>> taken(std::make_move_iterator(begin),
                                                 std::make_move_iterator(begin + count));
    FChannels.erase(begin, begin + count);
    FChannels.insert(FChannels.begin() + First, std::make_move_iterator(channels.begin()),
                     std::make_move_iterator(channels.end()));
    // Positions after First have shifted, so the hint starts again.
    FHint = 0;
    return taken;
}

int TChannels::IndexOf(const TChannel* aChannel) const {
    if (!aChannel)
        return -1;
    // This is the fast path for the channel last handed out or found.
    if (FHint < FChannels.size() && FChannels[FHint].get() == aChannel)
        return int(FHint);
    for (size_t i = 0; i < FChannels.size(); ++i) {
        if (FChannels[i].get() == aChannel) {
            FHint = i;
            return int(i);
        }
    }
    return -1;
}

// --- Numbering and audio tracks ------------------------------------------------------------

TChannel* TChannels::GetChannelByNo(int No) const {
    if (No < 0)
        return nullptr;
    int number = -1;
    for (const auto& channel : FChannels) {
        // The counter moves only on main channels. For main, sub, main, number 1 is the third
        // entry.
        if (channel->IsMainChannel() && ++number == No)
            return channel.get();
    }
    return nullptr;
}

int TChannels::GetChannelNo(const TChannel* aChannel) const {
    if (!aChannel)
        return -1;
    int number = -1;
    for (const auto& channel : FChannels) {
        // A sub-channel takes the number of the main channel before it. In main, sub, main, sub,
        // the last entry gets 1; a track before any main channel gets -1.
        if (channel->IsMainChannel())
            ++number;
        if (channel.get() == aChannel)
            return number;
    }
    // A channel that is not in the list has no number.
    return -1;
}

int TChannels::GetSubChannelCount(const TChannel* aMainChannel) const {
    // A sub-channel has no sub-channels of its own.
    if (!aMainChannel || aMainChannel->IsSubChannel())
        return 0;
    return GetSubChannelCountAt(IndexOf(aMainChannel));
}

int TChannels::GetSubChannelCountAt(int Index) const {
    const TChannel* main = Channel(Index);
    if (!main || main->IsSubChannel())
        return 0;
    int count = 0;
    // Only the run of sub-channels directly after the main channel is counted, up to the next main
    // channel or the end of the list.
    for (size_t i = size_t(Index) + 1; i < FChannels.size() && FChannels[i]->IsSubChannel(); ++i)
        ++count;
    return count;
}

void TChannels::MakeMainAudioTrack(TChannel* sub, TChannel* main) {
    const int subIndex = IndexOf(sub);
    const int mainIndex = IndexOf(main);
    if (subIndex < 0 || mainIndex < 0 || sub == main)
        return;
    // The bookmark, check mark and state move from the old main channel to the new one. The old
    // main channel becomes a plain audio track.
    sub->IsBookMarked = main->IsBookMarked;
    sub->IsChecked = main->IsChecked;
    sub->State = main->State;
    main->IsBookMarked = false;
    main->IsChecked = false;
    main->State = csNormal;
    sub->SetIsMainChannel(true);
    main->SetIsSubChannel(true);
    // Swapping the owning pointers exchanges the two positions, and callers' pointers stay valid.
    std::swap(FChannels[size_t(subIndex)], FChannels[size_t(mainIndex)]);
}

void TChannels::SwapAudioTracks(TChannel* sub1, TChannel* sub2) {
    const int index1 = IndexOf(sub1);
    const int index2 = IndexOf(sub2);
    if (index1 < 0 || index2 < 0)
        return;
    // Any two listed channels are swapped; neither is checked to be a sub-channel.
    std::swap(FChannels[size_t(index1)], FChannels[size_t(index2)]);
}

void TChannels::SetNID(TChannel* aMainChannel, quint16 aNID) {
    if (!aMainChannel)
        return;
    // The given channel takes the NID even when it is not in the list or is a sub-channel.
    aMainChannel->SetNID(aNID);
    const int index = IndexOf(aMainChannel);
    if (index < 0 || aMainChannel->IsSubChannel())
        return;
    // The NID is copied to each sub-channel that directly follows the main channel.
    for (size_t i = size_t(index) + 1; i < FChannels.size() && FChannels[i]->IsSubChannel(); ++i)
        FChannels[i]->SetNID(aNID);
}
