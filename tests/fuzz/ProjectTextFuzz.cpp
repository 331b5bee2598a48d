// A whole project file's text read as the program reads it (project part, head, template index,
// body) and the body applied to a budget without grids. Every row read must be in the budget,
// and the totals must be numbers. Inputs from the generated seed up go through the decoding,
// the body reading and the row making on several cores; the run's end tells how many did.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "app/ProjectFile.h"
#include "core/CAppData.h"
#include "platform/TextFile.h"
#include "table/BudgetTable.h"
#include "table/ProjectBody.h"
#include "tests/fuzz/FuzzApplication.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnsureFuzzApplication();
    static SeveralCoreTally tally({"decoding", "body reading", "row making"});
    tally.Input();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = tally.Run(0, [&] { return DecodeTextBytes(bytes); });
    const QString part = ProjectPartOf(text);
    if (ReadProjectHeadValues(part).size() != 9) __builtin_trap();
    (void)ReadTemplateIndex(part);
    ProjectBody body = tally.Run(1, [&] { return ParseProjectBody(part); });
    if (body.tooLarge) return 0;
    AssignTrades(body, {{"水电", "水电工程"}, {"泥工", "泥工工程"}, {"水电", "水电改造"}});

    static CAppData appData;
    static BudgetTable table(appData);
    appData.m_pendingOperation = 2;
    tally.Run(2, [&] { table.ApplyProjectBody(body); });
    if (table.RowCount() != body.rowCount) __builtin_trap();
    if (!std::isfinite(appData.m_projectTotal) || !std::isfinite(appData.m_buildingArea)) __builtin_trap();
    return 0;
}
