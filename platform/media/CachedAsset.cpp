/*
 * Returns the stored record for a resolved path, or runs the loader and stores its result. An
 * empty resolved path bypasses the map, so such a file is loaded on each call.
 */
#include "platform/media/CachedAsset.h"

#include <atomic>

#include "platform/engine/Content.h"

namespace Engine {

std::shared_ptr<const AssetRecord> AssetCache::Load(const std::string& contentPath,
                                                    std::string& error, Loader load) {
    const std::string key = Content::Resolve(contentPath).string();
    if (auto it = _entries.find(key); !key.empty() && it != _entries.end()) {
        return it->second;
    }
    std::shared_ptr<AssetRecord> record = load(contentPath, error);
    if (!record) {
        return nullptr;
    }
    // One counter for every kind, so that ids never collide across kinds either.
    static std::atomic<std::uint64_t> nextId{0};
    record->Path = contentPath;
    // Incrementing first makes ids start at 1, leaving 0 for empty handles.
    record->Id = ++nextId;
    if (!key.empty()) {
        _entries[key] = record;
    }
    return record;
}

}  // namespace Engine
