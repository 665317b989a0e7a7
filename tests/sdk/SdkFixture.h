// A clean engine and SDK for each test, a real HTTP server on 127.0.0.1, the log captured,
// and a way to start the SDK on a given configuration document.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/Log.h"
#include "platform/services/applovin/MaxSdk.h"
#include "sdk/Corvel.h"
#include "sdk/CorvelSettings.h"
#include "sdk/ads/networks/applovin/AdsNetworkApplovinMaxSdk.h"
#include "sdk/nativemessages/NativeMessagesEvents.h"
#include "tests/platform/net/TestServer.h"
#include "tests/support/EngineFixture.h"

namespace Testing {

class SdkFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::string error;
        ASSERT_TRUE(corvel::CorvelSettings::Load(error)) << error;
        ASSERT_TRUE(
            corvel::Ads::Networks::ApplovinMaxSdk::AdsNetworkApplovinMaxSdk::LoadSettings(error))
            << error;
    }

    // Waits for the SDK's start-up outcome; absent when none came.
    std::optional<bool> AwaitStartUp() {
        std::optional<bool> outcome;
        corvel::Corvel::OnInitializationCompleted.Add([&](bool ok) { outcome = ok; });
        RunFramesUntil([&] { return outcome.has_value(); });
        corvel::Corvel::OnInitializationCompleted.Reset();
        return outcome;
    }

    // Starts the SDK in debug mode on `document`, served by the test server.
    std::optional<bool> StartWith(const std::string& document) {
        server.Serve("/config.json", document);
        corvel::Corvel::Initialize(server.Url("/config.json"), true);
        return AwaitStartUp();
    }

    // A parsed configuration with these metadata entries and no networks.
    void StartWithMetadata(const std::string& metaArray) {
        ASSERT_EQ(std::optional<bool>(true), StartWith(Document("[]", metaArray)));
    }

    static std::string Document(const std::string& networks, const std::string& meta,
                                const std::string& appId = "demo") {
        return R"({"app_id": ")" + appId +
               R"(", "config_ts": "1", "adn_ts": "2", "cdn_ts": "3", "meta_ts": "4", "networks": )" +
               networks + R"(, "meta": )" + meta + "}";
    }

    static std::string Prefixed(const std::string& message) {
        return std::string(corvel::CorvelSettings::LoggerPrefix) + " " + message;
    }

    TestServer server;
    Engine::LogCapture log;
};

}  // namespace Testing
