#pragma once
// The keys every window, dialog and form of the program follows, whoever built its controls:
//
// - Enter (Return or the keypad's Enter) presses the push or tool button that has the focus, as
//   Space does. Buttons are made without Enter of their own (platform::make), so Enter in a text
//   field presses nothing.
// - Alt or Alt+Shift with a key that would type a character types it into no text box or field
//   and picks no list entry by its letter: a letter that is an access key or a menu's letter acts
//   as before (shortcuts are looked up before the key reaches a control); one that nothing takes
//   does nothing. A window that takes any key (the splash) still gets it.
// - Tab and Shift+Tab stop at the ticked option of a group of options, never at another one of
//   it, whichever of them had the focus last; the arrow keys move within the group.
//
// Installed on the application by its set-up, which the start-up runs.
class QObject;

namespace platform {

void installKeyRules(QObject* application);

}  // namespace platform
