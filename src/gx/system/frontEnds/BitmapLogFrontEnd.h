// The debugger's bitmap log front end; the bitmap log window is never built, so every call does nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace kit
{
class BitmapData;
}

class BitmapLogFrontEnd
{
public:
    void add(const std::shared_ptr<kit::BitmapData>& /*data*/, const std::string& /*name*/ = "") {}
    void clear() {}
    void clearAt(std::int32_t /*index*/ = -1) {}
    void viewCache() {}
};
