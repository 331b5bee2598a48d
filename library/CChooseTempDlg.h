#pragma once

// The template chooser: a modal dialog listing the system templates and the recent projects; a
// click loads the template or the project's template, "下一步" starts the budget. Each run starts
// at the default template and a new, unsaved project.

#include <QDialog>

#include "core/CAppData.h"

class CItemDlg;
class CTableDlg;
class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CChooseTempDlg : public QDialog {
    Q_OBJECT

public:
    explicit CChooseTempDlg(QWidget* parent = nullptr, CAppData& data = g_appData);
    ~CChooseTempDlg() override;

    // Runs the chooser modally; IDOK through "下一步". With m_modalHook set, the hook runs in
    // place of the modal loop (the dialog is set up as for a real run) and its result is returned.
    int DoModal();

    // ---- what the controls do, callable without a mouse ----
    void OnSystemTemplateClicked(QTreeWidgetItem* node);
    void OnRecentClicked(QTreeWidgetItem* node);
    void OnNextButton();
    void OnCheckToggled(bool checked);

    QTreeWidget* SystemTree() const { return m_systemTree; }
    QTreeWidget* RecentTree() const { return m_recentTree; }
    QPushButton* NextButton() const { return m_nextButton; }
    QCheckBox* DontAskCheck() const { return m_dontAskCheck; }

    // ---- connections to the rest of the program ----
    CItemDlg* m_itemPane = nullptr;  // budget name and category tree
    CTableDlg* m_table = nullptr;    // the title cell of the budget table
    std::function<int(CChooseTempDlg&)> m_modalHook;  // tests drive the open dialog through it

private:
    void OnInitDialog();
    void FillRecentTree();
    void ResetToDefaultTemplate(int templateIndex);
    void ShowBudgetTable();

    CAppData& m_data;
    QTreeWidget* m_systemTree;    // 1273
    QTreeWidget* m_recentTree;    // 1272
    QPushButton* m_nextButton;    // 1001 "下一步"
    QCheckBox* m_dontAskCheck;    // 1284 "打开软件不再提示"
    QLabel* m_tipsText;           // 1285, hidden
    QPushButton* m_goButton;      // 1286, hidden
};
