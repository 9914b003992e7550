// The debugger's bitmap log front end; it does nothing in this build.
#pragma once

class BitmapLogFrontEnd
{
};
