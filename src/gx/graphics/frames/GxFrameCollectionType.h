// The kind of a frame collection. Kinds without argument are shared constants; USER carries a text, and two
// values are equal when their index and, for USER, their text are equal (a graphic's registry is keyed so).
#pragma once
#include <compare>
#include <cstdint>
#include <string>

class GxFrameCollectionType
{
public:
    static const GxFrameCollectionType IMAGE;
    static const GxFrameCollectionType TILES;
    static const GxFrameCollectionType ATLAS;
    static const GxFrameCollectionType FONT;
    static const GxFrameCollectionType FILTER;
    /// A new user kind carrying text.
    [[nodiscard]] static GxFrameCollectionType USER(std::string text);

    /// 0 IMAGE, 1 TILES, 2 ATLAS, 3 FONT, 4 USER, 5 FILTER.
    [[nodiscard]] std::int32_t index() const { return _index; }
    /// The text of a USER kind; empty for the others.
    [[nodiscard]] const std::string& text() const { return _text; }
    /// "IMAGE", ..., "USER(text)".
    [[nodiscard]] std::string toString() const;

    [[nodiscard]] bool operator==(const GxFrameCollectionType& other) const = default;
    [[nodiscard]] std::strong_ordering operator<=>(const GxFrameCollectionType& other) const = default;

private:
    constexpr explicit GxFrameCollectionType(std::int32_t kindIndex) : _index(kindIndex) {}
    GxFrameCollectionType(std::int32_t kindIndex, std::string text) : _index(kindIndex), _text(std::move(text)) {}

    std::int32_t _index = 0;
    std::string _text;
};

inline const GxFrameCollectionType GxFrameCollectionType::IMAGE{0};
inline const GxFrameCollectionType GxFrameCollectionType::TILES{1};
inline const GxFrameCollectionType GxFrameCollectionType::ATLAS{2};
inline const GxFrameCollectionType GxFrameCollectionType::FONT{3};
inline const GxFrameCollectionType GxFrameCollectionType::FILTER{5};
