/*
 * Passes a table of addresses to Application::OpenURL and checks two things for each row: the
 * returned answer and the number of errors logged. Only the http and https rows are expected to
 * open, and the second scheme hidden behind a newline makes an otherwise good address fail.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "platform/ServicesFixture.h"

namespace {

// Links from the menus and the HUD go through Application::OpenURL; only web links may
// reach the desktop's opener.
struct LinkCase {
    const char* name;
    const char* url;
    bool opened;
};

const LinkCase kLinks[] = {
    {"https", "https://korvath.example/community", true},
    {"http", "http://korvath.example/", true},
    {"fileScheme", "file:///etc/passwd", false},
    {"javascript", "javascript:alert(1)", false},
    {"mailto", "mailto:someone@korvath.example", false},
    {"customScheme", "market://details?id=korvath", false},
    {"noScheme", "korvath.example", false},
    {"optionLookalike", "--help", false},
    {"newlineInside", "https://korvath.example/\nfile:///x", false},
    {"empty", "", false},
};

class Links : public ServicesFixture, public testing::WithParamInterface<LinkCase> {};

TEST_P(Links, onlyWebLinksAreOpened) {
    EXPECT_EQ(Application::OpenURL(GetParam().url), GetParam().opened);
    // A refusal has to leave exactly one error and an opened link none, so a silent refusal fails
    // too.
    EXPECT_EQ(errors.size(), GetParam().opened ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, Links, testing::ValuesIn(kLinks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
