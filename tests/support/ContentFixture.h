// A throw-away content folder for a test: write files into it, then point the engine at it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Content.h"
#include "platform/engine/SceneLoader.h"

namespace Testing {

class ContentFolder {
public:
    ContentFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps apart runs of the same test from other checkouts at once.
        _root = std::filesystem::path(::testing::TempDir()) /
                ("content-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" +
                 info->name());
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root);
    }
    ~ContentFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;
    void Write(const std::string& path, const std::string& text) const {
        std::filesystem::create_directories((_root / path).parent_path());
        std::ofstream(_root / path) << text;
    }
    // Makes this folder the content root, with every cache emptied.
    void Use() const {
        Engine::Content::SetRoot(_root);
        Engine::Records::ClearCache();
        Engine::SceneLoader::ClearCache();
    }
    const std::filesystem::path& Root() const { return _root; }

private:
    std::filesystem::path _root;
};

}  // namespace Testing
