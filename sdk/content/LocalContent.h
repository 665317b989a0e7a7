// The promotional assets stored on the device, kept in one file ("CorvelData.dat" in the
// persistent data folder) that is rewritten whole, in the background, on every change, and
// that may be read ahead in the background as well.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sdk/config/Configuration.h"
#include "sdk/content/ContentAsset.h"
#include "sdk/utils/Logger.h"

namespace corvel::Content {

class LocalContent {
public:
    // Loads the store file, logging every stored asset. A file that does not hold an asset
    // list is reported and leaves the store empty; the next save replaces it.
    LocalContent();

    // Starts reading and decoding the store file in the background: a store of large files
    // takes longer than a frame to read, and a store built later takes the assets read
    // ahead, as long as nothing has been saved since, instead of reading the file itself.
    static void ReadAhead();
    // Whether assets read ahead wait for a store to take them.
    static bool ReadAheadWaiting();

    // In the order the assets were first stored.
    const std::vector<ContentAsset>& Assets() const { return _assets; }
    // Replaces the stored asset with the same id in place, or appends; then saves.
    void SaveAsset(const ContentAsset& asset);
    // The first asset with this id; false with an empty asset and an error line otherwise.
    bool GetAsset(const std::string& id, ContentAsset& asset) const;
    std::vector<ContentAsset> GetAllAssets() const { return _assets; }
    // Gives the stored asset of the entry's name the entry's settings, keeping its bytes;
    // nothing when no such asset is stored.
    void UpdateAssetMetadata(const Config::ContentEntry& entry);
    // Drops every asset that `content` no longer lists (all of them without a list) and
    // saves, whether or not anything was dropped.
    void UpdateAssetsExistance(const std::optional<std::vector<Config::ContentEntry>>& content);

    // What reading the store file came to, with the lines it logs.
    struct Loaded {
        std::vector<ContentAsset> Assets;
        std::vector<Utils::Logger::Line> Lines;
    };

private:
    void Save();
    void LoadLocalFiles();
    static Loaded Load(const std::string& path);

    std::vector<ContentAsset> _assets;
    std::string _path;
};

}  // namespace corvel::Content
