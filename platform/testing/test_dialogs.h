#pragma once
// For GoogleTest tests only (header-only, needs gtest): a ScriptedDialogs installed as the
// program's dialog service for the life of the object. A question without a fitting answer
// fails the test and gets a refusal; answers left unused at the end fail it too.
#include "platform/system/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace sys {

class TestDialogs : public ScriptedDialogs {
public:
    TestDialogs()
    {
        setUnansweredHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
        SetDialogs(this);
    }
    ~TestDialogs() override
    {
        SetDialogs(nullptr);
        EXPECT_EQ(pendingAnswers(), 0) << "answers queued for questions that were never asked";
    }
    TestDialogs(const TestDialogs&) = delete;
    TestDialogs& operator=(const TestDialogs&) = delete;
};

} // namespace sys
