#pragma once

#include <bit>
#include <cstddef>
#include <memory>
#include <vector>

#include "number_text/extended.h"

namespace projection {

// The sums a run keeps, in blocks that stay where they are: the first two hold
// one sum each, and each later one as many as all before it. Growing copies
// nothing and frees nothing, so a long run writes each page of its sums once
// (a growing vector wrote them about three times over, and every fresh page is
// a page fault), and holds less than twice what it keeps.
// Ex: 5 sums -> blocks of 1, 1, 2 and 4 (3 of them used), sum 4 in the last at 0.
class KeptSums {
public:
    // The block a sum goes into follows from its index alone, never from what
    // a container's capacity happens to be (reserve() may give more than asked).
    void push_back(number_text::Extended sum) {
        const std::size_t block = block_of(size_);
        if (block == blocks_.size()) blocks_.push_back(std::make_unique_for_overwrite<number_text::Extended[]>(length_of(block)));
        blocks_[block][offset_in_block(size_)] = sum;
        ++size_;
    }

    number_text::Extended operator[](std::size_t index) const {
        return blocks_[block_of(index)][offset_in_block(index)];
    }

    std::size_t size() const { return size_; }

    std::size_t stored_bytes() const {
        std::size_t sums = 0;
        for (std::size_t block = 0; block < blocks_.size(); ++block) sums += length_of(block);
        return sums * sizeof(number_text::Extended);
    }

private:
    // Block b >= 1 holds sums 2^(b-1) .. 2^b - 1; block 0 holds sum 0.
    static std::size_t block_of(std::size_t index) { return static_cast<std::size_t>(std::bit_width(index)); }
    static std::size_t length_of(std::size_t block) { return block == 0 ? 1 : std::size_t{1} << (block - 1); }
    static std::size_t offset_in_block(std::size_t index) {
        const std::size_t block = block_of(index);
        return block == 0 ? 0 : index - (std::size_t{1} << (block - 1));
    }

    std::vector<std::unique_ptr<number_text::Extended[]>> blocks_;
    std::size_t size_ = 0;
};

}  // namespace projection
