// The main-material list built from a budget made of arbitrary bytes: every number any bit
// pattern (NaN, infinities, huge and negative values), names, models and brands from small sets so
// that materials merge. The build must end, the total must be finite and the list must hold one
// row per distinct material that takes part.
//
// Layout of the input, read until it runs out: a control byte, then what it announces.
//   control & 3 == 0: a new budget row; the next byte says construct (even) or room (odd), then
//                     four floats: quantity, loss, profit (and one spare)
//   otherwise:        a main material of the current row: name, model, brand (one byte each,
//                     taken modulo small sets), bSelect (control bit 2), usage and price floats

#include <QSet>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "bills/MainMaterialList.h"
#include "core/CAppData.h"
#include "grid/CGrid1.h"
#include "tests/fuzz/FuzzApplication.h"

namespace {

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool AtEnd() const { return m_pos >= m_size; }
    uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    // Four bytes taken as a binary32 pattern (any value, NaN and infinities included), widened.
    double Float() {
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits = bits << 8 | Byte();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

QString Pick(uint8_t b, std::initializer_list<const char*> choices) {
    return QString::fromUtf8(choices.begin()[b % choices.size()]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnsureFuzzApplication();
    Reader in(data, size);
    TableRowList rows;
    while (!in.AtEnd() && rows.size() < 2000) {
        const uint8_t control = in.Byte();
        if ((control & 3) == 0 || rows.empty()) {
            TableRow row;
            row.kind = in.Byte() % 2 == 0 ? QStringLiteral("construct") : QStringLiteral("room");
            row.construction.num = in.Float();
            row.construction.loss = in.Float();
            row.construction.profit = in.Float();
            in.Float();
            rows.push_back(std::move(row));
            continue;
        }
        MaterialLine m;
        m.name = Pick(in.Byte(), {"地砖", "橱柜（地柜） 3米起", "橱柜（吊柜） 1.5米起", "", "墙砖",
                                  "橱柜（地柜）3米起"});
        m.model = Pick(in.Byte(), {"", "600×600", "M"});
        m.brand = Pick(in.Byte(), {"", "蓝翔", "B"});
        m.bSelect = (control & 4) ? 0 : 1;
        m.num = in.Float();
        m.price = in.Float();
        rows.back().construction.mainMaterials.push_back(m);
    }

    // The materials that take part, counted by their keys.
    QSet<MaterialKey> keys;
    for (size_t i = 1; i < rows.size(); ++i) {
        const TableRow& row = rows[i];
        if (row.kind != QStringLiteral("construct") || !(row.construction.num > 0)) continue;
        for (const MaterialLine& m : row.construction.mainMaterials)
            if (m.bSelect != 0) keys.insert(MaterialKey::Of(m));
    }

    CAppData appData;
    CGrid1 grid;
    MainMaterialList list(grid, appData, nullptr);
    list.InitMainGrid();
    list.BuildMainMaterialList(rows);
    const int n = static_cast<int>(keys.size());
    if (list.m_mainItemRows != n ||
        grid.GetRows() != MainMaterialList::kHeaderRows + n + MainMaterialList::kFootRows)
        __builtin_trap();
    if (!std::isfinite(list.m_mainTotal)) __builtin_trap();
    appData.m_profitRate = QStringLiteral("12.5");
    list.RefreshMainTotalsForProfit();
    if (!std::isfinite(list.m_mainTotal)) __builtin_trap();
    list.BuildMainMaterialList(rows);
    if (grid.GetRows() != MainMaterialList::kHeaderRows + n + MainMaterialList::kFootRows) __builtin_trap();
    return 0;
}
