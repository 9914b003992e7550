/*
 * Builds a shared LoaderInfo that stores the given content pointer unchecked, null included.
 */
#include "kit/LoaderInfo.h"

namespace kit
{
std::shared_ptr<LoaderInfo> LoaderInfo::create(DisplayObject* content)
{
    auto info = std::make_shared<LoaderInfo>();
    info->_content = content;
    return info;
}
} // namespace kit
