/*
 * Checks which screen answers the Android back key and how the quit dialog takes the key over.
 * Handlers are built on inactive objects, and activating one gives it a layer and moves a global
 * counter; a press goes to the handler whose layer equals that counter. The exit tests connect a
 * handler's click to its own Exit, which opens a native dialog drawn by an overlay, and answer it
 * by tap or by key. The counter, the dialog and the quit request are static, so they have to be
 * reset between runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "menu/AndroidBackButton.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/render/Button.h"
#include "platform/render/Text.h"
#include "platform/services/Application.h"
#include "platform/services/NativeDialog.h"
#include "platform/services/SelectDialogOverlay.h"
#include "tests/ui/UIFixture.h"

using Engine::Application;
using Engine::Services::NativeDialog;
using Engine::Services::SelectDialogOverlay;
using Menu::AndroidBackButton;

namespace {

class BackKey : public Testing::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // These three keep static state that a new scene does not clear; a layer left by an
        // earlier test would shift the layer numbers expected below.
        AndroidBackButton::ResetGlobalLayer();
        NativeDialog::Reset();
        Application::Reset();
    }
    void TearDown() override {
        UIFixture::TearDown();
        NativeDialog::Reset();
        Application::Reset();
    }

    // An inactive object with a back-key handler that counts the presses it takes.
    AndroidBackButton* Handler(const std::string& name, bool resetLayers, int& presses) {
        Engine::GameObject* object = Engine::GameObject::Create(name);
        // The object stays inactive until the test activates it, so _resetLayers is already read
        // when the handler is enabled and takes its layer.
        object->SetActive(false);
        auto* handler = object->AddComponent<AndroidBackButton>();
        Engine::Json fields = {{"_resetLayers", resetLayers}};
        Engine::LoadContext context("test");
        Engine::FieldVisitor visitor(fields, context);
        // The fields are fed in by hand, as no scene file describes this object.
        handler->Fields(visitor);
        // The counter is captured by reference, so the test's variable must outlive the presses
        // sent to this handler.
        handler->OnClicked.AddListener([&presses] { ++presses; });
        return handler;
    }
    // The middle of an object's rectangle on the screen.
    static Engine::Vector2 CentreOf(const std::string& path) {
        Engine::Vector3 corners[4];
        Find<Engine::RectTransform>(path)->GetWorldCorners(corners);
        // Corners 0 and 2 are diagonal opposites, so their average is the centre: (100, 200) and
        // (300, 260) give (200, 230).
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
    static void Back() {
        // The key is only queued here; the frame that follows delivers it to the handlers.
        Engine::Input::QueueBack();
        Frames(1);
    }
};

}  // namespace

TEST_F(BackKey, OnlyTheTopLayerTakesTheKeyAndTheHomeScreenResetsTheLayers) {
    int home = 0;
    int popup = 0;
    AndroidBackButton* homeHandler = Handler("Home", true, home);
    AndroidBackButton* popupHandler = Handler("Popup", false, popup);
    // A handler with _resetLayers puts the global layer back to 0 and takes 0 itself, while the
    // popup raises it to 1 and takes 1. Disabling the popup lowers it again, which hands the key
    // back to the home screen.
    homeHandler->GetGameObject()->SetActive(true);
    EXPECT_EQ(homeHandler->Layer(), 0);
    popupHandler->GetGameObject()->SetActive(true);
    EXPECT_EQ(popupHandler->Layer(), 1);

    Back();
    EXPECT_EQ(popup, 1);
    EXPECT_EQ(home, 0) << "the screen beneath the popup waits";

    popupHandler->GetGameObject()->SetActive(false);
    EXPECT_EQ(AndroidBackButton::CurrentLayerGlobal(), 0);
    Back();
    EXPECT_EQ(home, 1);
    EXPECT_EQ(popup, 1);
}

TEST_F(BackKey, OfTwoHandlersEnabledInOneFrameTheLaterOneReacts) {
    int first = 0;
    int second = 0;
    AndroidBackButton* a = Handler("A", false, first);
    AndroidBackButton* b = Handler("B", false, second);
    a->GetGameObject()->SetActive(true);
    b->GetGameObject()->SetActive(true);
    // The counter goes up before a handler takes its value, so from 0 the first gets 1 and the
    // second 2. The global layer is then 2, which only the second matches.
    EXPECT_EQ(a->Layer(), 1);
    EXPECT_EQ(b->Layer(), 2);
    Back();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(BackKey, DisablingOutOfOrderNeverTakesTheGlobalLayerBelowZero) {
    int presses = 0;
    AndroidBackButton* a = Handler("A", false, presses);
    AndroidBackButton* b = Handler("B", false, presses);
    a->GetGameObject()->SetActive(true);
    b->GetGameObject()->SetActive(true);
    // The capture starts after both handlers are enabled, so it holds just the messages from here
    // on.
    Engine::LogCapture log;
    a->GetGameObject()->SetActive(false);  // the lower one first
    EXPECT_EQ(AndroidBackButton::CurrentLayerGlobal(), 1);
    Back();
    EXPECT_EQ(presses, 0) << "the handler still enabled is at layer 2, above the global layer";
    // The global layer goes from 1 to 0 here, up to 1 as A is enabled and back to 0 as it is
    // disabled. Switching off an object that is already inactive must not lower it further.
    b->GetGameObject()->SetActive(false);
    a->GetGameObject()->SetActive(true);
    a->GetGameObject()->SetActive(false);
    a->GetGameObject()->SetActive(false);
    EXPECT_EQ(AndroidBackButton::CurrentLayerGlobal(), 0);
    EXPECT_TRUE(log.Contains("Global Layer: 0"));
    EXPECT_FALSE(log.Contains("Global Layer: -1"));
}

TEST_F(BackKey, TheLayerIsLoggedAtEveryEnable) {
    int presses = 0;
    Engine::LogCapture log;
    Handler("Home", true, presses)->GetGameObject()->SetActive(true);
    Handler("Popup", false, presses)->GetGameObject()->SetActive(true);
    // The whole list is compared, so an additional message or another order fails the test too.
    EXPECT_EQ(log.Messages(),
              (std::vector<std::string>{"Layer: 0; Global: 0", "Layer: 1; Global: 1"}));
}

TEST_F(BackKey, ExitAsksInATwoButtonDialogAndOnlyYesQuits) {
    struct Case {
        const char* What;
        bool Confirm;
        bool Quits;
    };
    for (const Case& c : {Case{"Cancel", false, false}, Case{"Yes", true, true}}) {
        SCOPED_TRACE(c.What);
        Restart();
        // SetUp runs once for both cases, so the static state is reset by hand inside the loop;
        // otherwise the second case would start from the first one's layer and answer.
        AndroidBackButton::ResetGlobalLayer();
        NativeDialog::Reset();
        Application::Reset();
        int presses = 0;
        AndroidBackButton* home = Handler("Home", true, presses);
        // This second listener stands beside the counting one, so a single press both counts and
        // opens the dialog.
        home->OnClicked.AddListener([home] { home->Exit(); });
        home->GetGameObject()->SetActive(true);
        Engine::Prefs::SetInt("CurrentLevelIndex", 3);
        Engine::LogCapture log;

        Back();
        ASSERT_TRUE(NativeDialog::IsOpen());
        EXPECT_TRUE(log.Contains("Trying to quit the application!"));
        EXPECT_EQ(NativeDialog::Message(), "Are you sure");
        // The overlay is looked up one frame after the dialog opens, which gives it time to be
        // built.
        Frames(1);
        SelectDialogOverlay* overlay = SelectDialogOverlay::Current();
        ASSERT_NE(overlay, nullptr) << "the dialog is drawn over the game";
        auto label = [](const std::string& path) {
            return Find<Engine::Text>("Select Dialog/Panel/" + path)->GetText();
        };
        EXPECT_EQ(label("Message"), "Are you sure");
        EXPECT_EQ(label("Confirm/Label"), "Yes");
        EXPECT_EQ(label("Cancel/Label"), "Cancel");

        // The player taps the dialog's button.
        Tap(CentreOf(std::string("Select Dialog/Panel/") + (c.Confirm ? "Confirm" : "Cancel")));
        Frames(1);
        EXPECT_FALSE(NativeDialog::IsOpen());
        EXPECT_EQ(SelectDialogOverlay::Current(), nullptr);
        EXPECT_EQ(log.Count("Response"), 1u);
        EXPECT_EQ(Application::QuitRequested(), c.Quits);
        EXPECT_EQ(presses, 1) << "the dialog's own key presses never reach the screen";
    }
}

TEST_F(BackKey, TheBackKeyCancelsTheOpenDialogWithoutReachingTheScreen) {
    int presses = 0;
    AndroidBackButton* home = Handler("Home", true, presses);
    home->OnClicked.AddListener([home] { home->Exit(); });
    home->GetGameObject()->SetActive(true);
    Engine::LogCapture log;
    Back();
    ASSERT_TRUE(NativeDialog::IsOpen()) << "the press that opens the dialog does not close it";
    Back();
    EXPECT_FALSE(NativeDialog::IsOpen());
    EXPECT_EQ(presses, 1) << "the second press went to the dialog only";
    EXPECT_EQ(log.Count("Response"), 1u);
    EXPECT_FALSE(Application::QuitRequested());
    // The third press shows that closing the dialog gives the key back: the handler takes it and
    // Exit opens a new dialog.
    Back();
    EXPECT_TRUE(NativeDialog::IsOpen()) << "once closed, the key reaches the screen again";
}
