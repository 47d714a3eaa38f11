#pragma once

#include "document/UCheckedTreeViewHelper.h"

#include <QObject>

#include <functional>

// The trees of one main window: its own tree, the restore window's tree, and the one that the
// shared tick, search, bookmark and information commands act on. The main window owns it and
// hands it to the windows and commands that need a tree, so two main windows (or two tests)
// never share one.
class TWorkspace : public QObject {
    Q_OBJECT

public:
    explicit TWorkspace(QObject* parent = nullptr);

    const TChannelTree& MainTree() const { return FMain; }
    // Also makes the main tree the active one when no other tree was active.
    void SetMainTree(const TChannelTree& tree);

    const TChannelTree& RestoreTree() const { return FRestore; }
    void SetRestoreTree(const TChannelTree& tree);

    // The main tree, or the restore window's tree while that window is shown.
    const TChannelTree& ActiveTree() const { return FActive; }
    void SetActiveTree(const TChannelTree& tree);
    bool IsMainTreeActive() const { return FActive == FMain; }

    // The rows of the main tree a filter shows; none: the filter is off and every row shows.
    // The bulk tick commands then act on the shown rows only.
    using TRowTest = std::function<bool(int row)>;
    const TRowTest& ShownMainRows() const { return FShownMainRows; }
    void SetShownMainRows(TRowTest shown) { FShownMainRows = std::move(shown); }

    // Ticked top-level nodes of the main tree, and of the restore window's tree.
    int CheckedCount() const;
    int RestoreCheckedCount() const;

Q_SIGNALS:
    void ActiveTreeChanged();

private:
    TChannelTree FMain;
    TChannelTree FRestore;
    TChannelTree FActive;
    TRowTest FShownMainRows;
};
