#pragma once

// The auxiliary materials of a budget, gathered for the auxiliary-material list: every selected
// material of every construction row whose quantity is above 0, merged into one entry per name,
// model, brand and price. Needs no grid: the list writes the result, tests check it directly.

#include <QList>
#include <QString>
#include <vector>

#include "core/Records.h"
#include "table/TableRowList.h"

struct AuxGathering {
    // One entry per name, model, brand and price, in the order of first appearance. An entry's
    // `num` is the material's usage times the item's quantity, summed over the budget; its
    // `itemProfit` is the owning item's auxiliary profit at the first occurrence. Its `itemLoss`
    // is the loss of the owning item when every occurrence has the same, otherwise the mean of the
    // items' losses weighted by their usage: (1 + itemLoss) x num is then what the items use, each
    // with its own loss, not the whole usage at the first item's loss.
    QList<MaterialLine> merged;
    // Positions in `merged` of the entries whose class is one of the six list sections, in order.
    std::vector<int> sectioned;
    // A selected material has no class ("" or "请选择"): the list is then shown without sections.
    bool unclassified = false;
};

// The six classes the sectioned list shows: 水工, 电工, 泥工, 木工, 油工 and 辅材.
bool IsAuxSectionClass(const QString& classify);

AuxGathering GatherAuxMaterials(const TableRowList& rows);
