#pragma once
// For GoogleTest tests only (header-only, needs gtest): a ScriptedWindowRunner installed as
// the program's window runner for the life of the object. A modal window with no script
// fails the test; scripts left unused at the end fail it too.
#include "platform/system/window_runner.h"

#include <gtest/gtest.h>

namespace sys {

class TestWindows : public ScriptedWindowRunner {
public:
    TestWindows()
    {
        setUnansweredHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
        SetWindows(this);
    }
    ~TestWindows() override
    {
        SetWindows(nullptr);
        EXPECT_EQ(pendingScripts(), 0) << "scripts queued for modal windows that never opened";
    }
    TestWindows(const TestWindows&) = delete;
    TestWindows& operator=(const TestWindows&) = delete;
};

} // namespace sys
