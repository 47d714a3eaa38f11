#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QHeaderView;
class QLabel;
class QPoint;
class TChannelTreeModel;
class QStatusBar;
class QWidget;
class TChannelDocument;
class TComparison;
class TMainCommands;
class TWorkspace;

// The commands for the work after a channel scan: comparing the list with the one before,
// ticking by what the comparison found, adding back what the scan lost, sorting the ticked
// channels, replacing text in names and ticking duplicates by a rule. It keeps the
// comparison for the main window, shows its marks in the main tree and its counts in the
// status bar.
class TRescanCommands : public QObject {
    Q_OBJECT

public:
    TRescanCommands(TChannelDocument& document, TWorkspace& workspace, QStatusBar& bar,
                    QWidget* window);
    ~TRescanCommands() override;

    // Runs its commands on the main window's actions.
    void Connect(TMainCommands& commands);

    bool HasComparison() const { return bool(FComparison); }
    const TComparison* Comparison() const { return FComparison.get(); }

    // "Compare With...": the backups first, then any list file.
    void CompareWith();
    // Compares the main tree with the list in the file; label names it in the status bar.
    void CompareWithFile(const QString& path, const QString& label);
    void ClearComparison();
    // "By Comparison...": ticks what the user chooses of New, Changed, Renamed.
    void CheckByComparison();
    // "Add Missing Channels...".
    void AddMissing();
    // "Sort Checked By...".
    void SortChecked();
    // The popup menu of the main tree's header offers the sort by the column's key.
    void ConnectHeader(QHeaderView& header);
    // "Replace in Names...".
    void ReplaceInNames();
Q_SIGNALS:
    // A comparison was made or dropped: the commands that need one follow.
    void ComparisonChanged();
    // Ticks changed outside a change of the list.
    void TicksChanged();

private:
    void ShowCounts();
    void ShowHeaderMenu(QHeaderView& header, const QPoint& pos);
    void SortCheckedBy(int key, bool descending);
    void SetComparison(std::unique_ptr<TComparison> comparison);

    TChannelDocument& FDocument;
    TWorkspace& FWorkspace;
    QWidget* FWindow;
    QLabel* lblComparison = nullptr;
    std::unique_ptr<TComparison> FComparison;
};

// "By Duplicates...": when the tree holds duplicates, asks which of each set to keep and
// ticks the others. Returns how many were ticked: 0 when there are none, -1 when the user
// cancelled.
int CheckDuplicatesWithRule(TChannelTreeModel& tree, QWidget* parent);
