#include "document/USortChecked.h"

#include "channels/UChannel.h"
#include "document/UChannelTreeModel.h"

#include <QCoreApplication>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// A number per channel for the keys that are numbers.
qint64 NumberOf(const TChannel& c, int row, TSortKey key) {
    switch (key) {
    case skNumber:
        return row;
    case skTunerType:
        return c.Tuner();
    case skFrequency:
        return c.Rec.TunerData.Frequency;
    case skServiceId:
        return c.SID();
    case skEncryption:
        return c.IsEncrypted() ? 1 : 0;
    case skTvBeforeRadio:
        return c.IsVideo() ? 0 : 1;
    default:
        return 0;
    }
}

QString TextOf(const TChannel& c, TSortKey key) {
    switch (key) {
    case skCategory:
        return c.Category();
    case skRoot:
        return c.Root();
    default:
        return c.Name();
    }
}

// Every run of digits padded to one width, so that numbers compare as numbers whatever the
// collation does with digits (the C locale's compares them as text); the case is folded, as
// no collation may tell "channel" from "Channel".
QString NaturalText(const QString& text) {
    constexpr int Width = 20;
    QString out;
    out.reserve(text.size() + Width);
    const QString folded = text.toCaseFolded();
    // Text between the runs of digits goes over in one piece: a character at a time made the
    // keys of 50,000 names cost more than their sorting.
    qsizetype copied = 0;
    for (qsizetype i = 0; i < folded.size();) {
        if (!folded[i].isDigit()) {
            ++i;
            continue;
        }
        out += QStringView(folded).sliced(copied, i - copied);
        qsizetype end = i;
        while (end < folded.size() && folded[end].isDigit())
            ++end;
        qsizetype first = i;
        while (first < end - 1 && folded[first] == u'0')
            ++first;
        const qsizetype digits = end - first;
        if (digits < Width)
            out.resize(out.size() + Width - digits, u'0');
        out += QStringView(folded).mid(first, digits);
        i = copied = end;
    }
    out += QStringView(folded).sliced(copied);
    return out;
}

bool IsAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// The text with its accents taken off (é to e, ö to o), so that accented names sort among
// their plain letters.
QString WithoutMarks(const QString& text) {
    // ASCII has no accents and decomposes to itself: most names are shared as they are.
    if (IsAscii(text))
        return text;
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (!c.isMark())
            out += c;
    return out;
}

bool IsTextKey(TSortKey key) {
    return key == skName || key == skCategory || key == skRoot;
}

} // namespace

QString SortKeyName(TSortKey key) {
    static const char* const names[SortKeyCount] = {
        QT_TRANSLATE_NOOP("TSortChecked", "Name"),
        QT_TRANSLATE_NOOP("TSortChecked", "Number"),
        QT_TRANSLATE_NOOP("TSortChecked", "Category"),
        QT_TRANSLATE_NOOP("TSortChecked", "Root"),
        QT_TRANSLATE_NOOP("TSortChecked", "Tuner type"),
        QT_TRANSLATE_NOOP("TSortChecked", "Frequency"),
        QT_TRANSLATE_NOOP("TSortChecked", "Service ID"),
        QT_TRANSLATE_NOOP("TSortChecked", "Encryption (free-to-air first)"),
        QT_TRANSLATE_NOOP("TSortChecked", "TV before radio"),
    };
    return QCoreApplication::translate("TSortChecked", names[key]);
}

bool SortChecked(TChannelTreeModel& tree, TSortKey key, bool descending) {
    std::vector<int> rows;
    for (int row = 0; row < tree.TopCount(); ++row)
        if (tree.IsNodeChecked(row))
            rows.push_back(row);
    if (rows.size() < 2)
        return false;

    // Positions into rows, sorted; ties keep their order in either direction.
    std::vector<int> sorted(rows.size());
    std::iota(sorted.begin(), sorted.end(), 0);
    if (IsTextKey(key)) {
        // One key per channel, compared as text: the letters without their accents, then the
        // letters as written. The system's collation is not asked: it differs from system to
        // system (and under Wine gives no usable order), while a list must sort the same
        // everywhere; a compare per pair through it would also be far too slow.
        std::vector<QString> bases;
        std::vector<QString> texts;
        bases.reserve(rows.size());
        texts.reserve(rows.size());
        for (int row : rows) {
            texts.push_back(NaturalText(TextOf(*tree.ChannelAt(row), key)));
            bases.push_back(WithoutMarks(texts.back()));
        }
        std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) {
            int order = bases[size_t(a)].compare(bases[size_t(b)]);
            if (order == 0)
                order = texts[size_t(a)].compare(texts[size_t(b)]);
            return descending ? order > 0 : order < 0;
        });
    } else {
        std::vector<qint64> numbers;
        numbers.reserve(rows.size());
        for (int row : rows)
            numbers.push_back(NumberOf(*tree.ChannelAt(row), row, key));
        std::stable_sort(sorted.begin(), sorted.end(), [&numbers, descending](int a, int b) {
            return descending ? numbers[size_t(a)] > numbers[size_t(b)]
                              : numbers[size_t(a)] < numbers[size_t(b)];
        });
    }

    std::vector<int> order(size_t(tree.TopCount()));
    std::iota(order.begin(), order.end(), 0);
    bool changed = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int from = rows[size_t(sorted[i])];
        order[size_t(rows[i])] = from;
        changed = changed || from != rows[i];
    }
    if (changed)
        tree.ApplyOrder(order);
    return changed;
}

std::optional<TSortKey> SortKeyOfColumn(TChannelColumn column) {
    switch (column) {
    case ccName:
        return skName;
    case ccCategory:
        return skCategory;
    case ccRoot:
        return skRoot;
    case ccTunerType:
        return skTunerType;
    case ccFrequency:
        return skFrequency;
    case ccServiceID:
        return skServiceId;
    case ccEncrypted:
        return skEncryption;
    case ccTVRadio:
        return skTvBeforeRadio;
    default:
        return std::nullopt;
    }
}
