/*
 * Wraps each step the document records in a Qt undo command and keeps it on a QUndoStack, whose
 * index and clean state drive the document's modified flag. Record pushes a command that skips its
 * first redo, since the document already made the change. Later undos and redos both hand the same
 * step to ExchangeStep. The history attaches itself to the document when built, and detaches on
 * destruction only if it is still the one attached.
 */
#include "main/UUndoHistory.h"

#include "document/UChannelDocument.h"

#include <QUndoCommand>
#include <QUndoStack>

namespace {

class TListCommand : public QUndoCommand {
public:
    TListCommand(TChannelDocument& document, std::unique_ptr<TListStep> step,
                 const QString& caption)
        : QUndoCommand(caption), FDocument(document), FStep(std::move(step)) {}

    void undo() override { FDocument.ExchangeStep(*FStep); }
    // QUndoStack::push calls redo at once; FFresh turns that first call into nothing.
    void redo() override {
        // The command itself made the change before it was recorded.
        if (FFresh) {
            FFresh = false;
            return;
        }
        FDocument.ExchangeStep(*FStep);
    }

    size_t MemoryBytes() const { return FStep->MemoryBytes(); }

private:
    TChannelDocument& FDocument;
    std::unique_ptr<TListStep> FStep;
    bool FFresh = true;
};

} // namespace

TUndoHistory::TUndoHistory(TChannelDocument& document, QObject* parent)
    : QObject(parent), FDocument(document), FStack(new QUndoStack(this)) {
    FStack->setObjectName(QStringLiteral("UndoStack"));
    FStack->setUndoLimit(UndoLimit);
    connect(FStack, &QUndoStack::indexChanged, this, &TUndoHistory::FollowStack);
    connect(FStack, &QUndoStack::cleanChanged, this, &TUndoHistory::FollowStack);
    FDocument.SetHistory(this);
}

TUndoHistory::~TUndoHistory() {
    if (FDocument.History() == this)
        FDocument.SetHistory(nullptr);
    // The steps may own channels the list does not hold; nothing reaches them after this.
    FStack->blockSignals(true);
    FStack->clear();
}

void TUndoHistory::FollowStack() {
    // After a save, one edit makes this true; undoing back to the saved index makes it false
    // again.
    FDocument.SetModified(!FStack->isClean());
    Q_EMIT Changed();
}

bool TUndoHistory::CanUndo() const {
    return FStack->canUndo();
}

bool TUndoHistory::CanRedo() const {
    return FStack->canRedo();
}

QString TUndoHistory::UndoCaption() const {
    return FStack->canUndo() ? tr("Undo ") + FStack->undoText() : tr("Undo");
}

QString TUndoHistory::RedoCaption() const {
    return FStack->canRedo() ? tr("Redo ") + FStack->redoText() : tr("Redo");
}

void TUndoHistory::Undo() {
    FStack->undo();
}

void TUndoHistory::Redo() {
    FStack->redo();
}

size_t TUndoHistory::MemoryBytes() const {
    size_t bytes = 0;
    for (int i = 0; i < FStack->count(); ++i)
        bytes += static_cast<const TListCommand*>(FStack->command(i))->MemoryBytes();
    return bytes;
}

void TUndoHistory::Record(std::unique_ptr<TListStep> step, const QString& caption) {
    FStack->push(new TListCommand(FDocument, std::move(step), caption));
}

void TUndoHistory::Clear() {
    FStack->clear();
}

void TUndoHistory::Forget() {
    // Plain clear leaves the empty stack clean; resetClean makes no state count as saved, so the
    // mark stays on until MarkSaved.
    FStack->clear();
    FStack->resetClean();
}

void TUndoHistory::MarkSaved() {
    FStack->setClean();
}

void TUndoHistory::MarkNothingSaved() {
    FStack->resetClean();
}
