/*
 * Merges the budget's auxiliary materials in one pass over the rows, followed by a short closing
 * pass. Each selected material is reduced to a hash key, and the hash gives its position in the
 * merged list. Two vectors run parallel to that list and collect the usage with loss and whether
 * the losses differ. The averaged loss needs complete sums, so it is written only after the last
 * row is read.
 */
#include "bills/AuxMaterialGathering.h"

#include <QHash>
#include <cstring>
#include <vector>

namespace {

// Name, model, brand and price: materials that agree in all four are one entry.
struct MergeKey {
    QString name;
    QString model;
    QString brand;
    quint64 priceBits;
    bool operator==(const MergeKey&) const = default;
};

// Equal keys must hash alike for QHash to find them, so this must use no field that the comparison
// ignores.
size_t qHash(const MergeKey& key, size_t seed) {
    return qHashMulti(seed, key.name, key.model, key.brand, key.priceBits);
}

MergeKey KeyOf(const MaterialLine& m) {
    // Prices are compared as numbers: 0 and -0 are the same price.
    const double price = m.price == 0.0 ? 0.0 : m.price;
    quint64 bits = 0;
    // The key compares bits, and 0 and -0 differ in the sign bit; that is why the sign was dropped
    // first.
    std::memcpy(&bits, &price, sizeof bits);
    return {m.name, m.model, m.brand, bits};
}

bool IsUnclassified(const QString& classify) { return classify.isEmpty() || classify == u"请选择"; }

}  // namespace

bool IsAuxSectionClass(const QString& classify) {
    static const QString kSections[] = {QStringLiteral("水工"), QStringLiteral("电工"), QStringLiteral("泥工"),
                                        QStringLiteral("木工"), QStringLiteral("油工"), QStringLiteral("辅材")};
    for (const QString& section : kSections) {
        if (classify == section) return true;
    }
    return false;
}

AuxGathering GatherAuxMaterials(const TableRowList& rows) {
    AuxGathering result;
    QHash<MergeKey, qsizetype> entries;
    // By entry: the usage with each item's own loss, and whether the losses differ.
    std::vector<double> withLoss;
    std::vector<bool> mixedLoss;
    for (const TableRow& row : rows) {
        const ConstructionItem& item = row.construction;
        // Written as a negation so that a NaN quantity is turned away too; it would spoil every
        // sum it entered.
        if (row.kind != u"construct" || !(item.num > 0)) continue;
        for (const MaterialLine& source : item.auxiliaryMaterials) {
            if (source.bSelect == 0) continue;
            // Set before the merge because the class is not part of the key: an unclassified
            // duplicate of a classified material still counts.
            if (IsUnclassified(source.classify)) result.unclassified = true;
            const double usage = source.num * item.num;
            const MergeKey key = KeyOf(source);
            const auto found = entries.constFind(key);
            if (found != entries.constEnd()) {
                const auto entry = static_cast<size_t>(*found);
                result.merged[*found].num += usage;
                // Usages of 10 at loss 0.05 and 30 at loss 0.1 give num 40 and withLoss 10.5 + 33
                // = 43.5.
                withLoss[entry] += usage * (1.0 + item.loss);
                // Until the closing pass itemLoss holds the first occurrence's loss, so one
                // differing value marks the entry for good.
                if (item.loss != result.merged[*found].itemLoss) mixedLoss[entry] = true;
                continue;
            }
            MaterialLine m = source;
            m.itemLoss = item.loss;
            m.itemProfit = item.auxprofit;
            m.num = usage;
            // The size before the append is the position the material is about to get. The section
            // index below relies on the same order, and each vector must grow by one here to stay
            // parallel.
            entries.insert(key, result.merged.size());
            if (IsAuxSectionClass(m.classify)) result.sectioned.push_back(static_cast<int>(result.merged.size()));
            withLoss.push_back(usage * (1.0 + item.loss));
            mixedLoss.push_back(false);
            result.merged.push_back(std::move(m));
        }
    }
    for (size_t k = 0; k < mixedLoss.size(); ++k) {
        MaterialLine& m = result.merged[static_cast<qsizetype>(k)];
        // In the example above, 43.5 / 40 - 1 = 0.0875. Entries with equal losses keep their exact
        // value, and a usage of 0 is never a divisor.
        if (mixedLoss[k] && m.num != 0) m.itemLoss = withLoss[k] / m.num - 1.0;
    }
    return result;
}
