#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "plot/point.h"

namespace plot {

// Rows of 32-bit pixels that the caller owns: `height` rows of `width`
// pixels, each row `stride` pixels after the one before.
struct PixelRows {
    std::uint32_t *pixels;
    int width;
    int height;
    std::ptrdiff_t stride;
};

// A line through `points`, given in pixels of `rows`, drawn into them in
// `colour` (a premultiplied ARGB pixel), `thickness` pixels wide (a
// one-pixel pen on a screen of twice the pixels is two). Every pixel is
// written: the line's, and 0 (transparent) around it.
// A point lights the pixel it falls in, as Qt draws an aliased one-pixel
// line, and each segment runs from its first pixel to its last by the
// integer line algorithm; a thicker line lights each such pixel's square
// reaching right and down. A point that is not finite breaks the line; a
// point alone between breaks lights its pixel (Qt would draw nothing).
//
// Points come in ascending x, as a chart's do: then each pixel column holds
// one run of the line's pixels, and the line is kept as each column's top
// and bottom and written row by row. A chart's line reduced to pixel columns
// zigzags down and up every column; Qt's raster engine draws it pixel by
// pixel down each column, crossing a row of memory at every pixel, which
// window_bench's draw_chart rows could not afford.
// (Of points not in ascending x each column gets the run spanning its pixels.)
// Ex: (0.5,0) (0.5,3) (3,3) -> pixels (0,0) (0,1) (0,2) (0,3) (1,3) (2,3) (3,3)
//
// A dashed line lights only its dashes: `dashes` holds the lengths of the
// dashes and of the gaps between them in turn, in multiples of the thickness,
// as QPen::dashPattern gives them ({4, 2} dashes, {1, 2} dots); none draws it
// whole. Each column's rows count as a stretch of the line measured from the
// row it came into the column by, so a column of a zigzag breaks as a steep
// stretch does; the cost stays that of the column's rows.
// Ex: (0,0.5) (11,0.5) dashed {4, 2} -> pixels (0..3, 0) and (6..9, 0)
void draw_pixel_line(PixelRows rows, std::span<const Point> points, std::uint32_t colour, int thickness = 1,
                     std::span<const int> dashes = {});

}  // namespace plot
