// A clean engine with a fresh data folder for each test, and the stand-in services reset as
// at a new launch; helpers read back what the stand-ins recorded.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Fields.h"
#include "platform/services/Application.h"
#include "platform/services/AppsFlyerSdk.h"
#include "platform/services/FacebookSdk.h"
#include "platform/services/GamesService.h"
#include "platform/services/LocalNotifications.h"
#include "platform/storage/DataDir.h"
#include "tests/support/EngineFixture.h"

namespace Testing {

class ServicesFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _dataDir = std::filesystem::path(::testing::TempDir()) /
                   ("services-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" +
                    info->name());
        std::filesystem::remove_all(_dataDir);
        std::string error;
        ASSERT_TRUE(Engine::DataDir::Set(_dataDir.string(), error)) << error;
    }

    // What a relaunch of the program forgets; the data folder and preferences stay.
    static void ResetServices() {
        Engine::Services::FacebookSdk::Reset();
        Engine::Services::AppsFlyerSdk::Reset();
        Engine::Services::GamesService::Reset();
        Engine::Services::LocalNotifications::Reset();
        Engine::Application::Reset();
    }

    std::string DataFile(const std::string& name) const { return (_dataDir / name).string(); }

    // Every line of analytics.jsonl, parsed.
    std::vector<Engine::Json> AnalyticsLines() const {
        std::vector<Engine::Json> lines;
        std::ifstream in(DataFile("analytics.jsonl"));
        for (std::string line; std::getline(in, line);) {
            lines.push_back(Engine::Json::parse(line));
        }
        return lines;
    }
    // The lines of one service.
    std::vector<Engine::Json> AnalyticsLines(const std::string& service) const {
        std::vector<Engine::Json> out;
        for (auto& line : AnalyticsLines()) {
            if (line["service"] == service) {
                out.push_back(line);
            }
        }
        return out;
    }
    // A JSON file of the data folder; null when it is missing.
    Engine::Json ReadDataJson(const std::string& name) const {
        std::ifstream in(DataFile(name));
        if (!in) {
            return nullptr;
        }
        return Engine::Json::parse(in);
    }

private:
    std::filesystem::path _dataDir;
};

}  // namespace Testing
