/*
 * Drives the static NativeDialog service without any user: a dialog is opened with a callback,
 * Answer() stands for the button press, and SelectDialogOverlay is checked after a frame has run.
 * The dialog state is shared by the whole process, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Log.h"
#include "platform/services/NativeDialog.h"
#include "platform/services/SelectDialogOverlay.h"
#include "tests/platform/services/ServicesFixture.h"

using Engine::Services::NativeDialog;
using Engine::Services::SelectDialogOverlay;

namespace {

class Dialog : public Testing::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        NativeDialog::Reset();
    }
    void TearDown() override {
        // The callbacks capture locals of the test by reference, so an open dialog must be dropped
        // before the next test could answer it.
        NativeDialog::Reset();
        ServicesFixture::TearDown();
    }
};

}  // namespace

TEST_F(Dialog, AnAnswerReachesTheOpenDialogOnceAndClosesIt) {
    std::vector<bool> answers;
    NativeDialog::SetButtonLabels("Yes", "Cancel", "Close");
    NativeDialog::ShowSelectDialog("Are you sure", [&](bool yes) { answers.push_back(yes); });
    Frames(1);
    ASSERT_NE(SelectDialogOverlay::Current(), nullptr);
    EXPECT_TRUE(NativeDialog::IsModal());

    NativeDialog::Answer(true);
    Engine::LogCapture log;
    // The second answer finds nothing open, so it is logged and the callback doesn't run again.
    NativeDialog::Answer(false);
    Frames(1);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_TRUE(log.Contains("No dialog is open to answer"));
    EXPECT_EQ(SelectDialogOverlay::Current(), nullptr);
    EXPECT_FALSE(NativeDialog::IsModal()) << "modal only in the frame it closed";
}

TEST_F(Dialog, ANewDialogReplacesTheOpenOneWhoseCallbackNeverRuns) {
    std::vector<int> answered;
    NativeDialog::ShowSelectDialog("First", [&](bool) { answered.push_back(1); });
    NativeDialog::ShowSelectDialog("Second", [&](bool) { answered.push_back(2); });
    Frames(1);
    EXPECT_EQ(NativeDialog::Message(), "Second");
    NativeDialog::Answer(false);
    EXPECT_EQ(answered, (std::vector<int>{2}));
}

TEST_F(Dialog, AnAnswerMayOpenTheNextDialog) {
    int second = 0;
    // Answer() has to close the first dialog before running its callback; closing it afterwards
    // would wipe out the one the callback just opened.
    NativeDialog::ShowSelectDialog(
        "First", [&](bool) { NativeDialog::ShowSelectDialog("Second", [&](bool) { ++second; }); });
    NativeDialog::Answer(true);
    EXPECT_TRUE(NativeDialog::IsOpen());
    EXPECT_EQ(NativeDialog::Message(), "Second");
    NativeDialog::Answer(true);
    EXPECT_EQ(second, 1);
}
