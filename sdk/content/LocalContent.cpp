#include "sdk/content/LocalContent.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataDir.h"
#include "sdk/CorvelSettings.h"
#include "sdk/content/ContentStoreFormat.h"
#include "sdk/utils/BackgroundWork.h"
#include "sdk/utils/Logger.h"

namespace corvel::Content {
namespace {

using Utils::Logger;

}  // namespace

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
    // A store of this process may still be on its way to the file.
    Utils::BackgroundWork::FinishWork();
    std::error_code ec;
    if (!std::filesystem::exists(_path, ec)) {
        return;
    }
    std::string bytes;
    if (!Engine::AtomicFile::Read(_path, bytes)) {
        Logger::Error("Couldn't deserialize local content: cannot read " + _path);
        return;
    }
    std::vector<ContentAsset> assets;
    std::string error;
    switch (ContentStoreFormat::Decode(bytes, assets, error)) {
        case ContentStoreFormat::DecodeResult::Decoded:
            _assets = std::move(assets);
            Logger::Info("Loaded " + std::to_string(_assets.size()) + " assets from " + _path);
            break;
        case ContentStoreFormat::DecodeResult::NotAnAssetList:
            Logger::Error("Couldn't load assets from " + _path);
            break;
        case ContentStoreFormat::DecodeResult::Undecodable:
            Logger::Error("Couldn't deserialize local content: " + error);
            break;
    }
}

}  // namespace corvel::Content
