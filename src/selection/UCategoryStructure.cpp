/*
 * Builds, per root, a sorted list of distinct category names from the top rows of a channel tree,
 * and ticks or unticks the channels whose root and category match a chosen set. TCategoryStructure
 * finds a root by its exact spelling first, then by its case-folded form, and maps it to an index
 * into FRoots. Each TRoot drops repeated categories, by spelling and then by fold, and sorts its
 * list only when GetCategories asks for it. Fill decodes each distinct byte string once.
 * ApplyCategoryChecks caches one verdict per distinct root and per distinct category bytes.
 */
#include "selection/UCategoryStructure.h"

#include "channels/UChannel.h"
#include "channels/UChannelUtils.h"
#include "document/UChannelTreeModel.h"

#include <QCollator>
#include <QSet>

#include <algorithm>
#include <numeric>

namespace {

// Only a to z are raised; every other code unit, including letters outside ASCII, passes through
// unchanged.
constexpr char16_t AsciiUpper(char16_t c) {
    return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c;
}

} // namespace

// Ignores ASCII case only, so "Sport" matches "SPORT" but accented letters must match exactly;
// strings of different length fail at once.
bool SameTextAsciiCase(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i].unicode()) != AsciiUpper(b[i].unicode()))
            return false;
    return true;
}

// Categories and Folded are parallel lists, where entry i of one belongs to entry i of the other;
// they are mutable so that the const Sort can reorder them.
struct TCategoryStructure::TRoot {
    // Display spellings, in the order they were added until sorted.
    mutable QStringList Categories;
    mutable QStringList Folded;
    mutable bool Sorted = true;
    QSet<QString> Spellings;
    QSet<QString> FoldedSet;

    // Deduplicates in two steps. A known spelling returns at once. A new spelling whose fold is
    // already known is recorded in Spellings but not listed, so the first spelling seen is the one
    // shown: "News" then "NEWS" lists only "News".
    void Add(const QString& category) {
        if (Spellings.contains(category))
            return;
        Spellings.insert(category);
        const QString folded = category.toCaseFolded();
        if (FoldedSet.contains(folded))
            return;
        FoldedSet.insert(folded);
        Categories.append(category);
        Folded.append(folded);
        // A single entry counts as sorted; adding a second one marks the list unsorted until Sort
        // runs.
        Sorted = Categories.size() < 2;
    }

    void Sort() const {
        if (Sorted)
            return;
        // The sort sees only distinct names, a handful per root, so a locale-aware order
        // costs nothing worth counting.
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // Sorts a permutation of indexes rather than the lists, so that both parallel lists can be
        // rebuilt in the same order.
        std::vector<int> order(static_cast<size_t>(Categories.size()));
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [this, &collator](int a, int b) {
            const int byLocale = collator.compare(Folded[a], Folded[b]);
            // When the collator calls two folded names equal, plain code-unit order decides, so
            // the result never depends on the sort's handling of ties.
            return byLocale != 0 ? byLocale < 0 : Folded[a] < Folded[b];
        });
        QStringList categories;
        QStringList folded;
        categories.reserve(Categories.size());
        folded.reserve(Categories.size());
        for (int i : order) {
            categories.append(Categories[i]);
            folded.append(Folded[i]);
        }
        Categories = std::move(categories);
        Folded = std::move(folded);
        Sorted = true;
    }
};

TCategoryStructure::TCategoryStructure() = default;
TCategoryStructure::~TCategoryStructure() = default;

// Returns -1 when neither the exact spelling nor its fold is known; "SPORT" finds a root first
// added as "Sport".
int TCategoryStructure::FindRoot(const QString& aRoot) const {
    const auto spelled = FRootBySpelling.constFind(aRoot);
    if (spelled != FRootBySpelling.constEnd())
        return spelled.value();
    return FRootByFolded.value(aRoot.toCaseFolded(), -1);
}

void TCategoryStructure::Add(const QString& aRoot, const QString& aCategory) {
    int index = -1;
    const auto spelled = FRootBySpelling.constFind(aRoot);
    if (spelled != FRootBySpelling.constEnd()) {
        index = spelled.value();
    } else {
        const QString folded = aRoot.toCaseFolded();
        index = FRootByFolded.value(folded, -1);
        // Only a fold not seen before creates a root. A new spelling of a known root is mapped to
        // that root's index, so FRootNames keeps the first spelling.
        if (index < 0) {
            index = static_cast<int>(FRoots.size());
            FRoots.push_back(std::make_unique<TRoot>());
            FRootNames.append(aRoot);
            FRootByFolded.insert(folded, index);
        }
        FRootBySpelling.insert(aRoot, index);
    }
    FRoots[static_cast<size_t>(index)]->Add(aCategory);
}

// The pointer refers into the root and is valid until the next Clear or Fill; an unknown root
// gives nullptr.
const QStringList* TCategoryStructure::GetCategories(const QString& aRoot) const {
    const int index = FindRoot(aRoot);
    if (index < 0)
        return nullptr;
    const TRoot& root = *FRoots[static_cast<size_t>(index)];
    root.Sort();
    return &root.Categories;
}

void TCategoryStructure::Clear() {
    FRootNames.clear();
    FRoots.clear();
    FRootBySpelling.clear();
    FRootByFolded.clear();
}

void TCategoryStructure::Fill(const TChannelTreeModel& tree) {
    Clear();
    // A list holds few distinct names: each is decoded once, not once per channel.
    QHash<QByteArray, QString> roots;
    QHash<QByteArray, QString> categories;
    const auto text = [](QHash<QByteArray, QString>& decoded, const QByteArray& bytes) {
        auto it = decoded.find(bytes);
        if (it == decoded.end())
            it = decoded.insert(bytes, DecodeName(bytes));
        return it.value();
    };
    // Only top-level rows are read, through TopCount and ChannelAt.
    for (int row = 0; row < tree.TopCount(); ++row) {
        const TChannel* c = tree.ChannelAt(row);
        Add(text(roots, c->RootBytes()), text(categories, c->CategoryBytes()));
    }
}

TCategoryMatcher::TCategoryMatcher(const QString& root, const QStringList& categories)
    : FRoot(root) {
    for (const QString& category : categories)
        FFolded.insert(category.toCaseFolded(), true);
}

bool TCategoryMatcher::Matches(const QString& root, const QString& category) {
    return MatchesRoot(root) && MatchesCategory(category);
}

// The root is compared with ASCII-only case ignoring, while categories are compared with full case
// folding.
bool TCategoryMatcher::MatchesRoot(const QString& root) const {
    return SameTextAsciiCase(root, FRoot);
}

// Caches each verdict by exact spelling, so each spelling is folded at most once; the cache is why
// this method is not const.
bool TCategoryMatcher::MatchesCategory(const QString& category) {
    const auto spelled = FCategoryBySpelling.constFind(category);
    if (spelled != FCategoryBySpelling.constEnd())
        return spelled.value();
    const bool found = FFolded.contains(category.toCaseFolded());
    FCategoryBySpelling.insert(category, found);
    return found;
}

int ApplyCategoryChecks(TChannelTreeModel& tree, const QString& root, const QStringList& categories,
                        bool check) {
    // With no categories, no row is touched and 0 is returned; otherwise the result is whatever
    // SetCheckedWhere returns.
    if (categories.isEmpty())
        return 0;
    TCategoryMatcher matcher(root, categories);
    // Decided once per distinct root and category, by their bytes.
    QHash<QByteArray, bool> rootMatches;
    QHash<QByteArray, bool> categoryMatches;
    return tree.SetCheckedWhere(
        [&](int row) {
            const TChannel* c = tree.ChannelAt(row);
            const QByteArray rootBytes = c->RootBytes();
            auto r = rootMatches.find(rootBytes);
            if (r == rootMatches.end())
                r = rootMatches.insert(rootBytes, matcher.MatchesRoot(DecodeName(rootBytes)));
            // A row whose root fails is rejected before its category bytes are read or decoded.
            if (!r.value())
                return false;
            const QByteArray categoryBytes = c->CategoryBytes();
            auto k = categoryMatches.find(categoryBytes);
            if (k == categoryMatches.end())
                k = categoryMatches.insert(categoryBytes,
                                           matcher.MatchesCategory(DecodeName(categoryBytes)));
            return k.value();
        },
        check);
}
