/*
 * Keeps one window's main, restore and active channel trees, and emits ActiveTreeChanged whenever
 * the active tree or its selection changes.
 */
#include "document/UWorkspace.h"

#include "document/UChannelTreeModel.h"

TWorkspace::TWorkspace(QObject* parent) : QObject(parent) {
}

void TWorkspace::SetMainTree(const TChannelTree& tree) {
    // After the main tree is replaced, it stays active only if it was active before, or if no tree
    // was active yet.
    const bool mainWasActive = !FActive.IsValid() || FActive == FMain;
    FMain = tree;
    if (mainWasActive)
        SetActiveTree(tree);
}

void TWorkspace::SetRestoreTree(const TChannelTree& tree) {
    const bool restoreWasActive = FRestore.IsValid() && FActive == FRestore;
    FRestore = tree;
    // A restore tree that goes away must not stay the target of the shared commands.
    if (restoreWasActive && !tree.IsValid())
        SetActiveTree(FMain);
}

void TWorkspace::SetActiveTree(const TChannelTree& tree) {
    // Equal trees with a different selection still count as a change.
    const bool changed = !(FActive == tree) || FActive.Selection != tree.Selection;
    FActive = tree;
    if (changed)
        Q_EMIT ActiveTreeChanged();
}

int TWorkspace::CheckedCount() const {
    return FMain.Model ? FMain.Model->CheckedCount() : 0;
}

int TWorkspace::RestoreCheckedCount() const {
    return FRestore.Model ? FRestore.Model->CheckedCount() : 0;
}
