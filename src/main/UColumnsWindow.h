#pragma once

#include "channels/UChannelColumns.h"

#include <QDialog>

#include <vector>

class QListWidget;
class QPushButton;

// "Columns": which values the channel trees show beside the node text, and in which order.
// The ticked entries are the columns, top to bottom.
class TfrmColumns : public QDialog {
    Q_OBJECT

public:
    explicit TfrmColumns(const std::vector<TChannelColumn>& columns, QWidget* parent = nullptr);

    std::vector<TChannelColumn> Columns() const;

private:
    void MoveCurrent(int step);
    void UpdateButtons();

    QListWidget* lbColumns = nullptr;
    QPushButton* btnUp = nullptr;
    QPushButton* btnDown = nullptr;
    QPushButton* btnNone = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};
