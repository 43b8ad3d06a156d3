// The main menu around its settings: what its start sets up, the consent dialog and the
// adverts on the first and later menus, the play buttons, the buttons that wait while a
// scene loads, the hero screen, the links and the drifting camera.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/RenderSettings.h"
#include "interface/MenuUIFixture.h"

namespace {

using namespace menu_test;

// These tests set up stored preferences, boot-object fields or remote values first, then open the
// menu through the fixture, because the menu reads them as it starts. After that they call the
// menu's methods directly and read the outcome from its widgets, the animator flags, the log, the
// advert provider and the loader. World loads take time, so tests that expect one, or expect none,
// step enough frames to pass the loading screen. The helper here looks for an object that only the
// world scene's builder creates, so it turns true once that scene has been built.
bool WorldLoaded() { return GameObject::Find("World Marker") != nullptr; }

// ---- start ------------------------------------------------------------------------------

TEST_F(MenuFixture, startSetsTheSceneUpAndEndsTheLoadingScreen) {
    // Booted by hand, since the lines below need the loader and the progress manager before the
    // menu exists; OpenMenu then skips its own boot.
    Boot();
    Time::SetTimeScale(0.f);  // left paused by the world
    loader->IsLoading = true;
    pm->show_menu_ad = true;  // owed after a match, not here
    // Black differs from the grey expected below, so the grey can only have been set after this
    // point.
    RenderSettings::current().ambientLight = Color::black;
    ASSERT_NE(OpenMenu(), nullptr);

    EXPECT_EQ(pm->menuLoadedCount, 0);
    EXPECT_EQ(lumo->menuUi.get(), menu);
    EXPECT_EQ(menu->anim.get(), animator);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(loader->IsLoading);
    EXPECT_FALSE(pm->show_menu_ad);
    EXPECT_EQ(RenderSettings::current().ambientLight, Color(0.675f, 0.675f, 0.675f, 1.f));
    EXPECT_EQ(sky->GetColor("_Tint"), Color(0.9f, 0.55f, 0.4f, 1.f));
    EXPECT_EQ(menu->discord_url, "https://korvath.example/community");
    EXPECT_EQ(menu->camPos, Vector3(2.f, 1.5f, -6.f));
    EXPECT_LT(Vector3::Distance(menu->camRot, Vector3(10.f, 200.f, 0.f)), 1e-3f);
}

struct UnlockRow {
    const char* name;
    // The row with -1 leaves the preference unwritten, which covers the value the menu falls back
    // on.
    int heros;  // -1: never written
    bool unlocked;
};
const UnlockRow kUnlocks[] = {
    {"neverFinished", -1, false},
    {"storyReset", 0, false},
    {"storyFinished", 1, true},
};

// Each row runs as a test of its own with a fresh fixture, so a preference written for one row is
// set up anew for the next.
class MenuSecondHero : public MenuFixture, public testing::WithParamInterface<UnlockRow> {};

TEST_P(MenuSecondHero, isUnlockedByTheFinishedStoryOnly) {
    if (GetParam().heros >= 0) PlayerPrefs::SetInt(MyPlayerPrefs::Heros, GetParam().heros);
    ASSERT_NE(OpenMenu(), nullptr);
    // The builder leaves the button off, the locked picture on and the unlocked one off, so
    // storyFinished has to flip all three. activeSelf is read because the hero screen around the
    // pictures is still closed.
    EXPECT_EQ(mike->interactable, GetParam().unlocked);
    EXPECT_EQ(locked->activeSelf(), !GetParam().unlocked);
    EXPECT_EQ(unlocked->activeSelf(), GetParam().unlocked);
}

// The row's name becomes the last part of the test's name, so names must be unique within a table
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, MenuSecondHero, testing::ValuesIn(kUnlocks),
                         [](const auto& info) { return std::string(info.param.name); });

struct EventRow {
    const char* name;
    bool on;
};
const EventRow kEvents[] = {{"eventOn", true}, {"eventOff", false}};

class MenuEventDecoration : public MenuFixture, public testing::WithParamInterface<EventRow> {};

TEST_P(MenuEventDecoration, replacesTheTitleArtWhileTheEventRuns) {
    Boot();
    // Set between boot and menu, because the menu chooses between decoration and title art as it
    // starts.
    pm->event_zuder_gta = GetParam().on;
    ASSERT_NE(OpenMenu(), nullptr);
    EXPECT_EQ(zuder->activeSelf(), GetParam().on);
    EXPECT_EQ(titleArt->activeSelf(), !GetParam().on);
}

INSTANTIATE_TEST_SUITE_P(Table, MenuEventDecoration, testing::ValuesIn(kEvents),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- consent and the adverts -------------------------------------------------------------

struct ConsentRow {
    const char* name;
    int stored;  // -1: never asked
    bool dialog;
};
// A stored 1 is the one value here that skips the dialog; a refusal, a missing value and numbers
// such as 7 all lead to the question.
const ConsentRow kConsents[] = {
    {"neverAsked", -1, true},
    {"refusedIsAskedAgain", 0, true},
    {"consentedStartsAtOnce", 1, false},
    {"notAskedStored", 2, true},
    {"unknownValueAsks", 7, true},
};

class MenuFirstConsent : public MenuFixture, public testing::WithParamInterface<ConsentRow> {};

TEST_P(MenuFirstConsent, theFirstMenuAsksOrStartsTheAdvertsAndALaterOneShowsTheBanner) {
    const ConsentRow& row = GetParam();
    if (row.stored >= 0) PlayerPrefs::SetInt(MyPlayerPrefs::Consent, row.stored);
    ASSERT_NE(OpenMenu(), nullptr);
    EXPECT_EQ(animator->GetBool("showConsent"), row.dialog);
    // The provider must stay untouched while the dialog is open, so it is initialised in exactly
    // the rows without one.
    EXPECT_EQ(ads.isInitialised(), !row.dialog);
    if (!row.dialog) EXPECT_TRUE(ads.consent());
    // 30 frames are 0.5 s, well over the 0.2 s load time the fixture sets, so a missing banner
    // below is not just one still loading.
    Step(30);  // the banners load
    EXPECT_FALSE(ads.IsBannerShown(BannerPosition::Top));  // not on the first menu
    EXPECT_EQ(Logged("Calling banner top"), 0);

    if (row.dialog) {
        // Only the row with stored 0 answers no; -1, 2 and 7 answer yes, so both answers go
        // through the dialog.
        const bool answer = row.stored != 0;  // someone who refused refuses again
        menu->Click_GiveConsent(answer);
        EXPECT_FALSE(animator->GetBool("showConsent"));
        EXPECT_TRUE(ads.isInitialised());
        EXPECT_EQ(ads.consent(), answer);
        // The fallback of -1 tells an answer that was never stored from a stored refusal, which is
        // 0.
        EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::Consent, -1), answer ? 1 : 0);
        // The provider has only now been initialised in these rows, so its banners need their load
        // time before the next menu wants one.
        Step(30);
    }

    // Back from the world: the top banner, no dialog, whatever the answer was.
    ASSERT_NE(OpenMenu(), nullptr);
    EXPECT_EQ(pm->menuLoadedCount, 1);
    // The count covers the whole test: none from the first menu, one from the second.
    EXPECT_EQ(Logged("Calling banner top"), 1);
    EXPECT_TRUE(ads.IsBannerShown(BannerPosition::Top));
    // This holds for the stored refusal too: a 0 brings up the dialog on the first menu but not on
    // the second.
    EXPECT_FALSE(animator->GetBool("showConsent"));

    // No frame is stepped before the check, so Play itself has to take the banner down.
    menu->Play(0);
    EXPECT_FALSE(ads.IsBannerShown(BannerPosition::Top));
}

INSTANTIATE_TEST_SUITE_P(Table, MenuFirstConsent, testing::ValuesIn(kConsents),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuFixture, theConsentButtonOpensTheDialog) {
    // With consent stored the dialog stays shut at start, so the flag seen at the end comes from
    // the button.
    PlayerPrefs::SetInt(MyPlayerPrefs::Consent, 1);
    ASSERT_NE(OpenMenu(), nullptr);
    ASSERT_FALSE(animator->GetBool("showConsent"));
    menu->Click_ShowConsent();
    EXPECT_TRUE(animator->GetBool("showConsent"));
}

// ---- play -------------------------------------------------------------------------------

struct HeroRow {
    const char* name;
    int hero;
};
const HeroRow kHeroes[] = {{"firstHero", 0}, {"secondHero", 1}};

class MenuPlay : public MenuFixture, public testing::WithParamInterface<HeroRow> {};

TEST_P(MenuPlay, startsTheSinglePlayerWorldWithTheHero) {
    Boot();
    pm->OnlineMode = true;  // back from a match
    // Starts from the other hero, 1 for hero 0 and 0 for hero 1, so a Play that left the choice
    // alone would fail in both rows.
    pm->selectedCharacter = 1 - GetParam().hero;
    ASSERT_NE(OpenMenu(), nullptr);
    music->Play();
    menu->Play(GetParam().hero);
    EXPECT_EQ(pm->selectedCharacter, GetParam().hero);
    EXPECT_FALSE(pm->OnlineMode);
    EXPECT_FALSE(music->enabled());
    EXPECT_TRUE(loader->IsLoading);
    // 60 frames are 1 s, short of the 2 s wait; the 90 after them bring the total to 2.5 s, past
    // it.
    Step(60);
    EXPECT_FALSE(WorldLoaded());  // after 2 s of the loading screen
    Step(90);
    EXPECT_TRUE(WorldLoaded());
}

INSTANTIATE_TEST_SUITE_P(Table, MenuPlay, testing::ValuesIn(kHeroes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuFixture, theJokeButtonSpellsItsLineAndStays) {
    ASSERT_NE(OpenMenu(), nullptr);
    // Set after the menu has started, so the check at the end shows that entry 2 is not taken as a
    // hero.
    pm->selectedCharacter = 1;
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        menu->Play(2);
        seen.push_back(binod->text());
    }
    // The builder's text is BINOD; the first press turns it into IS, the second into CHAD, and
    // further presses change nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"IS", "CHAD", "CHAD", "CHAD"}));
    binod->SetText("something else");
    menu->Play(2);
    EXPECT_EQ(binod->text(), "something else");
    EXPECT_EQ(pm->selectedCharacter, 1);
    EXPECT_FALSE(loader->IsLoading);
    // The same 2.5 s in which a real play button gets the world loaded, so a load begun by mistake
    // would show.
    Step(150);
    EXPECT_FALSE(WorldLoaded());
}

// The --start-world flag plays hero 0 at the first menu only.
TEST_F(MenuFixture, autoStartPlaysTheFirstHeroOncePerRun) {
    // The flag is static and outlives scenes, so the menu has to clear it as it uses it, or each
    // return to the menu would start the world again.
    MenuUI::autoStart = true;
    Boot();
    pm->selectedCharacter = 1;
    ASSERT_NE(OpenMenu(), nullptr);
    EXPECT_FALSE(MenuUI::autoStart.get());
    EXPECT_TRUE(loader->IsLoading);
    EXPECT_EQ(pm->selectedCharacter, 0);
    Step(150);
    ASSERT_TRUE(WorldLoaded());

    ASSERT_NE(OpenMenu(), nullptr);
    // Waits as long as the first load took, so that a second automatic start would be seen.
    Step(150);
    EXPECT_FALSE(loader->IsLoading);
    EXPECT_FALSE(WorldLoaded());
}

// ---- buttons that wait for a scene load --------------------------------------------------

TEST_F(MenuFixture, settingsAndExitWaitWhileASceneLoads) {
    ASSERT_NE(OpenMenu(), nullptr);
    // Raising the flag by hand stands for a load under way, without the scene change a real one
    // would bring.
    loader->IsLoading = true;
    menu->ShowSettings(true);
    menu->Exit();
    EXPECT_FALSE(animator->GetBool("ShowSettings"));
    EXPECT_FALSE(Application::isQuitRequested());

    loader->IsLoading = false;
    // The same calls now get through, which shows that the loading flag alone held them back.
    menu->ShowSettings(true);
    EXPECT_TRUE(animator->GetBool("ShowSettings"));
    menu->Exit();
    EXPECT_TRUE(Application::isQuitRequested());
}

// ---- hero screen ------------------------------------------------------------------------

TEST_F(MenuFixture, escapeClosesTheHeroScreen) {
    ASSERT_NE(OpenMenu(), nullptr);
    menu->OpenCharSelectionMenu();
    EXPECT_TRUE(heroScreen->activeSelf());
    Step(10);
    EXPECT_TRUE(heroScreen->activeSelf());  // stays open until asked
    PressKey(KeyCode::Escape);
    EXPECT_FALSE(heroScreen->activeSelf());
    // A second Escape on the closed screen must not open it again.
    PressKey(KeyCode::Escape);
    EXPECT_FALSE(heroScreen->activeSelf());
}

// ---- links ------------------------------------------------------------------------------

struct LinkRow {
    const char* name;
    // A pointer to a member function lets one test body press every link button.
    void (MenuUI::*open)();
    const char* url;
};
// The community address comes from the fixture's remote values, while the other rows compare with
// the menu's own constants.
const LinkRow kLinks[] = {
    {"twitter", &MenuUI::OpenTwitter, MenuUI::kTwitterPage},
    {"youTube", &MenuUI::OpenYT, MenuUI::kYouTubePage},
    {"instagram", &MenuUI::OpenInstagram, MenuUI::kInstagramPage},
    {"privacy", &MenuUI::OpenPrivacy, MenuUI::kPrivacyPage},
    {"store", &MenuUI::OpenPlayStore, MenuUI::kStorePage},
    {"community", &MenuUI::OpenDiscord, "https://korvath.example/community"},
};

class MenuLink : public MenuFixture, public testing::WithParamInterface<LinkRow> {};

TEST_P(MenuLink, opensItsPageInTheBrowser) {
    ASSERT_NE(OpenMenu(), nullptr);
    (menu->*GetParam().open)();
    EXPECT_EQ(Logged(std::string("open link: ") + GetParam().url), 1);
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(std::string(GetParam().url).rfind("https://korvath.example/", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, MenuLink, testing::ValuesIn(kLinks),
                         [](const auto& info) { return std::string(info.param.name); });

struct CommunityRow {
    const char* name;
    const char* url;
    bool opened;
};
const CommunityRow kCommunity[] = {
    {"https", "https://korvath.example/community", true},
    {"plainHttp", "http://korvath.example/community", false},
    {"script", "javascript:alert(1)", false},
    {"localFile", "file:///etc/passwd", false},
    {"commandLineOption", "--help", false},
    {"empty", "", false},
};

class MenuCommunityLink : public MenuFixture, public testing::WithParamInterface<CommunityRow> {};

TEST_P(MenuCommunityLink, opensOnlyASecureWebAddressFromRemoteConfiguration) {
    // Replaces the fixture's values before the menu reads them. The address is pasted into the
    // JSON unescaped, so a row must not contain quotes or backslashes.
    SetRemote(std::string(R"({"values": {"url_discord": ")") + GetParam().url + "\"}}");
    ASSERT_NE(OpenMenu(), nullptr);
    // Even a refused address reaches the field unchanged; the scheme is checked when the link is
    // opened, not when it is read.
    ASSERT_EQ(menu->discord_url, GetParam().url);
    menu->OpenDiscord();
    EXPECT_EQ(Logged(std::string("open link: ") + GetParam().url), GetParam().opened ? 1 : 0);
    EXPECT_EQ(ErrorContains("community link is not an https address"), !GetParam().opened);
}

INSTANTIATE_TEST_SUITE_P(Table, MenuCommunityLink, testing::ValuesIn(kCommunity),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- camera drift -----------------------------------------------------------------------

TEST_F(MenuFixture, theCameraDriftsSlowlyAroundItsRestPose) {
    // A fixed seed gives the same drift targets on every run.
    Random::InitState(11);
    ASSERT_NE(OpenMenu(), nullptr);
    const Vector3 rest = menu->camPos;
    // 50 frames are about 0.83 s, so no target has been picked and the camera must still be at
    // rest.
    Step(50);  // the first drift target comes after one second
    EXPECT_EQ(menu->tPos, Vector3::zero);
    EXPECT_LT(Vector3::Distance(cam->localPosition(), rest), 1e-4f);

    int targets = 0;
    Vector3 lastTarget = menu->tPos;
    // Includes the 50 frames already stepped, because the distance bound below counts from the
    // first target at 1 s. At 2 s it allows 0.2 * (2 - 1 + 2/60), about 0.207 m; two frames of
    // slack cover the timing of the first target.
    float seconds = 50 * kDt;
    for (int i = 0; i < 600; ++i) {
        Step();
        seconds += kDt;
        // A new target is recognised by its changed position; its rotation is checked along with
        // it.
        if (menu->tPos != lastTarget) {
            ++targets;
            lastTarget = menu->tPos;
            for (const float c : {menu->tPos.x, menu->tPos.y, menu->tPos.z, menu->tRot.x, menu->tRot.y, menu->tRot.z}) {
                EXPECT_LE(std::abs(c), 1.f);
            }
        }
        // Never faster than 0.2 m/s, and only since the first target came.
        EXPECT_LE(Vector3::Distance(cam->localPosition(), rest), std::max(0.f, 0.2f * (seconds - 1.f + 2.f * kDt)) + 1e-5f);
    }
    // A new target every 0.5 to 3 s over ten seconds.
    EXPECT_GE(targets, 3);
    // About 9.8 s remain after the first target, so the shortest gap of 0.5 s gives 19 more, 20 in
    // all, and the limit leaves one spare.
    EXPECT_LE(targets, 21);
    // A camera that never moved would pass every upper bound above, so some movement is asked for
    // here.
    EXPECT_GT(Vector3::Distance(cam->localPosition(), rest), 0.f);
    // The view turns towards the target rotation, a little every frame.
    const Quaternion target = Quaternion::Euler(menu->camRot + menu->tRot * menu->camShakeIntensity);
    // Both angles are measured to the target taken before the step, and the small margin absorbs
    // rounding.
    const float before = Quaternion::Angle(cam->localRotation(), target);
    Step();
    EXPECT_LE(Quaternion::Angle(cam->localRotation(), target), before + 1e-4f);
}

}  // namespace
