#pragma once

#include <QList>
#include <QPointF>

#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

// The lowest and highest y of each block of `block_size` consecutive points,
// and its first point's x, kept as points are added (amortised O(1) each).
// They exist so that a pixel column holding thousands of points is found and
// searched block by block, not point by point: the blocks' 40 bytes for 64
// points stay in the cache where the points themselves would not.
// Of equal values a block keeps the first; a NaN is never a block's lowest or
// highest unless the whole block is NaN, as a plain scan would never pick one.
class BlockExtremes {
public:
    // A column is scanned point by point only up to its first and from its
    // last block boundary: at most 2 * 63 points, plus one visit per whole
    // block. For two million points in a few hundred to a few thousand
    // columns both terms stay in the hundreds per column; of 32 to 256, 64
    // reduced fastest.
    static constexpr std::size_t block_size = 64;

    struct Block {
        std::size_t lowest;  // index among all values added
        double lowest_y;
        std::size_t highest;
        double highest_y;
    };

    void clear();
    void add(QPointF point);  // inline: points come by the million
    std::size_t count() const { return count_; }
    // Block `index` holds points [index * block_size, (index + 1) * block_size).
    const Block &block(std::size_t index) const { return blocks_[index]; }
    double first_x(std::size_t index) const { return first_x_[index]; }

private:
    std::vector<Block> blocks_;
    std::vector<double> first_x_;  // apart from the extremes: searched alone, densely
    std::size_t count_ = 0;
};

// What of a line `columns` pixels wide the pixels can show, so that millions
// of points draw as fast as a few thousand and look the same: the x range from
// the first point to the last is cut into `columns` equal columns, and of each
// column's points only the first, the lowest, the highest and the last are
// kept, in their original order (a column's line spans its lowest to highest
// point and enters and leaves it where the kept first and last points are).
// Of equal y the first point is the lowest or highest; a column starting with
// a NaN y keeps it as both.
// Points must come in ascending x; columns below 1 count as 1.
// Ex: {(0,1) (1,5) (2,-3) (3,2) (4,0)} in 1 column -> {(0,1) (1,5) (2,-3) (4,0)}
//
// `blocks` must be those of exactly `points`, in order. Each column costs at
// most 2 * block_size points at its ends and one visit per whole block
// between: two million points in 640 columns take ~100 000 visits, not
// 2 000 000, and read about one block of points per column.
QList<QPointF> reduce_to_pixel_columns(std::span<const QPointF> points, const BlockExtremes &blocks, int columns);

// The same for points [begin, end) of `points` (blocks of all of them).
QList<QPointF> reduce_to_pixel_columns(std::span<const QPointF> points, const BlockExtremes &blocks, std::size_t begin,
                                       std::size_t end, int columns);

// The first of points [begin, end) whose y is not above 0 (0, negative), or
// end: whole blocks above 0 are passed by their lowest, so a line of two
// million positive points costs ~31 000 visits. A NaN among numbers in a
// block is passed over with them.
// Ex: y {5, 3, 0, 2} -> 2;  {1, 2} -> 2
std::size_t first_not_above_zero(std::span<const QPointF> points, const BlockExtremes &blocks, std::size_t begin,
                                 std::size_t end);

// The same for points not kept with their block extremes: one pass over them
// to build those first, so O(points).
QList<QPointF> reduce_to_pixel_columns(std::span<const QPointF> points, int columns);

inline void BlockExtremes::add(QPointF point) {
    const std::size_t index = count_++;
    const double y = point.y();
    if (index % block_size == 0) {
        blocks_.push_back({index, y, index, y});
        first_x_.push_back(point.x());
        return;
    }
    Block &block = blocks_.back();
    // A NaN that opened the block gives way to the first number after it.
    if (y < block.lowest_y || std::isnan(block.lowest_y)) {
        block.lowest = index;
        block.lowest_y = y;
    }
    if (y > block.highest_y || std::isnan(block.highest_y)) {
        block.highest = index;
        block.highest_y = y;
    }
}
