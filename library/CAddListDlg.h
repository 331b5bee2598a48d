#pragma once

// The start page: shown in the main client area while no budget is on screen. It lists the system
// templates, the user's own templates (eleven to a page) and the recent projects, previews the
// chosen template (its trades and items, one item's prices and its materials) and starts the
// budget ("下一步"). Its nine project header strings are the project's one header
// (CAppData::m_projectHeader), which the bills show and edit and the project file writer reads.
//
// The rules that need no window (entry names, paging, which file a delete may remove) are in
// library/TemplateEntries.h; this page applies them. Every node of the template and recent trees
// remembers the path it was made for, so a command on a node acts on that path or, when the path
// is no longer listed, does nothing.

#include <QHash>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "core/CAppData.h"
#include "core/ProjectHeaderFields.h"
#include "platform/Messages.h"

class CGrid1;
class CItemDlg;
class CTableDlg;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CAddListDlg : public QWidget, public CMessageTarget {
    Q_OBJECT

public:
    static constexpr int kHeaderFieldCount = kProjectHeaderFieldCount;

    explicit CAddListDlg(QWidget* parent = nullptr, CAppData& data = g_appData);
    ~CAddListDlg() override;

    // Previews template 0, places and shows the page for the main window's client rectangle and
    // fills the template and recent trees. Called when the main window enters the start view.
    void ShowStartPanel(const QRect& clientRect);
    // Only places the page (the main window's resize while the page shows).
    void PlacePage(const QRect& clientRect);
    // Template 0 was replaced on disk while the page shows: the preview follows when it shows it.
    void OnTemplateReplaced();

    // Each of the nine header strings becomes its own label ("项目名称", "项目地址", ...).
    void ResetProjectHeaderLabels();
    // The nine values: a field equal to its label gives an empty string; an empty name gives
    // "新工程".
    QStringList GetProjectHeaderValues() const;
    // Writes the header labels into the bill grids handed over by SetBillGrids.
    void ResetBillHeaderLabels();
    void SetBillGrids(CGrid1* detailBill, CGrid1* auxList, CGrid1* mainList);

    // ---- what the controls do, callable without a mouse ----
    void OnSystemTemplateClicked(QTreeWidgetItem* node);
    void OnOwnTemplateClicked(QTreeWidgetItem* node);
    void OnPreviewNodeClicked(QTreeWidgetItem* node);
    void OnRecentDoubleClicked(QTreeWidgetItem* node);
    // A right-click on a node of the own-template tree (1913) or the recent tree (1912).
    void OnTreeContextMenu(QTreeWidget* tree, QTreeWidgetItem* node, const QPoint& globalPos);
    void OnTreeMenuCommand(unsigned commandId);
    void OnNextPage();
    void OnPreviousPage();
    void OnNextButton();

    MsgResult OnMessage(unsigned msg, MsgWParam wParam, MsgLParam lParam) override;

    // 项目名称, 项目地址, 客户姓名, 居室户型, 建筑面积, 项目编号, 编制人, 联系电话, 编制日期: the
    // project's one header (CAppData::m_projectHeader), which the bills show and edit too.
    QString (&m_headerFields)[kHeaderFieldCount];

    int m_previewItem = 1;
    int m_firstOwnTemplate = kSystemTemplateCount;
    int m_menuEntry = 0;
    QString m_menuPath;  // the path of the node last right-clicked

    // ---- controls ----
    QTreeWidget* SystemTree() const { return m_systemTree; }
    QTreeWidget* OwnTree() const { return m_ownTree; }
    QTreeWidget* RecentTree() const { return m_recentTree; }
    QTreeWidget* PreviewTree() const { return m_previewTree; }
    QLabel* Caption() const { return m_caption; }
    QPushButton* NextPageButton() const { return m_pageDownButton; }
    QPushButton* PreviousPageButton() const { return m_pageUpButton; }
    QPushButton* NextButton() const { return m_nextButton; }
    QPushButton* OpenMoreButton() const { return m_openMoreButton; }
    CGrid1* ItemGrid() const { return m_itemGrid; }
    CGrid1* MaterialGrid() const { return m_materialGrid; }

    // ---- connections to the rest of the program ----
    CMessageTarget* m_mainWindow = nullptr;  // receives WM_SHOW_BUDGET_TABLE
    CItemDlg* m_itemPane = nullptr;          // budget name, category tree, page buttons
    CTableDlg* m_table = nullptr;            // title cell and display flags for the settings
    std::function<int(int kind, int buttons)> m_promptRunner;  // unset: CTipsDlg; returns its result

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void PreviewFirstTemplate();
    bool LoadTemplateEntry(int index);
    void SetCaption(int templateIndex);
    void ShowCaption(const QString& name);
    void RefreshPreview();
    void FillPreviewItemTree();
    void ShowPreviewItem();
    void FillPreviewMaterials();
    void FillTemplateTrees();
    void FillRecentTree();
    void FillOwnTemplateTree();
    void UpdatePaging();
    void PlaceTemplateTrees();
    void RemoveRecentEntry();
    void DeleteOwnTemplate();
    void SaveSettings();
    int RunPrompt(int kind, int buttons);

    CAppData& m_data;
    CGrid1* m_detailBill = nullptr;
    CGrid1* m_auxList = nullptr;
    CGrid1* m_mainList = nullptr;

    QPushButton* m_nextButton;      // 1001 "下一步"
    QPushButton* m_openMoreButton;  // 1268 "打开更多文档"
    QPushButton* m_pageDownButton;  // 1275 next own-template page
    QPushButton* m_pageUpButton;    // 1276 previous own-template page
    QTreeWidget* m_previewTree;     // 1193
    QTreeWidget* m_ownTree;         // 1270
    QTreeWidget* m_recentTree;      // 1272
    QTreeWidget* m_systemTree;      // 1273
    QLabel* m_caption;              // 1274
    CGrid1* m_itemGrid;             // 1269
    CGrid1* m_materialGrid;         // 1211
};
