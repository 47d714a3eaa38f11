#pragma once

#include <QList>
#include <QString>

// The code pages a user picks by name: the Windows ANSI pages, the Asian ones, UTF-8 and the
// ISO and KOI8 pages the converters know. Only those this system can convert are listed.
struct TNamedCodePage {
    int CodePage;
    QString Name; // "Greek (1253)", in the user's language
};
QList<TNamedCodePage> NamedCodePages();

// "Greek (1253)" for a listed code page, the bare number for any other.
QString CodePageDisplayName(int codePage);
