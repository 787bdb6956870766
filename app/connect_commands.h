#pragma once
// Fills every one of the frame's command hooks with the subsystem's command that carries it (the
// program does it once, before the main window exists). Tests that leave a hook empty get a
// command that does nothing.
namespace app {

void connectCommands();

}  // namespace app
