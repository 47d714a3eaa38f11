#include "exchange/UPdfCells.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {

// Layouts kept for one column: all of the few categories, roots and types of a list, a part of
// the texts of a column where they hardly repeat.
constexpr size_t KeptPerColumn = 1024;

bool IsPlainLine(const QString& text) {
    return std::none_of(text.begin(), text.end(), [](QChar ch) {
        return ch.unicode() < 0x20 || ch == QChar::LineSeparator ||
               ch == QChar::ParagraphSeparator || ch.unicode() == 0x9C;
    });
}

// Whether the laid out text stays inside width with a whole unit of the device to spare: a
// text that only just fits is left to Qt's own measures.
bool FitsWithin(const QTextLayout& layout, qreal width, qreal height) {
    if (layout.lineCount() != 1)
        return false;
    const QTextLine line = layout.lineAt(0);
    return qMax(line.naturalTextWidth(), line.horizontalAdvance()) < width - 1 &&
           line.ascent() + line.descent() <= height;
}

} // namespace

TPdfCellPainter::TPdfCellPainter(QPainter& painter, QPaintDevice* device, std::vector<qreal> widths,
                                 qreal line)
    : FPainter(painter), FDevice(device), FWidths(std::move(widths)), FLine(line) {
    for (auto& columns : FKept)
        columns.resize(FWidths.size());
}

TPdfCellPainter::~TPdfCellPainter() = default;

void TPdfCellPainter::Row(qreal y, const QStringList& texts, TRowKind kind) {
    qreal x = 0;
    for (qsizetype k = 0; k < texts.size() && k < qsizetype(FWidths.size()); ++k) {
        const QRectF cell(x, y, FWidths[size_t(k)], FLine);
        x += cell.width();
        if (kind == rkBody && k < 2) {
            Draw(cell, Shown(cell, texts[k]));
            continue;
        }
        auto& kept = FKept[kind][size_t(k)];
        if (const auto found = kept.find(texts[k]); found != kept.end()) {
            Draw(cell, found->second);
            continue;
        }
        TShown shown = Shown(cell, texts[k]);
        Draw(cell, shown);
        // A column whose texts hardly repeat (service IDs) would keep a layout for every row.
        if (kept.size() < KeptPerColumn)
            kept.emplace(texts[k], std::move(shown));
    }
}

std::unique_ptr<QTextLayout> TPdfCellPainter::LayOut(const QString& text) const {
    auto layout = std::make_unique<QTextLayout>(text, FPainter.font());
    layout->setCacheEnabled(true);
    QTextOption option;
    option.setTextDirection(FPainter.layoutDirection());
    option.setAlignment(Qt::AlignLeft);
    layout->setTextOption(option);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    // drawText gives an unwrapped line all the room there is.
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout->endLayout();
    return layout;
}

TPdfCellPainter::TShown TPdfCellPainter::Shown(const QRectF& cell, const QString& text) const {
    TShown shown;
    const qreal room = cell.width() - FLine * 0.3;
    if (!text.isEmpty() && IsPlainLine(text)) {
        shown.Layout = LayOut(text);
        if (FitsWithin(*shown.Layout, room, cell.height())) {
            shown.Text = text;
            return shown;
        }
    }
    // Where to cut, and a text that only just fits, are left to the measure drawText's callers
    // always cut with.
    shown.Text = QFontMetricsF(FPainter.font(), FDevice).elidedText(text, Qt::ElideRight, room);
    if (shown.Text.isEmpty() || !IsPlainLine(shown.Text)) {
        shown.Layout.reset();
        return shown;
    }
    if (shown.Text != text || !shown.Layout)
        shown.Layout = LayOut(shown.Text);
    // drawText clips a text that stands out of its box: such a text is drawn by drawText.
    if (!FitsWithin(*shown.Layout, cell.width(), cell.height()))
        shown.Layout.reset();
    return shown;
}

void TPdfCellPainter::Draw(const QRectF& cell, const TShown& shown) {
    if (!shown.Layout) {
        FPainter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, shown.Text);
        return;
    }
    // Centred upright in the cell, as drawText centres the height of the line.
    const QTextLine line = shown.Layout->lineAt(0);
    line.draw(&FPainter,
              QPointF(cell.x(), cell.y() + (cell.height() - line.ascent() - line.descent()) / 2));
}
