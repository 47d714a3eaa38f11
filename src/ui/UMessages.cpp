/*
 * Shows the program's message boxes and file dialogs, with a switch for running without a screen.
 * When TDialogSeam is installed, every call records its message and takes its answer from queues
 * filled beforehand instead of opening a dialog. Answers are used front first, in the order they
 * were added. An empty queue gives No, OK or an empty name; a missing yes/no answer or file name
 * is also counted. RunGuarded turns thrown errors into error messages. TDialogPrompt hands each
 * call on to the free functions, passing its parent window to the file dialogs.
 */
#include "ui/UMessages.h"

#include "platform/UOrvaneError.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>
#include <deque>

namespace {

// Queued answers for questions, info choices and file or folder names, plus every message recorded
// while installed. Unanswered counts the questions and name requests that met an empty queue;
// choices are not counted.
struct TSeamState {
    bool Installed = false;
    std::deque<bool> Answers;
    std::deque<int> Choices;
    std::deque<QString> FileNames;
    std::vector<TShownMessage> Shown;
    int Unanswered = 0;
};

// A function-local static, built on first use, so every caller shares one state without a global
// constructor order to worry about.
TSeamState& Seam() {
    static TSeamState state;
    return state;
}

// WarningQuestion shares the Warning caption; a value outside the enum falls through to an empty
// caption.
QString CaptionOf(TMessageKind kind) {
    switch (kind) {
    case TMessageKind::Information:
        return QCoreApplication::translate("TMessages", "Information");
    case TMessageKind::Warning:
    case TMessageKind::WarningQuestion:
        return QCoreApplication::translate("TMessages", "Warning");
    case TMessageKind::Error:
        return QCoreApplication::translate("TMessages", "Error");
    case TMessageKind::Confirmation:
        return QCoreApplication::translate("TMessages", "Confirm");
    }
    return QString();
}

// Same grouping as the captions: a question asked as a warning shows the warning icon, not the
// question icon.
QMessageBox::Icon IconOf(TMessageKind kind) {
    switch (kind) {
    case TMessageKind::Information:
        return QMessageBox::Information;
    case TMessageKind::Warning:
    case TMessageKind::WarningQuestion:
        return QMessageBox::Warning;
    case TMessageKind::Error:
        return QMessageBox::Critical;
    case TMessageKind::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Texts use CR LF between lines; the dialog wants plain line feeds.
QString ForDisplay(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

bool ShowBox(TMessageKind kind, const QString& text) {
    const bool question =
        kind == TMessageKind::Confirmation || kind == TMessageKind::WarningQuestion;
    // The text is recorded as given, still with CR LF. Only questions use up a queued answer;
    // plain messages return true.
    if (Seam().Installed) {
        TDialogSeam::Record(kind, text);
        return question ? TDialogSeam::NextAnswer() : true;
    }
    QMessageBox box(IconOf(kind), CaptionOf(kind), ForDisplay(text), QMessageBox::NoButton,
                    nullptr);
    box.setObjectName(QStringLiteral("MessageBox"));
    if (!question) {
        box.addButton(QCoreApplication::translate("TMessages", "OK"), QMessageBox::AcceptRole);
        box.exec();
        return true;
    }
    QPushButton* yes =
        box.addButton(QCoreApplication::translate("TMessages", "&Yes"), QMessageBox::YesRole);
    QPushButton* no =
        box.addButton(QCoreApplication::translate("TMessages", "&No"), QMessageBox::NoRole);
    // Confirmation makes Yes the default button, but a warning question makes No the default, so
    // pressing Enter does not go ahead with a risky step. Escape always means No, so closing the
    // box returns false.
    box.setDefaultButton(kind == TMessageKind::Confirmation ? yes : no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

// The suffix of the filter's first pattern ("CSV file (*.csv)" gives "csv"); "dat", the
// channel lists' own, when the filter names none. A filter whose first kind names files by
// their whole name ("lamedb") gets none: such a file has no suffix, and one added to the
// name the user typed would make the dialog refuse the very file it offers.
QString DefaultSuffixOf(const QString& filter) {
    // Example: "CSV file (*.csv)" gives the pattern list ["*.csv"], and every pattern has a star,
    // so the search below returns "csv". "lamedb (lamedb)" has a pattern without a star and
    // returns an empty suffix. A filter with no parentheses skips this check.
    static const QRegularExpression firstKind(QStringLiteral("\\(([^)]*)\\)"));
    const QRegularExpressionMatch kind = firstKind.match(filter);
    if (kind.hasMatch()) {
        const QStringList patterns = kind.captured(1).split(u' ', Qt::SkipEmptyParts);
        if (std::any_of(patterns.begin(), patterns.end(),
                        [](const QString& p) { return !p.contains(u'*'); }))
            return QString();
    }
    // Takes the first "*.ext" anywhere in the filter. If there is none, the suffix is "dat".
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QStringLiteral("dat");
}

} // namespace

int ShowInfoChoice(const QString& text, const QStringList& furtherButtons) {
    // Under the seam this takes the next queued button number, or 0 (OK) when the queue is empty,
    // and does not count it as unanswered.
    if (Seam().Installed) {
        TDialogSeam::Record(TMessageKind::Information, text);
        return TDialogSeam::NextChoice();
    }
    QMessageBox box(IconOf(TMessageKind::Information), CaptionOf(TMessageKind::Information),
                    ForDisplay(text), QMessageBox::NoButton, nullptr);
    box.setObjectName(QStringLiteral("MessageBox"));
    QPushButton* ok =
        box.addButton(QCoreApplication::translate("TMessages", "OK"), QMessageBox::AcceptRole);
    std::vector<QPushButton*> further;
    for (const QString& caption : furtherButtons)
        further.push_back(box.addButton(caption, QMessageBox::ActionRole));
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
    // Returns 0 for OK or for closing the box, otherwise the 1-based place of the clicked further
    // button: with {"A", "B"}, clicking B returns 2.
    for (size_t i = 0; i < further.size(); ++i) {
        if (box.clickedButton() == further[i])
            return static_cast<int>(i) + 1;
    }
    return 0;
}

void ShowInfoMessage(const QString& text) {
    ShowBox(TMessageKind::Information, text);
}
void ShowWarningMessage(const QString& text) {
    ShowBox(TMessageKind::Warning, text);
}
void ShowErrorMessage(const QString& text) {
    ShowBox(TMessageKind::Error, text);
}
bool AskConfirmation(const QString& text) {
    return ShowBox(TMessageKind::Confirmation, text);
}
bool AskWarningQuestion(const QString& text) {
    return ShowBox(TMessageKind::WarningQuestion, text);
}

QString AskOpenFileName(QWidget* parent, const QString& title, const QString& folder,
                        const QString& filter) {
    // Under the seam the title, folder and filter are ignored; the next queued name is returned as
    // is.
    if (Seam().Installed)
        return TDialogSeam::NextFileName();
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A name typed without an extension means the file of that name of the kind asked for
    // (the channel list of that name), as when saving.
    dialog.setDefaultSuffix(DefaultSuffixOf(filter));
    // Cancelling, or accepting with nothing selected, returns an empty string; callers treat that
    // as no file.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString AskSaveFileName(QWidget* parent, const QString& title, const QString& folder,
                        const QString& filter, const QString& suggestedName) {
    if (Seam().Installed)
        return TDialogSeam::NextFileName();
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The program asks its own overwrite question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // A name typed without a suffix gets the one of the kind of file being saved.
    dialog.setDefaultSuffix(DefaultSuffixOf(filter));
    if (!suggestedName.isEmpty())
        dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString AskFolder(QWidget* parent, const QString& title) {
    // Folders come from the same queue as file names, so tests queue them in the order they are
    // asked for.
    if (Seam().Installed)
        return TDialogSeam::NextFileName();
    return QFileDialog::getExistingDirectory(parent, title, QString(), QFileDialog::ShowDirsOnly);
}

// Exceptions of any other type are not caught and pass on to the caller. Returns false after
// showing the error, so the caller can stop.
bool RunGuarded(const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const EOrvaneError& e) {
        ShowErrorMessage(e.Message());
    } catch (const std::exception& e) {
        ShowErrorMessage(QString::fromUtf8(e.what()));
    }
    return false;
}

// The :: is needed because these members share the free functions' names; without it each call
// would call itself.
void TDialogPrompt::ShowInfoMessage(const QString& text) {
    ::ShowInfoMessage(text);
}
void TDialogPrompt::ShowWarningMessage(const QString& text) {
    ::ShowWarningMessage(text);
}
void TDialogPrompt::ShowErrorMessage(const QString& text) {
    ::ShowErrorMessage(text);
}
bool TDialogPrompt::AskConfirmation(const QString& text) {
    return ::AskConfirmation(text);
}
bool TDialogPrompt::AskWarningQuestion(const QString& text) {
    return ::AskWarningQuestion(text);
}
QString TDialogPrompt::AskOpenFileName(const QString& title, const QString& folder,
                                       const QString& filter) {
    return ::AskOpenFileName(FParent, title, folder, filter);
}
QString TDialogPrompt::AskSaveFileName(const QString& title, const QString& folder,
                                       const QString& filter) {
    return ::AskSaveFileName(FParent, title, folder, filter);
}

// Resets first, so answers or records left over from an earlier run cannot leak into this one.
void TDialogSeam::Install() {
    Seam() = TSeamState();
    Seam().Installed = true;
}

void TDialogSeam::Uninstall() {
    // Assigning a fresh state also clears Installed, so real dialogs come back, and drops anything
    // still queued.
    Seam() = TSeamState();
}
bool TDialogSeam::Installed() {
    return Seam().Installed;
}
void TDialogSeam::AddAnswer(bool yes) {
    Seam().Answers.push_back(yes);
}
void TDialogSeam::AddChoice(int button) {
    Seam().Choices.push_back(button);
}
void TDialogSeam::AddFileName(const QString& fileName) {
    Seam().FileNames.push_back(fileName);
}
const std::vector<TShownMessage>& TDialogSeam::Shown() {
    return Seam().Shown;
}

// Copies only the texts, in the order they were shown, for comparisons that ignore the kind.
QStringList TDialogSeam::ShownTexts() {
    QStringList texts;
    for (const TShownMessage& m : Seam().Shown)
        texts << m.Text;
    return texts;
}

int TDialogSeam::UnansweredQuestions() {
    return Seam().Unanswered;
}
void TDialogSeam::ClearShown() {
    Seam().Shown.clear();
}

// A missing answer counts as No and is counted, so a test can see that a question it did not
// expect was asked.
bool TDialogSeam::NextAnswer() {
    if (Seam().Answers.empty()) {
        ++Seam().Unanswered;
        return false;
    }
    const bool answer = Seam().Answers.front();
    Seam().Answers.pop_front();
    return answer;
}

int TDialogSeam::NextChoice() {
    // Answers OK when the queue is empty.
    if (Seam().Choices.empty())
        return 0;
    const int choice = Seam().Choices.front();
    Seam().Choices.pop_front();
    return choice;
}

QString TDialogSeam::NextFileName() {
    // Acts like a cancelled dialog and counts the request.
    if (Seam().FileNames.empty()) {
        ++Seam().Unanswered;
        return QString();
    }
    QString name = Seam().FileNames.front();
    Seam().FileNames.pop_front();
    return name;
}

void TDialogSeam::Record(TMessageKind kind, const QString& text) {
    Seam().Shown.push_back({kind, text});
}
