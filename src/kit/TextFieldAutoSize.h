// Whether a text field sizes itself to its text.
#pragma once

namespace kit
{
enum class TextFieldAutoSize
{
    NONE, // the box keeps the width and height it was given
    LEFT, // the height follows the text; without word wrap the width does too, anchored on the left
};
} // namespace kit
