#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

class QFont;
class QPaintDevice;
class TChannelTreeModel;

struct TPdfOptions {
    QString Title;
    // Points; 10 reads as a printed table does, 16 and above for those who need it larger.
    int FontSize = 10;
    QDateTime Date;
};

struct TPdfResult {
    QByteArray Bytes;
    int Pages = 0;
    int Channels = 0;
};

// The table's headings and one main channel's cells: number, name, category, root and type,
// then the columns the tree shows beside them, as it shows them.
QStringList PdfHeadings(const TChannelTreeModel& tree);
QStringList PdfCells(const TChannelTreeModel& tree, int row);

// The width of each column of the table on a page of the given width, in the device's units:
// the number column as wide as the widest number up to largestNumber and its heading need
// (padding beside the text), the others sharing what is left.
std::vector<qreal> PdfColumnWidths(const QStringList& headings, int largestNumber, qreal pageWidth,
                                   const QFont& body, const QFont& bold, QPaintDevice* device,
                                   qreal padding);

// The tree's main channels (all or the ticked ones) as an A4 table, one line per channel
// with its number in the tree: title and date on every page, "Page n of m" at its foot.
// Turned to landscape when the shown columns would not fit upright.
TPdfResult ChannelsAsPdf(const TChannelTreeModel& tree, bool checkedOnly,
                         const TPdfOptions& options);
