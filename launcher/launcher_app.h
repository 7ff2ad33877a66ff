#pragma once
// What the launcher sets on its application before it builds its windows.

namespace launcher {

// The program's title "Corvane", which message boxes without a caption carry (the windows'
// own titles stay as they are), and an end only through the launcher's own windows.
void PrepareApplication();

} // namespace launcher
