#pragma once

// The template item editor: a modal dialog with the tree of categories and items of a working
// copy of the library on the left, the parameters of one item (grid 1210) and its materials
// (grid 1211) on the right. What the editor does lives in TemplateItemEditor; this class lays out
// the controls, turns their events into the model's calls, mirrors the model's node list into the
// tree and shows menus, prompts and the goods page.
//
// The caller sets CAppData::m_selectedLibraryItem (the list's size asks for a new category) and,
// from the table page, CAppData::m_editorFromTable before constructing it. OK stores the shown
// item, has the table page bring its rows in line (WM_TABLE_SYNC_LIBRARY 1, sent and waited for),
// writes the list back and refills the item pane; Cancel writes nothing back.

#include <QDialog>
#include <QUrl>
#include <functional>
#include <memory>

#include "core/CAppData.h"
#include "library/TemplateItemEditor.h"
#include "platform/Messages.h"

class CGrid1;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TemplateEditorGrid;

class CEditTempItemDlg : public QDialog, public CMessageTarget {
    Q_OBJECT

public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 515;

    // `tablePage` receives WM_TABLE_SYNC_LIBRARY on OK; `refillPane` refills the item pane's tree.
    CEditTempItemDlg(QWidget* parent = nullptr, CAppData& data = g_appData,
                     CMessageTarget* tablePage = nullptr, std::function<void()> refillPane = {});
    ~CEditTempItemDlg() override;

    // IDOK after OK, IDCANCEL after Cancel.
    int DoModal();

    MsgResult OnMessage(unsigned msg, MsgWParam wParam, MsgLParam lParam) override;

    // ---- handlers, callable without a mouse ----
    void OnNMClickItemTree(QTreeWidgetItem* node);
    void OnNMRClickItemTree(QTreeWidgetItem* node);
    void OnItemGridCellEdited(int row, int col);
    void OnMaterialGridCellEdited(int row, int col);
    void OnMaterialGridClick();
    void OnBnClickedOk();

    // ---- controls ----
    QTreeWidget* ItemTree() const { return m_itemTree; }
    CGrid1* ItemGrid() const { return m_itemGrid; }
    CGrid1* MaterialGrid() const { return m_materialGrid; }
    QPushButton* OkButton() const { return m_okButton; }
    QPushButton* CancelButton() const { return m_cancelButton; }
    QTreeWidgetItem* TreeNode(TreeItemHandle id) const;
    TemplateItemEditor& Editor() { return *m_editor; }

    // Test seams: prompts (unset: CTipsDlg) and the shell's opening of an address.
    std::function<int(int kind, int buttons)> m_promptRunner;
    std::function<void(const QUrl&)> m_openUrl;

private:
    void OnInitDialog();
    void CreateControls();
    void SkinControls();
    void FitItemGrid();
    void SyncTree();
    void ShowKindMenu(unsigned checkedCommand);
    int RunPrompt(int kind, int buttons);

    CAppData& m_data;
    CMessageTarget* m_tablePage;
    std::function<void()> m_refillPane;

    QTreeWidget* m_itemTree;        // 1193
    CGrid1* m_itemGrid;             // 1210
    CGrid1* m_materialGrid;         // 1211
    QPushButton* m_okButton;        // 1
    QPushButton* m_cancelButton;    // 2
    QLabel* m_title;                // 1279
    QPushButton* m_tempNameButton;  // 1212
    QPushButton* m_infoButton;      // 1283
    std::unique_ptr<TemplateEditorGrid> m_itemCells;
    std::unique_ptr<TemplateEditorGrid> m_materialCells;
    std::unique_ptr<TemplateItemEditor> m_editor;
    int m_shownTreeRevision = -1;
};

// Runs the editor modally over `parent`; true after OK. The item pane and the table page hook it
// in (CItemDlg::m_itemEditor, CTableDlg::m_itemEditor).
bool RunTemplateItemEditor(QWidget* parent, CAppData& data, CMessageTarget* tablePage,
                           std::function<void()> refillPane);
