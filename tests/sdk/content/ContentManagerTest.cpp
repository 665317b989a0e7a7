/*
 * Checks which promotional files a launch downloads, what ends up in the store file and in memory,
 * and in which order the SDK announces it. Most tests launch the SDK two or more times on the same
 * data folder, so the store left by one launch is the starting point of the next, and changes
 * between the two configurations decide what is fetched, kept or dropped. Launch clears the log,
 * the events and the recorded requests, so checks after it concern the latest launch. Damaged
 * stores, failing writes and the background read of the store are covered by writing, blocking or
 * removing the file directly.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sdk/Corvel.h"
#include "sdk/CorvelDataDownloader.h"
#include "sdk/content/LocalContent.h"
#include "sdk/utils/BackgroundWork.h"
#include "tests/sdk/content/ContentFixture.h"

namespace {

using corvel::Corvel;
using corvel::Config::ContentType;
using corvel::Content::ContentAsset;
using Strings = std::vector<std::string>;

// Adds to the launch helpers a configuration of four entries with mixed outcomes, and a way to
// tell a rewritten store file from an untouched one.
class ContentStore : public Testing::ContentFixture {
protected:
    // Three images and a video; the second image is missing on the server and the third is
    // slow, so that it finishes last.
    void ServeFirstLaunch() {
        // The video has no file on the server at all. Start-up stores only its record, so a
        // request for it would show up in the list of requested paths.
        server.Serve("/promo/a.png", "image a", 200, 0, "image/png");
        server.Serve("/promo/b.png", "not here", 404, 0, "text/plain");
        server.Serve("/promo/c.png", "image c", 200, 300, "image/png");
    }
    const std::string firstLaunch = WithContent("[" + Entry("a", "image", "promo/a.png") + ", " +
                                                Entry("b", "image", "promo/b.png") + ", " +
                                                Entry("crosspromo_v", "video", "promo/v.mp4") +
                                                ", " + Entry("c", "image", "promo/c.png") + "]");

    // A file that is written under a temporary name and moved into place gets a new inode, even
    // when its bytes are the same as before. A missing file gives 0.
    static ino_t Inode(const std::string& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    }
};

TEST_F(ContentStore, FirstLaunchDownloadsTheImagesKeepsTheVideoRecordAndFinishesAfterTheLastImage) {
    ServeFirstLaunch();
    bool slowImageStoredAtCompletion = false;
    StartLaunch(firstLaunch);
    // Added after StartLaunch, which resets the SDK state first, and before any frame runs here,
    // so the event cannot be missed. It asks for "c" inside the event to prove that the slowest
    // image is already available when completion is announced.
    Corvel::OnContentDownloaded.Add([&] {
        ContentAsset c;
        slowImageStoredAtCompletion = Corvel::GetAsset("c", c);
    });
    ASSERT_TRUE(Testing::RunFramesUntil([&] { return Saw("crosspromo"); }));

    // With images still on their way, start-up reports its result first and the content follows.
    // When nothing has to be fetched, the order is the other way round, as the later tests show.
    EXPECT_EQ((Strings{"initialized", "content", "crosspromo"}), events);
    EXPECT_TRUE(slowImageStoredAtCompletion);
    // The announced number covers all four entries, the video included, although only three
    // requests reach the server.
    EXPECT_EQ(1u, log.Count(Prefixed("Downloading 4")));
    EXPECT_EQ(1u, log.Count(Prefixed("Failed while downloading file")));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, Prefixed("Downloaded 7 bytes")));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, Prefixed("Saving: crosspromo_v")));
    // The downloads run in parallel and may reach the server in any order, so the paths are sorted
    // before they are compared.
    Strings files = FileRequests();
    std::sort(files.begin(), files.end());
    EXPECT_EQ((Strings{"/promo/a.png", "/promo/b.png", "/promo/c.png"}), files);

    // The video completed at once, the images in the order they arrived; the failed one is
    // simply missing.
    const auto stored = Stored();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ((Strings{"crosspromo_v", "a", "c"}), Ids(*stored));
    // The stored video has its path, stamps, address and limit but no bytes at all, which is
    // different from an empty file.
    EXPECT_EQ((ContentAsset{"crosspromo_v", ContentType::Video, "promo/v.mp4", std::nullopt, 1, 1,
                            "https://lugora.example.com/promo", 3, 0}),
              (*stored)[0]);
    ContentAsset a;
    ASSERT_TRUE(Corvel::GetAsset("a", a));
    EXPECT_EQ(Bytes("image a"), a.Bytes);
    // What was decoded from disk equals what the SDK hands out from memory, field by field.
    EXPECT_EQ((*stored)[1], a);
    EXPECT_TRUE(Corvel::IsContentManagerReady());
}

TEST_F(ContentStore, SecondLaunchDownloadsNothingRewritesTheStoreOnceAndFinishesDuringStartUp) {
    ServeFirstLaunch();
    // This time "b" exists too. Had it failed again, its entry would be absent from the store and
    // the second launch would have something to download.
    server.Serve("/promo/b.png", "image b");
    Launch(firstLaunch);
    const auto first = Stored();
    // A store that is missing or does not decode counts as an empty list here, so the check fails
    // cleanly instead of reading an absent value.
    ASSERT_EQ(4u, first.value_or(std::vector<ContentAsset>{}).size());
    const ino_t before = Inode(StorePath());

    Launch(firstLaunch);
    // Nothing to download: everything arrives before the start-up outcome.
    EXPECT_EQ((Strings{"content", "crosspromo", "initialized"}), events);
    EXPECT_TRUE(FileRequests().empty());
    EXPECT_FALSE(log.Contains(Prefixed("Downloading 4")));
    EXPECT_FALSE(log.Contains(Prefixed("Saving: a")));
    // The old file still exists while its replacement is written, so the two cannot share an inode
    // and a difference proves a rewrite. The next line shows that the contents stayed the same.
    EXPECT_NE(before, Inode(StorePath()));  // pruning saved the store anew
    EXPECT_EQ(first, Stored());

    const auto messages = log.Messages();
    const auto loaded = std::find(messages.begin(), messages.end(),
                                  Prefixed("Loaded 4 assets from " + StorePath()));
    ASSERT_NE(messages.end(), loaded);
    // Eight lines are needed from here on: the "Loaded" line and the seven that describe the first
    // asset. Without this check the range below could run past the end of the log.
    ASSERT_GE(messages.end() - loaded, 8);
    EXPECT_EQ((Strings{Prefixed("Asset id: crosspromo_v"), Prefixed("Asset type: Video"),
                       Prefixed("Asset file path: promo/v.mp4"), Prefixed("Asset bytes count: 0"),
                       Prefixed("Asset timestamp: 1"),
                       Prefixed("Asset target url: https://lugora.example.com/promo"),
                       Prefixed("Asset show limit: 3")}),
              Strings(loaded + 1, loaded + 8));
    EXPECT_TRUE(log.Contains(Prefixed("Asset id: c")));
    // "image a", "image b" and "image c" are 7 bytes each, while the video without bytes is logged
    // with a count of 0.
    EXPECT_EQ(3u, log.Count(Prefixed("Asset bytes count: 7")));
    EXPECT_EQ(3u, log.Count(Prefixed("Asset type: Image")));
}

TEST_F(ContentStore, GrownFileStampDownloadsAgainInPlaceAndGrownMetaStampKeepsTheBytes) {
    server.Serve("/promo/a.png", "old a");
    server.Serve("/promo/b.png", "old b");
    server.Serve("/promo/c.png", "old c");
    Launch(WithContent("[" + Entry("a", "image", "promo/a.png") + ", " +
                       Entry("b", "image", "promo/b.png") + ", " +
                       Entry("c", "image", "promo/c.png") + "]"));
    // The downloads run side by side, so the store's order is the order they arrived in.
    const Strings order = Ids(Stored().value_or(std::vector<ContentAsset>{}));
    ASSERT_EQ(3u, order.size());

    server.Serve("/promo/a.png", "new a, longer");
    server.Serve("/promo/b.png", "new b");
    // Each entry tests one case against stored stamps of 1 and 1. For "a" the file stamp grows to
    // 2, so it is fetched again. For "b" only the meta stamp grows, to 5, so its record changes
    // without a download. Nothing changes for "c".
    Launch(WithContent(
        "[" + Entry("a", "image", "promo/a.png", "2") + ", " +
        Entry("b", "gif", "promo/b2.gif", "1", "5", "9", "https://b.example.com", "4102444800") +
        ", " + Entry("c", "image", "promo/c.png") + "]"));
    EXPECT_EQ((Strings{"initialized", "content", "crosspromo"}), events);
    EXPECT_EQ((Strings{"/promo/a.png"}), FileRequests());
    EXPECT_EQ(1u, log.Count(Prefixed("Downloading 1")));

    EXPECT_EQ(order, Ids(Stored().value_or(std::vector<ContentAsset>{})));
    ContentAsset a, b, c;
    ASSERT_TRUE(Corvel::GetAsset("a", a) && Corvel::GetAsset("b", b) && Corvel::GetAsset("c", c));
    EXPECT_EQ(Bytes("new a, longer"), a.Bytes);
    EXPECT_EQ(2, a.FileTimestamp);
    // Type, path, address, limit and expiry come from the new configuration, but the bytes are
    // still "old b": even a different file path causes no download while the file stamp stays at
    // 1. The expiry 4102444800 is larger than a signed 32-bit number can hold, so it also checks
    // that the value is not cut.
    EXPECT_EQ((ContentAsset{"b", ContentType::Gif, "promo/b2.gif", Bytes("old b"), 1, 5,
                            "https://b.example.com", 9, 4102444800}),
              b);
    // The server still offers "old c", and the request list above proves that these bytes came
    // from the store.
    EXPECT_EQ(Bytes("old c"), c.Bytes);
}

TEST_F(ContentStore, EntriesLeftOutOfTheConfigurationAreDroppedAndNoContentListEmptiesTheStore) {
    server.Serve("/promo/a.png", "a");
    server.Serve("/promo/b.png", "b");
    server.Serve("/promo/c.png", "c");
    Launch(WithContent("[" + Entry("a", "image", "promo/a.png") + ", " +
                       Entry("b", "image", "promo/b.png") + ", " +
                       Entry("c", "image", "promo/c.png") + "]"));
    Strings order = Ids(Stored().value_or(std::vector<ContentAsset>{}));
    ASSERT_EQ(3u, order.size());

    // The configuration now lists "c" before "a". The store keeps its own order and just loses
    // "b", so the expected list is the old one with "b" taken out.
    Launch(WithContent("[" + Entry("c", "image", "promo/c.png") + ", " +
                       Entry("a", "image", "promo/a.png") + "]"));
    std::erase(order, "b");
    EXPECT_EQ(order, Ids(Stored().value_or(std::vector<ContentAsset>{})));
    ContentAsset b;
    // A failed lookup returns false, leaves an empty asset behind and, once the SDK has started,
    // logs an error naming the id.
    EXPECT_FALSE(Corvel::GetAsset("b", b));
    EXPECT_EQ(ContentAsset{}, b);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, Prefixed("Couldn't find an asset: b")));

    // A document without a "content" key is treated like an empty list: all assets are dropped.
    // The store file remains and decodes to an empty list, which is different from having no file.
    Launch(WithContent(std::nullopt));
    EXPECT_EQ((Strings{"content", "crosspromo", "initialized"}), events);
    const auto stored = Stored();
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(stored->empty());
}

TEST_F(ContentStore, OnlyVideosFinishInsideStartUpWithoutAnyRequest) {
    Launch(WithContent("[" + Entry("crosspromo_one", "video", "promo/one.mp4") + ", " +
                       Entry("crosspromo_two", "video", "promo/two.mp4") + "]"));
    // Videos complete as soon as they are recorded, so nothing is left to wait for and the content
    // events arrive before start-up has reported.
    EXPECT_EQ((Strings{"content", "crosspromo", "initialized"}), events);
    EXPECT_TRUE(log.Contains(Prefixed("Downloading 2")));
    EXPECT_TRUE(FileRequests().empty());
    const auto stored = Stored();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ((Strings{"crosspromo_one", "crosspromo_two"}), Ids(*stored));
    EXPECT_FALSE((*stored)[1].Bytes);
    EXPECT_TRUE(Corvel::CrossPromoInitialized());
}

TEST_F(ContentStore, OtherDownloadsOfTheSdkNeitherCountNorBecomeAssets) {
    // The delay holds "a" back long enough for both foreign downloads to end first. Otherwise the
    // check that no content event has come yet would prove nothing.
    server.Serve("/promo/a.png", "image a", 200, 400);
    server.Serve("/other.json", "{}");
    server.Serve("/gone.json", "", 404);
    StartLaunch(WithContent("[" + Entry("a", "image", "promo/a.png") + "]"));
    ASSERT_TRUE(Testing::RunFramesUntil([&] { return Saw("initialized"); }));

    // Another part of the SDK shares the downloader meanwhile, once with success and once
    // with a failure; neither may end the wait nor land in the store.
    int others = 0;
    // Registered before the two downloads begin so that neither result is missed. It counts
    // failures as well as successes and leaves out "a", which shares this downloader.
    Corvel::DataDownloader()->OnDataDownloadCompleted.Add(
        [&](const corvel::CorvelDataDownloader::DownloadedData& data) {
            others += data.DataId != "a" ? 1 : 0;
        });
    Corvel::DataDownloader()->Download("other", server.Url("/other.json"));
    Corvel::DataDownloader()->Download("gone", server.Url("/gone.json"));
    ASSERT_TRUE(Testing::RunFramesUntil([&] { return others == 2; }));
    // Were foreign results counted, the single expected download would already seem done here. The
    // "{}" of the other file would also appear as a line about 2 downloaded bytes.
    EXPECT_FALSE(Saw("content"));
    EXPECT_FALSE(log.Contains(Prefixed("Downloaded 2 bytes")));
    EXPECT_FALSE(log.Contains(Prefixed("Failed while downloading file")));

    ASSERT_TRUE(Testing::RunFramesUntil([&] { return Saw("crosspromo"); }));
    EXPECT_EQ((Strings{"initialized", "content", "crosspromo"}), events);
    EXPECT_EQ((Strings{"a"}), Ids(Stored().value_or(std::vector<ContentAsset>{})));
}

// A store that cannot be read as one is reported, every listed asset is fetched again, and
// the first save replaces the file.
TEST_F(ContentStore, StoreFileOfAnotherFormatOrCutShortIsReportedAndReplaced) {
    server.Serve("/promo/a.png", "image a");
    const std::string document = WithContent("[" + Entry("a", "image", "promo/a.png") + ", " +
                                             Entry("crosspromo_v", "video", "promo/v.mp4") + "]");
    // A normal launch produces an intact store, whose bytes are the raw material for the damaged
    // versions below.
    Launch(document);
    std::string whole;
    ASSERT_TRUE(Engine::AtomicFile::Read(StorePath(), whole));

    // Two different reports are expected: one for bytes that decode but do not form a list of
    // assets, the other for bytes that cannot be decoded. The second ends in ": " because details
    // follow it.
    const std::string notAnAssetList = Prefixed("Couldn't load assets from " + StorePath());
    const std::string undecodable = Prefixed("Couldn't deserialize local content: ");
    struct Case {
        const char* Name;
        std::string Bytes;
        std::string Error;  // the exact line, or a prefix ending in ": "
    };
    const std::vector<Case> cases = {
        {"cut short", whole.substr(0, whole.size() / 2), undecodable},
        {"trailing bytes", whole + "x", undecodable},
        {"empty", "", undecodable},
        {"text", "Lugora data, version 2\n", undecodable},
        {"CBOR of something else", std::string("\xA1\x61x\x01", 4), notAnAssetList},
        {"an asset without its bytes member",
         [] {
             // The document has the right type names and all other fields, so the absent "Bytes"
             // member alone makes it fail.
             auto doc = nlohmann::ordered_json::parse(
                 R"({"$type": "corvel.Content.ContentAsset[]", "$values": [{"$type":
                 "corvel.Content.ContentAsset", "Id": "a", "Type": 1, "FilePath": "a.png",
                 "FileTimestamp": 1, "MetaTimestamp": 1, "TargetUrl": "", "ShowLimit": 0,
                 "ValidTo": 0}]})");
             std::string bytes;
             nlohmann::ordered_json::to_cbor(doc, bytes);
             return bytes;
         }(),
         notAnAssetList},
        {"arrays nested a hundred thousand deep", std::string(100000, '\x81'), notAnAssetList},
        {"tags nested a hundred thousand deep", std::string(100000, '\xC6'), notAnAssetList},
        // Indefinite-length strings inside each other, the way a damaged store crashed every
        // launch: 100 KB of 0x7F (text) and of 0x5F (bytes).
        {"text strings nested a hundred thousand deep", std::string(100000, '\x7F'), undecodable},
        {"byte strings nested a hundred thousand deep", std::string(100000, '\x5F'), undecodable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        {
            // The inner block closes the stream, so the damaged bytes are on disk before the
            // launch reads them.
            std::ofstream out(StorePath(), std::ios::binary | std::ios::trunc);
            out << c.Bytes;
        }
        Launch(document);
        const auto errors = log.Messages();
        const bool reported = std::any_of(errors.begin(), errors.end(), [&](const auto& line) {
            // An expected text ending in ": " has to be followed by something, so a report without
            // details fails. Any other text must match the whole line.
            return c.Error.ends_with(": ")
                       ? line.starts_with(c.Error) && line.size() > c.Error.size()
                       : line == c.Error;
        });
        EXPECT_TRUE(reported);
        // A damaged store must not pass for an empty one; that would fetch the same files but hide
        // the damage from the log.
        EXPECT_FALSE(log.Contains(Prefixed("Loaded 0 assets from " + StorePath())));
        EXPECT_TRUE(log.Contains(Prefixed("Downloading 2")));
        EXPECT_EQ((Strings{"/promo/a.png"}), FileRequests());
        // The store decodes again after the launch, so every case starts from the same state
        // whatever the one before it wrote.
        EXPECT_EQ((Strings{"crosspromo_v", "a"}),
                  Ids(Stored().value_or(std::vector<ContentAsset>{})));
    }
}

TEST_F(ContentStore, FailedWriteLeavesThePreviousStoreAndKeepsTheAssetsInMemory) {
    server.Serve("/promo/a.png", "image a");
    server.Serve("/promo/b.png", "image b");
    Launch(WithContent("[" + Entry("a", "image", "promo/a.png") + "]"));
    std::string before;
    ASSERT_TRUE(Engine::AtomicFile::Read(StorePath(), before));

    // A folder where the temporary file would go makes every write fail, as a full or
    // read-only disk would.
    std::filesystem::create_directory(StorePath() + ".tmp");
    Launch(WithContent("[" + Entry("a", "image", "promo/a.png") + ", " +
                       Entry("b", "image", "promo/b.png") + "]"));
    // The failed save is logged as an error while the launch itself still completes.
    EXPECT_TRUE(std::any_of(log.Entries().begin(), log.Entries().end(), [](const auto& entry) {
        return entry.Level == Engine::LogLevel::Error &&
               entry.Message.starts_with(Prefixed("Couldn't save local content: "));
    }));
    std::string after;
    ASSERT_TRUE(Engine::AtomicFile::Read(StorePath(), after));
    // The old store survives byte for byte, because the failure happens before anything replaces
    // it.
    EXPECT_EQ(before, after);
    ContentAsset b;
    // The new image can be used for the rest of this run even though it did not reach the disk.
    EXPECT_TRUE(Corvel::GetAsset("b", b));
    EXPECT_EQ(Bytes("image b"), b.Bytes);

    // Once the disk takes writes again, the next launch fetches what never reached the file.
    std::filesystem::remove(StorePath() + ".tmp");
    Launch(WithContent("[" + Entry("a", "image", "promo/a.png") + ", " +
                       Entry("b", "image", "promo/b.png") + "]"));
    // The file on disk still lists just "a", so "b" is the one entry to fetch. A launch after a
    // failed save therefore repairs the store by itself.
    EXPECT_EQ((Strings{"/promo/b.png"}), FileRequests());
    EXPECT_EQ((Strings{"a", "b"}), Ids(Stored().value_or(std::vector<ContentAsset>{})));
}

TEST_F(ContentStore, BeforeStartUpThereAreNoAssetsAndNoPromotion) {
    // The asset starts out filled in, so the comparison below proves that a failed lookup clears
    // it and does not merely leave it alone.
    ContentAsset asset{"x", ContentType::Image};
    EXPECT_FALSE(Corvel::GetAsset("x", asset));
    EXPECT_EQ(ContentAsset{}, asset);
    EXPECT_FALSE(Corvel::IsContentManagerReady());
    EXPECT_FALSE(Corvel::CrossPromoInitialized());
    // Before start-up these lookups and status queries are silent, while the promotion calls below
    // log an error each.
    EXPECT_TRUE(log.Entries().empty());

    const std::string error =
        Prefixed("Couldn't access CrossPromoManager, probably Corvel is not initialized!");
    EXPECT_EQ(nullptr, Corvel::GetPromoData());
    Corvel::CrossPromoAdClicked(nullptr);
    EXPECT_EQ(2u, log.Count(error));

    // A start-up that gets no configuration leaves it so, and the store file alone.
    Launch("not json");
    EXPECT_EQ((Strings{"failed"}), events);
    EXPECT_FALSE(Corvel::IsContentManagerReady());
    EXPECT_EQ(nullptr, Corvel::GetPromoData());
    EXPECT_FALSE(std::filesystem::exists(StorePath()));
}

}  // namespace

// The store is read in the background while the configuration is on its way; the store that
// start-up builds takes what was read, but never once a save has come in between.
TEST_F(ContentStore, StoreReadAheadIsTakenOnceAndNeverAfterASave) {
    using corvel::Content::LocalContent;
    server.Serve("/promo/a.png", "image a");
    Launch(WithContent("[" + Entry("a", "image", "promo/a.png") + "]"));

    LocalContent::ReadAhead();
    corvel::Utils::BackgroundWork::FinishWork();
    // With the file gone, the asset in the next object can have come only from the earlier
    // background read.
    std::filesystem::remove(StorePath());  // behind the reader's back: it has read already
    log.Clear();
    const LocalContent readAhead;
    EXPECT_EQ((Strings{"a"}), Ids(readAhead.Assets()));
    EXPECT_TRUE(log.Contains(Prefixed("Loaded 1 assets from " + StorePath())));
    EXPECT_TRUE(log.Contains(Prefixed("Asset id: a")));
    // The second object finds nothing read ahead and no file on disk, so it is empty. If the first
    // had left the result in place, "a" would appear again.
    EXPECT_TRUE(Ids(LocalContent().Assets()).empty()) << "the assets read ahead went twice";

    LocalContent writer;
    // The file was removed above, so this read finds no assets. Its result becomes outdated with
    // the save that follows.
    LocalContent::ReadAhead();  // reads the store before the save below reaches it
    writer.SaveAsset(ContentAsset{"b", ContentType::Video});
    // Taking the outdated read would give an empty list here. The save has to make it invalid, so
    // that the new object contains "b".
    EXPECT_EQ((Strings{"b"}), Ids(LocalContent().Assets()));
}
