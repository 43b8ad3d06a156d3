#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "support/EngineFixture.h"

namespace {

class SpriteFiles : public EngineFixture {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("korvath-sprites-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        std::filesystem::remove_all(dir);
    }
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const auto path = dir / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
        return path.string();
    }
    std::filesystem::path dir;
};

TEST_F(SpriteFiles, aPngBecomesASpriteOfItsSizeWithItsPixelsAndBorder) {
    Texture2D picture(6, 4);
    picture.SetPixel(0, 0, Color::red);
    picture.SetPixel(5, 3, Color(0, 0, 1, 0.5f));
    const std::string path = Write("badge.png", picture.EncodeToPNG());

    auto sprite = Sprite::Load(path, {2, 1, 2, 1});
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->name, "badge");
    EXPECT_EQ(sprite->size(), Vector2(6, 4));
    EXPECT_EQ(sprite->border, Vector4(2, 1, 2, 1));
    EXPECT_EQ(sprite->texture->GetPixel32(0, 0), Color32(255, 0, 0, 255)) << "bottom row first";
    EXPECT_EQ(sprite->texture->GetPixel32(5, 3).a, 128);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SpriteFiles, aMissingOrBrokenFileGivesNoSpriteAndSaysWhich) {
    EXPECT_FALSE(Sprite::Load((dir / "nothing.png").string()));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("nothing.png"), std::string::npos);
    errors.clear();
    EXPECT_FALSE(Sprite::Load(Write("broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3})));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("broken.png"), std::string::npos);
}

}  // namespace
