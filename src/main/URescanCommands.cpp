/*
 * Carries out the post-scan commands on the shared channel document. Each handler first checks
 * what it needs (a non-empty tree, a comparison in force, ticked channels), asks in a modal
 * window, then makes its edit inside a TListChange block and emits ChannelsChanged after the block
 * closes. The comparison is owned here. SetComparison gives the tree a mark provider that reads it
 * through a raw pointer, so the comparison is only ever replaced or dropped through SetComparison.
 * ShowCounts runs on each ChannelsChanged, and a reset of the tree model drops the comparison.
 */
#include "main/URescanCommands.h"

#include "channels/UChannel.h"
#include "channels/UChannels.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "document/UComparison.h"
#include "document/UDuplicateRule.h"
#include "document/UNameReplace.h"
#include "document/USortChecked.h"
#include "document/UWorkspace.h"
#include "main/UMainCommands.h"
#include "main/URescanWindows.h"
#include "settings/USettings.h"
#include "ui/UMessages.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QStatusBar>

TRescanCommands::TRescanCommands(TChannelDocument& document, TWorkspace& workspace, QStatusBar& bar,
                                 QWidget* window)
    : QObject(window), FDocument(document), FWorkspace(workspace), FWindow(window) {
    // Hidden until a comparison exists; ShowCounts alone shows or hides it afterwards.
    lblComparison = new QLabel(&bar);
    lblComparison->setObjectName(QStringLiteral("lblComparison"));
    lblComparison->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblComparison->hide();
    bar.addWidget(lblComparison);

    // A load frees the channels the comparison knows by their address.
    connect(&FDocument.Tree(), &QAbstractItemModel::modelAboutToBeReset, this,
            &TRescanCommands::ClearComparison);
    // An edit, an undo or a redo may have touched compared channels.
    connect(&FDocument, &TChannelDocument::ChannelsChanged, this, &TRescanCommands::ShowCounts);
}

// The main window frees the document (and its tree, which holds the mark provider) first.
TRescanCommands::~TRescanCommands() = default;

// Only the bodies are bound here; whether each command is enabled is settled by
// TMainCommands::Update and the ComparisonChanged signal.
void TRescanCommands::Connect(TMainCommands& commands) {
    commands.Connect(cmCompareWith, [this] { CompareWith(); });
    commands.Connect(cmClearComparison, [this] { ClearComparison(); });
    commands.Connect(cmCheckByComparison, [this] { CheckByComparison(); });
    commands.Connect(cmAddMissing, [this] { AddMissing(); });
    commands.Connect(cmSortChecked, [this] { SortChecked(); });
    commands.Connect(cmReplaceInNames, [this] { ReplaceInNames(); });
}

void TRescanCommands::CompareWith() {
    if (FDocument.Tree().IsEmpty())
        return;
    // Backups in the program data folder are offered first; with none, the file dialog opens at
    // once.
    const std::vector<TReferenceOffer> offers = BackupReferences(GetProgramDataFolder());
    if (!offers.empty()) {
        TfrmCompareWith window(offers, FWindow);
        if (window.exec() != QDialog::Accepted)
            return;
        // An accepted window with a negative choice falls through to the file dialog, so the user
        // can pass over the backups.
        if (window.Chosen() >= 0) {
            const TReferenceOffer& offer = offers[size_t(window.Chosen())];
            CompareWithFile(offer.Path, offer.Label);
            return;
        }
    }
    const QString path =
        AskOpenFileName(FWindow, tr("Compare with channel list"), Settings().DefaultWorkFolder,
                        tr("DVBViewer channel list (*.dat)"));
    // An empty path leaves any comparison in force as it is.
    if (!path.isEmpty())
        CompareWithFile(path, QFileInfo(path).fileName());
}

void TRescanCommands::CompareWithFile(const QString& path, const QString& label) {
    // Read whole first: a file that cannot be read leaves the comparison in force.
    auto reference = std::make_unique<TChannels>();
    reference->LoadFromFile(path);
    // The new comparison takes ownership of the reference list and replaces the old one in a
    // single step.
    SetComparison(std::make_unique<TComparison>(FDocument.Tree(), std::move(reference), label));
}

void TRescanCommands::SetComparison(std::unique_ptr<TComparison> comparison) {
    FComparison = std::move(comparison);
    if (FComparison) {
        const TComparison* shown = FComparison.get();
        // The provider captures a raw pointer, so it is valid only while FComparison still holds
        // this object.
        FDocument.Tree().SetMarkProvider(
            [shown](const TChannel& channel, const std::vector<TChannel*>& tracks) {
                return TComparison::MarkText(shown->MarkOf(channel, tracks));
            });
    } else {
        // An empty provider takes every mark off the tree.
        FDocument.Tree().SetMarkProvider({});
    }
    ShowCounts();
    // Emitted for both setting and clearing, so commands that need a comparison follow either way.
    Q_EMIT ComparisonChanged();
}

void TRescanCommands::ClearComparison() {
    if (FComparison)
        SetComparison(nullptr);
}

void TRescanCommands::ShowCounts() {
    if (!FComparison) {
        lblComparison->hide();
        return;
    }
    // Every change of the list passes here: channels it brought in are compared as they come.
    FComparison->JoinNewcomers(FDocument.Tree());
    // Counted after the join, so channels that just came in already count.
    const TComparisonCounts counts = FComparison->Counts(FDocument.Tree());
    // Short, as the status bar is shared; the list compared with is in the tool tip.
    lblComparison->setToolTip(tr("Compared with %1").arg(FComparison->Label()));
    lblComparison->setText(tr("New %1, changed %2, renamed %3, unchanged %4, missing %5")
                               .arg(counts.New)
                               .arg(counts.Changed)
                               .arg(counts.Renamed)
                               .arg(counts.Unchanged)
                               .arg(counts.Missing));
    lblComparison->show();
}

void TRescanCommands::CheckByComparison() {
    if (!FComparison)
        return;
    // Seeded with the current counts, so the window can show how many each mark would tick.
    TfrmCheckByComparison window(FComparison->Counts(FDocument.Tree()), FWindow);
    if (window.exec() != QDialog::Accepted)
        return;
    FComparison->CheckByMarks(FDocument.Tree(), window.Marks());
    // Only ticks changed, not the list, hence TicksChanged rather than ChannelsChanged.
    Q_EMIT TicksChanged();
}

void TRescanCommands::AddMissing() {
    if (!FComparison)
        return;
    const std::vector<int> missing = FComparison->MissingGroups(FDocument.Tree());
    if (missing.empty()) {
        ShowInfoMessage(tr("No channel of %1 is missing in the list.").arg(FComparison->Label()));
        return;
    }
    TfrmAddMissing window(*FComparison, missing, FWindow);
    if (window.exec() != QDialog::Accepted || window.Chosen().empty())
        return;
    {
        // The closing brace ends the change before ChannelsChanged is emitted below.
        TListChange change(FDocument, tr("Add Missing Channels"));
        const TChannels& list = FDocument.Channels();
        // New channels are appended from this index on: a list of 120 that gains 3 holds them at
        // 120 to 122.
        const int first = list.Count();
        AddMissingChannels(FDocument.Channels(), FDocument.Tree(), *FComparison, window.Chosen());
        // They may stand apart, each after its predecessor: the first of them in the tree comes
        // into view, so that the user sees what came back.
        QSet<const TChannel*> added;
        for (int i = first; i < list.Count(); ++i)
            added.insert(list.Channel(i));
        const TChannelTreeModel& tree = FDocument.Tree();
        // Walks the top rows in tree order, so the one noted is the first of them in the tree, not
        // the first appended.
        for (int row = 0; row < tree.TopCount(); ++row)
            if (added.contains(tree.ChannelAt(row))) {
                FDocument.NoteMoved(tree.ChannelAt(row));
                break;
            }
    }
    Q_EMIT FDocument.ChannelsChanged();
}

void TRescanCommands::SortChecked() {
    TChannelTreeModel& tree = FDocument.Tree();
    // With nothing ticked the command does nothing and no window opens.
    if (tree.CheckedCount() == 0)
        return;
    TfrmSortChecked window(tree.CheckedCount(), FWindow);
    if (window.exec() != QDialog::Accepted)
        return;
    SortCheckedBy(window.Key(), window.Descending());
}

void TRescanCommands::SortCheckedBy(int key, bool descending) {
    TChannelTreeModel& tree = FDocument.Tree();
    bool changed = false;
    {
        TListChange change(FDocument, tr("Sort Checked By"), TChangeReach::OrderAndFlags);
        // The leading :: picks the free function of the same name, not this member; it reports
        // whether the order changed.
        changed = ::SortChecked(tree, TSortKey(key), descending);
    }
    // A sort that left the order as it was emits nothing.
    if (changed)
        Q_EMIT FDocument.ChannelsChanged();
}

void TRescanCommands::ConnectHeader(QHeaderView& header) {
    header.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&header, &QWidget::customContextMenuRequested, this,
            [this, &header](const QPoint& pos) { ShowHeaderMenu(header, pos); });
}

void TRescanCommands::ShowHeaderMenu(QHeaderView& header, const QPoint& pos) {
    const TChannelTreeModel& tree = FDocument.Tree();
    // A click outside every section gives -1 and no menu.
    const int section = header.logicalIndexAt(pos);
    if (section < 0)
        return;
    // The first column holds the node text: the channel's name.
    const std::optional<TSortKey> key = section == 0 ? std::optional<TSortKey>(skName)
                                        : size_t(section) <= tree.Columns().size()
                                            ? SortKeyOfColumn(tree.Columns()[size_t(section - 1)])
                                            : std::nullopt;
    // Section 0 is the name; section 3 maps to Columns()[2]. A section past Columns().size(), or a
    // column without a sort key, gets no menu.
    if (!key)
        return;
    QMenu menu(&header);
    menu.setObjectName(QStringLiteral("pmHeader"));
    const bool ticked = tree.CheckedCount() > 0;
    // Both entries appear even with nothing ticked, only disabled, so the menu always reads the
    // same.
    for (const bool descending : {false, true}) {
        QAction* action = menu.addAction((descending ? tr("Sort Checked by %1, Descending")
                                                     : tr("Sort Checked by %1, Ascending"))
                                             .arg(SortKeyName(*key)));
        action->setObjectName(descending ? QStringLiteral("actHeaderSortDescending")
                                         : QStringLiteral("actHeaderSortAscending"));
        action->setEnabled(ticked);
        // key and descending are captured by value; exec blocks, so the slot runs while the local
        // menu still exists.
        connect(action, &QAction::triggered, this,
                [this, key, descending] { SortCheckedBy(*key, descending); });
    }
    menu.exec(header.viewport()->mapToGlobal(pos));
}

void TRescanCommands::ReplaceInNames() {
    TChannelTreeModel& tree = FDocument.Tree();
    if (tree.IsEmpty())
        return;
    TfrmReplaceNames window(tree, FWindow);
    // A preview with nothing to apply ends the command without a change.
    if (window.exec() != QDialog::Accepted || window.Preview().Applicable == 0)
        return;
    {
        // When the rule is limited to ticked channels, only the ticked records are taken into the
        // change.
        TListChange change(FDocument, tr("Replace in Names"),
                           window.Rule().CheckedOnly ? TChangeReach::CheckedRecords
                                                     : TChangeReach::Everything);
        ApplyReplace(tree, window.Rule(), window.Preview());
    }
    Q_EMIT FDocument.ChannelsChanged();
}

int CheckDuplicatesWithRule(TChannelTreeModel& tree, QWidget* parent) {
    const TDuplicateSets sets = FindDuplicateSets(tree);
    if (sets.Sets.empty())
        return CheckDuplicatesByRule(tree, sets, krFirst); // unticks every node, as it says
    TfrmCheckDuplicates window(sets, parent);
    if (window.exec() != QDialog::Accepted)
        return -1;
    // The one rule chosen in the window applies to every set found.
    return CheckDuplicatesByRule(tree, sets, window.Rule());
}
