/*
 * Maps a picture's alpha onto a coarse grid of cells and then cuts requested areas down to the
 * cells that show something. Building reads each texel once, gathers one texel row's cells in a
 * scratch row and merges that into the grid, while also working out whether the whole picture is
 * opaque. Until a build succeeds nothing is known, and a requested area comes back whole.
 */
#include "kit/TextureCoverage.h"

#include <algorithm>

namespace kit
{
void TextureCoverage::clear()
{
    _known = false;
    _opaque = false;
    _columns = _rows = 0;
    _shown = 0;
    _cells.clear();
}

void TextureCoverage::build(const std::uint32_t* pixels, int width, int height)
{
    clear();
    if (pixels == nullptr || width <= 0 || height <= 0)
        return;
    // Rounds up so that a partial cell at the edge counts: a width of 33 gives 2 columns.
    _columns = (width + CELL - 1) / CELL;
    _rows = (height + CELL - 1) / CELL;
    _cells.assign(static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows), 0);
    _row.assign(static_cast<std::size_t>(_columns), 0);
    // Any alpha below 255 clears a bit here for good, so the top byte survives only in an opaque
    // picture.
    std::uint32_t all = 0xFF000000u;
    for (int y = 0; y < height; ++y)
    {
        const std::uint32_t* line = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        bool any = false;
        std::fill(_row.begin(), _row.end(), std::uint8_t{0});
        for (int column = 0; column < _columns; ++column)
        {
            const int from = column * CELL, to = std::min(width, from + CELL);
            std::uint32_t seen = 0;
            for (int x = from; x < to; ++x)
            {
                seen |= line[x];
                all &= line[x];
            }
            // Skipping leaves the scratch entry alone, since the cell to the left may already have
            // marked it.
            if ((seen & 0xFF000000u) == 0)
                continue;
            any = true;
            _row[static_cast<std::size_t>(column)] = 1;
            // A texel on the cell's edge is read from the next cell too.
            if (column > 0 && (line[from] >> 24) != 0)
                _row[static_cast<std::size_t>(column - 1)] = 1;
            if (column + 1 < _columns && (line[to - 1] >> 24) != 0)
                _row[static_cast<std::size_t>(column + 1)] = 1;
        }
        if (!any)
            continue;
        // The cell rows within one texel row of this one.
        const int first = std::max(0, (y - 1) / CELL), last = std::min(_rows - 1, (y + 1) / CELL);
        for (int row = first; row <= last; ++row)
        {
            std::uint8_t* cells = _cells.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(_columns);
            for (std::size_t column = 0; column < _row.size(); ++column)
                cells[column] |= _row[column];
        }
    }
    // Cells hold only 0 or 1, so counting ones finds every cell that shows.
    _shown = static_cast<std::size_t>(std::count(_cells.begin(), _cells.end(), std::uint8_t{1}));
    _opaque = (all & 0xFF000000u) == 0xFF000000u;
    _known = true;
}

void TextureCoverage::shownParts(const Span& span, std::vector<Span>& out) const
{
    if (span.x1 <= span.x0 || span.y1 <= span.y0)
        return;
    if (!hasEmptyCells())
    {
        out.push_back(span);
        return;
    }
    // The first cell rounds down and the end rounds up: columns [10, 70) touch cells 0 to 2. The
    // limits keep the lookups inside the grid.
    const int c0 = std::max(0, span.x0 / CELL), c1 = std::min(_columns, (span.x1 + CELL - 1) / CELL);
    const int r0 = std::max(0, span.y0 / CELL), r1 = std::min(_rows, (span.y1 + CELL - 1) / CELL);
    for (int row = r0; row < r1; ++row)
    {
        const int y0 = std::max(span.y0, row * CELL), y1 = std::min(span.y1, (row + 1) * CELL);
        for (int column = c0; column < c1;)
        {
            if (!shows(column, row))
            {
                ++column;
                continue;
            }
            const int start = column;
            while (column < c1 && shows(column, row))
                ++column;
            // Neighbouring cells that show become one span, cut back to the request: cells 0 and 1
            // within [10, 70) give [10, 64).
            out.push_back(Span{std::max(span.x0, start * CELL), y0, std::min(span.x1, column * CELL), y1});
        }
    }
}
} // namespace kit
