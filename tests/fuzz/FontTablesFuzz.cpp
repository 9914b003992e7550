// Fuzz target for the font reader and its table check: any bytes either load as a face whose glyphs can be
// looked up and drawn, plain, bold and slanted, or are refused with core::Error; never a crash. A face the metrics
// bound lets through has every advance it gives, in units or at a size, within that bound, and a plain glyph drawn,
// of outlines or a strike scaled, is within the glyphs' bound at the size asked.
#include "kit/text/FontFace.h"

#include "core/Error.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
    std::shared_ptr<kit::FontFace> face;
    try
    {
        face = kit::FontFace::fromBytes(bytes, "fuzz font");
    }
    catch (const core::Error&)
    {
        return 0;
    }
    // A letter, a mark with a plain stand-in and one the face surely lacks.
    for (const char32_t c : {U'a', U'\u2019', U'\U0001F600'})
    {
        const kit::FontFace::Glyph glyph = face->glyphFor(c);
        if (face->metricsFault().empty() &&
            std::abs(glyph.advanceUnits) > kit::FontFace::MAX_METRIC_EMS * face->unitsPerEm())
            std::abort();
        for (const double px : {12.0, 30.0})
        {
            // As drawn at a size, a face of bitmaps' advance is its strike's at that size, bounded the same.
            if (face->metricsFault().empty() &&
                std::abs(face->advancePx(glyph, px)) > kit::FontFace::MAX_METRIC_EMS * px)
                std::abort();
            for (const bool styled : {false, true})
            {
                const kit::GlyphBitmap& bitmap = face->rasterise(glyph.index, px, styled, styled);
                if (bitmap.width < 0 || bitmap.height < 0 ||
                    bitmap.coverage.size() !=
                        static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height))
                    std::abort();
                // A pixel of rounding each side.
                const double bound = kit::FontFace::MAX_GLYPH_EMS * px + 2;
                if (!styled && (bitmap.width > bound || bitmap.height > bound))
                    std::abort();
            }
        }
    }
    return 0;
}
