/*
 * Builds the folder dialog, fills its two edits from the settings each time it is shown, and
 * writes them back only on OK. A half-second timer runs only while the dialog is shown and enables
 * Detect while the viewer runs. Detect asks the viewer for its data folder through at most one
 * TActiveObjectCall at a time; its reply or failure ends the call before the edit is filled or an
 * error is shown. Any change to an edit enables OK, and the window's position is restored on show
 * and stored on hide.
 */
#include "viewer/UFolders.h"

#include "platform/UAutomationClient.h"
#include "platform/UOrvaneError.h"
#include "platform/UViewerAutomation.h"
#include "settings/USettings.h"
#include "ui/UMessages.h"
#include "viewer/UViewerEnvironment.h"
#include "viewer/UViewerStartup.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

namespace {

// A flat button that looks and acts like a hyperlink, reachable by keyboard and by name.
QPushButton* MakeLink(const QString& text, const QString& name, QWidget* parent) {
    // Flat, underlined, borderless and coloured from the palette's link role so it reads as a
    // hyperlink; not auto-default, so Enter still goes to OK.
    auto* link = new QPushButton(text, parent);
    link->setObjectName(name);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setAutoDefault(false);
    QFont font = link->font();
    font.setUnderline(true);
    link->setFont(font);
    link->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); border: none; "
                                       "text-align: left; padding: 0px; }"));
    return link;
}

} // namespace

TfrmFolders::TfrmFolders(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFolders"));
    setWindowTitle(tr("Folders"));
    setModal(true);

    auto* lblDVBViewerDataFolder = new QLabel(tr("DVBViewer Data Folder:"), this);
    lblDVBViewerDataFolder->setObjectName(QStringLiteral("lblDVBViewerDataFolder"));
    edtDVBViewerDataFolder = new QLineEdit(this);
    edtDVBViewerDataFolder->setObjectName(QStringLiteral("edtDVBViewerDataFolder"));
    // Read-only: this folder comes only from the settings or from Detect, never from typing.
    edtDVBViewerDataFolder->setReadOnly(true);
    edtDVBViewerDataFolder->setMinimumWidth(360);
    lblDVBViewerDataFolder->setBuddy(edtDVBViewerDataFolder);
    btnDetect = new QPushButton(tr("&Detect"), this);
    btnDetect->setObjectName(QStringLiteral("btnDetect"));
    // Stays disabled until a timer tick finds the viewer running.
    btnDetect->setEnabled(false);
    btnDetect->setAutoDefault(false);

    auto* lblDefaultWorkFolder = new QLabel(tr("Default &work folder"), this);
    lblDefaultWorkFolder->setObjectName(QStringLiteral("lblDefaultWorkFolder"));
    edtDefaultWorkFolder = new QLineEdit(this);
    edtDefaultWorkFolder->setObjectName(QStringLiteral("edtDefaultWorkFolder"));
    lblDefaultWorkFolder->setBuddy(edtDefaultWorkFolder);
    btnBrowse = new QPushButton(tr("&Browse"), this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setAutoDefault(false);

    llDataFolder = MakeLink(tr("Orvane Data Folder"), QStringLiteral("llDataFolder"), this);
    llDVBViewerDataFolder =
        MakeLink(tr("DVBVBiewer  Data Folder"), QStringLiteral("llDVBViewerDataFolder"), this);

    auto* buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // OK is the default button, and every other button is set not to be auto-default, so Enter
    // accepts whatever has the focus.
    btnOK->setDefault(true);
    btnCancel = buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(lblDVBViewerDataFolder, 0, 0, 1, 2);
    grid->addWidget(edtDVBViewerDataFolder, 1, 0);
    grid->addWidget(btnDetect, 1, 1);
    grid->addWidget(lblDefaultWorkFolder, 2, 0, 1, 2);
    grid->addWidget(edtDefaultWorkFolder, 3, 0);
    grid->addWidget(btnBrowse, 3, 1);

    auto* links = new QHBoxLayout;
    links->addWidget(llDataFolder);
    links->addSpacing(24);
    links->addWidget(llDVBViewerDataFolder);
    links->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(links);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    // Fixed border: the window keeps the size its contents need.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    tiDetect = new QTimer(this);
    tiDetect->setObjectName(QStringLiteral("tiDetect"));
    // Polls every 500 ms; showEvent starts it and hideEvent stops it.
    tiDetect->setInterval(500);

    connect(btnDetect, &QPushButton::clicked, this, &TfrmFolders::btnDetectClick);
    connect(btnBrowse, &QPushButton::clicked, this, &TfrmFolders::btnBrowseClick);
    // Accepting goes through btnOKClick, which stores both edits before accept(); Cancel only
    // rejects and stores nothing.
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmFolders::btnOKClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(llDataFolder, &QPushButton::clicked, this, [] { OpenProgramDataFolder(); });
    connect(llDVBViewerDataFolder, &QPushButton::clicked, this, [] { OpenViewerDataFolder(); });
    // Any text change, typed, browsed or detected, enables OK.
    connect(edtDVBViewerDataFolder, &QLineEdit::textChanged, this, &TfrmFolders::EditChanged);
    connect(edtDefaultWorkFolder, &QLineEdit::textChanged, this, &TfrmFolders::EditChanged);
    connect(tiDetect, &QTimer::timeout, this, &TfrmFolders::tiDetectTimer);
}

void TfrmFolders::showEvent(QShowEvent* event) {
    // Only the dialog's own show reloads the settings; a spontaneous show from the window system,
    // such as a restore, keeps what the user has changed.
    if (!event->spontaneous()) {
        FPlace.Restore(*this);
        edtDVBViewerDataFolder->setText(Settings().DVBViewerDataFolder);
        edtDefaultWorkFolder->setText(Settings().DefaultWorkFolder);
        // After the filling, which counts as a change.
        btnOK->setEnabled(false);
        btnBrowse->setFocus();
        tiDetect->start();
    }
    QDialog::showEvent(event);
}

void TfrmFolders::hideEvent(QHideEvent* event) {
    if (!event->spontaneous()) {
        // Stopped first, so no tick runs while the dialog is hidden; the position is then stored.
        tiDetect->stop();
        FPlace.Store(*this);
    }
    QDialog::hideEvent(event);
}

void TfrmFolders::EditChanged() {
    btnOK->setEnabled(true);
}

void TfrmFolders::btnDetectClick() {
    // A call is still waiting for the viewer; it alone will fill the edit.
    if (FDetectCall)
        return;
    // Not running: the viewer has no folder to tell.
    if (!IsViewerRunning()) {
        // Clearing the edit counts as a change, so OK can store an empty viewer folder.
        edtDVBViewerDataFolder->setText(QString());
        return;
    }
    // Listed as running but not registered for connection: treated as not running.
    if (!ActiveObjectRegistration(QString::fromUtf16(ViewerClassID))) {
        ShowErrorMessage(tr("DVBViewer is not running."));
        return;
    }
    // The window goes on while the viewer answers (or fails to); further clicks meanwhile
    // ask nothing more. The button keeps its state: disabled, it would pass the focus on to
    // the work folder edit with all its text selected, for the next key to replace.
    FDetectCall = new TActiveObjectCall(QString::fromUtf16(ViewerClassID), DataFolderRequest(),
                                        AutomationTimeoutMs, this);
    connect(FDetectCall, &TActiveObjectCall::Replied, this, [this](const QByteArray& line) {
        // The call is ended first, so Detect can ask again even when parsing the reply raises.
        EndDetect();
        try {
            edtDVBViewerDataFolder->setText(ParseDataFolderReply(line));
        } catch (const EAutomationError& e) {
            ShowErrorMessage(e.Message());
        }
    });
    connect(FDetectCall, &TActiveObjectCall::Failed, this, [this](const QString& message) {
        EndDetect();
        ShowErrorMessage(message);
    });
    FDetectCall->Start();
}

void TfrmFolders::EndDetect() {
    // deleteLater, since this runs inside the call's own signal and an immediate delete would
    // destroy the sender while it emits; clearing the pointer is what lets Detect start a new
    // call.
    FDetectCall->deleteLater();
    FDetectCall = nullptr;
}

bool TfrmFolders::Detecting() const {
    return FDetectCall != nullptr;
}

void TfrmFolders::btnBrowseClick() {
    // An empty answer means the picker was cancelled, and the edit keeps its text.
    const QString folder = AskFolder(this, tr("Select Default Work Folder"));
    if (!folder.isEmpty())
        edtDefaultWorkFolder->setText(folder);
}

void TfrmFolders::btnOKClick() {
    Settings().DVBViewerDataFolder = edtDVBViewerDataFolder->text();
    Settings().DefaultWorkFolder = edtDefaultWorkFolder->text();
    accept();
}

void TfrmFolders::tiDetectTimer() {
    // The running test may raise; a window's timer must not take the dialog down with it.
    bool running = false;
    // RunGuarded shows any error in a box and returns; running then stays false, so Detect is
    // disabled.
    RunGuarded([&running] { running = IsViewerRunning(); });
    btnDetect->setEnabled(running);
}
