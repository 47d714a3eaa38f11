#pragma once

// A channel table as "Export..." writes it, or as a spreadsheet saved it again, read back:
// the channels of the list are found by their identity and take the table's order, and where
// the user wishes its names, categories and roots.

#include "exchange/UImport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class TChannelDocument;
class TChannelTreeModel;

namespace CsvApply {

struct TTable {
    // The header row's names as written.
    QStringList Header;
    std::vector<QStringList> Rows;
    // The file line each row starts on, for messages.
    std::vector<int> Lines;
};

// Comma- or semicolon-separated values (whichever the header row uses, or a first line
// "sep=;"), quoted fields with doubled quotes and line breaks; UTF-8 with or without a byte
// order mark, else the system's code page. Raises EImportError naming file and line for a
// quote that never closes or a row longer than the header.
TTable ReadTable(const QByteArray& bytes, const QString& fileName);

struct TOptions {
    bool Names = false;
    bool Categories = false;
    bool Roots = false;
};

struct TResult {
    int Rows = 0;
    int Matched = 0;
    // File lines of rows that match no channel of the tree, or one another row took.
    std::vector<int> UnmatchedLines;
    // Channels of the tree no row names: they follow the others, ticked.
    int Missing = 0;
    // Rows whose names do not fit the record or the code page; the channel keeps its own.
    int NamesRefused = 0;
    bool Changed = false;
};

// Puts the tree into the table's order and takes over what the options say. The whole table
// is checked before anything changes: a header without the identity columns or a row whose
// IDs are no numbers raises EImportError naming file and line, and the tree stays as it was.
TResult Apply(TChannelTreeModel& tree, const TTable& table, const TOptions& options,
              const QString& fileName);

// ReadTable and Apply as one undo step of the document.
TResult ApplyToDocument(TChannelDocument& document, const QByteArray& bytes,
                        const QString& fileName, const TOptions& options);

QString ReportText(const QString& fileName, const TResult& result);

} // namespace CsvApply
