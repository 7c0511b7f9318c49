#pragma once

#include <bit>
#include <cstddef>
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
    void push_back(number_text::Extended sum) {
        if (blocks_.empty() || blocks_.back().size() == blocks_.back().capacity()) {
            const std::size_t block = blocks_.size();
            blocks_.emplace_back().reserve(block == 0 ? 1 : std::size_t{1} << (block - 1));
        }
        blocks_.back().push_back(sum);
        ++size_;
    }

    // Block b >= 1 holds sums 2^(b-1) .. 2^b - 1.
    number_text::Extended operator[](std::size_t index) const {
        const auto block = static_cast<std::size_t>(std::bit_width(index));
        return blocks_[block][block == 0 ? 0 : index - (std::size_t{1} << (block - 1))];
    }

    std::size_t size() const { return size_; }

    std::size_t stored_bytes() const {
        std::size_t sums = 0;
        for (const auto &block : blocks_) sums += block.capacity();
        return sums * sizeof(number_text::Extended);
    }

private:
    std::vector<std::vector<number_text::Extended>> blocks_;
    std::size_t size_ = 0;
};

}  // namespace projection
