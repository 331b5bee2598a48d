#pragma once

// One table per process of the distinct values of a kind that many grid cells repeat (names,
// looks): each value is stored once and a cell keeps its 4-byte id. The same value always gets the
// same id; the default value is id 0. Values are never removed, which is what keeps the ids this
// small and their reading free of locks: the set is bounded by the icons, fonts, colours and labels
// the program uses, not by the number of cells.
//
// Interning takes a lock; reading a value by its id does not. The values live in blocks that
// never move once made, and an id reaches a reader only after its value was stored (through the
// lock of Intern and whatever handed the cell over), so a stored value is read without a race.
// Block 0 holds ids 0 .. 255 and block b > 0 the next 256 << (b - 1) ids: the blocks double, and
// 25 of them cover every 32-bit id.
//
// `Key` needs a default value, operator== and a qHash overload.

#include <QHash>
#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <mutex>
#include <utility>

template <typename Key>
class InternTable {
public:
    // The process's table of this kind. Never destroyed: a cell may still be read while other
    // objects are torn down at exit.
    static InternTable& Shared() {
        static InternTable* table = new InternTable;
        return *table;
    }

    quint32 Intern(const Key& key) {
        const std::lock_guard lock(m_mutex);
        const auto found = m_ids.constFind(key);
        if (found != m_ids.cend()) return *found;
        const quint32 id = m_count++;
        const auto [block, offset] = Place(id);
        Key* values = m_blocks[block].load(std::memory_order_relaxed);
        if (!values) {
            values = new Key[BlockSize(block)];
            m_blocks[block].store(values, std::memory_order_release);
        }
        values[offset] = key;
        m_ids.insert(key, id);
        return id;
    }

    const Key& At(quint32 id) const {
        const auto [block, offset] = Place(id);
        return m_blocks[block].load(std::memory_order_acquire)[offset];
    }

private:
    InternTable() {
        m_blocks[0].store(new Key[kFirstBlock], std::memory_order_release);
        m_ids.insert(Key{}, 0);
    }

    static constexpr quint32 kFirstBlock = 256;
    static constexpr int kFirstBlockBits = std::bit_width(kFirstBlock - 1);  // 8
    static constexpr std::size_t kBlocks = 32 - kFirstBlockBits + 1;

    static std::size_t BlockSize(std::size_t block) {
        return block == 0 ? kFirstBlock : kFirstBlock << (block - 1);
    }
    static std::pair<std::size_t, std::size_t> Place(quint32 id) {
        if (id < kFirstBlock) return {0, id};
        const std::size_t block = static_cast<std::size_t>(std::bit_width(id)) - kFirstBlockBits;
        return {block, id - BlockSize(block)};
    }

    std::mutex m_mutex;
    QHash<Key, quint32> m_ids;
    quint32 m_count = 1;  // id 0 is the default value
    std::array<std::atomic<Key*>, kBlocks> m_blocks{};
};
