#include "sdk/content/LocalContent.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/engine/ProcessState.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataDir.h"
#include "sdk/CorvelSettings.h"
#include "sdk/content/ContentStoreFormat.h"
#include "sdk/utils/BackgroundWork.h"
#include "sdk/utils/Logger.h"

namespace corvel::Content {
namespace {

using Utils::Logger;

// Saves asked for so far in this process: assets read ahead before the latest save are out
// of date.
std::uint64_t savesAsked = 0;

// The store read ahead: filled on the worker, taken on the main loop.
struct ReadAheadSlot {
    std::string Path;
    std::uint64_t SavesAsked = 0;
    std::mutex Mutex;
    std::optional<LocalContent::Loaded> Loaded;  // guarded by Mutex
};

std::shared_ptr<ReadAheadSlot>& ReadAheadState() {
    static std::shared_ptr<ReadAheadSlot> slot;
    return slot;
}

[[maybe_unused]] const bool stateRegistered = Engine::ProcessState::Register(
    Engine::StateScope::Sdk, "Sdk.LocalContent", [] { ReadAheadState().reset(); });

}  // namespace

void LocalContent::ReadAhead() {
    auto slot = std::make_shared<ReadAheadSlot>();
    slot->Path = Engine::DataDir::File(CorvelSettings::LocalAssetsFileName);
    slot->SavesAsked = savesAsked;
    ReadAheadState() = slot;
    // Jobs run in the order they were started, so every save asked for before has reached
    // the file when this one reads it.
    Utils::BackgroundWork::Run<bool>(
        [slot] {
            Loaded loaded = Load(slot->Path);
            std::lock_guard lock(slot->Mutex);
            slot->Loaded = std::move(loaded);
            return true;
        },
        [](bool) {});
}

LocalContent::LocalContent() : _path(Engine::DataDir::File(CorvelSettings::LocalAssetsFileName)) {
    LoadLocalFiles();
    for (const auto& asset : _assets) {
        Logger::Info("Asset id: " + asset.Id);
        Logger::Info(std::string("Asset type: ") + ContentTypeName(asset.Type));
        Logger::Info("Asset file path: " + asset.FilePath);
        Logger::Info("Asset bytes count: " + std::to_string(asset.Bytes.Size()));
        Logger::Info("Asset timestamp: " + std::to_string(asset.FileTimestamp));
        Logger::Info("Asset target url: " + asset.TargetUrl);
        Logger::Info("Asset show limit: " + std::to_string(asset.ShowLimit));
    }
}

bool LocalContent::ReadAheadWaiting() {
    return ReadAheadState() != nullptr;
}

void LocalContent::SaveAsset(const ContentAsset& asset) {
    Logger::Info("Saving: " + asset.Id);
    auto it = std::find_if(_assets.begin(), _assets.end(),
                           [&](const ContentAsset& stored) { return stored.Id == asset.Id; });
    if (it != _assets.end()) {
        *it = asset;
    } else {
        _assets.push_back(asset);
    }
    Save();
}

bool LocalContent::GetAsset(const std::string& id, ContentAsset& asset) const {
    auto it = std::find_if(_assets.begin(), _assets.end(),
                           [&](const ContentAsset& stored) { return stored.Id == id; });
    if (it == _assets.end()) {
        Logger::Error("Couldn't find an asset: " + id);
        asset = ContentAsset{};
        return false;
    }
    asset = *it;
    return true;
}

void LocalContent::UpdateAssetMetadata(const Config::ContentEntry& entry) {
    auto it = std::find_if(_assets.begin(), _assets.end(),
                           [&](const ContentAsset& stored) { return stored.Id == entry.Name; });
    if (it == _assets.end()) {
        return;
    }
    it->Type = entry.Type;
    it->FilePath = entry.FilePath;
    it->FileTimestamp = entry.FileTimestamp;
    it->MetaTimestamp = entry.MetaTimestamp;
    it->TargetUrl = entry.Url;
    it->ShowLimit = entry.Limit;
    it->ValidTo = entry.ValidTo;
    Save();
}

void LocalContent::UpdateAssetsExistance(
    const std::optional<std::vector<Config::ContentEntry>>& content) {
    if (content) {
        std::erase_if(_assets, [&](const ContentAsset& asset) {
            return std::none_of(
                content->begin(), content->end(),
                [&](const Config::ContentEntry& entry) { return entry.Name == asset.Id; });
        });
    } else {
        _assets.clear();
    }
    Save();
}

void LocalContent::Save() {
    ++savesAsked;
    // Encoding and writing the whole store takes longer than a frame once it holds large
    // files, so it is done in the background from a copy of the list; saves run one after
    // another in the order asked for, so the file ends with the latest list. Written beside
    // the store and renamed over it, so that an interrupted write leaves the previous store
    // whole; the list in memory stays valid either way.
    auto assets = std::make_shared<const std::vector<ContentAsset>>(_assets);
    Utils::BackgroundWork::Run<std::string>(
        [path = _path, assets] {
            std::string error;
            if (Engine::AtomicFile::Write(path, ContentStoreFormat::Encode(*assets), error)) {
                return std::string();
            }
            return error.empty() ? std::string("the write failed") : error;
        },
        [](std::string error) {
            if (!error.empty()) {
                Logger::Error("Couldn't save local content: " + error);
            }
        });
}

void LocalContent::LoadLocalFiles() {
    std::optional<Loaded> loaded;
    if (auto slot = std::exchange(ReadAheadState(), nullptr);
        slot && slot->Path == _path && slot->SavesAsked == savesAsked) {
        std::unique_lock lock(slot->Mutex);
        if (!slot->Loaded) {
            // Started before the configuration was asked for, it is done long before; should
            // it not be, waiting for it takes no longer than reading the file here.
            lock.unlock();
            Utils::BackgroundWork::FinishWork();
            lock.lock();
        }
        loaded = std::move(slot->Loaded);
    }
    if (!loaded) {
        // A store of this process may still be on its way to the file.
        Utils::BackgroundWork::FinishWork();
        loaded = Load(_path);
    }
    Logger::Write(loaded->Lines);
    _assets = std::move(loaded->Assets);
}

LocalContent::Loaded LocalContent::Load(const std::string& path) {
    Loaded loaded;
    Logger::Deferred lines;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        std::string bytes;
        std::string error;
        if (!Engine::AtomicFile::Read(path, bytes)) {
            Logger::Error("Couldn't deserialize local content: cannot read " + path);
        } else {
            switch (ContentStoreFormat::Decode(bytes, loaded.Assets, error)) {
                case ContentStoreFormat::DecodeResult::Decoded:
                    Logger::Info("Loaded " + std::to_string(loaded.Assets.size()) +
                                 " assets from " + path);
                    break;
                case ContentStoreFormat::DecodeResult::NotAnAssetList:
                    loaded.Assets.clear();
                    Logger::Error("Couldn't load assets from " + path);
                    break;
                case ContentStoreFormat::DecodeResult::Undecodable:
                    loaded.Assets.clear();
                    Logger::Error("Couldn't deserialize local content: " + error);
                    break;
            }
        }
    }
    loaded.Lines = lines.Take();
    return loaded;
}

}  // namespace corvel::Content
