/*
 * Runs the "Apply Order From" command. ApplyOrderFromCommand first asks for a reference channel
 * file and reads it. It then shows TfrmApplyOrder, whose three check boxes say what the channels
 * take from that list besides its order. The reorder itself runs inside one TListChange whose
 * reach depends on those boxes. A summary of the counts follows. The dialog only holds the boxes,
 * and TakeOver reads them after exec returns.
 */
#include "main/UApplyOrderWindow.h"

#include "channels/UChannels.h"
#include "document/UChannelDocument.h"
#include "document/UChannelTreeModel.h"
#include "settings/USettings.h"
#include "ui/UMessages.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The three boxes start unticked, so a plain OK takes over the order alone.
TfrmApplyOrder::TfrmApplyOrder(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmApplyOrder"));
    setWindowTitle(tr("Apply Order From"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* label =
        new QLabel(tr("The channels take the order of the chosen list; channels it lacks follow "
                      "them, checked.\nAlso take from that list:"),
                   this);
    chbNames = new QCheckBox(tr("&Names (channel name, category and root)"), this);
    chbNames->setObjectName(QStringLiteral("chbNames"));
    chbGroup = new QCheckBox(tr("Channel &group"), this);
    chbGroup->setObjectName(QStringLiteral("chbGroup"));
    chbEPGFlags = new QCheckBox(tr("&EPG flags"), this);
    chbEPGFlags->setObjectName(QStringLiteral("chbEPGFlags"));

    auto* buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(chbNames);
    layout->addWidget(chbGroup);
    layout->addWidget(chbEPGFlags);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Reads the boxes as they stand. The command calls it after exec has returned, while the window
// object still exists.
TTakeOver TfrmApplyOrder::TakeOver() const {
    TTakeOver what;
    what.Names = chbNames->isChecked();
    what.Group = chbGroup->isChecked();
    what.EpgFlags = chbEPGFlags->isChecked();
    return what;
}

void ApplyOrderFromCommand(TChannelDocument& document, QWidget* parent) {
    // An empty list has nothing to reorder, so no file is asked for.
    if (document.Tree().IsEmpty())
        return;
    const QString path = AskOpenFileName(
        parent, TfrmApplyOrder::tr("Apply order from channel list"), Settings().DefaultWorkFolder,
        TfrmApplyOrder::tr("DVBViewer channel list (*.dat)"));
    // An empty path ends the command before anything is read or changed.
    if (path.isEmpty())
        return;
    // Read as plain values: the reference is only looked at, and 100,000 channels of their
    // own cost more to make and free than the pairing.
    const std::vector<TChannel> reference = TChannels::ValuesFromFile(path);

    // The window opens only after the reference has been read. Cancel here drops it with no change
    // made.
    TfrmApplyOrder window(parent);
    if (window.exec() != QDialog::Accepted)
        return;
    // Declared outside the block so the counts outlive the TListChange, which closes at the brace
    // below.
    TApplyOrderResult result;
    {
        const TTakeOver takeOver = window.TakeOver();
        // If any box is ticked, names, group or flags may change too, so the change records
        // Everything. Otherwise the narrower OrderAndFlags reach is enough.
        TListChange change(document, TfrmApplyOrder::tr("Apply Order From"),
                           takeOver.Any() ? TChangeReach::Everything : TChangeReach::OrderAndFlags);
        result = ApplyOrderFrom(document.Tree(), reference, takeOver);
    }
    // Emitted after the block, so the list change has already closed when listeners react. Nothing
    // is emitted when the reorder changed nothing.
    if (result.Changed)
        Q_EMIT document.ChannelsChanged();
    QString summary =
        TfrmApplyOrder::tr("Order applied from %1:\r\nMatched: %2\r\nNew (checked, at "
                           "the end): %3\r\nIn that list but missing here: %4")
            .arg(QDir::toNativeSeparators(path))
            .arg(result.Matched)
            .arg(result.New)
            .arg(result.Missing);
    // The line about audio tracks appears only when at least one track kept its root and category.
    if (result.TracksKeptNames > 0)
        summary += TfrmApplyOrder::tr("\r\nAudio tracks that keep their root and category (their "
                                      "names would not fit beside the new ones): %1")
                       .arg(result.TracksKeptNames);
    ShowInfoMessage(summary);
}
