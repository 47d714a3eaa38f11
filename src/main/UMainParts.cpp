#include "main/UMain.h"

#include "document/UChannelDocument.h"
#include "document/UChannelFilterModel.h"
#include "document/UChannelTreeModel.h"
#include "icons/UIcons.h"
#include "main/UCodePageBar.h"
#include "main/UMainCommands.h"
#include "main/UStructureTreeView.h"
#include "structure/UStructure.h"
#include "views/UChannelTreeView.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

// The main window's parts: its commands, menus, tool bars, panes and status bar.

namespace {

constexpr int HappyPanelWidth = 20;
constexpr int ToolButtonWidth = 87;
constexpr int ToolButtonHeight = 52;

} // namespace

QAction* TfrmMain::Command(TCommandId id) const {
    return FCommands->Action(id);
}

void TfrmMain::CreateActions() {
    FCommands = new TMainCommands(*this);
    // The tool bar's buttons keep their short captions; the menu names the step.
    Command(cmUndo)->setIconText(tr("Undo"));
    Command(cmRedo)->setIconText(tr("Redo"));
}

void TfrmMain::CreateMenus() {
    FCommands->BuildMenus(*menuBar());

    pmChannels = new QMenu(this);
    pmChannels->setObjectName(QStringLiteral("pmChannels"));
    pmChannels->addActions({Command(cmInsertCheckedBefore), Command(cmInsertCheckedAfter)});
    pmChannels->addSeparator();
    pmChannels->addActions({Command(cmMoveCheckedToTop), Command(cmMoveCheckedToBottom),
                            Command(cmUncheckAll), Command(cmTune), Command(cmEditChannelName),
                            Command(cmExpandTreeView), Command(cmCollapseTreeView),
                            Command(cmToggleBookmark)});
    pmChannels->addSeparator();
    pmChannels->addActions({Command(cmCopyLine), Command(cmDeleteChecked)});

    pmSubChannels = new QMenu(this);
    pmSubChannels->setObjectName(QStringLiteral("pmSubChannels"));
    pmSubChannels->addActions({Command(cmEditChannelName), Command(cmDefaultAudioTrack)});

    pmStructure = new QMenu(this);
    pmStructure->setObjectName(QStringLiteral("pmStructure"));
    pmStructure->addActions({Command(cmExpandTreeView), Command(cmCollapseTreeView)});

    tvChannels->SetPopupMenus(pmChannels, pmSubChannels);
    tvStructure->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tvStructure, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex node = tvStructure->indexAt(pos);
        if (!node.isValid())
            return;
        tvStructure->setCurrentIndex(node);
        pmStructure->popup(tvStructure->viewport()->mapToGlobal(pos));
    });
}

void TfrmMain::CreateToolBar() {
    tbMain = new QToolBar(tr("Commands"), this);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setOrientation(Qt::Vertical);
    tbMain->setMovable(false);
    tbMain->setFloatable(false);
    tbMain->setIconSize(QSize(32, 32));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    addToolBar(Qt::LeftToolBarArea, tbMain);
    for (QAction* a : FCommands->ToolBarActions())
        tbMain->addAction(a);
    // The captions must fit the fixed buttons whole, whatever the user's font: the bar takes
    // the largest size, up to the window's, at which the longest caption fits. Below a size
    // that still reads well (longer captions of a translation) the buttons grow instead.
    QFont font = tbMain->font();
    const auto widest = [this](const QFont& f) {
        const QFontMetrics metrics(f);
        int width = 0;
        for (const QAction* a : tbMain->actions())
            width = qMax(width, metrics.horizontalAdvance(a->iconText()));
        return width;
    };
    const qreal smallest = qMin(font.pointSizeF(), 7.5);
    while (font.pointSizeF() > smallest && widest(font) > ToolButtonWidth - 6)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    tbMain->setFont(font);
    const int buttonWidth = qMax(ToolButtonWidth, widest(font) + 6);
    for (QAction* a : tbMain->actions()) {
        if (QWidget* button = tbMain->widgetForAction(a))
            button->setFixedSize(buttonWidth, ToolButtonHeight);
    }
    tbMain->layout()->setSpacing(0);
    tbMain->layout()->setContentsMargins(0, 0, 0, 0);

    // Undo and Redo sit at the right end of the menu bar: the bar on the left has no room for
    // another row at the window's usual size.
    tbUndo = new QToolBar(tr("Undo"), this);
    tbUndo->setObjectName(QStringLiteral("tbUndo"));
    tbUndo->setMovable(false);
    tbUndo->setFloatable(false);
    tbUndo->setIconSize(QSize(16, 16));
    tbUndo->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tbUndo->addActions({Command(cmUndo), Command(cmRedo)});
    tbUndo->layout()->setContentsMargins(0, 0, 0, 0);
    menuBar()->setCornerWidget(tbUndo, Qt::TopRightCorner);
}

void TfrmMain::CreatePanes() {
    FSplitter = new QSplitter(Qt::Horizontal, this);
    FSplitter->setObjectName(QStringLiteral("Splitter"));
    FSplitter->setChildrenCollapsible(false);
    FSplitter->setOpaqueResize(true);

    // The filter sits above the channel tree only: it narrows that tree and nothing else.
    auto* left = new QWidget(FSplitter);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(2);
    auto* filterRow = new QHBoxLayout;
    filterRow->setContentsMargins(0, 0, 0, 0);
    edtFilter = new QLineEdit(left);
    edtFilter->setObjectName(QStringLiteral("edtFilter"));
    edtFilter->setPlaceholderText(tr("Filter by name, category or root (Ctrl+L)"));
    edtFilter->setAccessibleName(tr("Filter"));
    edtFilter->setClearButtonEnabled(true);
    // The tree keeps the keys when the window opens; Ctrl+L or a click reaches the filter.
    edtFilter->setFocusPolicy(Qt::ClickFocus);
    chbFilterColumns = new QCheckBox(tr("In columns too"), left);
    chbFilterColumns->setObjectName(QStringLiteral("chbFilterColumns"));
    chbFilterColumns->setVisible(false);
    filterRow->addWidget(edtFilter, 1);
    filterRow->addWidget(chbFilterColumns);
    leftColumn->addLayout(filterRow);
    tvChannels = new TChannelTreeView(left);
    leftColumn->addWidget(tvChannels, 1);
    tvChannels->setObjectName(QStringLiteral("tvChannels"));
    FFilterModel = new TChannelFilterModel(FDocument->Tree(), this);
    tvChannels->setModel(FFilterModel);
    tvChannels->SetF12TogglesTick(true);
    tvChannels->setMinimumWidth(MinimumPaneWidth);
    // The selection stays visible when the tree loses the focus.
    QPalette palette = tvChannels->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    tvChannels->setPalette(palette);
    FDocument->Tree().SetDecorationProvider([](int nodeImage, int selectedImage) {
        return QVariant(NodeIcon(nodeImage, selectedImage));
    });

    auto* right = new QWidget(FSplitter);
    right->setMinimumWidth(MinimumPaneWidth);
    auto* layout = new QHBoxLayout(right);
    layout->setContentsMargins(0, 0, 0, 0);
    tvStructure = new TStructureTreeView(right);
    tvStructure->setObjectName(QStringLiteral("tvStructure"));
    tvStructure->setHeaderHidden(true);
    tvStructure->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvStructure->setUniformRowHeights(true);
    FStructureModel = new TStructureModel(*FTheStructure, this);
    FStructureModel->SetDecorationProvider([](int nodeImage, int selectedImage) {
        return QVariant(NodeIcon(nodeImage, selectedImage));
    });
    tvStructure->setModel(FStructureModel);
    reChannelInfo = new QTextEdit(right);
    reChannelInfo->setObjectName(QStringLiteral("reChannelInfo"));
    reChannelInfo->setReadOnly(true);
    reChannelInfo->setLineWrapMode(QTextEdit::NoWrap);
    reChannelInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reChannelInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(tvStructure);
    layout->addWidget(reChannelInfo);

    FSplitter->addWidget(left);
    FSplitter->addWidget(right);
    // A wider window widens the channel tree most: its lines are the longer ones.
    FSplitter->setStretchFactor(0, 2);
    FSplitter->setStretchFactor(1, 1);
    FSplitter->setHandleWidth(6);

    // The code page offer sits above both panes and takes no room while hidden.
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    FCodePageBar = new TCodePageBar(central);
    column->addWidget(FCodePageBar);
    column->addWidget(FSplitter, 1);
    setCentralWidget(central);
}

void TfrmMain::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(true);
    const int widths[4] = {HappyPanelWidth, 100, 200, 100};
    const QString texts[4] = {QString(), tr("Checked: 0"), tr("Shift+Up/Down: Toggle checkboxes"),
                              tr("F1: Help")};
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(texts[i], bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (i == 0)
            panel->setFixedWidth(widths[i]);
        else
            // Never narrower than its first text, which a translation may make longer.
            panel->setMinimumWidth(qMax(widths[i], panel->sizeHint().width()));
        bar->addWidget(panel);
        FStatusPanels[i] = panel;
        if (i == 1) {
            lblChannelCount = new QLabel(tr("Channels: %1").arg(0), bar);
            lblChannelCount->setObjectName(QStringLiteral("lblChannelCount"));
            lblChannelCount->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            lblChannelCount->setMinimumWidth(widths[i]);
            bar->addWidget(lblChannelCount);
        }
    }
    UpdateHappyPanel();
}
