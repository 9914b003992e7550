// Kit-internal: which square cells of a picture have anything to show, and whether every texel is opaque, so
// the renderer can leave out the parts of a large picture that would draw nothing and draw an opaque one
// without blending. A cell shows when a texel within one texel of it is not fully transparent: sampling
// between texels, smoothed or not, reads no further, so a cell left out would have drawn nothing.
#pragma once
#include <cstdint>
#include <vector>

namespace kit
{
class TextureCoverage
{
public:
    static constexpr int CELL = 32;

    /// A part of a picture in texels: columns [x0, x1) of rows [y0, y1).
    struct Span
    {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };

    /// Reads ARGB pixels (alpha in the top byte), width x height, row-major.
    void build(const std::uint32_t* pixels, int width, int height);
    /// Nothing is known: no cell is left out and nothing counts as opaque.
    void clear();

    /// Every texel has alpha 255.
    [[nodiscard]] bool opaque() const { return _opaque; }
    /// Some cell shows nothing.
    [[nodiscard]] bool hasEmptyCells() const { return _known && _shown < _cells.size(); }
    /// Whether a large quad of the picture can be drawn for less: it is opaque or has empty cells.
    [[nodiscard]] bool savesDrawing() const { return _opaque || hasEmptyCells(); }
    /// The parts of span (in texels, within the picture) whose cells show something, as row runs of cells
    /// cut to span; appended to out. Without empty cells, span itself.
    void shownParts(const Span& span, std::vector<Span>& out) const;

private:
    [[nodiscard]] bool shows(int column, int row) const
    {
        return _cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(_columns) +
                      static_cast<std::size_t>(column)] != 0;
    }

    bool _known = false;
    bool _opaque = false;
    int _columns = 0, _rows = 0;
    std::size_t _shown = 0;
    std::vector<std::uint8_t> _cells; // 1 where the cell shows something
    std::vector<std::uint8_t> _row;   // scratch: the cells one texel row reaches
};
} // namespace kit
