// The virtual game pad's atlas description: the embedded text, eleven "name = x y w h" lines.
#pragma once
#include "kit/ByteArray.h"

#include <string>

class VirtualInputData : public kit::ByteArray
{
public:
    /// The embedded block the text comes from.
    static inline std::string resourceName = "__ASSET__:file_gx_system_VirtualInputData";

    /// Holds exactly the embedded block's bytes (none when the program carries no such block).
    VirtualInputData();
};
