#pragma once

// The open-budget dialog: the recent projects, newest first, of which the selected one is opened
// with "下一步" (or Enter) and a double-clicked one at once, or a project picked from disk with
// "打开本地". Entries whose files are gone leave the recent list when the tree is filled.

#include <QDialog>
#include <QString>

class CAppData;
class ProjectFileCommands;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class COpneFileDlg : public QDialog {
    Q_OBJECT

public:
    // Tree item data role holding an entry's path.
    static constexpr int kPathRole = Qt::UserRole + 1;

    COpneFileDlg(QWidget* parent, CAppData& data, ProjectFileCommands* commands);
    ~COpneFileDlg() override;

    int DoModal() { return exec(); }

    // Lists the recent projects that still exist, newest first, and selects the newest.
    void FillRecentTree();
    // Selects the entry and opens it.
    void OnDblclkRecentTree(QTreeWidgetItem* item);
    // "下一步": opens the selected project.
    void OnBnClickedOpenSelected();
    // "打开本地": opens a project picked in the file dialog.
    void OnBnClickedOpenLocal();

    QTreeWidget* RecentTree() const { return m_tree; }
    QPushButton* OpenSelectedButton() const { return m_openSelected; }
    QPushButton* OpenLocalButton() const { return m_openLocal; }

    // The path of the entry selected in the tree; empty when none is.
    QString m_selectedPath;

private:
    void ShowBudgetTable();

    CAppData& m_data;
    ProjectFileCommands* m_commands;
    QTreeWidget* m_tree;
    QPushButton* m_openSelected;  // 1001
    QPushButton* m_openLocal;     // 1287
    QPushButton* m_openBudget;    // 1286, hidden
};
