// Engine statics for the text suites, and the tiny test font registered under its full name: at size 10
// '-' is 3 px wide and 1 high (row 7 when drawn at the field's 2-px gutter), 'a' 5 x 5, lines 10 high.
#pragma once
#include "gx/ObjectsFixture.h"
#include "gx/text/GxText.h"

#include "kit/BitmapData.h"
#include "kit/Font.h"
#include "kit/text/TestFont.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
class EmbeddedTestFont : public kit::Font
{
public:
    EmbeddedTestFont() { importFace(testfont::build(), "KIT_font_test"); }
};

/// A text that records every draw of its field: the matrix offset and the target bitmap.
class RecordingText : public GxText
{
public:
    using GxText::GxText;

    struct Draw
    {
        double x = 0;
        double y = 0;
        const kit::BitmapData* target = nullptr;
    };

    void drawTextFieldTo(kit::BitmapData& bitmap) override
    {
        draws.push_back({_matrix.tx, _matrix.ty, &bitmap});
        GxText::drawTextFieldTo(bitmap);
    }

    std::vector<Draw> draws;
};

class TextFixture : public ObjectsFixture
{
protected:
    static inline const std::string TEST_FONT = "Marrowick Test Small";
    static constexpr std::uint32_t WHITE = 0xFFFFFFFF;

    void SetUp() override
    {
        ObjectsFixture::SetUp();
        // Registering the same bytes again changes nothing, so every case may do it.
        kit::Font::registerFont(std::make_shared<EmbeddedTestFont>());
    }

    /// A text at (0, 0) in the test font at size 10, white, already rendered.
    template <typename T = GxText> static std::shared_ptr<T> makeText(const std::string& content, double fieldWidth = 0)
    {
        auto made = std::make_shared<T>(0, 0, fieldWidth, content);
        made->setFormat(TEST_FONT, 10);
        (void)made->get_width();
        return made;
    }

    /// The rendered pixel (x, y) of the text.
    static std::uint32_t pixel(GxText& text, int x, int y)
    {
        (void)text.get_width();
        return text.graphic->bitmap->getPixel32(x, y);
    }
};
} // namespace
