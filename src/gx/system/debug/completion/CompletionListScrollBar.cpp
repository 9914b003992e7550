/*
 * Draws a fixed track and stretches a one-pixel handle over it to show which items are in view.
 */
#include "gx/system/debug/completion/CompletionListScrollBar.h"

#include "kit/Bitmap.h"
#include "kit/BitmapData.h"

#include <algorithm>

CompletionListScrollBar::CompletionListScrollBar(int x, int y, int width, int height)
{
    set_x(x);
    set_y(y);
    _track = std::make_shared<kit::Bitmap>(std::make_shared<kit::BitmapData>(width, height, true, BG_COLOR));
    addChild(_track);
    handle = std::make_shared<kit::Bitmap>(std::make_shared<kit::BitmapData>(width, 1, true, HANDLE_COLOR));
    handle->set_x(0);
    addChild(handle);
}

void CompletionListScrollBar::updateHandle(std::int32_t lower, std::int32_t count, std::int32_t rows)
{
    // The handle's size and place divide by the item count.
    handle->set_visible(count > 0);
    if (count <= 0)
        return;
    // Each item gets an equal share of the track: height 200 and 25 items give 8 each, so 10 rows
    // make the handle 80 high and lower 5 puts it at 40. With fewer items than rows the track's
    // height caps it.
    handle->set_scaleY(std::min(_track->get_height(), rows * (_track->get_height() / count)));
    handle->set_y((_track->get_height() / count) * lower);
    if (handle->get_y() < 0)
        handle->set_y(0);
    // Keeps the handle's lower end on the track: in that example y stops at 200 - 80 = 120.
    if (handle->get_y() > _track->get_height() - handle->get_scaleY())
        handle->set_y(_track->get_height() - handle->get_scaleY());
}
