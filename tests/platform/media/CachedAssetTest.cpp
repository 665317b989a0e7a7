// Sprites, fonts and sounds share one handle: the same rules hold for every kind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Content.h"
#include "platform/engine/Log.h"
#include "platform/media/Font.h"
#include "platform/media/Sprite.h"
#include "platform/media/audio/AudioClip.h"

using namespace Engine;

namespace {

// One kind of asset and a file of that kind, written into a content folder.
struct SpriteKind {
    using Asset = Sprite;
    // Relative to the content root. The folder part must be "Assets", the one folder that UseRoot
    // creates.
    static constexpr const char* Path = "Assets/shape.svg";
    static void Write(const std::filesystem::path& file) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything loads it.
        std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" "
                               "height=\"20\"><rect width=\"40\" height=\"20\"/></svg>";
    }
};
struct FontKind {
    using Asset = Font;
    static constexpr const char* Path = "Assets/face.ttf";
    static void Write(const std::filesystem::path& file) {
        // Without overwrite_existing, copy_file reports an error when the target is already there.
        // The source folder macro has to be a string literal, as it is joined to the text after
        // it.
        std::filesystem::copy_file(LUGORA_SOURCE_DIR "/content/Fonts/Nunito-ExtraBold.ttf", file,
                                   std::filesystem::copy_options::overwrite_existing);
    }
};
struct AudioClipKind {
    using Asset = AudioClip;
    static constexpr const char* Path = "Assets/click.wav";
    static void Write(const std::filesystem::path& file) {
        std::filesystem::copy_file(LUGORA_SOURCE_DIR "/content/Sounds/bag_drop.wav", file,
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

// Runs the same tests for each kind; a kind supplies the handle type, a content path and a way to
// write its file. The base class depends on the template parameter, so the tests reach its members
// through "this->".
template <typename Kind>
class CachedAssetTest : public ::testing::Test {
protected:
    using Asset = typename Kind::Asset;

    void SetUp() override {
        Log::SetEcho(false);
        base =
            std::filesystem::temp_directory_path() / ("lugora-assets-" + std::to_string(getpid()));
        std::filesystem::remove_all(base);
        // The cache belongs to the type and not to the fixture, so assets from an earlier test
        // would otherwise still be there.
        Asset::ClearCache();
    }
    void TearDown() override {
        Asset::ClearCache();
        std::filesystem::remove_all(base);
    }
    // A content folder holding the kind's file (or not), made the content root.
    std::filesystem::path UseRoot(const std::string& name, bool withFile = true) {
        // Different names give separate roots under one base folder, which lets a test switch
        // between them while both files exist.
        const std::filesystem::path root = base / name;
        std::filesystem::create_directories(root / "Assets");
        if (withFile) {
            Kind::Write(root / Kind::Path);
        }
        Content::SetRoot(root);
        return root;
    }

    std::filesystem::path base;
};

using Kinds = ::testing::Types<SpriteKind, FontKind, AudioClipKind>;
// Four typed tests over three kinds make twelve runs. A new kind needs Asset, Path and Write and
// an entry in this list.
TYPED_TEST_SUITE(CachedAssetTest, Kinds);

TYPED_TEST(CachedAssetTest, AFileIsLoadedOnceAndSharedUntilTheCacheIsCleared) {
    using Asset = typename TypeParam::Asset;
    this->UseRoot("a");
    std::string error;
    const Asset first = Asset::Load(TypeParam::Path, error);
    ASSERT_TRUE(first) << error;
    const Asset again = Asset::Load(TypeParam::Path, error);
    EXPECT_TRUE(first == again);
    EXPECT_EQ(first.Id(), again.Id());
    EXPECT_EQ(first.Path(), TypeParam::Path);

    // The first handle is still held here, so the old state lives on beside the reloaded one and
    // their ids can be compared.
    Asset::ClearCache();
    const Asset reloaded = Asset::Load(TypeParam::Path, error);
    ASSERT_TRUE(reloaded);
    EXPECT_FALSE(reloaded == first);
    EXPECT_NE(reloaded.Id(), first.Id()) << "ids are never reused";
    EXPECT_TRUE(first) << "a handle keeps its file's state after the cache lets go";
}

TYPED_TEST(CachedAssetTest, AnotherContentRootNeverServesTheFirstRootsFile) {
    using Asset = typename TypeParam::Asset;
    this->UseRoot("a");
    const Asset fromA = Asset::Load(TypeParam::Path);
    // The cache is not cleared between the two loads. The same path under the new root must still
    // give a different asset, so the path alone is not enough to find a cached one.
    this->UseRoot("b");
    const Asset fromB = Asset::Load(TypeParam::Path);
    ASSERT_TRUE(fromA);
    ASSERT_TRUE(fromB);
    EXPECT_FALSE(fromA == fromB);
    EXPECT_EQ(fromA.Path(), fromB.Path()) << "both keep the content path they were named by";
}

TYPED_TEST(CachedAssetTest, AFailedLoadIsNotRememberedSoAFileThatAppearsLaterLoads) {
    using Asset = typename TypeParam::Asset;
    const std::filesystem::path root = this->UseRoot("late", false);
    std::string error;
    EXPECT_FALSE(Asset::Load(TypeParam::Path, error));
    EXPECT_NE(error.find(TypeParam::Path), std::string::npos) << error;

    // The file appears without the cache being cleared, so the second load can succeed only if the
    // first failure left nothing behind.
    TypeParam::Write(root / TypeParam::Path);
    error.clear();
    EXPECT_TRUE(Asset::Load(TypeParam::Path, error)) << error;
}

TYPED_TEST(CachedAssetTest, AnEmptyHandleStandsForNone) {
    using Asset = typename TypeParam::Asset;
    const Asset none;
    EXPECT_FALSE(none);
    EXPECT_TRUE(none == Asset());
    EXPECT_EQ(none.Path(), "");
    EXPECT_EQ(none.Id(), 0u);
    std::string error;
    // The path keeps the extension of its kind, as in "../outsideAssets/shape.svg", so the file
    // type gives no reason for the load to fail.
    EXPECT_FALSE(Asset::Load("../outside" + std::string(TypeParam::Path), error))
        << "paths that climb out of the content folder are refused";
}

TEST(CachedAssets, IdsAreUniqueAcrossKinds) {
    Log::SetEcho(false);
    Content::SetRoot(LUGORA_SOURCE_DIR "/content");
    Sprite::ClearCache();
    Font::ClearCache();
    AudioClip::ClearCache();
    // All three handles are held together, so the ids compared below belong to assets that exist
    // at the same time.
    const Sprite sprite = Sprite::Load("Sprites/Demo/suitcase.svg");
    const Font font = Font::Load(Font::DefaultPath);
    const AudioClip clip = AudioClip::Load("Sounds/bag_drop.wav");
    ASSERT_TRUE(sprite && font && clip);
    // Each pair is compared, since a differing from b and b from c would still allow a and c to be
    // equal.
    EXPECT_NE(sprite.Id(), font.Id());
    EXPECT_NE(font.Id(), clip.Id());
    EXPECT_NE(sprite.Id(), clip.Id());
}

}  // namespace
