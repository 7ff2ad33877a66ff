#include "platform/widgets/guarded.h"

#include "platform/db/dataset.h"
#include "platform/system/dialogs.h"
#include "platform/system/error_guard.h"

#include <exception>

namespace widgets {

bool RunGuarded(const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const db::AbortSilently&) {
        // a handler refused the action on purpose; it has said what it had to say
    } catch (...) {
        sys::Dialogs().error(sys::EscapedErrorText(std::current_exception()));
    }
    return false;
}

} // namespace widgets
