// The debugger's log front end; messages handed to it are dropped in this build.
#pragma once

class LogFrontEnd
{
};
