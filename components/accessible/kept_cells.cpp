// The cells of a screen reader's table that are kept at once (kept_cells.h).
#include "components/accessible/kept_cells.h"

QAccessible::Id KeptCells::find(int row, int col) const {
    const qint64 key = key_of(row, col);
    // A let-go mark is stepped over, since the cell may lie beyond it; an empty place, of which
    // some always remain, ends the search.
    for (std::size_t at = home(key);; at = (at + 1) % index_size) {
        const int place = index_[at];
        if (place == empty) return 0;
        if (place != let_go && ring_[static_cast<std::size_t>(place)].key == key)
            return ring_[static_cast<std::size_t>(place)].id;
    }
}

QAccessible::Id KeptCells::keep(int row, int col, QAccessible::Id id) {
    const std::size_t place = made_ % capacity;
    QAccessible::Id dropped = 0;
    // From the 1025th cell on the ring is full: made_ at 1024 gives place 0, the oldest cell's.
    if (made_ >= capacity) {
        dropped = ring_[place].id;
        std::size_t at = home(ring_[place].key);
        while (index_[at] != static_cast<int>(place)) at = (at + 1) % index_size;
        index_[at] = let_go;
        ++let_go_count_;
    }
    ring_[place] = {key_of(row, col), id};
    ++made_;
    // At 1025 marks sweep() rebuilds the index from the ring, the new cell included, so index() is
    // not called as well.
    if (let_go_count_ > capacity)
        sweep();
    else
        index(static_cast<int>(place));
    return dropped;
}

void KeptCells::index(int place) {
    // A let-go place is taken again without lowering let_go_count_, which may so exceed the marks
    // still standing.
    std::size_t at = home(ring_[static_cast<std::size_t>(place)].key);
    while (index_[at] != empty && index_[at] != let_go) at = (at + 1) % index_size;
    index_[at] = place;
}

void KeptCells::sweep() {
    index_.fill(empty);
    let_go_count_ = 0;
    for (std::size_t place = 0; place < std::min(made_, capacity); ++place) index(static_cast<int>(place));
}
