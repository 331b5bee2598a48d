#pragma once

// Trees of templates and recent projects as the start page and the chooser show them: flat lists
// whose nodes carry the list index and the path they were made for.

#include <QString>

class CAppData;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

QTreeWidget* MakeListTree(QWidget* parent);
// Appends a root node.
QTreeWidgetItem* AddEntryNode(QTreeWidget* tree, const QString& text, int index, const QString& path);
int EntryNodeIndex(const QTreeWidgetItem* node);  // -1 for no node
QString EntryNodePath(const QTreeWidgetItem* node);
// One node per catalogue entry (its name cut to 15 characters); the node of
// CAppData::m_currentTemplate selected and the tree focused.
void FillSystemTemplateTree(QTreeWidget* tree, const CAppData& data);
// The name a preview caption gives to template `index`: the catalogue name of a system
// template, else the entry's file name.
QString TemplateDisplayName(const CAppData& data, int index);
