/*
 * Draws one row from a shared background bitmap and a text label, swapping the bitmap when the
 * row's selection changes.
 */
#include "gx/system/debug/completion/CompletionListEntry.h"

#include "gx/system/debug/DebuggerUtil.h"

#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/TextField.h"

CompletionListEntry::CompletionListEntry()
{
    // Has to come first: the background takes normalBitmapData below, which matches selected being
    // false at the start.
    initBitmapDatas();
    background = std::make_shared<kit::Bitmap>();
    addChild(background);
    background->set_bitmapData(normalBitmapData);
    label = DebuggerUtil::createTextField();
    label->set_x(GUTTER);
    // Added after the background so that the text lies on top of it.
    addChild(label);
}

void CompletionListEntry::initBitmapDatas()
{
    if (!normalBitmapData)
        normalBitmapData = std::make_shared<kit::BitmapData>(WIDTH, HEIGHT, true, COLOR_NORMAL);
    if (!highlightBitmapData)
        highlightBitmapData = std::make_shared<kit::BitmapData>(WIDTH, HEIGHT, true, COLOR_HIGHLIGHT);
}

void CompletionListEntry::setItem(const std::string& item)
{
    label->set_text(item);
    if (label->get_width() > WIDTH)
    {
        label->set_width(WIDTH);
        // With auto-sizing left on, the field would go on fitting its width to the text.
        label->set_autoSize(kit::TextFieldAutoSize::NONE);
    }
}

bool CompletionListEntry::set_selected(bool value)
{
    if (value == selected)
        return value;
    background->set_bitmapData(value ? highlightBitmapData : normalBitmapData);
    selected = value;
    return value;
}
