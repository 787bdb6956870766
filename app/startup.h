#pragma once
// Start of the program: the application object, the splash, the main window, the event loop.
class QApplication;

namespace app {

// Sets the application up as the program runs in it: its icon and font, its end with the main
// window alone, and the two filters every window relies on, the paste guard of the text boxes
// and the key rules (Enter, Alt). The start-up calls it, and so do the tests' fixtures, on their
// own application (whose name keeps them off the user's settings).
void setUpApplication(QApplication& application);

}  // namespace app

int runTarnwell(int argc, char** argv);
