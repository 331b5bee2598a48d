// The template item editor's model driven by random edits: any text in any cell of either grid,
// clicks on any cell, menu commands, clicks on tree nodes, stores, OK, refreshes and reopenings,
// with prompts answered either way. After every step the material rows and their entries must be
// in step and the edited index must name an item or the end of the list; the sanitizers catch
// any read out of range.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/CAppData.h"
#include "grid/GridModel.h"
#include "library/TemplateEditorGrid.h"
#include "library/TemplateItemEditor.h"
#include "library/TemplateItemGrids.h"
#include "platform/Notice.h"
#include "prompts/PromptResult.h"

namespace {

// Turns the fuzzer's bytes into choices, one byte per number. Past the end Byte gives 0, so a step
// begun on the last bytes still completes, with zeros. The bytes are not copied and must outlive
// the object.
class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool More() const { return m_pos < m_size; }
    int Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    // Both ends are included: Int(-1, 8) has ten values, and a byte of 23 gives -1 + 3 = 2. One
    // byte feeds the choice, so in a range wider than 256 values the upper ones are out of reach.
    int Int(int lo, int hi) { return lo + Byte() % (hi - lo + 1); }
    QString Text() {
        // Names that reach the interesting paths, or raw bytes.
        static const char* const words[] = {"",     "  ",   "自定义", "自定义项目", "添加定额", "添加工程类",
                                            "油漆", "水电", "墙面",   "顶面",       "150",      "-5",
                                            "12.5", "¥3",   "nan",    "1e30",       "种类7",    "主材"};
        // Below 128 the byte picks one of the 18 words, so 20 gives entry 2, "自定义". From 128 on it
        // gives the length of a raw text, at most 11 bytes: 130 asks for 130 % 12 = 10.
        const int n = Byte();
        if (n < 128) return QString::fromUtf8(words[n % (sizeof(words) / sizeof(words[0]))]);
        QByteArray bytes;
        for (int i = 0, len = n % 12; i < len && More(); ++i) bytes.append(char(Byte()));
        return QString::fromUtf8(bytes);
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

MaterialLine Line(const char* name, const char* classify, double price, int selected) {
    MaterialLine m;
    m.name = QString::fromUtf8(name);
    m.classify = QString::fromUtf8(classify);
    m.price = price;
    m.num = 2;
    m.bSelect = selected;
    return m;
}

// Six of the seven items share the kind 油漆, three of them with names that begin with 自定义, and the
// 水电 item stands between them, so the items of one kind are not neighbours in the list.
QList<LibraryItem> Library() {
    QList<LibraryItem> items;
    const char* const rows[][2] = {{"油漆", "墙面"},      {"油漆", "顶面"}, {"油漆", "自定义"},
                                   {"油漆", "自定义2"},   {"水电", "开槽"}, {"油漆", "踢脚"},
                                   {"油漆", "自定义项目"}};
    for (const auto& row : rows) {
        LibraryItem item;
        item.projectName = item.kind = QString::fromUtf8(row[0]);
        item.name = QString::fromUtf8(row[1]);
        item.laborprofit = 0.1;
        item.mainMaterials = {Line("乳胶漆", "主材", 10, 1)};
        item.auxiliaryMaterials = {Line("腻子", "辅材", 3, 1), Line("砂纸", "电工", 1, 0)};
        items.append(item);
    }
    return items;
}

// Aborts in every build type, unlike assert, which NDEBUG removes; the fuzzer reports the abort as
// a crash and keeps the input.
void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckInStep(const TemplateItemEditor& editor, const CAppData& data, const GridModel& materials) {
    const int entries = int(editor.m_shownMaterials.size());
    // An index equal to the size is allowed: it stands for the end of the list, not for an item.
    Check(editor.m_editIndex >= 0 && editor.m_editIndex <= data.m_editLibraryItems.size());
    Check(materials.rows() >= kMaterialGridLastRow + 1);
    // While the rows are stale they may disagree with the entries, so just the two checks above
    // hold in that state.
    if (editor.MaterialsStale()) return;  // refilled before the next look at the rows
    // With three entries the grid needs at least five rows, and from row 5 down column 2 must be
    // blank; text left there would be a row without an entry.
    Check(entries + 2 <= materials.rows());
    for (int r = entries + 2; r < materials.rows(); ++r) Check(materials.text(r, 2).trimmed().isEmpty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    // Being static, the handler is installed on the first input and serves all later ones; it
    // drops the notices so that none interrupts the run.
    static const NoticeHandler quiet = SetNoticeHandler([](const QString&, const QString&) {});
    (void)quiet;
    Input in(bytes, size);
    CAppData data;
    data.m_libraryItems = Library();
    data.m_editorFromTable = in.Int(0, 3) == 0 ? 1 : 0;
    // The library has items 0 to 6, so -1, 7 and 8 open the editor with a selection that names no
    // item.
    data.m_selectedLibraryItem = in.Int(-1, 8);
    GridModel items(6, 6);
    GridModel materials(kMaterialGridLastRow + 1, kMaterialGridColumns);
    TemplateEditorModelGrid itemCells(items);
    TemplateEditorModelGrid materialCells(materials);
    TemplateItemEditor editor(data, itemCells, materialCells);
    int answer = IDOK;
    // The answer is captured by reference, so a change made by the default step below applies to
    // every later prompt.
    editor.m_prompt = [&](int, int) { return answer; };
    editor.m_dataHost = [] { return QStringLiteral("127.0.0.1"); };
    editor.Open();
    // Each step takes at least one byte, so the loop ends with the input; the cap keeps long
    // inputs quick.
    for (int steps = 0; in.More() && steps < 200; ++steps) {
        switch (in.Int(0, 10)) {
            case 0: {
                // The item grid starts as 6 x 6, so 6 is one past its last row or column.
                const int row = in.Int(0, 6), col = in.Int(0, 6);
                items.setText(row, col, in.Text());
                editor.OnItemGridCellEdited(row, col);
                break;
            }
            case 1: {
                // The range follows the current row count, because earlier steps may have changed
                // it, and reaches two rows and one column past the end.
                const int row = in.Int(0, materials.rows() + 1), col = in.Int(0, kMaterialGridColumns);
                materials.setText(row, col, in.Text());
                editor.OnMaterialGridCellEdited(row, col);
                break;
            }
            case 2:
                editor.OnMaterialGridClick(in.Int(0, materials.rows() + 1), in.Int(0, kMaterialGridColumns));
                break;
            case 3:
                editor.OnMaterialMenuCommand(in.Int(0, 2) == 0 ? 1912u : in.Int(0, 1) ? 1917u : 5u);
                break;
            case 4:
            case 5: {
                const auto& nodes = editor.TreeNodes();
                const int pick = in.Int(0, 255);
                // A pick beyond the nodes is passed on as a raw handle, which may match no node:
                // with five nodes, 3 gives the id of nodes[3] and 9 the handle 9. The id is copied
                // before the click, which may change the list.
                const TreeItemHandle id = pick < nodes.size() ? nodes[pick].id : TreeItemHandle(pick);
                // The same byte chooses the button: odd picks click, even ones right-click.
                if (pick % 2)
                    editor.ClickNode(id);
                else
                    editor.RightClickNode(id);
                break;
            }
            case 6:
                editor.StoreEditedItem();
                break;
            case 7:
                editor.Accept();
                break;
            case 8:
                editor.OnRefresh(in.Int(0, 2));
                break;
            case 9:
                // Earlier steps may have changed the library, so the bounds come from its present
                // size, with one value before the first item and two after the last.
                data.m_selectedLibraryItem = in.Int(-1, int(data.m_libraryItems.size()) + 1);
                editor.Open();
                break;
            default:
                answer = in.Int(0, 1) ? IDOK : IDCANCEL;
                break;
        }
        CheckInStep(editor, data, materials);
    }
    return 0;
}
