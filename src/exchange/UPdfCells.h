#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

class QPainter;
class QPaintDevice;
class QRectF;
class QTextLayout;

// Draws the cells of a table's rows, each cut to its column with "..." where it is too long, as
// QPainter::drawText draws a line of text left and centred upright in a box. Shaping the text
// of every cell twice (once to see whether it fits, once to draw it) was about half the work
// of a PDF export of a long list: a cell's text is now shaped once, and the texts that repeat
// down a column (categories, roots, types, the shown columns) once for the whole document, then
// drawn again from their layout. Of a column whose texts hardly repeat only the first thousand
// or so are kept. drawText lays a line out the same way and draws it at the same
// place, so the pages hold the same. A text drawText would treat otherwise (line breaks, tabs,
// a text that would stand out of its box and be clipped) still goes through drawText.
class TPdfCellPainter {
public:
    // widths: of each column, in the device's units; line: the height of a row. A cell's text
    // keeps 0.3 of a line free at its right.
    TPdfCellPainter(QPainter& painter, QPaintDevice* device, std::vector<qreal> widths, qreal line);
    ~TPdfCellPainter();
    TPdfCellPainter(const TPdfCellPainter&) = delete;
    TPdfCellPainter& operator=(const TPdfCellPainter&) = delete;

    // The headings, the same on every page, keep the layouts of all their cells; the body's rows
    // those of the columns from the third on, where texts repeat. The painter's font must be
    // the same for every row of a kind.
    enum TRowKind { rkHeading, rkBody };
    void Row(qreal y, const QStringList& texts, TRowKind kind);

private:
    // What a cell shows: the text, cut where it must be, laid out when it can be drawn from its
    // layout.
    struct TShown {
        QString Text;
        std::unique_ptr<QTextLayout> Layout;
    };

    std::unique_ptr<QTextLayout> LayOut(const QString& text) const;
    TShown Shown(const QRectF& cell, const QString& text) const;
    void Draw(const QRectF& cell, const TShown& shown);

    QPainter& FPainter;
    QPaintDevice* FDevice;
    std::vector<qreal> FWidths;
    qreal FLine;
    // For each kind of row and column: what its texts show.
    std::array<std::vector<std::unordered_map<QString, TShown>>, 2> FKept;
};
