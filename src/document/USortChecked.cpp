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

TNameField FieldOf(TSortKey key) {
    switch (key) {
    case skCategory:
        return nfCategory;
    case skRoot:
        return nfRoot;
    default:
        return nfName;
    }
}

// Every run of digits in the case-folded text padded to one width, so that numbers compare as
// numbers whatever the collation does with digits (the C locale's compares them as text).
QString NaturalText(QStringView folded) {
    constexpr int Width = 20;
    QString out;
    out.reserve(folded.size() + Width);
    // Text between the runs of digits goes over in one piece: a character at a time made the
    // keys of 50,000 names cost more than their sorting.
    qsizetype copied = 0;
    for (qsizetype i = 0; i < folded.size();) {
        if (!folded[i].isDigit()) {
            ++i;
            continue;
        }
        out += folded.sliced(copied, i - copied);
        qsizetype end = i;
        while (end < folded.size() && folded[end].isDigit())
            ++end;
        qsizetype first = i;
        while (first < end - 1 && folded[first] == u'0')
            ++first;
        const qsizetype digits = end - first;
        if (digits < Width)
            out.resize(out.size() + Width - digits, u'0');
        out += folded.mid(first, digits);
        i = copied = end;
    }
    out += folded.sliced(copied);
    return out;
}

// The text with its accents taken off (é to e, ö to o), so that accented names sort among
// their plain letters.
QString WithoutMarks(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (!c.isMark())
            out += c;
    return out;
}

// The key of a name: its natural text with the case folded, as no collation may tell
// "channel" from "Channel", and the same without accents. Most names are plain ASCII, whose
// folding is A to Z alone and which has no accents: their key is made straight from the
// stored bytes and shared as both.
struct TTextKey {
    QString Base;
    QString Text;
};

TTextKey TextKeyOf(const TChannel& c, TSortKey key) {
    const TStoredName name(c, FieldOf(key));
    if (!name.IsAsciiText()) {
        QString text = NaturalText(name.Text().toCaseFolded());
        return {WithoutMarks(text), text};
    }
    const QByteArrayView bytes = name.Bytes();
    char16_t folded[3 * ShortStringCapacity];
    std::transform(bytes.begin(), bytes.end(), folded,
                   [](char b) { return char16_t(b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b); });
    QString text = NaturalText(QStringView(folded, bytes.size()));
    return {text, text};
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
            TTextKey textKey = TextKeyOf(*tree.ChannelAt(row), key);
            bases.push_back(std::move(textKey.Base));
            texts.push_back(std::move(textKey.Text));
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
