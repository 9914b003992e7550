// Fuzz target for the save-slot reader: any text either fails with core::Error or reads to a value whose
// written text reads back to the very same text.
#include "core/Error.h"
#include "core/Serializer.h"
#include "core/Unserializer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    core::Dynamic value;
    try
    {
        value = core::Unserializer::run(text);
    }
    catch (const core::Error&)
    {
        return 0;
    }
    const std::string written = core::Serializer::run(value);
    const std::string again = core::Serializer::run(core::Unserializer::run(written));
    if (again != written)
        std::abort();
    return 0;
}
