// Text helpers: time, money and byte formats, class names, debug strings, CSV, small string operations.
// Numbers become text through core::formatNumber; nothing here depends on the locale.
#pragma once
#include "gx/util/LabelValuePair.h"

#include "core/ClassRegistry.h"
#include "core/Dynamic.h"
#include "core/Error.h"
#include "core/Number.h"

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class GxStringUtil
{
public:
    /// abs(End - Start) milliseconds as seconds followed by "s", e.g. "1.5s".
    [[nodiscard]] static std::string formatTicks(std::int32_t start, std::int32_t end);
    /// "m:ss" or "m:ss.hh"; hundredths are truncated. Negative or non-finite seconds read as 0.
    [[nodiscard]] static std::string formatTime(double seconds, bool withHundredths = false);
    /// The elements' texts joined by ", "; "" for null or empty.
    [[nodiscard]] static std::string formatArray(const core::Dynamic& list);
    template <typename T> [[nodiscard]] static std::string formatArray(const std::vector<T>* list)
    {
        std::string out;
        if (list == nullptr)
            return out;
        for (std::size_t i = 0; i < list->size(); ++i)
        {
            if (i > 0)
                out += ", ";
            out += textOf((*list)[i]);
        }
        return out;
    }
    /// The keys of a map, each followed by ", ", the last separator dropped; "" for an empty map.
    template <typename Map> [[nodiscard]] static std::string formatStringMap(const Map& map)
    {
        std::string out;
        for (const auto& entry : map)
        {
            out += entry.first;
            out += ", ";
        }
        if (out.size() >= 2)
            out.resize(out.size() - 2);
        return out;
    }
    /// The keys of a dynamic object, in field order, as formatStringMap.
    [[nodiscard]] static std::string formatStringMap(const core::Dynamic& map);
    /// Thousands grouped: "1,234,567.89" in English form, "1.234.567,89" otherwise; a leading "-" below 0.
    [[nodiscard]] static std::string formatMoney(double amount, bool decimals = true, bool english = true);
    /// The count in the largest unit up to "PB" at which it is still 1024 or more, rounded: "1.5kB".
    [[nodiscard]] static std::string formatBytes(double count, std::int32_t precision = 2);
    /// The characters '0' to '9' of input, in order.
    [[nodiscard]] static std::string filterDigits(std::string_view input);
    /// Text wrapped in a font tag; bold, italic and underline tags wrap it in that order, each outside the last.
    [[nodiscard]] static std::string htmlFormat(std::string_view text, std::int32_t size = 12,
                                                std::optional<std::string> color = std::string("FFFFFF"),
                                                bool bold = false, bool italic = false, bool underline = false);

    /// The registered dotted name of a class ("gx.util.GxStringUtil"), with "::" read as "."; only the part after
    /// the last "." when simple. Null for a null class or one without a name.
    [[nodiscard]] static std::optional<std::string> getClassName(const core::ClassInfo* classInfo, bool simple = false);
    /// The class name of an object that reports its class through classInfo().
    template <typename T>
    requires requires(const T& t)
    {
        {
            t.classInfo()
            } -> std::convertible_to<const core::ClassInfo*>;
    }
    [[nodiscard]] static std::optional<std::string> getClassName(const T& object, bool simple = false)
    {
        return getClassName(object.classInfo(), simple);
    }
    /// Whether both have the same class name (simple names by default).
    template <typename A, typename B>
    [[nodiscard]] static bool sameClassName(const A& first, const B& second, bool simple = true)
    {
        return getClassName(first, simple) == getClassName(second, simple);
    }

    /// The host of a URL cut to its last two labels, without a port; "local" when nothing is left.
    [[nodiscard]] static std::string getDomain(std::string_view url);
    /// The comma-separated pieces parsed as integers (decimal or "0x" hex; 0 where none); null for "".
    [[nodiscard]] static std::optional<std::vector<std::int32_t>> toIntArray(std::string_view data);
    /// The comma-separated pieces parsed as doubles (NaN where none); null for "".
    [[nodiscard]] static std::optional<std::vector<double>> toFloatArray(std::string_view data);
    /// Rows of width values joined by ", ", rows by "\n"; a partial last row is left out; "" for width <= 0.
    [[nodiscard]] static std::string arrayToCSV(const std::vector<std::int32_t>& data, std::int32_t width,
                                                bool invert = false);

    /// One value per pixel, rows as in arrayToCSV: the pixel's index in colorMap (-1 when absent) when a map is
    /// given, else 1 for black (for non-black when inverted) and 0 otherwise. Scale > 1 repeats every pixel in a
    /// scale x scale block. Every entry of the caller's map is reduced to its low 24 bits, in place.
    template <typename Bitmap>
    [[nodiscard]] static std::string bitmapToCSV(const Bitmap& bitmap, bool invert = false, std::int32_t scale = 1,
                                                 std::vector<std::uint32_t>* colorMap = nullptr)
    {
        if (scale < 1)
            scale = 1;
        if (colorMap != nullptr)
            for (std::uint32_t& colour : *colorMap)
                colour &= 0xFFFFFFu;
        const std::int64_t width = static_cast<std::int64_t>(sizeOf(bitmap, true)) * scale;
        const std::int64_t height = static_cast<std::int64_t>(sizeOf(bitmap, false)) * scale;
        std::string out;
        for (std::int64_t row = 0; row < height; ++row)
        {
            if (row > 0)
                out += '\n';
            for (std::int64_t column = 0; column < width; ++column)
            {
                const std::uint32_t rgb =
                    bitmap.getPixel(static_cast<int>(column / scale), static_cast<int>(row / scale)) & 0xFFFFFFu;
                std::int32_t value = 0;
                if (colorMap != nullptr)
                {
                    value = -1;
                    for (std::size_t i = 0; i < colorMap->size(); ++i)
                        if ((*colorMap)[i] == rgb)
                        {
                            value = static_cast<std::int32_t>(i);
                            break;
                        }
                }
                else
                {
                    value = (invert ? rgb != 0 : rgb == 0) ? 1 : 0;
                }
                if (column > 0)
                    out += ", ";
                out += std::to_string(value);
            }
        }
        return out;
    }

    /// The bitmapToCSV of the image the asset library has under assetId. An id the library lacks, or one that
    /// loads no bitmap, is an error (core::Error naming the id), not an empty table.
    [[nodiscard]] static std::string imageToCSV(const std::string& assetId, bool invert = false, std::int32_t scale = 1,
                                                std::vector<std::uint32_t>* colorMap = nullptr);
    /// The bitmapToCSV of the bitmap carried by a new object from makeImage (its bitmapData, a field or a
    /// getter). An object or bitmap that is null is an error (core::Error).
    template <typename Factory>
        requires std::invocable<Factory&>
    [[nodiscard]] static std::string imageToCSV(Factory&& makeImage, bool invert = false, std::int32_t scale = 1,
                                                std::vector<std::uint32_t>* colorMap = nullptr)
    {
        const auto image = makeImage(); // held while its pixels are read
        const auto* bitmap = image ? carriedBitmap(*image) : nullptr;
        if (bitmap == nullptr)
            throw core::Error("imageToCSV: the image class made no bitmap");
        return bitmapToCSV(*bitmap, invert, scale, colorMap);
    }

    /// "(label: value | label: value)"; numbers rounded to the debugger's precision (3 without a debugger);
    /// "()" for no pairs.
    /// The pairs are used up: each goes back to its pool.
    [[nodiscard]] static std::string getDebugString(std::initializer_list<LabelValuePair*> pairs);
    [[nodiscard]] static std::string getDebugString(const std::vector<LabelValuePair*>& pairs);

    /// Whether part occurs in text.
    [[nodiscard]] static bool contains(std::string_view text, std::string_view part);
    /// Text with every occurrence of part removed; an empty part removes nothing.
    [[nodiscard]] static std::string remove(std::string_view text, std::string_view part);
    /// The first position bytes of text, then insertion, then the rest; position is clamped into the text.
    [[nodiscard]] static std::string insert(std::string_view text, std::int32_t position, std::string_view insertion);
    /// Sorts in place by ASCII-lower-cased bytes, stably; returns the same list.
    static std::vector<std::string>& sortAlphabetically(std::vector<std::string>& list);
    /// Whether text is null or empty.
    [[nodiscard]] static bool isNullOrEmpty(const std::optional<std::string>& text);

    /// Calls the operation of that name ("formatTime", "bitmapToCSV", ...) with its arguments as dynamic values, in
    /// the typed operation's order. A missing or null argument takes its default, or 0, false or an empty text
    /// where it has none. A value no dynamic value can hold is given by what stands for it: a bitmap or image by
    /// its asset id, a label/value pair as a record {label, value}; getClassName and sameClassName name the class
    /// of the dynamic value itself ("String", "Array"; null for values of no class). A colour map and a list to
    /// sort are dynamic arrays, changed in place. An unknown name, too many arguments or one of the wrong kind is
    /// an error (core::Error naming the operation and the argument).
    static core::Dynamic callByName(std::string_view name, const std::vector<core::Dynamic>& arguments = {});

    /// This class's registry entry, "gx.util.GxStringUtil".
    [[nodiscard]] static const core::ClassInfo& CLASS_INFO();
    [[nodiscard]] const core::ClassInfo* classInfo() const { return &CLASS_INFO(); }

private:
    template <typename Bitmap> [[nodiscard]] static int sizeOf(const Bitmap& b, bool width)
    {
        if constexpr (requires { b.get_width(); })
            return width ? b.get_width() : b.get_height();
        else if constexpr (requires { b.width(); })
            return width ? b.width() : b.height();
        else
            return width ? b.width : b.height;
    }
    template <typename Image> [[nodiscard]] static const auto* carriedBitmap(const Image& image)
    {
        if constexpr (requires { image.get_bitmapData(); })
            return image.get_bitmapData().get();
        else
            return image.bitmapData.get();
    }
    [[nodiscard]] static std::string debugString(LabelValuePair* const* first, LabelValuePair* const* last);
    template <typename T> [[nodiscard]] static std::string textOf(const T& value)
    {
        if constexpr (std::is_same_v<T, bool>)
            return value ? "true" : "false";
        else if constexpr (std::is_arithmetic_v<T>)
            return core::formatNumber(static_cast<double>(value));
        else if constexpr (std::is_convertible_v<const T&, std::string_view>)
            return std::string(std::string_view(value));
        else if constexpr (std::is_same_v<T, core::Dynamic>)
            return value.toString();
        else
            return value.toString();
    }
};
