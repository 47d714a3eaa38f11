/*
 * Turns names and numeric indices used by the interface into icons from the compiled-in icon
 * resource. Command actions are looked up by name in a sorted table, and tree, state and IPTV
 * pictures by index in small index-to-name tables. Most lookups end in CachedIcon, which registers
 * the resource once and keeps one QIcon per name for the run. Each picture loads as an SVG when
 * the resource has one, otherwise as whichever PNG sizes exist. An unknown name or index gives an
 * empty QIcon rather than an error.
 */
#include "icons/UIcons.h"

#include <QFile>
#include <QHash>
#include <QStringView>

#include <algorithm>
#include <iterator>

// The resource lives in a static library, where nothing else would pull its
// initialiser into the executable; naming it here does.
static void InitIconResources() {
    // A function-local static is initialised exactly once, even when first calls race, so later
    // calls only read the flag. Q_INIT_RESOURCE cannot be used inside a namespace, which is why
    // this function sits outside the anonymous one.
    static const bool done = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    (void)done;
}

namespace {

// Ties a numeric image index to a picture's base name. The tables leave gaps; NodePictures, for
// example, has no 9 or 12, and such indices yield no picture.
struct TIndexedPicture {
    int Index;
    const char* File;
};

// Kept sorted: CommandIconNames() relies on it.
const char* const CommandPictures[] = {
    "About",
    "AddMissing",
    "AppendChecked",
    "AppendM3u",
    "AppendReceiverList",
    "AppendUnchecked",
    "ApplyCsv",
    "ApplyOrder",
    "Changes",
    "CheckAll",
    "CheckByComparison",
    "CheckDuplicates",
    "Checking",
    "CheckingByCategoryAndRoot",
    "ClearComparison",
    "Codepage",
    "CollapseTreeView",
    "Columns",
    "CompareWith",
    "CopyLine",
    "DefaultAudioTrack",
    "DeleteAllBookmarks",
    "DeleteChecked",
    "DeletePermanently",
    "EditChannelName",
    "Exit",
    "ExpandTreeView",
    "Export",
    "ExportM3u",
    "ExportPdf",
    "FileOpen",
    "FileSave",
    "FileSaveAs",
    "FocusMainForm",
    "Folders",
    "FullPath",
    "GoTo",
    "Help",
    "Information",
    "InsertCheckedAfter",
    "InsertCheckedBefore",
    "InvertChecking",
    "KeepMovedChannelsChecked",
    "MakeIPTVXepgReady",
    "MakeManHappy",
    "MoveCheckedToBottom",
    "MoveCheckedToTop",
    "NoPath",
    "OpenDVBViewerFile",
    "Redo",
    "RenameCategories",
    "RenameRoots",
    "ReplaceInNames",
    "Restore",
    "RestoreDeleted",
    "SaveCheckedAs",
    "SaveDVBViewerFile",
    "Search",
    "SetAutoUpdate",
    "SetEPGFlags",
    "SetGroup",
    "SetRDS",
    "SetSpeakers",
    "Settings",
    "ShowChannelNumbers",
    "SmallPath",
    "SortChecked",
    "ToggleBookmark",
    "Tune",
    "UncheckAll",
    "Undo",
    "ViewChannelInfo",
    "ViewChecking",
    "ViewGoTo",
    "ViewStructure",
};

const TIndexedPicture NodePictures[] = {
    {1, "NodeTV"},
    {2, "NodeRadio"},
    {3, "NodeEncryptedTV"},
    {4, "NodeEncryptedRadio"},
    {5, "NodeBookmarkedTV"},
    {6, "NodeBookmarkedRadio"},
    {7, "NodeBookmarkedEncryptedTV"},
    {8, "NodeBookmarkedEncryptedRadio"},
    {10, "NodeRoot"},
    {11, "NodeCategory"},
    {13, "NodeSelected"},
    {14, "NodeSelectedBookmarked"},
};

const TIndexedPicture StatePictures[] = {
    {1, "StateUnticked"},
    {2, "StateTicked"},
};

const TIndexedPicture HappyPictures[] = {
    {0, "Happy"},
    {1, "NotHappy"},
};

const TIndexedPicture IptvPictures[] = {
    {1, "IptvClash"},
    {2, "IptvUnique"},
    {5, "IptvNewNid"},
    {6, "IptvKeepsNid"},
};

QString PictureFile(const char* baseName) {
    // For example, "Undo" becomes ":/icons/Undo.svg".
    return QStringLiteral(":/icons/") + QLatin1StringView(baseName) + QStringLiteral(".svg");
}

// The sizes at which a build without SVG support has each picture as a PNG,
// ":/icons/<name>-<size>.png" (the program's icon has larger ones as well).
constexpr int RenderedSizes[] = {16, 20, 24, 32, 40, 48, 64, 96, 128, 256};

void AddPicture(QIcon& icon, const char* baseName, QIcon::Mode mode) {
    const QString svg = PictureFile(baseName);
    // An SVG is added without a size, so the icon scales it to any request, and it takes
    // precedence over any PNGs. If neither an SVG nor any PNG exists, the icon stays null.
    if (QFile::exists(svg)) {
        icon.addFile(svg, QSize(), mode);
        return;
    }
    // Each listed size that exists is added at its own size, so QIcon can pick the closest one.
    // For example, "Tune" is looked for as ":/icons/Tune-16.png" through ":/icons/Tune-256.png".
    for (const int size : RenderedSizes) {
        const QString png = QStringLiteral(":/icons/") + QLatin1StringView(baseName) + u'-' +
                            QString::number(size) + QStringLiteral(".png");
        if (QFile::exists(png))
            icon.addFile(png, QSize(size, size), mode);
    }
}

QIcon Picture(const char* baseName) {
    QIcon icon;
    AddPicture(icon, baseName, QIcon::Normal);
    return icon;
}

QIcon CachedIcon(const char* baseName) {
    InitIconResources();
    // The cache is keyed by the pointer's address, not the text. Callers pass static table strings
    // or a literal, so a name always reaches the same entry, which is built only on first request.
    static QHash<const char*, QIcon> cache;
    auto it = cache.constFind(baseName);
    if (it == cache.constEnd())
        it = cache.insert(baseName, Picture(baseName));
    return *it;
}

template <std::size_t N> const char* FindPicture(const TIndexedPicture (&table)[N], int index) {
    for (const TIndexedPicture& p : table)
        if (p.Index == index)
            return p.File;
    return nullptr;
}

template <std::size_t N> QIcon IndexedIcon(const TIndexedPicture (&table)[N], int index) {
    const char* file = FindPicture(table, index);
    return file ? CachedIcon(file) : QIcon();
}

} // namespace

QIcon CommandIcon(const QString& actionName) {
    const QLatin1StringView prefix("act");
    if (!actionName.startsWith(prefix))
        return QIcon();
    const QString base = actionName.mid(prefix.size());
    const auto begin = std::begin(CommandPictures);
    const auto end = std::end(CommandPictures);
    // lower_bound requires CommandPictures to be ordered by this same case-sensitive comparison.
    // For example, "actUndo" strips to "Undo", and the search stops at the "Undo" entry.
    const auto it = std::lower_bound(begin, end, base, [](const char* entry, const QString& b) {
        return QString::compare(QLatin1StringView(entry), b, Qt::CaseSensitive) < 0;
    });
    // lower_bound only finds the first entry not less than base. An unknown name such as "Foo"
    // lands on a different entry or on end, and is rejected here; "actundo" fails too, because
    // case counts.
    if (it == end || base != QLatin1StringView(*it))
        return QIcon();
    return CachedIcon(*it);
}

QStringList CommandIconNames() {
    QStringList names;
    // Names come back in table order, each with the "act" prefix that CommandIcon expects.
    names.reserve(static_cast<qsizetype>(std::size(CommandPictures)));
    for (const char* entry : CommandPictures)
        names.append(QStringLiteral("act") + QLatin1StringView(entry));
    return names;
}

QIcon NodeImage(int index) {
    return IndexedIcon(NodePictures, index);
}

QIcon NodeIcon(int nodeImage, int selectedImage) {
    const char* normal = FindPicture(NodePictures, nodeImage);
    const char* selected = FindPicture(NodePictures, selectedImage);
    if (!normal)
        return QIcon();
    // Without a valid selected picture, the plain cached icon of the normal picture is shared.
    if (!selected)
        return CachedIcon(normal);
    // AddPicture bypasses CachedIcon, so the resource must be registered here first. The selected
    // picture goes under QIcon::Selected, and views show it for selected rows.
    InitIconResources();
    static QHash<int, QIcon> cache;
    // Table indices stay below 100, so each valid pair gets its own key; for example, 5 with 14
    // gives 514.
    const int key = nodeImage * 100 + selectedImage;
    auto it = cache.constFind(key);
    if (it == cache.constEnd()) {
        QIcon icon;
        AddPicture(icon, normal, QIcon::Normal);
        AddPicture(icon, selected, QIcon::Selected);
        it = cache.insert(key, icon);
    }
    return *it;
}

QIcon StateImage(int index) {
    return IndexedIcon(StatePictures, index);
}

// Happy indices start at 0, unlike the other tables; 0 is "Happy" and 1 is "NotHappy".
QIcon HappyImage(int index) {
    return IndexedIcon(HappyPictures, index);
}

QIcon IptvStateImage(int index) {
    return IndexedIcon(IptvPictures, index);
}

QIcon AppIcon() {
    // "AppIcon" is in no table, so the address of this literal serves as its cache key.
    return CachedIcon("AppIcon");
}
