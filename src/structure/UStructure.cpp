/*
 * Groups the tree's top-level channels by root and then by category, each group keeping its
 * channels with their rows, and derives from that the grouped order, whether the list already has
 * it, and the preview text that marks channels that would move. UpdateStructure rebuilds
 * everything from the tree; MoveNode follows one moved row without a rebuild; MakeManHappy gives
 * the grouped order to the tree and rebuilds. Groups are found by the exact bytes of their fields
 * first and by case-folded decoded names only for a new spelling, so spellings differing in case
 * share one group. TStructureModel shows the same roots, categories and channels as a three-level
 * tree, packing each index's ancestor positions into its internal id.
 */
#include "structure/UStructure.h"

#include "channels/UChannel.h"
#include "document/UChannelTreeModel.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

// A channel's id keeps its root's position plus one in the high 32 bits and its category's
// position plus one in the low 32, so the id needs 64 bits.
static_assert(sizeof(quintptr) == 8, "structure indexes pack two positions into one id");

namespace {

// A field's text length, clamped to what the field holds.
int TextLength(const ShortString25& field) {
    // A length byte above the capacity is cut to it, so reads of Chars stay inside the field.
    return std::min<int>(field.Len, ShortStringCapacity);
}

// Equal when the clamped lengths match and those bytes match; whatever lies past the length is
// ignored.
bool SameText(const ShortString25& a, const ShortString25& b) {
    const int length = TextLength(a);
    return length == TextLength(b) &&
           std::memcmp(a.Chars, b.Chars, static_cast<size_t>(length)) == 0;
}

// The same root and category bytes land in the same group, whatever the lookups would say.
bool SameGroupBytes(const TChannel& a, const TChannel& b) {
    // Neighbours of one group mostly have identical fields, which compare in a few
    // instructions; fields that differ may still hold the same text before their ends.
    static_assert(sizeof(ShortString25) == ShortStringCapacity + 1);
    // The whole fields, length byte and unused tail included, are compared first; only when they
    // differ does SameText compare the texts alone.
    if (std::memcmp(&a.Rec.Category, &b.Rec.Category, sizeof(ShortString25)) == 0 &&
        std::memcmp(&a.Rec.Root, &b.Rec.Root, sizeof(ShortString25)) == 0)
        return true;
    return SameText(a.Rec.Category, b.Rec.Category) && SameText(a.Rec.Root, b.Rec.Root);
}

// Asks for memory that a loop reads a few steps later. The channels are separate objects, so
// once the list has been reordered each record read in list order is a cache miss of its own;
// asked for early, several of them load at once instead of one after the other.
inline void LoadSoon(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    // GCC and Clang builtin; other compilers skip the hint.
    __builtin_prefetch(address);
#else
    Q_UNUSED(address);
#endif
}

// A channel's name for one line of the preview: its bytes widened on the stack when they are
// the text, as most names are, and decoded only otherwise. Decoding every name made a string
// of its own for each of 100,000 lines.
class TNameText {
public:
    // When the stored name reports IsAsciiText, each byte is widened to one UTF-16 unit in FChars;
    // otherwise Text() decodes it into FDecoded, which the view then covers.
    explicit TNameText(const TChannel& channel) {
        const TStoredName stored(channel, nfName);
        if (!stored.IsAsciiText()) {
            FDecoded = stored.Text();
            FView = FDecoded;
            return;
        }
        const QByteArrayView bytes = stored.Bytes();
        for (qsizetype k = 0; k < bytes.size(); ++k)
            FChars[k] = static_cast<char16_t>(static_cast<quint8>(bytes[k]));
        FView = QStringView(FChars, bytes.size());
    }
    // Copying is deleted because FView may point into this object's own FChars, and a copy would
    // view the source's buffer.
    TNameText(const TNameText&) = delete;
    TNameText& operator=(const TNameText&) = delete;

    QStringView View() const { return FView; }

private:
    // The widening loop writes bytes.size() units here, so a stored name's bytes must not exceed
    // this length.
    char16_t FChars[3 * ShortStringCapacity];
    QString FDecoded;
    QStringView FView;
};

} // namespace

TStructure::TStructure() = default;
TStructure::~TStructure() = default;

// The group key map holds pointers into FRoots' roots and categories, so it is emptied with them.
void TStructure::Clear() {
    FRoots.clear();
    FRootByFoldedName.clear();
    FRootByBytes.clear();
    FCategoryByBytes.clear();
    FChannelCount = 0;
}

// The standard library's hash: Qt's takes SipHash without a seed, several times slower, and a
// list whose ticked channels were renamed changes its group on every row.
size_t TStructure::TGroupKeyHash::operator()(const TGroupKey& key) const noexcept {
    // Hashes the key's whole byte array as one string.
    return std::hash<std::string_view>()(std::string_view(key.Bytes.data(), key.Bytes.size()));
}

// Packs root then category, each as a length byte followed by that many characters in a slot of
// capacity plus one bytes: root "TV" and category "News" give 2,'T','V' at offset 0 and
// 4,'N','e','w','s' at the second slot.
TStructure::TGroupKey TStructure::GroupKeyOf(const TChannel& channel) {
    static_assert(std::tuple_size_v<decltype(TGroupKey::Bytes)> == 2 * (ShortStringCapacity + 1));
    TGroupKey key;
    char* out = key.Bytes.data();
    for (const ShortString25* field : {&channel.Rec.Root, &channel.Rec.Category}) {
        const int length = TextLength(*field);
        *out = static_cast<char>(length);
        std::memcpy(out + 1, field->Chars, static_cast<size_t>(length));
        out += ShortStringCapacity + 1;
    }
    return key;
}

// FRootByBytes maps each exact byte spelling met so far to a root index, FRootByFoldedName maps
// the case-folded decoded name; a new spelling that folds to a known name, such as "news" after
// "News", joins that root and is then remembered by its bytes too.
TStructure::TRoot& TStructure::RootFor(const TChannel& channel) {
    // Most channels share their root's exact bytes: look those up first and decode only
    // the first time a spelling is met.
    const QByteArray bytes = channel.RootBytes();
    auto byBytes = FRootByBytes.constFind(bytes);
    if (byBytes != FRootByBytes.constEnd())
        return *FRoots[static_cast<size_t>(*byBytes)];
    const QString name = channel.Root();
    const QString folded = name.toCaseFolded();
    int index;
    auto byName = FRootByFoldedName.constFind(folded);
    if (byName != FRootByFoldedName.constEnd()) {
        index = *byName;
    } else {
        // Roots are indexed by position in FRoots; SortRoots remaps both lookups when it reorders
        // them.
        index = static_cast<int>(FRoots.size());
        auto root = std::make_unique<TRoot>();
        root->Name = name;
        FRoots.push_back(std::move(root));
        FRootByFoldedName.insert(folded, index);
    }
    FRootByBytes.insert(bytes, index);
    return *FRoots[static_cast<size_t>(index)];
}

// The same two-step lookup as RootFor, with maps kept per root, so a category name is unique only
// within its root.
TStructure::TCategory& TStructure::CategoryFor(TRoot& root, const TChannel& channel) {
    const QByteArray bytes = channel.CategoryBytes();
    auto byBytes = root.ByBytes.constFind(bytes);
    if (byBytes != root.ByBytes.constEnd())
        return *root.Categories[static_cast<size_t>(*byBytes)];
    const QString name = channel.Category();
    const QString folded = name.toCaseFolded();
    int index;
    auto byName = root.ByFoldedName.constFind(folded);
    if (byName != root.ByFoldedName.constEnd()) {
        index = *byName;
    } else {
        index = static_cast<int>(root.Categories.size());
        auto category = std::make_unique<TCategory>();
        category->Name = name;
        root.Categories.push_back(std::move(category));
        root.ByFoldedName.insert(folded, index);
    }
    root.ByBytes.insert(bytes, index);
    return *root.Categories[static_cast<size_t>(index)];
}

// Files the channel by the name lookups alone and counts it; unlike UpdateStructure it does not
// fill FCategoryByBytes.
void TStructure::Add(TChannel* channel, int No) {
    TRoot& root = RootFor(*channel);
    CategoryFor(root, *channel).Channels.push_back({channel, No});
    ++FChannelCount;
}

void TStructure::UpdateStructure(const TChannelTreeModel& tree) {
    // An empty tree leaves the previous structure as it was, since Clear comes after this return.
    if (tree.IsEmpty())
        return;
    Clear();
    // Neighbours mostly share their group; those skip the lookups.
    const TChannel* previous = nullptr;
    // Categories live in their own heap objects, so this pointer stays valid while FRoots and the
    // category vectors grow.
    TCategory* category = nullptr;
    const int count = tree.TopCount();
    // The root and category of the row eight ahead are prefetched, so their loads overlap the work
    // on the current row.
    constexpr int Ahead = 8;
    for (int row = 0; row < count; ++row) {
        if (row + Ahead < count) {
            const TChannelRec& ahead = tree.ChannelAt(row + Ahead)->Rec;
            LoadSoon(&ahead.Root);
            LoadSoon(&ahead.Category);
        }
        TChannel* channel = tree.ChannelAt(row);
        // A channel whose fields match its predecessor's bytes reuses its category; otherwise the
        // packed key finds the group, and RootFor and CategoryFor run only for a key never seen
        // before.
        if (!previous || !SameGroupBytes(*previous, *channel)) {
            const TGroupKey key = GroupKeyOf(*channel);
            auto known = FCategoryByBytes.find(key);
            if (known == FCategoryByBytes.end()) {
                TRoot& root = RootFor(*channel);
                known = FCategoryByBytes.emplace(key, TGroup{&root, &CategoryFor(root, *channel)})
                            .first;
            }
            category = known->second.Category;
        }
        // Rows are visited in rising order, so each category's channels stay sorted by No, which
        // MoveNode's binary searches need.
        category->Channels.push_back({channel, row});
        previous = channel;
    }
    // MoveNode compares the tree's top count with this before it trusts the structure.
    FChannelCount = count;
    DisplayTreeView();
}

namespace {

// The order that sorts items by key, and whether it differs from the order they are in.
template <typename TItems, typename TKey>
std::vector<int> OrderBy(const TItems& items, TKey key, bool& changed) {
    // order[i] is the index of the item that goes i-th: first numbers 7, 2, 5 give order 1, 2, 0
    // and changed true.
    std::vector<int> order(items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return key(*items[static_cast<size_t>(a)]) < key(*items[static_cast<size_t>(b)]);
    });
    changed = false;
    for (size_t i = 0; i < order.size(); ++i)
        changed = changed || order[i] != static_cast<int>(i);
    return order;
}

// Puts items into the order and the lookups' indexes with them.
template <typename TItems, typename... TLookups>
void Reorder(TItems& items, const std::vector<int>& order, TLookups&... lookups) {
    // newIndexOf inverts order, giving where each old index went: order 1, 2, 0 gives 2, 0, 1.
    std::vector<int> newIndexOf(order.size());
    TItems sorted;
    sorted.reserve(items.size());
    for (size_t i = 0; i < order.size(); ++i) {
        newIndexOf[static_cast<size_t>(order[i])] = static_cast<int>(i);
        sorted.push_back(std::move(items[static_cast<size_t>(order[i])]));
    }
    items = std::move(sorted);
    // Each lookup's values are indexes into items, so each one is rewritten to the item's new
    // position; the fold applies this to every lookup passed.
    const auto remap = [&](auto& lookup) {
        for (auto it = lookup.begin(); it != lookup.end(); ++it)
            it.value() = newIndexOf[static_cast<size_t>(it.value())];
    };
    (remap(lookups), ...);
}

// A category is made only for a channel that is then filed in it, and a root only with a category,
// so front() has an element. With channels in rising No, this is the category's smallest row.
int FirstNo(const TStructure::TCategory& category) {
    return category.Channels.front().No;
}

int FirstNo(const TStructure::TRoot& root) {
    return FirstNo(*root.Categories.front());
}

} // namespace

// Categories are put in order of their first rows; the pointers in FCategoryByBytes need no
// remapping, only the index lookups do.
void TStructure::SortCategories(TRoot& root) {
    bool changed = false;
    const std::vector<int> order = OrderBy(
        root.Categories, [](const TCategory& c) { return FirstNo(c); }, changed);
    if (changed)
        Reorder(root.Categories, order, root.ByFoldedName, root.ByBytes);
}

void TStructure::SortRoots() {
    bool changed = false;
    const std::vector<int> order = OrderBy(
        FRoots, [](const TRoot& r) { return FirstNo(r); }, changed);
    if (changed)
        Reorder(FRoots, order, FRootByFoldedName, FRootByBytes);
}

// Follows a tree that has moved one top row from oldRow to newRow: the channel now at newRow must
// be the one the structure holds at oldRow, else false tells the caller the structure no longer
// matches.
bool TStructure::MoveNode(const TChannelTreeModel& tree, int oldRow, int newRow) {
    const int count = tree.TopCount();
    if (count != FChannelCount || oldRow < 0 || newRow < 0 || oldRow >= count || newRow >= count)
        return false;
    TChannel* moved = tree.ChannelAt(newRow);
    const auto known = FCategoryByBytes.find(GroupKeyOf(*moved));
    if (known == FCategoryByBytes.end())
        return false;
    TRoot& root = *known->second.Root;
    TCategory& category = *known->second.Category;
    std::vector<TChannelHelper>& list = category.Channels;
    const auto noBelow = [](const TChannelHelper& helper, int no) { return helper.No < no; };
    // Binary search by No within the moved channel's category.
    const auto at = std::lower_bound(list.begin(), list.end(), oldRow, noBelow);
    if (at == list.end() || at->No != oldRow || at->Channel != moved)
        return false;
    if (oldRow == newRow)
        return true;

    // The nodes in between move one place towards where the moved node was. Each category
    // keeps its channels in row order, so the shifted ones are one stretch in each.
    const bool later = oldRow < newRow;
    // Moving row 2 to 5 shifts rows 3 to 5 down to 2 to 4; moving 5 to 2 shifts rows 2 to 4 up to
    // 3 to 5.
    const int first = later ? oldRow + 1 : newRow;
    const int last = later ? newRow : oldRow - 1;
    const int step = later ? -1 : 1;
    // Every category is searched, since the shifted rows can belong to any group.
    for (const auto& r : FRoots)
        for (const auto& c : r->Categories)
            for (auto h = std::lower_bound(c->Channels.begin(), c->Channels.end(), first, noBelow);
                 h != c->Channels.end() && h->No <= last; ++h)
                h->No += step;
    // The moved helper lay outside the shifted range, so it still held oldRow until here.
    at->No = newRow;
    // Rotating the one helper to its new place keeps the category sorted by No: forward past the
    // helpers now below newRow, or back before those now above it.
    if (later) {
        const auto to = std::upper_bound(at + 1, list.end(), newRow,
                                         [](int no, const TChannelHelper& h) { return no < h.No; });
        std::rotate(at, at + 1, to);
    } else {
        const auto to = std::lower_bound(list.begin(), at, newRow, noBelow);
        std::rotate(to, at, at + 1);
    }

    // Only the moved channel's category and root can have a new first channel: the order
    // of groups and the spelling they show follow it.
    SortCategories(root);
    SortRoots();
    category.Name = category.Channels.front().Channel->Category();
    root.Name = root.Categories.front()->Channels.front().Channel->Root();
    DisplayTreeView();
    return true;
}

void TStructure::DisplayTreeView() {
    // Happy when walking the groups in order numbers the channels 0, 1, 2 and so on exactly as
    // their rows: the list already has the grouped order. Once false, later channels are counted
    // but not compared.
    FIsHappy = true;
    int i = -1;
    for (const auto& root : FRoots)
        for (const auto& category : root->Categories)
            for (const TChannelHelper& helper : category->Channels) {
                ++i;
                if (FIsHappy && i != helper.No)
                    FIsHappy = false;
            }
}

// Lines run a root header, then each of its categories' headers followed by that category's
// channels, each written with its grouped position and its row.
TStructureText TStructure::DisplayHappyMan() {
    TStructureText text;
    size_t headers = FRoots.size();
    for (const auto& root : FRoots)
        headers += root->Categories.size();
    // About what a short channel name and a header's name take.
    text.Reserve(FChannelCount + static_cast<int>(headers),
                 16 * FChannelCount + 16 * static_cast<int>(headers));
    int m = -1;
    int h = -1;
    int i = -1;
    for (const auto& root : FRoots) {
        text.AddRoot(root->Name);
        if (m == -1)
            ++h;
        for (const auto& category : root->Categories) {
            text.AddCategory(category->Name);
            if (m == -1)
                ++h;
            for (const TChannelHelper& helper : category->Channels) {
                ++i;
                text.AddChannel(i, TNameText(*helper.Channel).View(), helper.No);
                if (i != helper.No && m == -1)
                    m = i;
            }
        }
    }
    text.Squeeze();
    FScrollTo = m == -1 ? -1 : h + m + 1;
    return text;
}

// order[i] is the current row of the channel that goes i-th: groups A with rows 0 and 2 and B with
// row 1 give 0, 2, 1.
std::vector<int> TStructure::GroupedOrder() const {
    std::vector<int> order;
    order.reserve(static_cast<size_t>(FChannelCount));
    for (const auto& root : FRoots)
        for (const auto& category : root->Categories)
            for (const TChannelHelper& helper : category->Channels)
                order.push_back(helper.No);
    return order;
}

void TStructure::MakeManHappy(TChannelTreeModel& tree) {
    const std::vector<int> order = GroupedOrder();
    // The structure must describe the tree as it is; if it does not (a stale rebuild), build
    // it again rather than scramble the list.
    if (static_cast<int>(order.size()) != tree.TopCount())
        return UpdateStructure(tree);
    // The structure is rebuilt from the reordered tree, so each No matches its channel's new row.
    tree.ApplyOrder(order);
    UpdateStructure(tree);
}

TStructureModel::TStructureModel(const TStructure& structure, QObject* parent)
    : QAbstractItemModel(parent), FStructure(structure) {
}

// Records the shape shown with the reset, for Refresh to compare against.
void TStructureModel::Reset() {
    beginResetModel();
    FShownShape = ShapeOf();
    endResetModel();
}

// Flattens the counts: roots, then for each root its category count followed by each category's
// channel count. One root with categories of 3 and 1 channels gives 1, 2, 3, 1.
std::vector<int> TStructureModel::ShapeOf() const {
    std::vector<int> shape;
    const auto& roots = FStructure.Roots();
    shape.push_back(static_cast<int>(roots.size()));
    for (const auto& root : roots) {
        shape.push_back(static_cast<int>(root->Categories.size()));
        for (const auto& category : root->Categories)
            shape.push_back(static_cast<int>(category->Channels.size()));
    }
    return shape;
}

bool TStructureModel::Refresh() {
    // Any difference in any count resets the model and returns true; a match only signals
    // dataChanged and returns false.
    if (ShapeOf() != FShownShape) {
        Reset();
        return true;
    }
    // Every index still names the same place, so persistent indexes, expansion and
    // selection stay valid; only the texts and images behind them changed.
    const auto& roots = FStructure.Roots();
    if (roots.empty())
        return false;
    // A parent with no children is skipped, since index(count - 1) would be invalid for a count of
    // zero.
    const auto changed = [this](const QModelIndex& parent, int count) {
        if (count > 0)
            Q_EMIT dataChanged(index(0, 0, parent), index(count - 1, 0, parent));
    };
    changed(QModelIndex(), static_cast<int>(roots.size()));
    for (int r = 0; r < static_cast<int>(roots.size()); ++r) {
        const auto& categories = roots[static_cast<size_t>(r)]->Categories;
        const QModelIndex root = index(r, 0);
        changed(root, static_cast<int>(categories.size()));
        for (int c = 0; c < static_cast<int>(categories.size()); ++c)
            changed(index(c, 0, root),
                    static_cast<int>(categories[static_cast<size_t>(c)]->Channels.size()));
    }
    return false;
}

void TStructureModel::SetDecorationProvider(TDecorationProvider provider) {
    // Every decoration may change, so the whole model is reset.
    beginResetModel();
    FDecorationProvider = std::move(provider);
    FShownShape = ShapeOf();
    endResetModel();
}

// A root's id is zero; a category's id has a zero high half and its root's row plus one below; a
// channel's has both halves set. The plus one keeps each part nonzero, so the halves tell the
// levels apart.
QModelIndex TStructureModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0)
        return QModelIndex();
    const auto& roots = FStructure.Roots();
    if (!parent.isValid())
        return row < static_cast<int>(roots.size()) ? createIndex(row, 0, quintptr(0))
                                                    : QModelIndex();
    const quintptr id = parent.internalId();
    if (id == 0) { // parent is a root
        const auto& root = *roots[static_cast<size_t>(parent.row())];
        if (row >= static_cast<int>(root.Categories.size()))
            return QModelIndex();
        return createIndex(row, 0, CategoryParentId(parent.row()));
    }
    if ((id >> 32) == 0) { // parent is a category
        const int r = static_cast<int>(id) - 1;
        const auto& category =
            *roots[static_cast<size_t>(r)]->Categories[static_cast<size_t>(parent.row())];
        if (row >= static_cast<int>(category.Channels.size()))
            return QModelIndex();
        // Root 2 and category 5 give a channel id of 3 in the high half and 6 in the low.
        return createIndex(row, 0, (quintptr(r + 1) << 32) | quintptr(parent.row() + 1));
    }
    // Channels have no children.
    return QModelIndex();
}

QModelIndex TStructureModel::parent(const QModelIndex& child) const {
    if (!child.isValid())
        return QModelIndex();
    const quintptr id = child.internalId();
    if (id == 0)
        return QModelIndex();
    if ((id >> 32) == 0)
        return createIndex(static_cast<int>(id) - 1, 0, quintptr(0));
    // A channel's parent is its category, rebuilt from both halves of the id.
    const int r = static_cast<int>(id >> 32) - 1;
    const int c = static_cast<int>(id & 0xFFFFFFFFu) - 1;
    return createIndex(c, 0, CategoryParentId(r));
}

int TStructureModel::rowCount(const QModelIndex& parent) const {
    const auto& roots = FStructure.Roots();
    if (!parent.isValid())
        return static_cast<int>(roots.size());
    if (parent.column() != 0)
        return 0;
    const quintptr id = parent.internalId();
    if (id == 0)
        return static_cast<int>(roots[static_cast<size_t>(parent.row())]->Categories.size());
    if ((id >> 32) == 0) {
        const int r = static_cast<int>(id) - 1;
        return static_cast<int>(roots[static_cast<size_t>(r)]
                                    ->Categories[static_cast<size_t>(parent.row())]
                                    ->Channels.size());
    }
    return 0;
}

int TStructureModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant TStructureModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return QVariant();
    const auto& roots = FStructure.Roots();
    const quintptr id = index.internalId();
    int level = 0;
    QString text;
    int image = 10;
    int selectedImage = 10;
    TChannel* channel = nullptr;
    int no = -1;
    // Roots and categories use fixed image numbers; a channel's come from the tree model's rules
    // for it, and its text reads like "[12] News" with its row.
    if (id == 0) {
        text = roots[static_cast<size_t>(index.row())]->Name;
    } else if ((id >> 32) == 0) {
        level = 1;
        const int r = static_cast<int>(id) - 1;
        text = roots[static_cast<size_t>(r)]->Categories[static_cast<size_t>(index.row())]->Name;
        image = selectedImage = 11;
    } else {
        level = 2;
        const int r = static_cast<int>(id >> 32) - 1;
        const int c = static_cast<int>(id & 0xFFFFFFFFu) - 1;
        const TChannelHelper& helper = roots[static_cast<size_t>(r)]
                                           ->Categories[static_cast<size_t>(c)]
                                           ->Channels[static_cast<size_t>(index.row())];
        channel = helper.Channel;
        no = helper.No;
        text =
            QLatin1Char('[') + QString::number(helper.No) + QStringLiteral("] ") + channel->Name();
        image = TChannelTreeModel::NodeImageOf(*channel);
        selectedImage = TChannelTreeModel::SelectedImageOf(*channel);
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return text;
    case Qt::DecorationRole:
        return FDecorationProvider ? FDecorationProvider(image, selectedImage) : QVariant();
    case ChannelRole:
        // The channel travels as its pointer's integer value.
        return channel ? QVariant::fromValue(reinterpret_cast<quintptr>(channel)) : QVariant();
    case NodeImageRole:
        return image;
    case LevelRole:
        return level;
    case ChannelNoRole:
        return channel ? QVariant(no) : QVariant();
    default:
        return QVariant();
    }
}

Qt::ItemFlags TStructureModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only channel ids set the high half; channels never have children.
    if (index.internalId() >> 32)
        f |= Qt::ItemNeverHasChildren;
    return f;
}
