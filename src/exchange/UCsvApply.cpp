/*
 * Reads a CSV table and applies it to the channel list: the table's row order becomes the list
 * order, and its names, categories and roots can replace the channels' own. ReadTable decodes the
 * bytes, picks the separator and splits quoted fields into a header and rows, each row with its
 * source line number. Apply checks every row before it touches the tree, then pairs rows with
 * channels by tuner type and IDs (plus address and port for IPTV) in two passes. It writes the
 * names that fit, then reorders the tree so that unpaired channels follow the paired ones, ticked.
 */
#include "exchange/UCsvApply.h"

#include "channels/UChannel.h"
#include "channels/UChannelRec.h"
#include "channels/UChannelUtils.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "platform/UCodePages.h"

#include <QDir>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <deque>

namespace CsvApply {

namespace {

// A UTF-8 byte order mark wins; otherwise the bytes are read as UTF-8 when they decode without
// error, and in the system's ANSI code page when they do not.
QString DecodeText(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    // Spreadsheet programs on Windows save CSV in the system's code page.
    return DecodeFromCodePage(bytes, SystemAnsiCodePage());
}

// Counts commas and semicolons outside quotes: "Name;Tuner Type;NID" has two semicolons and no
// commas and picks ';', while a tie, including a line with neither, picks ','.
QChar DetectSeparator(QStringView firstLine) {
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    for (QChar c : firstLine) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u',')
            ++commas;
        else if (!quoted && c == u';')
            ++semicolons;
    }
    return semicolons > commas ? QChar(u';') : QChar(u',');
}

// The apostrophe Export puts before a text a spreadsheet would take for a formula.
QString TextField(const QString& field) {
    // The apostrophe is dropped only before one of these characters: "'=1" reads as "=1", while
    // "'abc" stays as written.
    if (field.size() >= 2 && field.front() == u'\'') {
        const QChar second = field[1];
        if (second == u'=' || second == u'+' || second == u'-' || second == u'@' ||
            second == u'\t' || second == u'\r')
            return field.mid(1);
    }
    return field;
}

// The index is compared with tuner values directly (KeyOf stores c.Tuner(), and Apply tests the
// index against ttIPTV), so the order of this table must follow the tuner numbering.
constexpr std::array<QLatin1StringView, 6> TunerTexts = {
    QLatin1StringView("DVB-C"), QLatin1StringView("DVB-S"),
    QLatin1StringView("DVB-T"), QLatin1StringView("ATSC"),
    QLatin1StringView("IPTV"),  QLatin1StringView("Stream (URL, DVBViewer GE)"),
};

// What pairs a row with a channel: tuner type, IDs and, for IPTV, address and port.
struct TKey {
    int Tuner = -1; // the index in TunerTexts, 6 for "Unknown", -1 for a text no channel has
    quint16 Nid = 0, Tid = 0, Sid = 0;
    quint32 Address = 0, Port = 0;
    friend bool operator==(const TKey&, const TKey&) = default;
};
// Lets TKey serve as a QHash key; it hashes every field that operator== compares.
size_t qHash(const TKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.Tuner, k.Nid, k.Tid, k.Sid, k.Address, k.Port);
}

TKey KeyOf(const TChannel& c) {
    TKey key;
    // Any tuner value past the table collapses to 6, the same index that TunerIndex gives to
    // "Unknown".
    key.Tuner = c.Tuner() < TunerTexts.size() ? c.Tuner() : int(TunerTexts.size());
    key.Nid = c.NID();
    key.Tid = c.TID();
    key.Sid = c.SID();
    // Only IPTV channels put an address and port in the key; for other channels both stay 0, as
    // they do in table rows.
    if (c.Tuner() == ttIPTV) {
        key.Address = c.IPInt();
        key.Port = c.Rec.TunerData.Symbolrate;
    }
    return key;
}

int TunerIndex(const QString& text) {
    for (size_t k = 0; k < TunerTexts.size(); ++k)
        if (text == TunerTexts[k])
            return int(k);
    return text == u"Unknown" ? int(TunerTexts.size()) : -1;
}

bool ParseAddress(const QString& text, quint32& value) {
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4)
        return false;
    value = 0;
    for (const QString& part : parts) {
        bool ok = false;
        const uint number = part.toUInt(&ok);
        if (!ok || number > 255)
            return false;
        value = (value << 8) | number;
    }
    return true;
}

// The channels of one key in tree order, and by name once a row asks for one.
struct TGroup {
    // The group's channel rows in tree order, walked by Next during the identity-only pass.
    std::vector<int> Rows;
    size_t Next = 0;
    // Tells whether ByName, the same rows queued by channel name, has been built yet.
    bool Named = false;
    QHash<QString, std::deque<int>> ByName;
};

struct TColumns {
    int Tuner = -1, Nid = -1, Tid = -1, Sid = -1, Frequency = -1, SymbolRate = -1;
    int Name = -1, Category = -1, Root = -1;
};

// The first header cell that equals name, ignoring case and surrounding spaces, or -1 when none
// does.
int ColumnOf(const QStringList& header, QLatin1StringView name) {
    for (int k = 0; k < header.size(); ++k)
        if (header[k].trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return k;
    return -1;
}

struct TRowKey {
    TKey Key;
    QString Name;
};

} // namespace

TTable ReadTable(const QByteArray& bytes, const QString& fileName) {
    const QString text = DecodeText(bytes);
    TTable table;
    qsizetype i = 0;
    int line = 1;
    QChar separator;
    if (text.startsWith(u"sep=", Qt::CaseInsensitive) && text.size() >= 5) {
        separator = text[4];
        i = text.indexOf(u'\n');
        i = i < 0 ? text.size() : i + 1;
        line = 2;
    } else {
        separator = DetectSeparator(QStringView(text).left(text.indexOf(u'\n')));
    }

    QStringList row;
    QString field;
    bool inQuotes = false;
    bool wasQuoted = false;
    int quoteLine = 0;
    // The line a row starts on, so that a row holding a quoted line break reports its first line.
    int rowLine = line;
    std::vector<QStringList> rows;
    const auto endRow = [&] {
        row << field;
        field.clear();
        wasQuoted = false;
        // A row made of one empty field is a blank line, and it is dropped together with its line
        // number.
        const bool empty = row.size() == 1 && row[0].isEmpty();
        if (!empty) {
            rows.push_back(row);
            table.Lines.push_back(rowLine);
        }
        row.clear();
    };
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == u'"') {
                // Inside quotes, a doubled quote stands for one quote character, and a single
                // quote closes the field.
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                // Line breaks inside quotes belong to the field, but they still advance the line
                // counter.
                if (c == u'\n')
                    ++line;
                field += c;
            }
        } else if (c == u'"' && field.isEmpty() && !wasQuoted) {
            inQuotes = true;
            wasQuoted = true;
            quoteLine = line;
        } else if (c == separator) {
            row << field;
            field.clear();
            wasQuoted = false;
        } else if (c == u'\r' || c == u'\n') {
            // CR LF, a lone CR and a lone LF each end exactly one row.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            endRow();
            ++line;
            rowLine = line;
        } else {
            field += c;
        }
    }
    if (inQuotes)
        RaiseImportError(fileName, quoteLine, TExchange::tr("a quoted field has no closing quote"));
    // The last row is kept even when the text has no final line break.
    if (!field.isEmpty() || !row.isEmpty())
        endRow();
    if (rows.empty())
        RaiseImportError(fileName, 1, TExchange::tr("the file has no header row"));
    table.Header = rows.front();
    // The header's own line number is removed so that Lines stays parallel to Rows.
    table.Lines.erase(table.Lines.begin());
    rows.erase(rows.begin());
    for (size_t r = 0; r < rows.size(); ++r) {
        // A spreadsheet drops empty cells at a row's end; more cells than names is no table.
        if (rows[r].size() > table.Header.size() &&
            !std::all_of(rows[r].begin() + table.Header.size(), rows[r].end(),
                         [](const QString& f) { return f.isEmpty(); }))
            RaiseImportError(fileName, table.Lines[r],
                             TExchange::tr("the row has %1 fields, the header names %2")
                                 .arg(rows[r].size())
                                 .arg(table.Header.size()));
        // Short rows are padded with empty cells, so every column index found in the header is in
        // range for every row.
        while (rows[r].size() < table.Header.size())
            rows[r] << QString();
    }
    table.Rows = std::move(rows);
    return table;
}

TResult Apply(TChannelTreeModel& tree, const TTable& table, const TOptions& options,
              const QString& fileName) {
    TColumns col;
    col.Tuner = ColumnOf(table.Header, QLatin1StringView("Tuner Type"));
    col.Nid = ColumnOf(table.Header, QLatin1StringView("NID"));
    col.Tid = ColumnOf(table.Header, QLatin1StringView("TID"));
    col.Sid = ColumnOf(table.Header, QLatin1StringView("SID"));
    col.Frequency = ColumnOf(table.Header, QLatin1StringView("Frequency"));
    col.SymbolRate = ColumnOf(table.Header, QLatin1StringView("Symbol Rate"));
    col.Name = ColumnOf(table.Header, QLatin1StringView("Name"));
    col.Category = ColumnOf(table.Header, QLatin1StringView("Category"));
    col.Root = ColumnOf(table.Header, QLatin1StringView("Root"));
    const auto require = [&](int column, const char* name) {
        if (column < 0)
            RaiseImportError(
                fileName, 1,
                TExchange::tr("the header names no %1 column").arg(QLatin1StringView(name)));
    };
    require(col.Tuner, "Tuner Type");
    require(col.Nid, "NID");
    require(col.Tid, "TID");
    require(col.Sid, "SID");
    // The Name, Category and Root columns are required only when their option is on.
    if (options.Names)
        require(col.Name, "Name");
    if (options.Categories)
        require(col.Category, "Category");
    if (options.Roots)
        require(col.Root, "Root");

    // Every row checked before the tree changes.
    std::vector<TRowKey> keys;
    keys.reserve(table.Rows.size());
    for (size_t r = 0; r < table.Rows.size(); ++r) {
        const QStringList& row = table.Rows[r];
        const int lineNo = table.Lines[r];
        quint16 ids[3];
        const std::array<std::pair<int, const char*>, 3> idColumns = {
            {{col.Nid, "NID"}, {col.Tid, "TID"}, {col.Sid, "SID"}}};
        for (size_t k = 0; k < 3; ++k) {
            bool ok = false;
            // A blank or non-numeric ID, or one above 65535, stops the whole import and reports
            // that row's line.
            const uint value = row[idColumns[k].first].trimmed().toUInt(&ok);
            if (!ok || value > 0xFFFF)
                RaiseImportError(
                    fileName, lineNo,
                    TExchange::tr("%1 is not a number from 0 to 65535: %2")
                        .arg(QLatin1StringView(idColumns[k].second), row[idColumns[k].first]));
            ids[k] = quint16(value);
        }
        QString tuner = row[col.Tuner].trimmed();
        // "DVB-S2", "DVB-C2" and "DVB-T2" are read as their first-generation names.
        if (tuner.size() == 6 && tuner.startsWith(u"DVB-") && tuner.endsWith(u'2'))
            tuner.chop(1);
        TKey key;
        key.Tuner = TunerIndex(tuner);
        key.Nid = ids[0];
        key.Tid = ids[1];
        key.Sid = ids[2];
        if (key.Tuner == ttIPTV) {
            // The address and port columns are required only once a row names IPTV.
            require(col.Frequency, "Frequency");
            require(col.SymbolRate, "Symbol Rate");
            const bool addressOk = ParseAddress(row[col.Frequency].trimmed(), key.Address);
            bool portOk = false;
            key.Port = row[col.SymbolRate].trimmed().toUInt(&portOk);
            // A bad address or port sets the tuner to -1, a key no channel has, so the row stays
            // unmatched instead of failing the import.
            if (!addressOk || !portOk)
                key.Tuner = -1; // an address no channel has
        }
        keys.push_back({key, col.Name >= 0 ? TextField(row[col.Name]) : QString()});
    }

    // Rows find their channels by identity and name first, then by identity alone; equal
    // ones pair in order, so that a table read back as written pairs every row with its own
    // channel even where a list holds the same channel twice.
    QHash<TKey, TGroup> groups;
    // Channels with the same key share one group, which holds their rows in tree order.
    groups.reserve(tree.TopCount());
    for (int row = 0; row < tree.TopCount(); ++row)
        groups[KeyOf(*tree.ChannelAt(row))].Rows.push_back(row);
    // Keeps any channel from being paired with two rows.
    std::vector<bool> taken(size_t(tree.TopCount()), false);
    std::vector<int> pairedRow(keys.size(), -1);
    // First pass: a row takes the first untaken channel of its key that has exactly its name. With
    // two identical rows and two identical channels, the first row pairs with the first channel
    // and the second with the second.
    for (size_t r = 0; r < keys.size(); ++r) {
        const auto it = groups.find(keys[r].Key);
        if (it == groups.end())
            continue;
        TGroup& group = *it;
        // Names are decoded only for the channels of keys the table names.
        if (!group.Named) {
            for (int row : group.Rows)
                group.ByName[tree.ChannelAt(row)->Name()].push_back(row);
            group.Named = true;
        }
        const auto named = group.ByName.find(keys[r].Name);
        if (named == group.ByName.end())
            continue;
        // Channels already taken are popped from the queue and skipped.
        while (!named->empty()) {
            const int row = named->front();
            named->pop_front();
            if (!taken[size_t(row)]) {
                taken[size_t(row)] = true;
                pairedRow[r] = row;
                break;
            }
        }
    }
    // Second pass: rows still unpaired take the next untaken channel of their key, whatever its
    // name. Next only moves forward, so each group is walked at most once across all rows.
    for (size_t r = 0; r < keys.size(); ++r) {
        if (pairedRow[r] >= 0)
            continue;
        const auto it = groups.find(keys[r].Key);
        if (it == groups.end())
            continue;
        TGroup& group = *it;
        while (group.Next < group.Rows.size()) {
            const int row = group.Rows[group.Next++];
            if (!taken[size_t(row)]) {
                taken[size_t(row)] = true;
                pairedRow[r] = row;
                break;
            }
        }
    }

    TResult result;
    result.Rows = int(keys.size());
    std::vector<int> order;
    order.reserve(size_t(tree.TopCount()));
    // Paired channels enter the new order in table order, while unpaired rows are reported by
    // their line.
    for (size_t r = 0; r < keys.size(); ++r) {
        if (pairedRow[r] < 0) {
            result.UnmatchedLines.push_back(table.Lines[r]);
            continue;
        }
        order.push_back(pairedRow[r]);
        TChannel& c = *tree.ChannelAt(pairedRow[r]);
        const QStringList& row = table.Rows[r];
        // When an option is off, the channel's current text is kept, so only the chosen fields can
        // differ.
        const QString root = options.Roots ? TextField(row[col.Root]) : c.Root();
        const QString category = options.Categories ? TextField(row[col.Category]) : c.Category();
        const QString name = options.Names ? keys[r].Name : c.Name();
        // A channel whose names already match still keeps its place in the new order, but nothing
        // is written to it.
        if (root == c.Root() && category == c.Category() && name == c.Name())
            continue;
        // All three texts are refused together when any character is unstorable, the root or
        // category is too long, or the three exceed the room they share; the channel keeps its
        // names and still takes its place in the order.
        if (!UnstorableNameCharacters(root + category + name).isEmpty() || IsNameTooLong(root) ||
            IsNameTooLong(category) || FreeNameBytes(root, category, name) < 0) {
            ++result.NamesRefused;
            continue;
        }
        SetNamesCut(c, root, category, name);
        // Audio tracks take the new root and category, while their own names are left as they are.
        for (TChannel* track : tree.SubChannelsAt(pairedRow[r]))
            track->TrySetRootAndCategory(EncodeName(root), EncodeName(category));
        result.Changed = true;
    }
    // Matched is counted before the missing channels are appended, so it is also the first row
    // those channels will occupy.
    result.Matched = int(order.size());
    // Channels that no row paired follow the others in their old tree order.
    for (int row = 0; row < tree.TopCount(); ++row)
        if (!taken[size_t(row)]) {
            order.push_back(row);
            ++result.Missing;
        }
    bool reordered = false;
    // The reorder is skipped when the new order is the identity, so a table read back as written
    // moves nothing.
    for (size_t k = 0; k < order.size() && !reordered; ++k)
        reordered = order[k] != int(k);
    if (reordered) {
        tree.ApplyOrder(order);
        result.Changed = true;
    } else if (result.Changed) {
        tree.ChangeTreeViewNames();
    }
    if (result.Missing > 0) {
        const int first = result.Matched;
        // After the reorder, the missing channels sit from row Matched onward: with 3 matched and
        // 2 missing, the predicate picks rows 3 and 4.
        tree.SetCheckedExactly([first](int row) { return row >= first; });
    }
    return result;
}

TResult ApplyToDocument(TChannelDocument& document, const QByteArray& bytes,
                        const QString& fileName, const TOptions& options) {
    // The table is read and checked before the list change is opened, so a file that does not
    // parse raises before that change exists.
    const TTable table = ReadTable(bytes, fileName);
    TListChange change(document, TExchange::tr("Apply CSV"));
    TResult result = Apply(document.Tree(), table, options, fileName);
    if (result.Changed)
        Q_EMIT document.ChannelsChanged();
    return result;
}

QString ReportText(const QString& fileName, const TResult& result) {
    QString text =
        QDir::toNativeSeparators(fileName) + QStringLiteral("\r\n") +
        TExchange::tr("Rows: %1. Channels found: %2.").arg(result.Rows).arg(result.Matched);
    if (!result.UnmatchedLines.empty()) {
        QStringList lines;
        // At most 20 line numbers are listed, followed by "..." when there are more.
        for (size_t k = 0; k < result.UnmatchedLines.size() && k < 20; ++k)
            lines << QString::number(result.UnmatchedLines[k]);
        if (result.UnmatchedLines.size() > 20)
            lines << QStringLiteral("...");
        text += QStringLiteral("\r\n") + TExchange::tr("Rows that match no channel: %1 (lines %2)")
                                             .arg(result.UnmatchedLines.size())
                                             .arg(lines.join(QStringLiteral(", ")));
    }
    if (result.Missing > 0)
        text += QStringLiteral("\r\n") +
                TExchange::tr("Channels the table lacks: %1; they follow the others, ticked.")
                    .arg(result.Missing);
    if (result.NamesRefused > 0)
        text += QStringLiteral("\r\n") +
                TExchange::tr("Rows whose names do not fit (the channels keep theirs): %1")
                    .arg(result.NamesRefused);
    if (!result.Changed)
        text += QStringLiteral("\r\n") + TExchange::tr("The list already follows the table: "
                                                       "nothing changed.");
    return text;
}

} // namespace CsvApply
