/*
 * Renders the channel tree's top-level rows as a paged A4 table into an in-memory PDF.
 * ChannelsAsPdf picks the rows, turns the page to landscape when more than UprightExtraColumns
 * extra columns are shown, and derives row height and rows per page from the fonts. It takes
 * headings from PdfHeadings and widths from PdfColumnWidths, then draws title, date, heading row,
 * body rows and footer on each page. One TPdfCellPainter lives across all pages so its kept
 * layouts are reused, and PdfHeadings and CellsOf both go through ExtraColumns, which keeps
 * headings over their cells.
 */
#include "exchange/UPdfExport.h"

#include "channels/UChannel.h"
#include "channels/UChannelRec.h"
#include "document/UChannelTreeModel.h"
#include "exchange/UPdfCells.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <array>
#include <cmath>
#include <vector>

namespace {

class TPdfTexts {
    Q_DECLARE_TR_FUNCTIONS(TPdfExport)
};

// Indexes Names by the tuner value, giving "?" past the sixth, adds '2' when Modulation2 is set
// and the tuner is at most ttTerrestrial, then the TV or radio suffix: tuner 0 without Modulation2
// on a radio service gives "DVB-C Radio".
QString TunerText(const TChannel& c) {
    static const std::array<const char*, 6> Names = {"DVB-C", "DVB-S", "DVB-T",
                                                     "ATSC",  "IPTV",  "Stream"};
    QString text =
        c.Tuner() < Names.size() ? QString::fromLatin1(Names[c.Tuner()]) : QStringLiteral("?");
    if (c.Modulation2() && c.Tuner() <= ttTerrestrial)
        text += u'2';
    return text + (c.IsVideo() ? QStringLiteral(" TV") : QStringLiteral(" Radio"));
}

// The tree's shown columns that the fixed ones do not already hold, as model columns.
std::vector<int> ExtraColumns(const TChannelTreeModel& tree) {
    // Shown column k is model column k + 1: shown {ccName, X, ccRoot} gives {2}, the model column
    // of X alone.
    std::vector<int> extra;
    const std::vector<TChannelColumn>& shown = tree.Columns();
    for (size_t k = 0; k < shown.size(); ++k)
        if (shown[k] != ccName && shown[k] != ccCategory && shown[k] != ccRoot &&
            shown[k] != ccTunerType)
            extra.push_back(int(k) + 1);
    return extra;
}

// Columns that turn the page: more than this many beside the fixed ones.
constexpr size_t UprightExtraColumns = 2;

// The row index itself is the number cell, followed by the cells in PdfHeadings' order; row must
// be one for which ChannelAt gives a channel.
QStringList CellsOf(const TChannelTreeModel& tree, int row, const std::vector<int>& extra) {
    const TChannel& c = *tree.ChannelAt(row);
    QStringList cells = {QString::number(row), c.Name(), c.Category(), c.Root(), TunerText(c)};
    for (const int column : extra)
        cells << tree.data(tree.index(row, column), Qt::DisplayRole).toString();
    return cells;
}

} // namespace

QStringList PdfHeadings(const TChannelTreeModel& tree) {
    QStringList headings = {TPdfTexts::tr("No"), TPdfTexts::tr("Name"), TPdfTexts::tr("Category"),
                            TPdfTexts::tr("Root"), TPdfTexts::tr("Type")};
    for (const int column : ExtraColumns(tree))
        headings << tree.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    return headings;
}

// Looks the extra columns up on each call; ChannelsAsPdf takes them once and calls CellsOf
// instead.
QStringList PdfCells(const TChannelTreeModel& tree, int row) {
    return CellsOf(tree, row, ExtraColumns(tree));
}

std::vector<qreal> PdfColumnWidths(const QStringList& headings, int largestNumber, qreal pageWidth,
                                   const QFont& body, const QFont& bold, QPaintDevice* device,
                                   qreal padding) {
    // A number cut to "..." says nothing, and a large font has little room to spare: the
    // number takes what its widest value needs, the other columns share the rest.
    const QFontMetricsF bodyMetrics(body, device);
    qreal digit = 0;
    for (char d = '0'; d <= '9'; ++d)
        digit = qMax(digit, bodyMetrics.horizontalAdvance(QChar::fromLatin1(d)));
    // E.g. largestNumber 1234 with digits 5.5 wide needs 22; a bold heading 18 wide and padding 3
    // make ceil(25) + 1 = 26.
    const qreal numberWidth =
        std::ceil(qMax(digit * qreal(QString::number(largestNumber).size()),
                       QFontMetricsF(bold, device).horizontalAdvance(headings.value(0))) +
                  padding) +
        1;
    // Name, category, root, tuner, then the shown columns.
    std::vector<qreal> shares = {0, 3.0, 1.6, 1.6, 1.3};
    // Each column past the tuner gets share 1.2, and the number's share 0 stays out of the total:
    // with five headings the total is 7.5, so 500 units left give name 200, category and root
    // 106.7 each, tuner 86.7.
    shares.resize(size_t(headings.size()), 1.2);
    qreal total = 0;
    for (size_t k = 1; k < shares.size(); ++k)
        total += shares[k];
    std::vector<qreal> widths(shares.size());
    widths[0] = numberWidth;
    // When the number column alone is wider than the page, the other columns get width 0.
    const qreal rest = qMax<qreal>(0, pageWidth - numberWidth);
    for (size_t k = 1; k < shares.size(); ++k)
        widths[k] = rest * shares[k] / total;
    return widths;
}

TPdfResult ChannelsAsPdf(const TChannelTreeModel& tree, bool checkedOnly,
                         const TPdfOptions& options) {
    // Top-level rows in tree order, so rows.back() is the largest number printed.
    std::vector<int> rows;
    for (int row = 0; row < tree.TopCount(); ++row)
        if (!checkedOnly || tree.IsNodeChecked(row))
            rows.push_back(row);

    TPdfResult result;
    result.Channels = int(rows.size());
    // The writer writes through this buffer into result.Bytes; painter.end() below completes the
    // PDF before the result is returned.
    QBuffer buffer(&result.Bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(options.Title);
    writer.setCreator(QStringLiteral("Orvane"));
    // Looked up once, not for every row.
    const std::vector<int> extra = ExtraColumns(tree);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     extra.size() > UprightExtraColumns ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    QPainter painter(&writer);
    const QRectF page = painter.viewport();

    QFont body = painter.font();
    body.setPointSize(options.FontSize);
    QFont bold = body;
    bold.setBold(true);
    QFont title = bold;
    title.setPointSize(options.FontSize + 4);
    const QFontMetricsF bodyMetrics(body, &writer);
    const QFontMetricsF titleMetrics(title, &writer);
    const qreal line = bodyMetrics.lineSpacing() * 1.15;
    // The title takes 1.5 of its lines and the heading row 1.3 body lines above the first body
    // row; 1.5 body lines at the foot hold the page number.
    const qreal top = titleMetrics.lineSpacing() * 1.5 + line * 1.3;
    const qreal bottom = page.height() - line * 1.5;
    // At least one row per page and one page, so an empty selection still gives a page with title
    // and headings; 95 channels at 40 per page give (95 + 39) / 40 = 3 pages.
    const int perPage = qMax(1, int((bottom - top) / line));
    const int pages = qMax(1, (result.Channels + perPage - 1) / perPage);
    result.Pages = pages;

    const QStringList headings = PdfHeadings(tree);
    const std::vector<qreal> widths = PdfColumnWidths(
        headings, rows.empty() ? 0 : rows.back(), page.width(), body, bold, &writer, line * 0.3);
    const QString date = QLocale().toString(options.Date.date(), QLocale::ShortFormat);

    TPdfCellPainter cells(painter, &writer, widths, line);
    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            writer.newPage();
        painter.setFont(title);
        painter.drawText(QRectF(0, 0, page.width(), titleMetrics.lineSpacing()),
                         Qt::AlignLeft | Qt::AlignVCenter, options.Title);
        painter.setFont(body);
        painter.drawText(QRectF(0, 0, page.width(), titleMetrics.lineSpacing()),
                         Qt::AlignRight | Qt::AlignVCenter, date);
        // The font is set before each kind of row because TPdfCellPainter requires the same font
        // for every row of a kind.
        painter.setFont(bold);
        const qreal headY = titleMetrics.lineSpacing() * 1.5;
        cells.Row(headY, headings, TPdfCellPainter::rkHeading);
        painter.drawLine(QPointF(0, headY + line), QPointF(page.width(), headY + line));
        painter.setFont(body);
        // Page p shows list entries from p times perPage up to the next page's first, capped at
        // the channel count.
        const int first = p * perPage;
        const int last = qMin(result.Channels, first + perPage);
        for (int i = first; i < last; ++i) {
            cells.Row(top + (i - first) * line, CellsOf(tree, rows[size_t(i)], extra),
                      TPdfCellPainter::rkBody);
        }
        painter.drawText(QRectF(0, bottom, page.width(), line * 1.5), Qt::AlignCenter,
                         TPdfTexts::tr("Page %1 of %2").arg(p + 1).arg(pages));
    }
    painter.end();
    return result;
}
