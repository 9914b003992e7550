// The debugger's console front end; it does nothing in this build beyond holding its two flags.
#pragma once

class ConsoleFrontEnd
{
public:
    /// Whether the console pauses the game while it is open.
    bool autoPause = true;
    /// Whether the game runs one step after each console command.
    bool stepAfterCommand = true;
};
