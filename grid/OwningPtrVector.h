#pragma once

// A sequence of values each held on its own, copied deeply: inserting or erasing in the middle
// moves pointers (a plain memory move) instead of the values, so that a long sequence of large
// values stays cheap to change anywhere.

#include <cstddef>
#include <memory>
#include <vector>

template <typename T>
class OwningPtrVector {
public:
    OwningPtrVector() = default;
    OwningPtrVector(const OwningPtrVector& other) { *this = other; }
    OwningPtrVector& operator=(const OwningPtrVector& other) {
        if (this == &other) return *this;
        OwningPtrVector copy;
        copy.m_items.reserve(other.size());
        for (const T* item : other.m_items) copy.PushOwned(std::make_unique<T>(*item));
        swap(copy);
        return *this;
    }
    OwningPtrVector(OwningPtrVector&& other) noexcept { swap(other); }
    OwningPtrVector& operator=(OwningPtrVector&& other) noexcept {
        swap(other);
        return *this;
    }
    ~OwningPtrVector() { clear(); }

    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    T& operator[](std::size_t i) { return *m_items[i]; }
    const T& operator[](std::size_t i) const { return *m_items[i]; }

    // `count` copies of `value` before position `pos`.
    void insert(std::size_t pos, std::size_t count, const T& value) {
        std::vector<T*> fresh;
        fresh.reserve(count);
        try {
            for (std::size_t i = 0; i < count; ++i) fresh.push_back(new T(value));
            m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(pos), fresh.begin(), fresh.end());
        } catch (...) {
            for (T* item : fresh) delete item;
            throw;
        }
    }
    // Removes the values at [first, last).
    void erase(std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) delete m_items[i];
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(first),
                      m_items.begin() + static_cast<std::ptrdiff_t>(last));
    }
    void clear() {
        for (T* item : m_items) delete item;
        m_items.clear();
    }
    void swap(OwningPtrVector& other) noexcept { m_items.swap(other.m_items); }

private:
    void PushOwned(std::unique_ptr<T> item) {
        m_items.push_back(item.get());
        item.release();
    }

    std::vector<T*> m_items;
};
