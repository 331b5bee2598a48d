#include "grid/GridName.h"

#include <QHash>
#include <array>
#include <atomic>
#include <bit>
#include <memory>
#include <mutex>

namespace {

// The names by id, in blocks that never move once made, so that reading a name takes no lock:
// an id reaches a reader only after its text was stored (through the lock of Intern and whatever
// handed the cell over), and a stored text is never changed. Block 0 holds ids 0 .. 255 and block
// b > 0 the next 256 << (b - 1) ids, so the blocks double and 25 of them cover every 32-bit id.
class NameTable {
public:
    NameTable() { Block(0).store(new QString[kFirstBlock], std::memory_order_release); }

    quint32 Intern(const QString& name) {
        const std::lock_guard lock(m_mutex);
        const auto found = m_ids.constFind(name);
        if (found != m_ids.cend()) return *found;
        const quint32 id = m_count++;
        auto [block, offset] = Place(id);
        QString* texts = Block(block).load(std::memory_order_relaxed);
        if (!texts) {
            texts = new QString[BlockSize(block)];
            Block(block).store(texts, std::memory_order_release);
        }
        texts[offset] = name;
        m_ids.insert(name, id);
        return id;
    }

    const QString& Text(quint32 id) const {
        const auto [block, offset] = Place(id);
        return m_blocks[block].load(std::memory_order_acquire)[offset];
    }

private:
    static constexpr quint32 kFirstBlock = 256;
    static constexpr int kFirstBlockBits = std::bit_width(kFirstBlock - 1);  // 8
    static constexpr size_t kBlocks = 32 - kFirstBlockBits + 1;

    static size_t BlockSize(size_t block) { return block == 0 ? kFirstBlock : kFirstBlock << (block - 1); }
    static std::pair<size_t, size_t> Place(quint32 id) {
        if (id < kFirstBlock) return {0, id};
        const size_t block = static_cast<size_t>(std::bit_width(id)) - kFirstBlockBits;
        return {block, id - BlockSize(block)};
    }
    std::atomic<QString*>& Block(size_t block) { return m_blocks[block]; }

    std::mutex m_mutex;
    QHash<QString, quint32> m_ids;
    quint32 m_count = 1;  // id 0 is the empty name, whose slot stays an empty string
    std::array<std::atomic<QString*>, kBlocks> m_blocks{};
};

// Never destroyed: a cell may still be read while other objects are torn down at exit.
NameTable& Table() {
    static NameTable* table = new NameTable;
    return *table;
}

}  // namespace

const QString& GridName::toString() const { return Table().Text(m_id); }

quint32 GridName::Intern(const QString& name) { return Table().Intern(name); }
