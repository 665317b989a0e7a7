// A clean engine for each test: every process-wide state as at launch (empty scene, clock at
// zero, preferences in memory, no input, no caches), a quiet log, a data folder of the test's
// own and content from the repository's content folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/engine/Content.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Time.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/Prefs.h"

namespace Testing {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override { ResetEngine(); }
    void TearDown() override {
        Engine::Scene::Active().Clear();
        Engine::FrameLoop::RunFrame();  // lets end-of-frame stages settle
        const std::string dataDir = Engine::DataDir::Path();
        Engine::ProcessState::ResetAll();
        // Data folders of tests are made per process; a test's own folder goes with it.
        if (dataDir.rfind(::testing::TempDir(), 0) == 0) {
            std::error_code ec;
            std::filesystem::remove_all(dataDir, ec);
        }
    }

    static void ResetEngine() {
        Engine::ProcessState::ResetAll();
        Engine::Log::SetEcho(false);
        // Whatever a test's services record goes to a folder of its own, never the user's.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps apart runs of the same test from other checkouts at once.
        std::string dataDir = ::testing::TempDir() + "lugora-data-" + std::to_string(::getpid()) +
                              "-" + info->test_suite_name() + "-" + info->name();
        std::string error;
        std::filesystem::remove_all(dataDir);
        Engine::DataDir::Set(dataDir, error);
        Engine::Content::SetRoot(LUGORA_SOURCE_DIR "/content");
    }

    static void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Engine::FrameLoop::RunFrame();
        }
    }
};

}  // namespace Testing
