// The debugger's watch front end; it does nothing in this build.
#pragma once

class WatchFrontEnd
{
};
