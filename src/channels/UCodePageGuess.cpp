#include "channels/UCodePageGuess.h"

#include "channels/UChannel.h"
#include "channels/UChannels.h"
#include "platform/UCodePages.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A tie keeps the current code page; among the others the scripts whose pages Western text
// cannot be mistaken for come first, and the Latin pages, which read one another's letters
// as plausible accents, last.
constexpr int CandidateOrder[] = {1253, 1251, 1255, 1256, 874,  65001, 932, 949,
                                  936,  950,  1254, 1257, 1250, 1258,  1252};

// Below this many words with letters beyond ASCII the names say too little.
constexpr int MinimumWords = 3;
// How much better the suggestion must read, on the whole and on the words the two readings
// tell apart.
constexpr double MinimumGain = 0.1;
constexpr double MinimumGainOnDifferingWords = 0.3;
constexpr double MinimumSuggestedScore = 0.8;

bool HasByteBeyondAscii(QByteArrayView bytes) {
    // Every byte or-ed together: without an early exit the compiler takes many at a time,
    // which matters when an open looks at every name field of the list.
    quint8 all = 0;
    for (char b : bytes)
        all |= quint8(b);
    return all >= 0x80;
}

// Every byte the three name fields hold, their texts and whatever follows them (the overflow
// of a long name lives there), with the length bytes between them.
QByteArrayView NameFieldBytes(const TChannelRec& rec) {
    static_assert(offsetof(TChannelRec, ChannelName) == offsetof(TChannelRec, Root) + 26 &&
                      offsetof(TChannelRec, Category) == offsetof(TChannelRec, ChannelName) + 26,
                  "root, name and category follow one another");
    return QByteArrayView(reinterpret_cast<const char*>(&rec.Root), 3 * sizeof(ShortString25));
}

enum class TScript { None, Latin, Greek, Cyrillic, Hebrew, Arabic, Thai, Cjk, Other };

TScript ScriptOf(QChar c) {
    if (c.unicode() < 0x80)
        return TScript::Latin;
    switch (c.script()) {
    case QChar::Script_Latin:
        return TScript::Latin;
    case QChar::Script_Greek:
        return TScript::Greek;
    case QChar::Script_Cyrillic:
        return TScript::Cyrillic;
    case QChar::Script_Hebrew:
        return TScript::Hebrew;
    case QChar::Script_Arabic:
        return TScript::Arabic;
    case QChar::Script_Thai:
        return TScript::Thai;
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
        return TScript::Cjk;
    default:
        return TScript::Other;
    }
}

QChar BaseLower(QChar c) {
    const QString decomposed = c.decomposition();
    const QChar base = decomposed.isEmpty() ? c : decomposed.front();
    return base.toLower();
}

// How usual a letter beyond ASCII is in names of its script: the letters each language uses
// often count fully, the rest of the script half, and the Latin letters that appear almost
// only where another code page's letters were misread hardly at all.
double LetterWeight(QChar c, TScript script) {
    switch (script) {
    case TScript::Latin: {
        static const QString rare = u"ðþýªºÿµ"_s;
        const QChar lower = c.toLower();
        if (rare.contains(lower))
            return 0.2;
        static const QString common = u"áàâäãåçéèêëíìîïñóòôöõøúùûüßæœšžčćđłśźżąęńřěůőűğşıţășț"_s;
        return common.contains(lower) ? 1.0 : 0.5;
    }
    case TScript::Greek: {
        static const QString common = u"αειοντσςηρκπμλυ"_s;
        return common.contains(BaseLower(c)) ? 1.0 : 0.5;
    }
    case TScript::Cyrillic: {
        static const QString common = u"оеаинтсрвлкмдпуяыьзгбй"_s;
        return common.contains(BaseLower(c)) ? 1.0 : 0.5;
    }
    default:
        return 1.0;
    }
}

bool IsSeparator(QChar c) {
    if (c.unicode() < 0x80)
        return !c.isLetterOrNumber();
    static const QString typographic = u"«»„“”‘’–— "_s;
    return c.isSpace() || typographic.contains(c);
}

bool IsUnreadable(QChar c) {
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
    case QChar::Other_Surrogate:
        return true;
    default:
        return c == QChar::ReplacementCharacter;
    }
}

// What judging a word asks of one character. A guess reads thousands of names in a dozen code
// pages, and asking Unicode's tables anew at every character was most of its work: the
// answers for the characters below U+1000, where the scripts of the candidate pages lie, are
// worked out once and looked up.
struct TCharTraits {
    TScript Script = TScript::None;
    // LetterWeight in the character's own script.
    double Weight = 0;
    bool Unreadable = false;
    bool Digit = false;
    bool Mark = false;
    bool Letter = false;
    bool Upper = false;
    bool Lower = false;
    bool Separator = false;
};

TCharTraits TraitsOf(QChar c) {
    TCharTraits traits;
    traits.Script = ScriptOf(c);
    traits.Weight = LetterWeight(c, traits.Script);
    traits.Unreadable = IsUnreadable(c);
    traits.Digit = c.isDigit();
    traits.Mark = c.isMark();
    traits.Letter = c.isLetter();
    traits.Upper = c.isUpper();
    traits.Lower = c.isLower();
    traits.Separator = IsSeparator(c);
    return traits;
}

TCharTraits Traits(QChar c) {
    static const std::vector<TCharTraits> known = [] {
        std::vector<TCharTraits> table(0x1000);
        for (size_t u = 0; u < table.size(); ++u)
            table[u] = TraitsOf(QChar(char16_t(u)));
        return table;
    }();
    return c.unicode() < known.size() ? known[c.unicode()] : TraitsOf(c);
}

// How plausible one word is, 0 to 1; negative for a word with nothing beyond ASCII, which
// reads the same in every code page and says nothing.
double WordScore(QStringView word) {
    TScript script = TScript::None;
    int letters = 0;
    int beyondAscii = 0;
    double weights = 0;
    bool previousLower = false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word[i];
        const TCharTraits traits = Traits(c);
        if (traits.Unreadable)
            return 0;
        if (traits.Digit) {
            previousLower = false;
            continue;
        }
        // Vowel signs and points belong to the letter before them.
        if (traits.Mark)
            continue;
        if (!traits.Letter)
            return c.unicode() < 0x80 ? 0.5 : 0.0;
        if (traits.Script == TScript::Other || (script != TScript::None && traits.Script != script))
            return 0;
        script = traits.Script;
        ++letters;
        if (c.unicode() >= 0x80) {
            // A capital beyond ASCII inside a word after a small letter is a misread letter.
            if (traits.Upper && previousLower)
                return 0;
            // The Greek final sigma only ends a word.
            if (c == u'ς' && i + 1 < word.size() && Traits(word[i + 1]).Letter)
                return 0;
            ++beyondAscii;
            weights += traits.Weight;
        }
        previousLower = traits.Lower;
    }
    if (beyondAscii == 0)
        return -1;
    // Latin words are mostly plain letters: most of a word's letters accented is another
    // script read as Latin.
    if (script == TScript::Latin && beyondAscii >= 2 && beyondAscii * 2 > letters)
        return 0;
    return weights / beyondAscii;
}

// The score of one name's text: the mean of its words beyond ASCII; 0 for bytes beyond ASCII
// that read as no word at all; nothing for a name that reads the same in every code page.
// Words are taken by their byte ranges, which are the same in every single-byte reading; a
// name whose readings split differently is compared as a whole.
std::optional<double> NameScore(const QString& text, const QByteArray& name) {
    qsizetype start = -1;
    double nameTotal = 0;
    int nameWords = 0;
    const auto close = [&](qsizetype end) {
        if (start < 0)
            return;
        const double score = WordScore(QStringView(text).mid(start, end - start));
        if (score >= 0) {
            nameTotal += score;
            ++nameWords;
        }
        start = -1;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (Traits(text[i]).Separator)
            close(i);
        else if (start < 0)
            start = i;
    }
    close(text.size());
    if (nameWords > 0)
        return nameTotal / nameWords;
    if (HasByteBeyondAscii(name))
        return 0.0;
    return std::nullopt;
}

// One name as one code page reads it.
struct TNameReading {
    QString Text;
    std::optional<double> Score;
};

QList<TNameReading> ReadNames(const QList<QByteArray>& names, int codePage) {
    QList<TNameReading> readings;
    readings.reserve(names.size());
    for (const QByteArray& name : names) {
        QString text = DecodeFromCodePage(name, codePage);
        const std::optional<double> score = NameScore(text, name);
        readings.append({std::move(text), score});
    }
    return readings;
}

// The scores of the names that have one, in name order, so that two readings can be compared
// name by name.
QList<double> ScoresOf(const QList<TNameReading>& readings) {
    QList<double> scores;
    for (const TNameReading& reading : readings)
        if (reading.Score)
            scores.append(*reading.Score);
    return scores;
}

// Far above the rounding of a few thousand additions, far below any difference of scores.
constexpr double BoundSlack = 1e-6;

// The scores of a candidate page, which matters only if their mean over as many scores as the
// current reading has reaches needed: nothing as soon as even full marks for every name still
// to come could not lift it there. Most candidates are given up long before the end. The sum
// runs in the order Mean adds, so the bound holds for the mean Mean would give. A name the
// candidate reads as the current page does (the Latin pages read most names of a Western list
// alike) takes its current score instead of being judged again.
std::optional<QList<double>> ScoresReaching(const QList<QByteArray>& names, int codePage,
                                            const QList<TNameReading>& current, qsizetype count,
                                            double needed) {
    QList<double> scores;
    double total = 0;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString text = DecodeFromCodePage(names[i], codePage);
        const std::optional<double> score =
            text == current[i].Text ? current[i].Score : NameScore(text, names[i]);
        if (score) {
            scores.append(*score);
            total += *score;
        }
        const qsizetype toCome = count - scores.size();
        if (toCome < 0 || (total + double(toCome)) / double(count) < needed - BoundSlack)
            return std::nullopt;
    }
    return scores;
}

// Bytes beyond ASCII that all form UTF-8 sequences are UTF-8: other text hardly ever does, while
// a multi-byte Asian page reads almost any byte pairs as characters.
bool IsAllUtf8(const QList<QByteArray>& names) {
    for (const QByteArray& name : names) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder(name);
        if (decoder.hasError() || text.contains(QChar::ReplacementCharacter))
            return false;
    }
    return !names.isEmpty();
}

// A double-byte page reads almost any byte pairs as characters, and where a pair is not one a
// system's converter quietly puts a substitute in. Such a page is a candidate only when every
// name comes back byte for byte from its reading.
bool IsDoubleByte(int codePage) {
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

bool ReadsLosslessly(const QList<QByteArray>& names, int codePage) {
    for (const QByteArray& name : names)
        if (EncodeToCodePage(DecodeFromCodePage(name, codePage), codePage) != name)
            return false;
    return true;
}

double Mean(const QList<double>& values) {
    if (values.isEmpty())
        return 0;
    double total = 0;
    for (double v : values)
        total += v;
    return total / double(values.size());
}

} // namespace

QList<int> GuessableCodePages() {
    QList<int> pages;
    for (int page : CandidateOrder)
        if (IsKnownCodePage(page))
            pages.append(page);
    return pages;
}

double NameReadingScore(const QList<QByteArray>& names, int codePage) {
    return Mean(ScoresOf(ReadNames(names, codePage)));
}

TCodePageGuess GuessNameCodePage(const QList<QByteArray>& names, int currentCodePage) {
    TCodePageGuess guess;
    const QList<TNameReading> currentReadings = ReadNames(names, currentCodePage);
    const QList<double> current = ScoresOf(currentReadings);
    guess.CurrentScore = Mean(current);
    if (current.size() < MinimumWords)
        return guess;

    const bool utf8 = IsAllUtf8(names);
    if (utf8 && currentCodePage == 65001)
        return guess;
    int bestPage = 0;
    QList<double> best;
    double bestScore = guess.CurrentScore;
    for (int page : GuessableCodePages()) {
        if (utf8 != (page == 65001))
            continue;
        if (IsDoubleByte(page) && !ReadsLosslessly(names, page))
            continue;
        if (page == currentCodePage)
            continue;
        // Only a reading that beats the best so far and would be suggested can change the
        // answer; one that cannot get there is given up as soon as that is certain.
        const double needed =
            std::max({bestScore, MinimumSuggestedScore, guess.CurrentScore + MinimumGain});
        std::optional<QList<double>> scores =
            ScoresReaching(names, page, currentReadings, current.size(), needed);
        // A reading that loses names (a multi-byte page that swallows them) is not compared.
        if (!scores || scores->size() != current.size())
            continue;
        const double score = Mean(*scores);
        if (score > bestScore) {
            bestScore = score;
            bestPage = page;
            best = std::move(*scores);
        }
    }
    if (bestPage == 0 || bestScore < MinimumSuggestedScore ||
        bestScore < guess.CurrentScore + MinimumGain)
        return guess;

    // On the names the two readings tell apart, the suggestion must read clearly better.
    double currentDiffering = 0;
    double bestDiffering = 0;
    int differing = 0;
    for (qsizetype i = 0; i < current.size(); ++i) {
        if (current[i] == best[i])
            continue;
        currentDiffering += current[i];
        bestDiffering += best[i];
        ++differing;
    }
    if (differing == 0 ||
        (bestDiffering - currentDiffering) / differing < MinimumGainOnDifferingWords)
        return guess;
    guess.CodePage = bestPage;
    guess.SuggestedScore = bestScore;
    return guess;
}

QList<QByteArray> NamesBeyondAscii(const TChannels& channels, int limit) {
    QList<QByteArray> names;
    // A list of many thousand channels repeats its few hundred categories and roots on every
    // channel: names already taken are looked up from the stack, and only a new one is
    // copied. The views point into the copies in names, which stay where they are.
    std::unordered_set<std::string_view> seen;
    seen.reserve(static_cast<size_t>(std::max(limit, 0)) * 2);
    for (int i = 0; i < channels.Count() && names.size() < limit; ++i) {
        const TChannel& channel = *channels.Channel(i);
        // Most channels of most lists are plain ASCII: their three fields are looked at in
        // place, in one sweep that takes their length bytes along, and only a channel with a
        // byte beyond ASCII somewhere has its names looked at one by one (a damaged length
        // byte beyond ASCII only brings a channel here whose names then add nothing).
        if (!HasByteBeyondAscii(NameFieldBytes(channel.Rec)))
            continue;
        for (const TNameField field : {nfName, nfCategory, nfRoot}) {
            const TStoredName stored(channel, field);
            const QByteArrayView bytes = stored.Bytes();
            if (!HasByteBeyondAscii(bytes) ||
                seen.count(std::string_view(bytes.data(), size_t(bytes.size()))) > 0)
                continue;
            names.append(bytes.toByteArray());
            seen.emplace(names.constLast().constData(), size_t(bytes.size()));
        }
    }
    return names;
}
