#pragma once

#include "ui/UCommandIds.h"

#include <QObject>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QActionGroup;
class QMenuBar;
class QWidget;

// When a command may run. The state it is judged by is counts and flags only, so that the
// enabling timer never walks the list.
enum class TEnabling {
    Always,
    MainHasNodes,
    ActiveHasNodes,
    AnyChecked, // ticked channels in the main tree
    CanSave,    // unsaved changes, and the list is not the viewer's
    CanUndo,
    CanRedo,
    ListOrFile, // channels in the main tree, or a list file to compare with
    ByViewer,   // the viewer's state decides, on the timer's tick
    Compared    // a comparison with another list is in force
};

// The menu of the menu bar a command sits in.
enum class TMenuPlace { None, File, Edit, View, Check, WithChecked, Options, Help };

// One command of the main window: everything but what it does.
struct TCommandRow {
    TCommandId Id;
    const char* Name; // its object name
    const char* Caption;
    std::array<int, 2> Keys; // shortcuts as key combinations; 0 for none
    // "short|long": the tool tip, then the status bar text; one text for both without '|'.
    const char* Hint;
    TEnabling Enabling;
    TMenuPlace Menu;
    bool SeparatorBefore; // in its menu
    int ToolBarPlace;     // 1, 2, ... in the left tool bar; 0 for none
    int CheckGroup;       // 0: plain; -1: checkable alone; n > 0: one of the exclusive group n
    bool Checked;         // checkable ones at start
};

// The commands of the main window, made once from their table: their actions, menus and tool
// bar, what runs on each, and their enabled states. A new command is one row of the table, a
// handler given to Connect, and its test.
class TMainCommands : public QObject {
    Q_OBJECT

public:
    // The actions belong to window, and their shortcuts work anywhere in it.
    explicit TMainCommands(QWidget& window);
    ~TMainCommands() override;

    static const std::vector<TCommandRow>& Table();
    static const TCommandRow& Row(TCommandId id);

    QAction* Action(TCommandId id) const { return FActions[id]; }
    // The menus of the menu bar with their commands, in the table's order and separators.
    void BuildMenus(QMenuBar& bar) const;
    // The commands of the left tool bar, in their places.
    std::vector<QAction*> ToolBarActions() const;
    // What runs when the command is triggered; its errors reach the user as error boxes.
    void Connect(TCommandId id, std::function<void()> body);

    struct TState {
        bool MainHasNodes = false;
        bool ActiveHasNodes = false;
        bool AnyChecked = false;
        bool CanSave = false;
        bool CanUndo = false;
        bool CanRedo = false;
        bool HasListFile = false;
        bool HasComparison = false;
    };
    // Every command's enabled state but those the viewer decides.
    void Update(const TState& state);

private:
    std::array<QAction*, CommandCount> FActions{};
    std::vector<QActionGroup*> FGroups;
};
