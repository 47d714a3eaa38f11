#pragma once

#include <QDialog>
#include <QString>

class QFormLayout;
class QPushButton;

// The few choices of an import or export (a root, a server, a title, a font size, what to
// take over), asked before it runs. The command that opens it lays out what it needs and
// reads the values after exec().
class TfrmExchangeOptions : public QDialog {
    Q_OBJECT

public:
    TfrmExchangeOptions(const QString& caption, QWidget* parent);

    // Controls named edtXxx, chbXxx: the name is the object name tests find them by.
    void AddText(const char* name, const QString& label, const QString& value);
    void AddCheck(const char* name, const QString& label, bool checked, bool enabled = true);
    void AddNumber(const char* name, const QString& label, int minimum, int maximum, int value);

    QString Text(const char* name) const;
    bool IsChecked(const char* name) const;
    int Number(const char* name) const;

private:
    // A row for the field, which comes before the buttons in the order of the keys: the first
    // field, not OK, takes what the user types when the window opens.
    void AddRow(const QString& label, QWidget* field);

    QFormLayout* FForm;
    QPushButton* FOK;
    QPushButton* FCancel;
};
