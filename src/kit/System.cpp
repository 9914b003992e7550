#include "kit/System.h"

#include "kit/Lib.h"
#include "kit/Stage.h"

#include <cstdio>
#include <cstdlib>

namespace kit
{
void System::exit(int code)
{
    if (Stage* stage = Lib::stage())
    {
        stage->requestExit(code);
        return;
    }
    // No loop to come back through, and so nothing of the kit's standing that an orderly end would close.
    std::fflush(stdout);
    std::exit(code);
}
} // namespace kit
