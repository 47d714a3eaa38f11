/*
 * A fixed table pairs code page numbers with names that can be translated. NamedCodePages filters
 * it down to the pages the system can convert, for the name list; CodePageDisplayName formats any
 * number and falls back to the bare number for pages that are not in the table.
 */
#include "settings/UCodePageNames.h"

#include "platform/UCodePages.h"

#include <QCoreApplication>

namespace {

struct TCodePageEntry {
    int CodePage;
    const char* Name;
};

// The table order is the order of the name list. QT_TRANSLATE_NOOP only marks each name for
// translation; Display translates it later under the same "CodePageNames" context, so the two
// contexts must stay equal.
constexpr TCodePageEntry Entries[] = {
    {1252, QT_TRANSLATE_NOOP("CodePageNames", "Western European")},
    {1250, QT_TRANSLATE_NOOP("CodePageNames", "Central European")},
    {1251, QT_TRANSLATE_NOOP("CodePageNames", "Cyrillic")},
    {1253, QT_TRANSLATE_NOOP("CodePageNames", "Greek")},
    {1254, QT_TRANSLATE_NOOP("CodePageNames", "Turkish")},
    {1255, QT_TRANSLATE_NOOP("CodePageNames", "Hebrew")},
    {1256, QT_TRANSLATE_NOOP("CodePageNames", "Arabic")},
    {1257, QT_TRANSLATE_NOOP("CodePageNames", "Baltic")},
    {1258, QT_TRANSLATE_NOOP("CodePageNames", "Vietnamese")},
    {874, QT_TRANSLATE_NOOP("CodePageNames", "Thai")},
    {932, QT_TRANSLATE_NOOP("CodePageNames", "Japanese")},
    {936, QT_TRANSLATE_NOOP("CodePageNames", "Chinese Simplified")},
    {950, QT_TRANSLATE_NOOP("CodePageNames", "Chinese Traditional")},
    {949, QT_TRANSLATE_NOOP("CodePageNames", "Korean")},
    {65001, QT_TRANSLATE_NOOP("CodePageNames", "Unicode UTF-8")},
    {28591, QT_TRANSLATE_NOOP("CodePageNames", "ISO 8859-1 Latin 1")},
    {28592, QT_TRANSLATE_NOOP("CodePageNames", "ISO 8859-2 Central European")},
    {28593, QT_TRANSLATE_NOOP("CodePageNames", "ISO 8859-3 Latin 3")},
    {28594, QT_TRANSLATE_NOOP("CodePageNames", "ISO 8859-4 Baltic")},
    {28595, QT_TRANSLATE_NOOP("CodePageNames", "ISO 8859-5 Cyrillic")},
    {28596, QT_TRANSLATE_NOOP("CodePageNames", "ISO 8859-6 Arabic")},
    {28597, QT_TRANSLATE_NOOP("CodePageNames", "ISO 8859-7 Greek")},
    {28598, QT_TRANSLATE_NOOP("CodePageNames", "ISO 8859-8 Hebrew")},
    {28599, QT_TRANSLATE_NOOP("CodePageNames", "ISO 8859-9 Turkish")},
    {28603, QT_TRANSLATE_NOOP("CodePageNames", "ISO 8859-13 Estonian")},
    {28605, QT_TRANSLATE_NOOP("CodePageNames", "ISO 8859-15 Latin 9")},
    {20866, QT_TRANSLATE_NOOP("CodePageNames", "KOI8-R Russian")},
    {21866, QT_TRANSLATE_NOOP("CodePageNames", "KOI8-U Ukrainian")},
};

// For example, {1253, "Greek"} gives "Greek (1253)", with the name in the user's language.
QString Display(const TCodePageEntry& entry) {
    return QStringLiteral("%1 (%2)")
        .arg(QCoreApplication::translate("CodePageNames", entry.Name))
        .arg(entry.CodePage);
}

} // namespace

QList<TNamedCodePage> NamedCodePages() {
    QList<TNamedCodePage> pages;
    for (const TCodePageEntry& entry : Entries)
        if (IsKnownCodePage(entry.CodePage))
            pages.append({entry.CodePage, Display(entry)});
    return pages;
}

QString CodePageDisplayName(int codePage) {
    // Unlike NamedCodePages, this does not check IsKnownCodePage, so a listed page gets its name
    // even where it cannot be converted.
    for (const TCodePageEntry& entry : Entries)
        if (entry.CodePage == codePage)
            return Display(entry);
    // For example, 437 gives "437".
    return QString::number(codePage);
}
