#pragma once

#include <QByteArray>
#include <QDialog>
#include <QList>

class QButtonGroup;
class QComboBox;
class QLabel;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The "Force CodePage" dialog: channel names in the system's ANSI code page, or in one the user
// names. exec() returns Accepted only when OK stored the choice (OK is enabled by a change), so
// the caller knows when to show every name again.
class TfrmCodePage : public QDialog {
    Q_OBJECT

public:
    explicit TfrmCodePage(QWidget* parent = nullptr);

    // Names of the open list as stored; the window then shows the first of them as they read
    // in the code page chosen, and grows to make room for them.
    void SetPreviewNames(const QList<QByteArray>& names);

Q_SIGNALS:
    // Help or F1: the page to show.
    void HelpRequested(int page);

private:
    void FormShow();
    void ControlChanged();
    // The number box and the list of names follow each other.
    void NameChosen(int index);
    void NumberTyped();
    // The code page the controls choose now, or 0 when the number box holds none.
    int ChosenCodePage() const;
    void UpdatePreview();
    void btnOKClick();
    void btnHelpClick();

    QGroupBox* rgCodePage = nullptr;
    QButtonGroup* FItems = nullptr;
    QRadioButton* rbSystemCodePage = nullptr;
    QRadioButton* rbForcedCodePage = nullptr;
    QLineEdit* edtCodePage = nullptr;
    QComboBox* cbCodePageName = nullptr;
    QLabel* lblPreview = nullptr;
    QList<QByteArray> FPreviewNames;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;
};
