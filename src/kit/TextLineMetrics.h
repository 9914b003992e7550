// The measures of one laid-out line of a text field, in the field's own pixels.
#pragma once

namespace kit
{
struct TextLineMetrics
{
    double x = 0;       // left edge of the line's text: the 2-pixel gutter plus the alignment offset
    double width = 0;   // advances plus letter spacing
    double height = 0;  // ascent + descent + leading
    double ascent = 0;  // whole pixels above the baseline
    double descent = 0; // whole pixels below it
    double leading = 0; // extra pixels before the next line
};
} // namespace kit
