// The engine's macro helpers; this build has none.
#pragma once

class GxMacroUtil
{
public:
    GxMacroUtil() = default;
};
