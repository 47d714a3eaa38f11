#include "structure/UStructureText.h"

#include <QtGlobal>

namespace {

// Appends a short stretch of text. Parts are a few characters each, too short for a call to
// the library's copy to pay off.
void AppendChars(std::vector<char16_t>& to, QStringView part) {
    const size_t at = to.size();
    to.resize(at + static_cast<size_t>(part.size()));
    char16_t* out = to.data() + at;
    const char16_t* in = part.utf16();
    for (qsizetype k = 0; k < part.size(); ++k)
        out[k] = in[k];
}

} // namespace

void TStructureLine::Clear() {
    FText.clear();
    FRunCount = 0;
}

void TStructureLine::Append(QStringView part, quint32 colour, bool bold) {
    const int start = static_cast<int>(FText.size());
    AppendChars(FText, part);
    if (FRunCount > 0) {
        TStructureTextRun& last = FRuns[static_cast<size_t>(FRunCount - 1)];
        if (last.Colour == colour && last.Bold == bold) {
            last.Length += static_cast<int>(part.size());
            return;
        }
    }
    // A channel line has two styles at most: its text and the red position after it.
    Q_ASSERT(static_cast<size_t>(FRunCount) < FRuns.size());
    FRuns[static_cast<size_t>(FRunCount++)] = {start, static_cast<int>(part.size()), colour, bold};
}

void TStructureText::ReadLine(int n, TStructureLine& line) const {
    line.Clear();
    ForEachPart(n, [&line](QStringView part, quint32 colour, bool bold) {
        line.Append(part, colour, bold);
    });
}

QString TStructureText::Line(int n) const {
    TStructureLine line;
    ReadLine(n, line);
    return line.Text().toString();
}

QString TStructureText::Lines(int first, int last) const {
    QString text;
    TStructureLine line;
    for (int n = first; n <= last; ++n) {
        ReadLine(n, line);
        text += line.Text();
        text += u"\r\n";
    }
    return text;
}

void TStructureText::Reserve(int lines, int nameCharacters) {
    FLines.reserve(static_cast<size_t>(lines));
    FNames.reserve(static_cast<size_t>(nameCharacters));
}

void TStructureText::Add(TKind kind, QStringView name, int position, int currentPosition) {
    const int start = static_cast<int>(FNames.size());
    AppendChars(FNames, name);
    FLines.push_back({start, static_cast<int>(name.size()), position, currentPosition, kind});
}

void TStructureText::AddRoot(QStringView name) {
    Add(TKind::Root, name, 0, 0);
}

void TStructureText::AddCategory(QStringView name) {
    Add(TKind::Category, name, 0, 0);
}

void TStructureText::AddChannel(int position, QStringView name, int currentPosition) {
    Add(TKind::Channel, name, position, currentPosition);
}

void TStructureText::Squeeze() {
    // A copy of all the names costs more than a quarter of them left unused.
    if (FNames.capacity() > FNames.size() + FNames.size() / 4)
        FNames.shrink_to_fit();
    FLines.shrink_to_fit();
}
