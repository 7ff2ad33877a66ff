#pragma once
// A user's action on a control runs guarded: an error escaping it goes to the error
// box of the dialog service and the program carries on; a handler's silent abort
// (db::Abort) shows nothing.
#include <functional>

namespace widgets {

// Returns true when the action ran to its end.
bool RunGuarded(const std::function<void()>& action);

} // namespace widgets
