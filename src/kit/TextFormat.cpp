#include "kit/TextFormat.h"

namespace kit
{
namespace
{
template <typename T> void take(std::optional<T>& into, const std::optional<T>& from)
{
    if (from)
        into = from;
}

template <typename T> void keepIfEqual(std::optional<T>& mine, const std::optional<T>& other)
{
    if (mine != other)
        mine.reset();
}
} // namespace

TextFormat::TextFormat(std::optional<std::string> font_, std::optional<double> size_,
                       std::optional<std::uint32_t> color_, std::optional<bool> bold_, std::optional<bool> italic_,
                       std::optional<bool> underline_, std::optional<std::string> url_,
                       std::optional<std::string> target_, std::optional<std::string> align_,
                       std::optional<double> leading_)
    : font(std::move(font_)), size(size_), color(color_), bold(bold_), italic(italic_), underline(underline_),
      url(std::move(url_)), target(std::move(target_)), align(std::move(align_)), leading(leading_)
{
}

void TextFormat::merge(const TextFormat& other)
{
    take(font, other.font);
    take(size, other.size);
    take(color, other.color);
    take(bold, other.bold);
    take(italic, other.italic);
    take(underline, other.underline);
    take(url, other.url);
    take(target, other.target);
    take(align, other.align);
    take(leading, other.leading);
    take(letterSpacing, other.letterSpacing);
}

void TextFormat::intersect(const TextFormat& other)
{
    keepIfEqual(font, other.font);
    keepIfEqual(size, other.size);
    keepIfEqual(color, other.color);
    keepIfEqual(bold, other.bold);
    keepIfEqual(italic, other.italic);
    keepIfEqual(underline, other.underline);
    keepIfEqual(url, other.url);
    keepIfEqual(target, other.target);
    keepIfEqual(align, other.align);
    keepIfEqual(leading, other.leading);
    keepIfEqual(letterSpacing, other.letterSpacing);
}
} // namespace kit
