// A strike's glyph, as FreeType reads it, turned into coverage at the size asked: copied at its strike's size,
// scaled by the area each of its pixels shares with the pixels under it elsewhere, then emboldened or slanted as an
// outline is. Kit-internal: only kit .cpp files include it.
#pragma once
#include "kit/text/FontFace.h"

#include <string>

struct FT_Bitmap_;

namespace kit
{
class StrikeScaler
{
public:
    /// Why a bitmap FreeType made cannot be read: a pixel mode not read here, or rows shorter than its width (a
    /// damaged face); empty when it can. Every mode FreeType gives a strike's glyph is read: 1, 2, 4 and 8 bits.
    [[nodiscard]] static std::string faultOf(const FT_Bitmap_& bitmap);
    /// The bitmap's coverage, its first column left px right of the pen and its first row top px above the
    /// baseline, scaled by scale (1: copied as it is).
    static void read(const FT_Bitmap_& bitmap, int left, int top, double scale, GlyphBitmap& out);
    /// Widens and heightens the ink by a 24th of the em, to the right and up, as an emboldened outline grows.
    static void embolden(double sizePx, GlyphBitmap& glyph);
    /// Leans the glyph as an outline is slanted: each row moves right by a fifth of its height above the baseline.
    static void slant(GlyphBitmap& glyph);
};
} // namespace kit
