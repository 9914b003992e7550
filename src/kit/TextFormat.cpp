/*
 * Combines text formats attribute by attribute, with one walk over the paired fields that merging
 * and intersecting each give their own rule.
 */
#include "kit/TextFormat.h"

namespace kit
{
namespace
{
// Calls f(mine, theirs) for every field of the two formats.
template <typename F> void eachField(TextFormat& a, const TextFormat& b, F f)
{
    // A new attribute must be added here too: the defaulted comparison would see it, but merge and
    // intersect would pass over it.
    f(a.font, b.font);
    f(a.size, b.size);
    f(a.color, b.color);
    f(a.bold, b.bold);
    f(a.italic, b.italic);
    f(a.underline, b.underline);
    f(a.url, b.url);
    f(a.target, b.target);
    f(a.align, b.align);
    f(a.leading, b.leading);
    f(a.letterSpacing, b.letterSpacing);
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
    eachField(*this, other,
              [](auto& mine, const auto& theirs)
              {
                  // An absent attribute cannot clear a present one: size 12 merged with a format
                  // holding only bold stays 12 and gains bold.
                  if (theirs)
                      mine = theirs;
              });
}

void TextFormat::intersect(const TextFormat& other)
{
    eachField(*this, other,
              [](auto& mine, const auto& theirs)
              {
                  // Absent against present counts as different, so an attribute once dropped stays
                  // absent through later intersections.
                  if (mine != theirs)
                      mine.reset();
              });
}
} // namespace kit
