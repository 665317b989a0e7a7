// Launches of the SDK against a real HTTP server that serves the configuration and the
// promotional files: each launch starts the SDK afresh on the same data folder and
// preferences, as a new process on the same device would.
#pragma once

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataDir.h"
#include "sdk/Corvel.h"
#include "sdk/CorvelSettings.h"
#include "sdk/content/ContentStoreFormat.h"
#include "sdk/utils/BackgroundWork.h"
#include "tests/sdk/SdkFixture.h"

namespace Testing {

class ContentFixture : public SdkFixture {
protected:
    static constexpr const char* AppKey = "0123456789abcdef0123456789abcdef";

    void SetUp() override {
        SdkFixture::SetUp();
        server.Server().set_pre_routing_handler(
            [this](const httplib::Request& request, httplib::Response&) {
                std::lock_guard lock(_requestsMutex);
                _requests.push_back(request.path);
                return httplib::Server::HandlerResponse::Unhandled;
            });
    }

    // A content object of the configuration document.
    static std::string Entry(const std::string& name, const std::string& type,
                             const std::string& file, const std::string& filets = "1",
                             const std::string& metats = "1", const std::string& limit = "3",
                             const std::string& url = "https://lugora.example.com/promo",
                             const std::string& validto = "0") {
        return R"({"name": ")" + name + R"(", "type": ")" + type + R"(", "file": ")" + file +
               R"(", "filets": ")" + filets + R"(", "metats": ")" + metats + R"(", "limit": ")" +
               limit + R"(", "url": ")" + url + R"(", "validto": ")" + validto + R"("})";
    }
    // A JSON list of content objects. Appended in place: joining text with + here makes the
    // optimizer of a release build warn about an overlapping copy that cannot happen.
    static std::string Entries(std::initializer_list<std::string> entries) {
        std::string list = "[";
        for (const std::string& entry : entries) {
            if (list.size() > 1) {
                list += ", ";
            }
            list += entry;
        }
        list += ']';
        return list;
    }
    // A configuration document with this content list (absent: no "content" key at all).
    static std::string WithContent(const std::optional<std::string>& content) {
        std::string document = Document("[]", "[]");
        if (content) {
            document.insert(document.size() - 1, R"(, "content": )" + *content);
        }
        return document;
    }

    // One launch: the SDK state is rebuilt and started on `document`, and the frames run
    // until the cross-promotion manager has been fed (or start-up failed) and the store has
    // been written. The events that
    // arrived, in order: "initialized", "failed", "content", "crosspromo".
    void Launch(const std::string& document) {
        StartLaunch(document);
        ASSERT_TRUE(RunFramesUntil([&] { return Saw("crosspromo") || Saw("failed"); }));
        // The store is written in the background; its saves and their outcome come too.
        ASSERT_TRUE(RunFramesUntil([] { return corvel::Utils::BackgroundWork::Pending() == 0; }));
    }
    // The same without waiting.
    void StartLaunch(const std::string& document) {
        corvel::Corvel::ResetState();
        corvel::CorvelSettings::SetCdnHost(server.Root());
        server.Serve(std::string("/") + AppKey + "/config.json", document);
        events.clear();
        log.Clear();
        ClearRequests();
        corvel::Corvel::OnInitializationCompleted.Add(
            [this](bool ok) { events.push_back(ok ? "initialized" : "failed"); });
        corvel::Corvel::OnContentDownloaded.Add([this] { events.push_back("content"); });
        corvel::Corvel::OnCrossPromoReady.Add([this] { events.push_back("crosspromo"); });
        corvel::Corvel::Initialize(AppKey, false);
    }
    bool Saw(const std::string& event) const {
        return std::find(events.begin(), events.end(), event) != events.end();
    }

    // Paths the server was asked for, the configuration's left out.
    std::vector<std::string> FileRequests() {
        std::lock_guard lock(_requestsMutex);
        std::vector<std::string> files;
        for (const auto& path : _requests) {
            if (path.find("/config.json") == std::string::npos) {
                files.push_back(path);
            }
        }
        return files;
    }
    void ClearRequests() {
        std::lock_guard lock(_requestsMutex);
        _requests.clear();
    }

    static std::string StorePath() { return Engine::DataDir::File("CorvelData.dat"); }
    // The store file as decoded from disk; absent when it is missing or does not decode.
    static std::optional<std::vector<corvel::Content::ContentAsset>> Stored() {
        corvel::Utils::BackgroundWork::FinishWork();  // saves asked for so far have reached it
        std::string bytes;
        if (!Engine::AtomicFile::Read(StorePath(), bytes)) {
            return std::nullopt;
        }
        std::vector<corvel::Content::ContentAsset> assets;
        std::string error;
        if (corvel::Content::ContentStoreFormat::Decode(bytes, assets, error) !=
            corvel::Content::ContentStoreFormat::DecodeResult::Decoded) {
            return std::nullopt;
        }
        return assets;
    }
    static std::vector<std::string> Ids(const std::vector<corvel::Content::ContentAsset>& assets) {
        std::vector<std::string> ids;
        for (const auto& asset : assets) {
            ids.push_back(asset.Id);
        }
        return ids;
    }
    static std::vector<unsigned char> Bytes(const std::string& text) {
        return std::vector<unsigned char>(text.begin(), text.end());
    }

    std::vector<std::string> events;

private:
    std::mutex _requestsMutex;
    std::vector<std::string> _requests;
};

}  // namespace Testing
