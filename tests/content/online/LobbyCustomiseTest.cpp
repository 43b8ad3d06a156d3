// Scene 10's customisation and chest with the game's own catalogue: a first start without a
// costume file, a start over a damaged file (the menu still opens, the file is set aside),
// the character dressed live from the panel's buttons and written on closing, the store's
// locks, and the chest's rewarded video paying its prize through the advert wrapper.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content/online/Costumes.h"
#include "content/online/LobbyParts.h"
#include "content/online/LobbyScene.h"
#include "director/ProgressManager.h"
#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/DataFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "online/interface/CharacterCustomiser.h"
#include "online/interface/MPMenuUI.h"
#include "platform/ads/AdProvider.h"
#include "services/AdManager.h"
#include "shared/VrelTemplate.h"
#include "support/EngineFixture.h"

namespace {

// Plays the online lobby through its own buttons and reads the outcome from worn objects,
// materials, preferences, log lines and the costume file. SetUp builds the managers that outlive a
// scene load and registers the scene without opening it. Each test first prepares what the start
// must find, such as a damaged file, a won item or an advert setup, and then calls OpenLobby. That
// call fills the menu and customiser pointers, which the helpers for material slots and lock marks
// dereference, so it has to come before them.
constexpr const char* kKey = "00112233445566778899aabbccddeeff0011223344556677";

class LobbyCustomise : public EngineFixture {
protected:
    void SetUp() override {
        // Subscribed before the managers are created, so whatever they log is caught too. The
        // callback holds this fixture's pointer, hence the kept handle for removing it in
        // TearDown.
        listener = Debug::messageReceived().Add([this](const std::string& t, LogType) { logs.push_back(t); });
        GameObject* boot = GameObject::Create("Boot");
        pm = boot->AddComponent<ProgressManager>();
        ads = boot->AddComponent<AdManager>();
        // OpenLobby loads a scene, and this object must survive that: the tests go on reading the
        // costume and starting adverts through the raw pointers taken here.
        Object::DontDestroyOnLoad(boot);
        LobbyScene::Register();
    }
    void TearDown() override {
        // The base teardown runs while the listener is still attached, so its messages still land
        // in a living vector; the listener goes last, before the fixture is destroyed.
        EngineFixture::TearDown();
        Debug::messageReceived().Remove(listener);
    }

    void OpenLobby() {
        SceneManager::LoadScene(LobbyScene::kBuildIndex);
        Step(3);
        GameObject* m = GameObject::Find(LobbyScene::kMenuObject);
        ASSERT_NE(m, nullptr);
        menu = m->GetComponent<MPMenuUI>();
        ASSERT_NE(menu, nullptr);
        maker = menu->playerMaker.get();
        ASSERT_NE(maker, nullptr);
    }

    std::filesystem::path FilePath() const { return DataFile::Path(CharacterCustomiser::kCostumeFile); }
    bool Logged(const std::string& text) const { return std::find(logs.begin(), logs.end(), text) != logs.end(); }
    // The texture in material slot i of the character: 0 is the skin, 1 to 3 are cloth. It returns
    // the bare pointer so that tests compare identity with the catalogue's texture, and an
    // equal-looking copy would not pass.
    Texture2D* Slot(int i) const {
        return maker->playerMesh->materials()[static_cast<std::size_t>(i)]->mainTexture().get();
    }
    // Reads the first child only and cuts its name at "(Clone)", so "Cap(Clone)" gives "Cap". A
    // null or bare point gives an empty string. Items stacked on one point don't show here, which
    // is why tests check the child count as well.
    static std::string Worn(const Transform* point) {
        if (!point || point->childCount() == 0) return "";
        std::string n = point->GetChild(0)->gameObject()->name();
        if (const auto cut = n.find("(Clone)"); cut != std::string::npos) n.resize(cut);
        return n;
    }
    // The lock marks on a store button (the ring may sit there too).
    int Locks(const Transform* button) const {
        // Each child other than the selection ring adds one: a button holding the ring and one
        // lock gives 1, a button holding the ring alone gives 0.
        int n = 0;
        for (int i = 0; i < button->childCount(); ++i) n += button->GetChild(i) != maker->SelectedRing->transform();
        return n;
    }
    // Fires the click event directly, with no pointer position involved. A missing transform or
    // button is a fatal failure, which ends this helper but not the calling test.
    static void Tap(Transform* t) {
        ASSERT_NE(t, nullptr);
        Button* b = t->gameObject()->GetComponent<Button>();
        ASSERT_NE(b, nullptr);
        b->onClick.Invoke();
    }

    ProgressManager* pm = nullptr;
    AdManager* ads = nullptr;
    // Null until OpenLobby has run, as is the customiser below.
    MPMenuUI* menu = nullptr;
    CharacterCustomiser* maker = nullptr;
    // The text of each message whatever its type; Logged looks for a whole line, not a part of
    // one.
    std::vector<std::string> logs;
    std::uint64_t listener = 0;
};

TEST_F(LobbyCustomise, aFirstStartDressesTheTurntableInItemAndTextureZero) {
    OpenLobby();
    EXPECT_TRUE(Logged("No animations found"));
    EXPECT_TRUE(Logged("Making Le Morvi"));
    EXPECT_TRUE(Logged("Online menu ready"));
    EXPECT_EQ(*pm->myCostume, Costume{});
    // Each head point wears exactly the "none" item, the body skin 0 and cloth 0.
    EXPECT_EQ(Worn(maker->vrelHead.get()), Costumes::kHatNames[0]);
    EXPECT_EQ(Worn(maker->vrelGlasses.get()), Costumes::kGlassesNames[0]);
    EXPECT_EQ(Worn(maker->vrelMoustaches.get()), Costumes::kMoustacheNames[0]);
    Step();
    for (const Ref<Transform>& p : {maker->vrelHead, maker->vrelGlasses, maker->vrelMoustaches}) {
        EXPECT_EQ(p->childCount(), 1) << p->gameObject()->name();
    }
    EXPECT_EQ(Slot(0), Costumes::SkinTextures()[0].get());
    for (int s : {1, 2, 3}) EXPECT_EQ(Slot(s), Costumes::ClothTextures()[0].get());
    // The default outfit is not plain white cloth.
    const Color c = Costumes::ClothTextures()[0]->GetPixel(10, 10);
    // White would sum to 3, so staying under 1.5 means the channels average less than half.
    EXPECT_LT(c.r + c.g + c.b, 1.5f);
    // The store: every item but the first of each grid locked.
    const std::pair<Transform*, int> grids[] = {{maker->HatsPanel.get(), Costumes::kHats},
                                                {maker->GlassesPanel.get(), Costumes::kGlasses},
                                                {maker->FacialHairPanel.get(), Costumes::kMoustaches}};
    for (const auto& [grid, count] : grids) {
        ASSERT_EQ(grid->childCount(), count);
        for (int i = 0; i < count; ++i) EXPECT_EQ(Locks(grid->GetChild(i)), i == 0 ? 0 : 1) << i;
    }
    // A missing costume file is a normal first start and must not be reported as an error.
    EXPECT_EQ(errors, std::vector<std::string>{});
}

// The damaged costume files of a start: the menu opens all the same, in the default costume.
struct StartCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::function<std::vector<std::uint8_t>()> bytes;
};
// The first two cases start from the bytes of a costume that differs from the default. A loader
// that accepted either would dress the character differently and fail the comparison with the
// default costume.
const StartCase kStarts[] = {
    {"cutShort", [] { auto b = CharacterCustomiser::CostumeFileBytes({3, 1, 2, 0, 1, 1, 1, 1}); b.resize(40); return b; }},
    {"trailingBytes", [] { auto b = CharacterCustomiser::CostumeFileBytes({3, 1, 2, 0, 1, 1, 1, 1}); b.push_back(7); return b; }},
    {"noise", [] { return std::vector<std::uint8_t>(60, 0xEE); }},
};

// A class of its own, so that only the damaged-file test takes a parameter while sharing the lobby
// helpers.
class LobbyDamagedStart : public LobbyCustomise, public testing::WithParamInterface<StartCase> {};

TEST_P(LobbyDamagedStart, opensTheMenuAndSetsTheFileAside) {
    // The file has to be in place before the lobby opens, since opening is what is expected to
    // reject it.
    ASSERT_TRUE(DataFile::Write(FilePath(), GetParam().bytes()));
    OpenLobby();
    EXPECT_TRUE(Logged("Online menu ready"));
    EXPECT_EQ(*pm->myCostume, Costume{});
    EXPECT_EQ(Worn(maker->vrelHead.get()), Costumes::kHatNames[0]);
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(FilePath().parent_path())) {
        // Searching backwards from position 0 matches only at the start of the name, leaving
        // whatever follows the prefix free.
        aside += e.path().filename().string().rfind("Animation.anm.damaged-", 0) == 0;
    }
    EXPECT_EQ(aside, 1);
    // Fatal on a wrong count, because the next line indexes the first error.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("holds no costume"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Table, LobbyDamagedStart, testing::ValuesIn(kStarts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LobbyCustomise, thePanelsButtonsDressTheCharacterAndClosingWritesTheFile) {
    PlayerPrefs::SetInt("hw6", 1);  // the crown won earlier
    OpenLobby();
    menu->OpenMorvi(true);
    Step(2);
    Tap(maker->Skins[3]->transform());
    Tap(maker->Tops[4]->transform());
    Tap(maker->List(CharacterCustomiser::kTrousersList)->GetChild(9));
    Tap(maker->List(CharacterCustomiser::kShoesList)->GetChild(1));
    Tap(maker->HatsPanel->GetChild(6));
    Tap(maker->GlassesPanel->GetChild(2));  // locked, and wearable all the same
    Step();
    // Follows the taps: hat 6, glasses 2, two untouched zeros, then skin 3, top 4, trousers 9 and
    // shoes 1.
    const Costume chosen{6, 2, 0, 0, 3, 4, 9, 1};
    EXPECT_EQ(*pm->myCostume, chosen);
    EXPECT_EQ(Worn(maker->vrelHead.get()), Costumes::kHatNames[6]);
    EXPECT_EQ(Worn(maker->vrelGlasses.get()), Costumes::kGlassesNames[2]);
    // The new hat must replace the "none" item, not join it on the same point.
    EXPECT_EQ(maker->vrelHead->childCount(), 1);
    EXPECT_EQ(Slot(0), Costumes::SkinTextures()[3].get());
    EXPECT_EQ(Slot(2), Costumes::ClothTextures()[9].get());
    EXPECT_FALSE(std::filesystem::exists(FilePath())) << "only closing writes";

    menu->OpenMorvi(false);
    const auto first = DataFile::Read(FilePath());
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, CharacterCustomiser::CostumeFileBytes(chosen));
    // Closing again with nothing changed must leave the same bytes on disk.
    menu->OpenMorvi(false);
    EXPECT_EQ(DataFile::Read(FilePath()), first);
}

// Each tab opens its own page only, and the head's tabs bring the camera close to the face.
TEST_F(LobbyCustomise, theTabsOpenTheirPageAndTheHeadsTabsLookAtTheFace) {
    OpenLobby();
    menu->OpenMorvi(true);
    Step(2);
    const Transform* pages = maker->transform()->GetChild(0);
    const struct {
        const char* tab;
        int page;
        int view;
    } rows[] = {{"HATS Tab", CharacterCustomiser::kHatsList, LobbyScene::kFaceView},
                {"PANTS Tab", CharacterCustomiser::kTrousersList, LobbyScene::kCustomiseView},
                {"SHADES Tab", CharacterCustomiser::kGlassesList, LobbyScene::kFaceView},
                {"SKIN Tab", 0, LobbyScene::kFaceView},
                {"TOP Tab", 2, LobbyScene::kCustomiseView}};
    // Successive rows name different pages, so each step also proves that the page opened before
    // it was closed.
    for (const auto& r : rows) {
        GameObject* tab = GameObject::Find(r.tab);
        ASSERT_NE(tab, nullptr) << r.tab;
        tab->GetComponent<Button>()->onClick.Invoke();
        for (int k = 0; k < 10; ++k) EXPECT_EQ(pages->GetChild(k)->gameObject()->activeSelf(), k == r.page) << r.tab << " " << k;
        // Compares the target the camera is sent to, so there is no need to wait for any movement.
        EXPECT_EQ(menu->camTarget.get(), menu->camtargets[static_cast<std::size_t>(r.view)].get()) << r.tab;
    }
}

TEST_F(LobbyCustomise, theChestsVideoPaysAPrizeOnTheLobbyStage) {
    AdSettings cfg;
    cfg.appKey = kKey;
    // Short times keep the run brief, and automatic closing ends the video with nobody there to
    // dismiss it.
    cfg.loadSeconds = 0.2f;
    cfg.rewardedSeconds = 1.f;
    cfg.autoClose = true;
    AdProvider::Instance().Configure(cfg);
    AdProvider::Instance().SetPresenter(nullptr);
    ads->Initiallize(true);
    OpenLobby();
    Step(30);  // the video loads
    GameObject* prizePanel = maker->prizeImage->transform()->parent()->parent()->gameObject();
    EXPECT_FALSE(prizePanel->activeSelf());
    menu->CloseMorviChest();
    menu->anim->SetBool("ShowChest", true);
    Step(2);
    // The chest view's own open button.
    GameObject* open = GameObject::Find("Open Chest");
    ASSERT_NE(open, nullptr);
    open->GetComponent<Button>()->onClick.Invoke();
    // Checked without a step in between: the click itself must start the video.
    ASSERT_TRUE(AdProvider::Instance().isShowing());
    EXPECT_EQ(AdProvider::Instance().showingAd()->placement, "RV_Morvi");
    EXPECT_FALSE(prizePanel->activeSelf()) << "nothing before the video ends";
    // Long enough for the one-second video to end, close and pay out.
    Step(120);
    EXPECT_TRUE(Logged("giving item"));
    EXPECT_TRUE(prizePanel->activeInHierarchy());
    EXPECT_FALSE(maker->prizeName->text().empty());
    int unlocked = 0;
    for (int g = 0; g < 3; ++g) {
        // Counting starts at 1 because item 0 of each grid is never locked. A key that was never
        // written reads as 0, so the sum of 1 means a single prize was stored.
        for (int n = 1; n < Costumes::kHats; ++n) unlocked += PlayerPrefs::GetInt(CharacterCustomiser::UnlockKey(g, n), 0);
    }
    EXPECT_EQ(unlocked, 1);
    // The prize's button is the one named, and its lock is gone.
    for (Transform* grid : {maker->HatsPanel.get(), maker->GlassesPanel.get(), maker->FacialHairPanel.get()}) {
        // The prize's name is looked up in each of the three grids, and a grid without such a
        // button is skipped.
        if (Transform* won = grid->Find(maker->prizeName->text())) EXPECT_EQ(Locks(won), 0);
    }
}

}  // namespace
