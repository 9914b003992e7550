// Drops the engine's statics after the last test, while the kit's own statics still exist.
#include "gx/GxG.h"

#include <gtest/gtest.h>

namespace
{
class ReleaseEngineEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { GxG::releaseStatics(); }
};

[[maybe_unused]] ::testing::Environment* const RELEASE_ENGINE =
    ::testing::AddGlobalTestEnvironment(new ReleaseEngineEnvironment);
} // namespace
