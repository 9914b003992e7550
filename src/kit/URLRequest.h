// An address to open or load.
#pragma once
#include <string>
#include <utility>

namespace kit
{
struct URLRequest
{
    explicit URLRequest(std::string address = {}) : url(std::move(address)) {}
    std::string url;
};
} // namespace kit
