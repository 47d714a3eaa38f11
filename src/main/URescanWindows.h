#pragma once

#include "document/UComparison.h"
#include "document/UDuplicateRule.h"
#include "document/UNameReplace.h"
#include "document/USortChecked.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class TChannelTreeModel;
class TReplacePreviewModel;
class QRadioButton;
class QListWidget;
class QPushButton;
class QTreeWidget;

// Which list to compare with: the backups by what they are, or another file.
class TfrmCompareWith : public QDialog {
    Q_OBJECT

public:
    TfrmCompareWith(const std::vector<TReferenceOffer>& offers, QWidget* parent = nullptr);
    // The chosen backup's index, or -1 when the user asked for another file.
    int Chosen() const { return FChosen; }

private:
    QListWidget* lbReferences = nullptr;
    QPushButton* btnCompare = nullptr;
    QPushButton* btnOtherFile = nullptr;
    QPushButton* btnCancel = nullptr;
    int FChosen = -1;
};

// What "By Comparison" ticks.
class TfrmCheckByComparison : public QDialog {
    Q_OBJECT

public:
    TfrmCheckByComparison(const TComparisonCounts& counts, QWidget* parent = nullptr);
    // The marks chosen (TComparisonMark bits).
    unsigned Marks() const;

private:
    QCheckBox* chbNew = nullptr;
    QCheckBox* chbChanged = nullptr;
    QCheckBox* chbRenamed = nullptr;
    QPushButton* btnOK = nullptr;
};

// The channels of the reference that the list lacks, to tick for adding back.
class TfrmAddMissing : public QDialog {
    Q_OBJECT

public:
    // groups: indexes of comparison's reference groups, in reference order.
    TfrmAddMissing(const TComparison& comparison, const std::vector<int>& groups,
                   QWidget* parent = nullptr);
    // The ticked ones, in reference order.
    std::vector<int> Chosen() const;

private:
    void UpdateButtons();

    QTreeWidget* tvMissing = nullptr;
    QPushButton* btnCheckAll = nullptr;
    QPushButton* btnUncheckAll = nullptr;
    QPushButton* btnOK = nullptr;
    std::vector<int> FGroups;
};

// The key and direction of "Sort Checked By...".
class TfrmSortChecked : public QDialog {
    Q_OBJECT

public:
    TfrmSortChecked(int checkedCount, QWidget* parent = nullptr);
    TSortKey Key() const;
    bool Descending() const;

private:
    QComboBox* cbKey = nullptr;
    QRadioButton* rbAscending = nullptr;
    QRadioButton* rbDescending = nullptr;
    QPushButton* btnOK = nullptr;
};

// "Replace in Names...": the rule, and every change it makes shown before it is made.
class TfrmReplaceNames : public QDialog {
    Q_OBJECT

public:
    TfrmReplaceNames(const TChannelTreeModel& tree, QWidget* parent = nullptr);
    ~TfrmReplaceNames() override;
    TReplaceRule Rule() const;
    // The changes as last shown; what OK applies.
    const TReplacePreview& Preview() const;

private:
    void UpdatePreview();

    const TChannelTreeModel& FTree;
    QLineEdit* edtFind = nullptr;
    QLineEdit* edtReplace = nullptr;
    QCheckBox* chbRegExp = nullptr;
    QCheckBox* chbCaseSensitive = nullptr;
    QComboBox* cbField = nullptr;
    QRadioButton* rbChecked = nullptr;
    QRadioButton* rbAll = nullptr;
    QTableView* tblPreview = nullptr;
    QLabel* lblSummary = nullptr;
    QPushButton* btnOK = nullptr;
    TReplacePreviewModel* FModel = nullptr;
};

// "By Duplicates...": which channel of each set to keep; the others are ticked.
class TfrmCheckDuplicates : public QDialog {
    Q_OBJECT

public:
    TfrmCheckDuplicates(const TDuplicateSets& sets, QWidget* parent = nullptr);
    TKeepRule Rule() const;

private:
    QRadioButton* rbKeepFirst = nullptr;
    QRadioButton* rbKeepHD = nullptr;
    QRadioButton* rbKeepFreeToAir = nullptr;
    QRadioButton* rbKeepMoreTracks = nullptr;
    QLabel* lblCounts = nullptr;
    QPushButton* btnOK = nullptr;
};
