#pragma once

// What every reader of outside lists shares: the report of what an import took and skipped,
// the error of a malformed file, names fitted to the record's byte limits, and appending the
// new channels to the document as one undo step.

#include "platform/UOrvaneError.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class TChannel;
class TChannelDocument;

// The translation context of the exchange area's texts outside its windows.
class TExchange {
    Q_DECLARE_TR_FUNCTIONS(TExchange)
};

// A file that does not follow its format; the message names the file and the line.
ORVANE_DECLARE_ERROR(EImportError, EOrvaneError)
[[noreturn]] void RaiseImportError(const QString& fileName, int line, const QString& what);

// Counts by reason, in the order the reasons first came up.
class TReasonCounts {
public:
    void Add(const QString& reason, int count = 1);
    bool IsEmpty() const { return FCounts.empty(); }
    int Total() const;
    int Count(const QString& reason) const;
    const std::vector<std::pair<QString, int>>& Items() const { return FCounts; }

private:
    std::vector<std::pair<QString, int>> FCounts;
};

struct TImportResult {
    std::vector<std::unique_ptr<TChannel>> Channels;
    // Entries not taken, by why.
    TReasonCounts Skipped;
    // Fields of taken entries that the record cannot hold, by field.
    TReasonCounts Dropped;
};

// The text of the report box: what came in, what stayed out and why.
QString ImportReportText(const QString& fileName, const TImportResult& result);

// The text cut at a character boundary so that it takes at most maxBytes bytes in the name
// code page.
QString CutToBytes(const QString& text, int maxBytes);
// Sets root, category and name, each cut to what fits: root and category to one field each,
// the name to the room left beside them. Returns true when anything had to be cut.
bool SetNamesCut(TChannel& channel, const QString& root, const QString& category,
                 const QString& name);
// Adds to the dropped fields when the code page in force cannot hold a character of the
// texts: the record would keep "?" in its place, and the user should learn which channels
// lost letters.
void NoteUnstorableNames(TReasonCounts& dropped, const QString& root, const QString& category,
                         const QString& name);

// Gives each channel service, transport stream and network IDs whose identity no channel of
// the document (nor an earlier one of these) has; a channel whose own IDs are still free
// keeps them.
void MakeIdentitiesUnique(TChannelDocument& document,
                          std::vector<std::unique_ptr<TChannel>>& channels);

// Appends the channels, ticked, after the tree's last node, as one undo step named by the
// caption. Returns how many were appended.
int AppendChannels(TChannelDocument& document, std::vector<std::unique_ptr<TChannel>> channels,
                   const QString& caption);
