/*
 * Supplies the code page and the two separators that name handling uses, each read on demand from
 * a replaceable provider, falling back to the system ANSI code page or the built-in default
 * separator when no provider is set. Names convert to and from bytes in that code page. A name
 * counts as storable when encoding and then decoding it gives it back unchanged. The byte lengths
 * from the same encoding feed the name-size limits.
 */
#include "channels/UChannelUtils.h"

#include "channels/UChannelRec.h"
#include "platform/UCodePages.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// Function-local statics exist from first use, whatever order static initialisation runs in.
TCodePageProvider& CodePageProvider() {
    static TCodePageProvider provider;
    return provider;
}

TTextProvider& ChannelSeparatorProvider() {
    static TTextProvider provider;
    return provider;
}

TTextProvider& RootSeparatorProvider() {
    static TTextProvider provider;
    return provider;
}

} // namespace

// A provider that tests false sends NameCodePage back to the system ANSI code page.
void SetNameCodePageProvider(TCodePageProvider provider) {
    CodePageProvider() = std::move(provider);
}

// Asked on every call, so a changed setting holds from the next conversion.
int NameCodePage() {
    const TCodePageProvider& provider = CodePageProvider();
    return provider ? provider() : SystemAnsiCodePage();
}

void SetChannelSeparatorProvider(TTextProvider provider) {
    ChannelSeparatorProvider() = std::move(provider);
}

void SetRootSeparatorProvider(TTextProvider provider) {
    RootSeparatorProvider() = std::move(provider);
}

QString ChannelSeparator() {
    const TTextProvider& provider = ChannelSeparatorProvider();
    return provider ? provider() : QString::fromUtf16(DefaultChannelSeparator);
}

QString RootSeparator() {
    const TTextProvider& provider = RootSeparatorProvider();
    return provider ? provider() : QString::fromUtf16(DefaultRootSeparator);
}

QByteArray EncodeName(const QString& text) {
    return EncodeToCodePage(text, NameCodePage());
}

QString DecodeName(QByteArrayView bytes) {
    return DecodeFromCodePage(bytes, NameCodePage());
}

// Lists each character that does not survive encode-and-decode once, in order of first appearance.
// A surrogate pair counts as one character. The replacement character is always listed, even when
// it converts back unchanged.
QString UnstorableNameCharacters(const QString& text) {
    constexpr QChar replacement(QChar::ReplacementCharacter);
    // Nearly every name converts whole; only then is it worth looking at each character.
    if (!text.contains(replacement) && DecodeName(EncodeName(text)) == text)
        return {};
    QString found;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        const qsizetype len =
            text[i].isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QString one = text.mid(i, len);
        i += len;
        if (found.contains(one))
            continue;
        if (one == replacement || DecodeName(EncodeName(one)) != one)
            found += one;
    }
    return found;
}

// Splits the characters into single units or pairs and joins them with spaces after the code page
// number.
QString UnstorableNameMessage(const QString& characters) {
    QStringList each;
    for (qsizetype i = 0; i < characters.size();) {
        const qsizetype len = characters[i].isHighSurrogate() && i + 1 < characters.size() ? 2 : 1;
        each << characters.mid(i, len);
        i += len;
    }
    return QCoreApplication::translate("TChannelUtils",
                                       "Code page %1 cannot store these characters: %2")
        .arg(NameCodePage())
        .arg(each.join(QLatin1Char(' ')));
}

int NameByteLength(const QString& text) {
    return int(EncodeName(text).size());
}

bool IsNameTooLong(const QString& text) {
    return NameByteLength(text) > ShortStringCapacity;
}

// Takes the byte lengths of root, category and name; a length of 24 counts as 25. For example,
// r=24, c=3 and n=10 leave MaxChannelNameBytes minus 38.
int FreeNameByteCount(int r, int c, int n) {
    const int rr = r == 24 ? 25 : r;
    const int cc = c == 24 ? 25 : c;
    return MaxChannelNameBytes - rr - cc - n;
}

int FreeNameBytes(const QString& root, const QString& category, const QString& name) {
    return FreeNameByteCount(NameByteLength(root), NameByteLength(category), NameByteLength(name));
}
