/*
 * Turns a parsed RTF document (paragraphs made of formatted runs) into a QTextDocument for
 * display. LoadRtfFile reads the whole file and throws on an open or read error. Bytes that look
 * like RTF are parsed and passed to FillTextDocument; any other bytes are shown as plain text.
 * FillTextDocument maps each paragraph to a block format and each run to a character format, and
 * turns twip lengths into pixels.
 */
#include "help/URtfDocument.h"

#include "platform/UOrvaneError.h"

#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

namespace {

// Twips are 1/1440 inch; text documents lay out in pixels at 96 per inch.
qreal TwipsToPixels(int twips) {
    // Dividing by 15 works because 1440 twips per inch over 96 pixels per inch is 15. Worked
    // example: 720 twips (half an inch) becomes 48 px.
    return twips / 15.0;
}

Qt::Alignment AlignmentOf(TRtfAlignment alignment) {
    switch (alignment) {
    case TRtfAlignment::raLeft:
        return Qt::AlignLeft;
    case TRtfAlignment::raCenter:
        return Qt::AlignHCenter;
    case TRtfAlignment::raRight:
        return Qt::AlignRight;
    case TRtfAlignment::raJustify:
        return Qt::AlignJustify;
    }
    // Reached only for a value outside the four listed alignments.
    return Qt::AlignLeft;
}

QTextBlockFormat BlockFormatOf(const TRtfParagraph& paragraph) {
    QTextBlockFormat format;
    format.setAlignment(AlignmentOf(paragraph.Alignment));
    // A negative left indent is clamped to zero. The first-line indent may stay negative as a
    // hanging indent: left 360 with first -360 starts the first line at the margin.
    const int leftIndent = qMax(0, paragraph.LeftIndentTwips);
    format.setLeftMargin(TwipsToPixels(leftIndent));
    format.setTextIndent(TwipsToPixels(paragraph.FirstLineIndentTwips));
    format.setTopMargin(TwipsToPixels(paragraph.SpaceBeforeTwips));
    format.setBottomMargin(TwipsToPixels(paragraph.SpaceAfterTwips));
    if (!paragraph.TabStopsTwips.empty()) {
        // RTF measures a tab stop from the margin, a text layout from where the line starts.
        // Tabs sit on a paragraph's first line (a bullet or a number before its hanging
        // text), so the stops are moved by where that line starts; a stop left of it is
        // out of reach anyway.
        const int firstLineStart = leftIndent + paragraph.FirstLineIndentTwips;
        // Worked example: left 720 and first line -360 start the line at 360 twips. A stop at 720
        // then becomes 360 twips, or 24 px, while stops at 360 or below are dropped.
        QList<QTextOption::Tab> tabs;
        for (int twips : paragraph.TabStopsTwips) {
            if (twips > firstLineStart)
                tabs.append(
                    QTextOption::Tab(TwipsToPixels(twips - firstLineStart), QTextOption::LeftTab));
        }
        format.setTabPositions(tabs);
    }
    return format;
}

QTextCharFormat CharFormatOf(const TRtfRun& run) {
    QTextCharFormat format;
    format.setFontWeight(run.Bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.Italic);
    format.setFontUnderline(run.Underline);
    // A value of 24 half points gives 12 pt; zero or a negative value keeps the default size.
    if (run.FontSizeHalfPoints > 0)
        format.setFontPointSize(run.FontSizeHalfPoints / 2.0);
    if (run.HasColor)
        format.setForeground(QColor::fromRgb(static_cast<QRgb>(run.Color)));
    return format;
}

} // namespace

void FillTextDocument(QTextDocument& document, const TRtfDocument& rtf) {
    document.clear();
    QTextCursor cursor(&document);
    // A single edit block makes the whole fill one undo step and lays the document out once.
    cursor.beginEditBlock();
    bool first = true;
    for (const TRtfParagraph& paragraph : rtf.Paragraphs) {
        const QTextBlockFormat blockFormat = BlockFormatOf(paragraph);
        // A cleared document already holds one empty block. The first paragraph reuses it, since
        // inserting a block would leave an empty line at the top. Later blocks get an empty
        // character format so that runs do not inherit the previous text's format. An empty
        // paragraph list leaves the document empty.
        if (first)
            cursor.setBlockFormat(blockFormat);
        else
            cursor.insertBlock(blockFormat, QTextCharFormat());
        first = false;
        for (const TRtfRun& run : paragraph.Runs)
            cursor.insertText(run.Text, CharFormatOf(run));
    }
    cursor.endEditBlock();
}

void LoadRtfFile(QTextDocument& document, const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QCoreApplication::translate("TRtfDocument", "Cannot open file \"%1\". %2")
                              .arg(fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll() reports no failure itself, so the error is checked afterwards.
    if (file.error() != QFileDevice::NoError)
        throw EReadError(QCoreApplication::translate("TRtfDocument", "Cannot read file \"%1\". %2")
                             .arg(fileName, file.errorString()));
    // Bytes that are not RTF are decoded in the local 8-bit encoding.
    if (LooksLikeRtf(bytes))
        FillTextDocument(document, ParseRtf(bytes));
    else
        document.setPlainText(QString::fromLocal8Bit(bytes));
}
