#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <iterator>
#include <vector>

// One run of the reorder preview: a stretch of a line's text in a colour (0xRRGGBB), bold or
// not.
struct TStructureTextRun {
    int Start = 0;
    int Length = 0;
    quint32 Colour = 0;
    bool Bold = false;
};

// One line of the reorder preview as written out: its text, without the line end, and its
// runs, which cover the text in order. One of these is reused from line to line, so reading
// every line of a long preview allocates once.
class TStructureLine {
public:
    QStringView Text() const {
        return QStringView(FText.data(), static_cast<qsizetype>(FText.size()));
    }
    const TStructureTextRun* begin() const { return FRuns.data(); }
    const TStructureTextRun* end() const { return FRuns.data() + FRunCount; }
    QStringView RunText(const TStructureTextRun& run) const {
        return Text().mid(run.Start, run.Length);
    }

private:
    friend class TStructureText;

    void Clear();
    void Append(QStringView part, quint32 colour, bool bold);

    std::vector<char16_t> FText;
    std::array<TStructureTextRun, 2> FRuns{};
    int FRunCount = 0;
};

// The reorder preview: a line for each root (blue, bold), each category (green) and each
// channel (its new position and name in black, and in bold red its current position when it
// moves), every line ending with CR LF. A long list makes 100,000 lines, so the preview keeps
// only each line's names and numbers and writes a line's text when it is asked for: the view
// asks only for the lines in sight.
class TStructureText {
public:
    int LineCount() const { return static_cast<int>(FLines.size()); }

    void ReadLine(int n, TStructureLine& line) const;
    // Calls part(text, colour, bold) for the parts of line n in order, without writing the
    // line out; parts in the same colour and weight make one run.
    template <typename TPart> void ForEachPart(int n, TPart&& part) const;
    // Line n without its line end.
    QString Line(int n) const;
    // Lines first to last, each with its line end.
    QString Lines(int first, int last) const;
    // The whole text.
    QString Text() const { return LineCount() == 0 ? QString() : Lines(0, LineCount() - 1); }

    void Reserve(int lines, int nameCharacters);
    void AddRoot(QStringView name);
    void AddCategory(QStringView name);
    // A channel line; it shows its current position only when that differs from the new one.
    void AddChannel(int position, QStringView name, int currentPosition);
    // Gives back what the growing preview held in reserve.
    void Squeeze();

private:
    enum class TKind : quint8 { Root, Category, Channel };
    struct TLine {
        int NameStart = 0;
        int NameLength = 0;
        int Position = 0;
        int CurrentPosition = 0;
        TKind Kind = TKind::Root;
    };

    // The colours of the lines, as 0xRRGGBB.
    static constexpr quint32 Blue = 0x0000FF;
    static constexpr quint32 Green = 0x008000;
    static constexpr quint32 Black = 0x000000;
    static constexpr quint32 Red = 0xFF0000;

    void Add(TKind kind, QStringView name, int position, int currentPosition);

    std::vector<char16_t> FNames;
    std::vector<TLine> FLines;
};

// A number in decimal, written on the stack: a channel line holds one or two.
class TDecimalText {
public:
    explicit TDecimalText(int n) {
        unsigned magnitude = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
        char16_t* p = FDigits + std::size(FDigits);
        do {
            *--p = static_cast<char16_t>(u'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (n < 0)
            *--p = u'-';
        FStart = p;
    }
    TDecimalText(const TDecimalText&) = delete;
    TDecimalText& operator=(const TDecimalText&) = delete;

    QStringView View() const { return QStringView(FStart, FDigits + std::size(FDigits)); }

private:
    char16_t FDigits[12] = {};
    const char16_t* FStart = nullptr;
};

template <typename TPart> void TStructureText::ForEachPart(int n, TPart&& part) const {
    const TLine& line = FLines[static_cast<size_t>(n)];
    const QStringView name(FNames.data() + line.NameStart, line.NameLength);
    switch (line.Kind) {
    case TKind::Root:
        part(name, Blue, true);
        break;
    case TKind::Category:
        part(QStringView(u"   "), Green, false);
        part(name, Green, false);
        break;
    case TKind::Channel:
        part(QStringView(u"      ["), Black, false);
        part(TDecimalText(line.Position).View(), Black, false);
        part(QStringView(u"] "), Black, false);
        part(name, Black, false);
        if (line.CurrentPosition != line.Position) {
            part(QStringView(u"   ["), Red, true);
            part(TDecimalText(line.CurrentPosition).View(), Red, true);
            part(QStringView(u"]"), Red, true);
        }
        break;
    }
}
