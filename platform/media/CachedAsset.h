// The handle behind sprites, fonts and sounds: a content file is read once, its state shared
// by every handle to it, and an empty handle stands for "none". The cache is keyed by the
// resolved file, so that a changed content root never serves another folder's file.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Log.h"

namespace Engine {

// What every asset's shared state starts with. The cache fills both fields.
struct AssetRecord {
    std::string Path;
    // Unique for the life of the process (never reused, unlike addresses).
    std::uint64_t Id = 0;
};

// One kind of asset's loaded files.
class AssetCache {
public:
    using Loader = std::shared_ptr<AssetRecord> (*)(const std::string& contentPath,
                                                    std::string& error);

    // The shared record of a content file, read through `load` the first time; null with
    // `error` set when it cannot be loaded (a failure is not remembered: the file may appear).
    std::shared_ptr<const AssetRecord> Load(const std::string& contentPath, std::string& error,
                                            Loader load);
    void Clear() { _entries.clear(); }

private:
    std::map<std::string, std::shared_ptr<const AssetRecord>> _entries;
};

// `Asset` derives from CachedAsset<Asset>, befriends it and provides
// `static std::shared_ptr<AssetRecord> LoadRecord(const std::string&, std::string&)`,
// which makes its own record type (derived from AssetRecord) for a file.
template <typename Asset>
class CachedAsset {
public:
    // The asset of a content file, loaded once and shared; empty with `error` on failure.
    static Asset Load(const std::string& contentPath, std::string& error) {
        return Asset(Cache().Load(contentPath, error, &Asset::LoadRecord));
    }
    // The same, logging the error.
    static Asset Load(const std::string& contentPath) {
        std::string error;
        Asset asset = Load(contentPath, error);
        if (!asset) {
            Log::Error(error);
        }
        return asset;
    }
    static void ClearCache() { Cache().Clear(); }

    explicit operator bool() const { return _record != nullptr; }
    bool operator==(const CachedAsset& other) const { return _record == other._record; }

    const std::string& Path() const {
        static const std::string none;
        return _record ? _record->Path : none;
    }
    std::uint64_t Id() const { return _record ? _record->Id : 0; }

protected:
    CachedAsset() = default;
    explicit CachedAsset(std::shared_ptr<const AssetRecord> record) : _record(std::move(record)) {}

    // The asset's own record type, for the asset's source where that type is complete.
    template <typename Record>
    const Record* RecordAs() const {
        return static_cast<const Record*>(_record.get());
    }

private:
    static AssetCache& Cache() {
        static AssetCache cache;
        return cache;
    }

    std::shared_ptr<const AssetRecord> _record;
};

}  // namespace Engine
