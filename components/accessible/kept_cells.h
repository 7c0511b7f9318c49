// The cells of a screen reader's table that are kept at once, by row and
// column: a table of two billion rows makes a cell's interface when asked for
// and keeps only the last few (grid_accessible.h).
#pragma once

#include <QAccessible>

#include <algorithm>
#include <array>
#include <cstddef>

// The ids of the last `capacity` cells made. A reader walking the table asks
// for a new cell at every step, so keeping one must cost next to nothing
// beside Qt's own registering: a ring holds the cells oldest first, and an
// open-addressed index of ring places finds a cell in a probe or two. A cell
// let go of leaves a mark in the index, swept away when the marks mount up.
class KeptCells {
public:
    // Far more than any reader holds between two questions.
    static constexpr std::size_t capacity = 1024;

    KeptCells() { sweep(); }

    // The kept cell's id, or 0.
    QAccessible::Id find(int row, int col) const;
    // Keeps a cell just made, not kept before; gives back the id of the
    // oldest cell when it is let go of to make room, otherwise 0.
    QAccessible::Id keep(int row, int col, QAccessible::Id id);
    template <typename Function>
    void forEachId(Function function) const {
        for (std::size_t place = 0; place < std::min(made_, capacity); ++place) function(ring_[place].id);
    }
    void clear() {
        made_ = 0;
        sweep();
    }

private:
    struct Kept {
        qint64 key;
        QAccessible::Id id;
    };
    static constexpr int index_bits = 12;
    static constexpr std::size_t index_size = std::size_t{1} << index_bits;
    static_assert(index_size >= 4 * capacity, "room for every kept cell and as many marks, and empty places");
    static constexpr int empty = -1, let_go = -2;

    static qint64 key_of(int row, int col) { return qint64{row} << 32 | col; }
    static std::size_t home(qint64 key) {
        return static_cast<std::size_t>(static_cast<quint64>(key) * 0x9E3779B97F4A7C15u >> (64 - index_bits));
    }
    void index(int place);
    void sweep();

    std::array<Kept, capacity> ring_{};
    std::array<int, index_size> index_{};  // ring places; empty, or let_go where a cell was
    std::size_t made_ = 0;
    std::size_t let_go_count_ = 0;
};
