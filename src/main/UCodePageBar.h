#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// The bar above the channel tree that offers the code page a list's names look written in.
// It only offers: the list and its file stay as they are whatever the user answers.
class TCodePageBar : public QFrame {
    Q_OBJECT

public:
    explicit TCodePageBar(QWidget* parent = nullptr);

    // Shows the offer of the code page (hidden until then).
    void Offer(int codePage);
    int OfferedCodePage() const { return FCodePage; }

Q_SIGNALS:
    // "Use": the offered code page is to be the names' code page.
    void UseRequested(int codePage);
    // "Keep": the user keeps the code page in force for this list.
    void KeepRequested();

private:
    QLabel* lblMessage = nullptr;
    QPushButton* btnUse = nullptr;
    QPushButton* btnKeep = nullptr;
    int FCodePage = 0;
};
