/*
 * Builds flat trees whose nodes carry a list index and a path in item data, so a click can be
 * resolved without relying on the shown text. FillSystemTemplateTree creates its nodes through
 * AddEntryNode, and the two EntryNode readers fetch the same roles back. The catalogue and file
 * lists in CAppData are matched by position.
 */
#include "library/TemplateTrees.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "core/CAppData.h"
#include "library/TemplateEntries.h"

namespace {
constexpr int kIndexRole = Qt::UserRole;
constexpr int kPathRole = Qt::UserRole + 2;
}  // namespace

QTreeWidget* MakeListTree(QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->header()->setStretchLastSection(true);
    tree->setTextElideMode(Qt::ElideNone);  // the padding blanks would turn every name into "…"
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return tree;
}

QTreeWidgetItem* AddEntryNode(QTreeWidget* tree, const QString& text, int index, const QString& path) {
    auto* node = new QTreeWidgetItem(tree, QStringList{text});
    node->setData(0, kIndexRole, index);
    node->setData(0, kPathRole, path);
    return node;
}

int EntryNodeIndex(const QTreeWidgetItem* node) { return node ? node->data(0, kIndexRole).toInt() : -1; }

QString EntryNodePath(const QTreeWidgetItem* node) { return node ? node->data(0, kPathRole).toString() : QString(); }

void FillSystemTemplateTree(QTreeWidget* tree, const CAppData& data) {
    tree->clear();
    for (qsizetype i = 0; i < data.m_templateCatalog.size(); ++i) {
        // The file list may be shorter than the catalogue; such entries still get a node, with an
        // empty path.
        const QString path = i < data.m_templateFiles.size() ? data.m_templateFiles[i] : QString();
        QTreeWidgetItem* node = AddEntryNode(tree, CutNodeName(data.m_templateCatalog[i].name), int(i), path);
        if (i == data.m_currentTemplate) {
            tree->setCurrentItem(node);
            tree->setFocus();
        }
    }
}

QString TemplateDisplayName(const CAppData& data, int index) {
    // A system index beyond the loaded catalogue falls through to the file list, and an index
    // outside both gives an empty name.
    if (index >= 0 && index < kSystemTemplateCount && index < data.m_templateCatalog.size())
        return data.m_templateCatalog[index].name;
    return index >= 0 && index < data.m_templateFiles.size() ? TemplateEntryName(data.m_templateFiles[index])
                                                             : QString();
}
