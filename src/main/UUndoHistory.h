#pragma once

#include "document/UListStep.h"

#include <QObject>

class QUndoStack;
class TChannelDocument;

// The program's undo stack over the document's steps. The unsaved mark follows it: undoing or
// redoing back to the state last saved or loaded clears the mark.
class TUndoHistory : public QObject, public TListHistory {
    Q_OBJECT

public:
    // How many steps are kept; the oldest goes first.
    static constexpr int UndoLimit = 100;

    // Attaches itself to the document for as long as it lives.
    explicit TUndoHistory(TChannelDocument& document, QObject* parent = nullptr);
    ~TUndoHistory() override;

    QUndoStack& Stack() { return *FStack; }
    bool CanUndo() const;
    bool CanRedo() const;
    // "Undo <step>" and "Redo <step>", or just "Undo" and "Redo" when there is none.
    QString UndoCaption() const;
    QString RedoCaption() const;
    void Undo();
    void Redo();
    // What the kept steps hold in memory, roughly.
    size_t MemoryBytes() const;

    // TListHistory
    void Record(std::unique_ptr<TListStep> step, const QString& caption) override;
    void Clear() override;
    void Forget() override;
    void MarkSaved() override;
    void MarkNothingSaved() override;

Q_SIGNALS:
    // A step was recorded, undone or redone, or the history was cleared.
    void Changed();

private:
    void FollowStack();

    TChannelDocument& FDocument;
    QUndoStack* FStack = nullptr;
};
