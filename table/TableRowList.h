#pragma once

// The rows of the budget in table order, used like a std::vector<TableRow> (indexing, iteration,
// insert and erase by iterator, push_back). Each row is held on its own, so that inserting or
// erasing in the middle of a long budget moves pointers instead of whole rows: a row has some
// twenty strings and lists, and shifting them made adding a row cost in proportion to the table.
// The pointers are plain ones owned by the list, so that a shift is one block move of memory
// rather than a move of each owning pointer in turn.

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

#include "core/Records.h"

class TableRowList {
    using Slots = std::vector<TableRow*>;

    template <bool IsConst>
    class Iter {
        using Base = std::conditional_t<IsConst, Slots::const_iterator, Slots::iterator>;

    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = TableRow;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<IsConst, const TableRow*, TableRow*>;
        using reference = std::conditional_t<IsConst, const TableRow&, TableRow&>;

        Iter() = default;
        explicit Iter(Base base) : m_base(base) {}
        // A mutable iterator converts to a const one.
        template <bool C = IsConst, typename = std::enable_if_t<C>>
        Iter(const Iter<false>& other) : m_base(other.Base_()) {}

        reference operator*() const { return **m_base; }
        pointer operator->() const { return *m_base; }
        reference operator[](difference_type n) const { return *m_base[n]; }
        Iter& operator++() { return ++m_base, *this; }
        Iter operator++(int) { return Iter(m_base++); }
        Iter& operator--() { return --m_base, *this; }
        Iter operator--(int) { return Iter(m_base--); }
        Iter& operator+=(difference_type n) { return m_base += n, *this; }
        Iter& operator-=(difference_type n) { return m_base -= n, *this; }
        friend Iter operator+(Iter it, difference_type n) { return it += n; }
        friend Iter operator+(difference_type n, Iter it) { return it += n; }
        friend Iter operator-(Iter it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iter& a, const Iter& b) { return a.m_base - b.m_base; }
        friend bool operator==(const Iter& a, const Iter& b) { return a.m_base == b.m_base; }
        friend auto operator<=>(const Iter& a, const Iter& b) { return a.m_base <=> b.m_base; }

        Base Base_() const { return m_base; }

    private:
        Base m_base{};
    };

public:
    using value_type = TableRow;
    using size_type = std::size_t;
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    TableRowList() = default;
    TableRowList(const TableRowList& other) { *this = other; }
    TableRowList& operator=(const TableRowList& other) {
        if (this == &other) return *this;
        TableRowList copy;
        copy.m_slots.reserve(other.m_slots.size());
        for (const TableRow* row : other.m_slots) copy.push_back(*row);
        swap(copy);
        return *this;
    }
    TableRowList(TableRowList&& other) noexcept { swap(other); }
    TableRowList& operator=(TableRowList&& other) noexcept {
        swap(other);
        return *this;
    }
    ~TableRowList() { clear(); }
    void swap(TableRowList& other) noexcept { m_slots.swap(other.m_slots); }

    size_type size() const { return m_slots.size(); }
    bool empty() const { return m_slots.empty(); }
    TableRow& operator[](size_type i) { return *m_slots[i]; }
    const TableRow& operator[](size_type i) const { return *m_slots[i]; }
    TableRow& at(size_type i) { return *m_slots.at(i); }
    const TableRow& at(size_type i) const { return *m_slots.at(i); }
    TableRow& front() { return *m_slots.front(); }
    const TableRow& front() const { return *m_slots.front(); }
    TableRow& back() { return *m_slots.back(); }
    const TableRow& back() const { return *m_slots.back(); }

    iterator begin() { return iterator(m_slots.begin()); }
    iterator end() { return iterator(m_slots.end()); }
    const_iterator begin() const { return const_iterator(m_slots.cbegin()); }
    const_iterator end() const { return const_iterator(m_slots.cend()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    iterator insert(const_iterator pos, TableRow row) {
        auto owned = std::make_unique<TableRow>(std::move(row));
        const auto at = m_slots.insert(pos.Base_(), owned.get());
        owned.release();
        return iterator(at);
    }
    iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
    iterator erase(const_iterator first, const_iterator last) {
        for (auto it = first.Base_(); it != last.Base_(); ++it) delete *it;
        return iterator(m_slots.erase(first.Base_(), last.Base_()));
    }
    void push_back(TableRow row) {
        auto owned = std::make_unique<TableRow>(std::move(row));
        m_slots.push_back(owned.get());
        owned.release();
    }
    void clear() {
        for (TableRow* row : m_slots) delete row;
        m_slots.clear();
    }
    void reserve(size_type n) { m_slots.reserve(n); }

private:
    Slots m_slots;
};
