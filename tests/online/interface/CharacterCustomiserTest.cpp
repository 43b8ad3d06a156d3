// The customiser on a small panel of its own: a catalogue of three hats, two glasses, three
// moustaches and two beards, two skins and three cloths, a preview body with four materials
// and three head points, the ten pages with their lists, the store's grids, the lock and the
// prize panel. Covers the wear operations (costume member, ring, body), replacing the worn
// item, randomising before the store exists, loading, the costume file's bytes and its
// refusals, and the store's locks and prizes.

#include "online/interface/CharacterCustomiser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "director/ProgressManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/DataFile.h"
#include "engine/serial/NrbfGolden.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shared/MorviItem.h"
#include "shared/VrelTemplate.h"
#include "support/EngineFixture.h"

namespace {

using DC = DefaultControls;

// A texture of one colour, except pixel (0, 0), which the face swatch takes.
std::shared_ptr<Texture2D> Swatch(Color body, Color corner) {
    auto t = std::make_shared<Texture2D>(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) t->SetPixel(x, y, body);
    }
    // Set after the loops because they fill (0, 0) as well. In the other order the corner would
    // take the body colour, and the tint test could not tell which pixel the face was given.
    t->SetPixel(0, 0, corner);
    t->Apply();
    return t;
}

// The costume file's costume of the hand-made golden file: member i holds i * 3 - 1.
const Costume kGoldenCostume{-1, 2, 5, 8, 11, 14, 17, 20};

// SetUp makes only the progress manager. Each test calls Build itself, so it can store PlayerPrefs
// keys before the panel exists or choose shorter item lists. The helpers below Build read the live
// objects, so apart from FilePath, WriteFile, ReadFile, AsideCount and Mine they need Build to
// have run.
class Customiser : public EngineFixture {
protected:
    void SetUp() override {
        // A fixed seed makes the random outfits and prize draws repeat from run to run.
        Random::InitState(11);
        // Mine() dereferences the manager's myCostume, so the manager is created and stepped
        // before a test touches the costume.
        pm = GameObject::Create("Boot")->AddComponent<ProgressManager>();
        Step();
    }

    // The whole panel; `items` gives the length of the hats, glasses and moustache lists.
    void Build(std::array<int, 3> items = {3, 2, 3}) {
        // Call Build once per test. points and content are only appended to, so after a second
        // call index 0 would still lead to the first panel's hat point and first page.
        catalogue = GameObject::Create("Catalogue");
        const char* groups[4] = {"HeadWears", "Glasses", "Moustaches", "Beards"};
        // The beard count stays at two whatever `items` says. With {1, 1, 1} the other three
        // groups hold nothing but item 0.
        const int counts[4] = {items[0], items[1], items[2], 2};
        std::array<Transform*, 4> parents{};
        for (int g = 0; g < 4; ++g) {
            parents[g] = GameObject::Create(groups[g])->transform();
            parents[g]->SetParent(catalogue->transform(), false);
            for (int i = 0; i < counts[g]; ++i) {
                GameObject* item = GameObject::Create(std::string(groups[g]) + " " + std::to_string(i));
                item->transform()->SetParent(parents[g], false);
                // Each item gets a pose of its own, so a copy that lost its pose or took a
                // neighbour's is noticed. Item 2 sits at y = 0.03 and is turned 20 degrees, and i
                // + 1 keeps even item 0 away from the origin.
                item->transform()->SetLocalPosition({0.f, 0.01f * static_cast<float>(i + 1), 0.02f});
                item->transform()->SetLocalEulerAngles({0.f, 10.f * static_cast<float>(i), 0.f});
                item->AddComponent<MorviItem>()->uiSprite = Sprite::FromTexture(Swatch(Color::white, Color::white));
                // Off in the catalogue, so the active check in the Wearing test shows that the
                // worn copy was switched on.
                item->SetActive(false);
            }
        }
        // Each skin's corner differs from its body, and the two corners differ from each other, so
        // the face colour tells both which skin and which pixel it came from.
        skins = {Swatch(Color(0.9f, 0.7f, 0.6f), Color(0.8f, 0.1f, 0.1f)), Swatch(Color(0.4f, 0.3f, 0.2f), Color(0.1f, 0.8f, 0.2f))};
        clothes = {Swatch(Color::gray, Color::gray), Swatch(Color::blue, Color::blue), Swatch(Color::red, Color::red)};
        vrel = catalogue->AddComponent<VrelTemplate>([&](VrelTemplate& v) {
            v.HeadWears = parents[0];
            v.Glasses = parents[1];
            v.Moustaches = parents[2];
            v.Beards = parents[3];
            v.skins = skins;
            v.clothes = clothes;
        });

        GameObject* body = GameObject::Create("Preview");
        mesh = body->AddComponent<SkinnedMeshRenderer>();
        // Four separate materials, so that dressing one slot cannot show up in another. Slot 0
        // takes the skin, 1 the shirt, 2 the trousers and 3 the shoes, as the materialSlot column
        // of kWears expects.
        mesh->SetSharedMaterials({Material::Create("Standard"), Material::Create("Standard"), Material::Create("Standard"),
                                  Material::Create("Standard")});
        // The order fixes the indexes used everywhere else: points[0] is for hats, points[1] for
        // glasses and points[2] for moustaches.
        for (const char* point : {"Hat Point", "Glasses Point", "Moustache Point"}) {
            Transform* t = GameObject::Create(point)->transform();
            t->SetParent(body->transform(), false);
            points.push_back(t);
        }

        menu = DC::CreateCanvas("Menu", {1280.f, 720.f});
        sound = menu->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
        GameObject* panel = DC::CreateUIObject("Customiser", menu);
        GameObject* pagesRoot = DC::CreateUIObject("Pages", panel);
        // Every page nests its list three levels down, and content[k] keeps the innermost object
        // of page k. The list constants and the ringPage column index this vector.
        for (int k = 0; k < 10; ++k) {
            GameObject* page = DC::CreateUIObject("Page " + std::to_string(k), pagesRoot);
            GameObject* scroll = DC::CreateUIObject("Scroll View", page);
            GameObject* viewport = DC::CreateUIObject("Viewport", scroll);
            content.push_back(DC::CreateUIObject("Content", viewport));
        }
        GameObject* lock = DC::CreateUIObject("Lock", menu);
        lock->SetActive(false);
        // The customiser is handed only the picture and the text inside this panel, not the panel
        // itself, yet the tests expect the panel to come on with a prize. Keep the nesting and the
        // starting state when changing this part.
        GameObject* prize = DC::CreateUIObject("Prize Panel", menu);
        GameObject* frame = DC::CreateUIObject("Frame", prize);
        Image* prizeImage = DC::CreateImage(frame, "Prize Image");
        Text* prizeName = DC::CreateText(prize, "Prize Name", "");
        prize->SetActive(false);
        prizePanel = prize;
        face = DC::CreateImage(panel, "Face");

        // Added after everything it refers to, since the lambda copies pointers to the points,
        // lists, images and mesh made above.
        maker = panel->AddComponent<CharacterCustomiser>([&](CharacterCustomiser& c) {
            c.vrelTemplate = vrel;
            c.vrelHead = points[0];
            c.vrelGlasses = points[1];
            c.vrelMoustaches = points[2];
            c.SelectedRing = DC::Place(DC::CreateUIObject("Ring", panel), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10.f, 10.f});
            c.HatsPanel = content[CharacterCustomiser::kHatsList]->transform();
            c.GlassesPanel = content[CharacterCustomiser::kGlassesList]->transform();
            c.FacialHairPanel = content[CharacterCustomiser::kFacialHairList]->transform();
            // Entries are added in id order, which is what lets Entry(page, id) use the id as a
            // child index. The hat, glasses and moustache lists stay empty here and are filled by
            // MakeMorviStore.
            for (std::size_t i = 0; i < skins.size(); ++i) {
                Image* s = DC::CreateImage(content[0], "Skin " + std::to_string(i));
                s->SetSprite(Sprite::FromTexture(skins[i]));
                c.Skins.emplace_back(s);
            }
            for (std::size_t i = 0; i < clothes.size(); ++i) {
                // The same three cloths go on three pages, nine images in all, but only those on
                // page 2 are listed in Tops. The trousers and shoes entries can be reached only as
                // children of their page.
                for (int page : {2, CharacterCustomiser::kTrousersList, CharacterCustomiser::kShoesList}) {
                    Image* s = DC::CreateImage(content[static_cast<std::size_t>(page)], "Cloth " + std::to_string(i));
                    s->SetSprite(Sprite::FromTexture(clothes[i]));
                    if (page == 2) c.Tops.emplace_back(s);
                }
            }
            c.face = face;
            c.playerMesh = mesh;
            c.lockSprite = lock;
            // 4410 samples at 44100 Hz make a clip of a tenth of a second.
            c.omg = AudioClip::Create("omg", 4410, 1, 44100);
            c.prizeImage = prizeImage;
            c.prizeName = prizeName;
        });
        Step();
    }

    std::filesystem::path FilePath() const { return DataFile::Path(CharacterCustomiser::kCostumeFile); }
    // A failed ASSERT in a helper returns from the helper only. The test is marked as failed but
    // still carries on after the call.
    void WriteFile(const std::vector<std::uint8_t>& bytes) const { ASSERT_TRUE(DataFile::Write(FilePath(), bytes)); }
    // A file that cannot be read comes back as an empty vector, so a comparison with the expected
    // bytes fails in the ordinary way instead of dereferencing an empty optional.
    std::vector<std::uint8_t> ReadFile() const { return DataFile::Read(FilePath()).value_or(std::vector<std::uint8_t>{}); }
    // The set-aside copies beside the costume file.
    int AsideCount() const {
        int n = 0;
        // The iterator throws if the folder does not exist, so call this only once a costume file
        // has been written. rfind with position 0 matches at the start of the name and nowhere
        // else.
        for (const auto& e : std::filesystem::directory_iterator(FilePath().parent_path())) {
            if (e.path().filename().string().rfind("Animation.anm.damaged-", 0) == 0) ++n;
        }
        return n;
    }

    // A reference to the manager's live costume, not a copy: a test can assign through it to set
    // up what the customiser will write. Take a copy, as `before` does, to compare later.
    Costume& Mine() const { return *pm->myCostume; }
    // Returns the raw pointer, so the tests compare which texture is in the slot and not what it
    // looks like.
    Texture2D* Slot(int i) const { return mesh->materials()[static_cast<std::size_t>(i)]->mainTexture().get(); }
    // The name of what sits on a head point, without the copy's suffix.
    static std::string Worn(const Transform* point) {
        // An empty point gives an empty string. Otherwise the suffix added to instantiated copies
        // is cut, so "HeadWears 2(Clone)" becomes "HeadWears 2" and can be compared with the
        // catalogue's name.
        if (point->childCount() == 0) return "";
        std::string n = point->GetChild(0)->gameObject()->name();
        if (const auto cut = n.find("(Clone)"); cut != std::string::npos) n.resize(cut);
        return n;
    }
    Transform* RingParent() const { return maker->SelectedRing->transform()->parent(); }
    Transform* Entry(int page, int id) const { return content[static_cast<std::size_t>(page)]->transform()->GetChild(id); }
    // Counts every child of every entry. This equals the number of locks only while a store button
    // has no other children, so a label or frame added under the buttons would upset the sums.
    int Locks(const Transform* grid) const {
        int n = 0;
        for (int i = 0; i < grid->childCount(); ++i) n += grid->GetChild(i)->childCount();
        return n;
    }
    int OneShots() const { return static_cast<int>(sound->voices().oneShots.size()); }

    ProgressManager* pm = nullptr;
    GameObject* catalogue = nullptr;
    VrelTemplate* vrel = nullptr;
    std::vector<std::shared_ptr<Texture2D>> skins, clothes;
    SkinnedMeshRenderer* mesh = nullptr;
    std::vector<Transform*> points;
    GameObject* menu = nullptr;
    AudioSource* sound = nullptr;
    std::vector<GameObject*> content;
    GameObject* prizePanel = nullptr;
    Image* face = nullptr;
    CharacterCustomiser* maker = nullptr;
};

// ---- the wear operations -------------------------------------------------------------------------

struct WearCase {
    const char* name;
    void (CharacterCustomiser::*wear)(int);
    // A pointer to member lets one test body read and set whichever field the row is about.
    std::int32_t Costume::*member;
    int id;
    int ringPage;      // the page whose entry takes the ring
    // Either this or `point` is in use and the other is -1. Rows with a material slot leave `worn`
    // null, and the test picks its branch by the sign of this value.
    int materialSlot;  // -1: an item on a head point
    int point;
    const char* worn;  // the item put on
};

// Seven of the costume's eight members have a row; the beard has none. No id here is 0, because 0
// is the default and a wear call that did nothing would then go unnoticed.
const WearCase kWears[] = {
    {"skin", &CharacterCustomiser::ChangeSkin, &Costume::skinId, 1, 0, 0, -1, nullptr},
    {"shirt", &CharacterCustomiser::WearShirt, &Costume::shirtId, 2, 2, 1, -1, nullptr},
    {"trousers", &CharacterCustomiser::WearPant, &Costume::pantId, 1, CharacterCustomiser::kTrousersList, 2, -1, nullptr},
    {"shoes", &CharacterCustomiser::WearShoes, &Costume::shoesId, 2, CharacterCustomiser::kShoesList, 3, -1, nullptr},
    {"hat", &CharacterCustomiser::WearHat, &Costume::hatId, 2, CharacterCustomiser::kHatsList, -1, 0, "HeadWears 2"},
    {"glasses", &CharacterCustomiser::WearGlasses, &Costume::eyewearId, 1, CharacterCustomiser::kGlassesList, -1, 1,
     "Glasses 1"},
    {"facialHair", &CharacterCustomiser::WearFacialHear, &Costume::facialHair, 2, CharacterCustomiser::kFacialHairList,
     -1, 2, "Moustaches 2"},
};

class Wearing : public Customiser, public testing::WithParamInterface<WearCase> {};

TEST_P(Wearing, writesItsMemberMovesTheRingAndDressesThePreview) {
    const WearCase& c = GetParam();
    Build();
    maker->MakeMorviStore();  // the item lists' entries are the store's buttons
    (maker->*c.wear)(c.id);
    EXPECT_EQ(Mine().*c.member, c.id);
    // Only that member changed.
    Costume expected{};
    // Starting from a default costume and changing one field makes the comparison below catch a
    // wear operation that also writes a neighbouring member.
    expected.*c.member = c.id;
    EXPECT_EQ(Mine(), expected);
    // For the hat row this is child 2 of the hats list. The zero local position then shows that
    // the ring was centred on its new parent and did not keep its old offset.
    EXPECT_EQ(RingParent(), Entry(c.ringPage, c.id));
    EXPECT_EQ(maker->SelectedRing->transform()->localPosition(), Vector3::zero);
    if (c.materialSlot >= 0) {
        // Slot 0 is compared with the skins, while slots 1 to 3 all draw on the same list of
        // cloths.
        const auto& list = c.materialSlot == 0 ? skins : clothes;
        EXPECT_EQ(Slot(c.materialSlot), list[static_cast<std::size_t>(c.id)].get());
    } else {
        const Transform* point = points[static_cast<std::size_t>(c.point)];
        ASSERT_EQ(point->childCount(), 1);
        EXPECT_EQ(Worn(point), c.worn);
        // Posed as the catalogue holds it, switched on.
        const Transform* copy = point->GetChild(0);
        // Repeats the pose formula from Build, so the two must be changed together. Hat 2 is
        // expected at y = 0.03 with a turn of 20 degrees.
        EXPECT_LT(Vector3::Distance(copy->localPosition(), {0.f, 0.01f * static_cast<float>(c.id + 1), 0.02f}), 1e-5f);
        EXPECT_NEAR(copy->localEulerAngles().y, 10.f * static_cast<float>(c.id), 1e-3f);
        EXPECT_TRUE(copy->gameObject()->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Wearing, testing::ValuesIn(kWears),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Customiser, changeSkinTintsTheFaceWithTheTexturesFirstPixel) {
    Build();
    // Going to 1 and then back to 0 shows that the tint follows each change and is not set just
    // once.
    for (int id : {1, 0}) {
        maker->ChangeSkin(id);
        const Color corner = skins[static_cast<std::size_t>(id)]->GetPixel(0, 0);
        EXPECT_EQ(face->color(), corner) << id;
        EXPECT_NE(face->color(), skins[static_cast<std::size_t>(id)]->GetPixel(2, 2)) << "the body colour is not the tint";
    }
}

TEST_F(Customiser, wearingAnItemReplacesTheWornOneEvenTwiceInAFrame) {
    Build();
    maker->WearHat(1);
    Step();
    // The Ref outlives the hat it points to and turns false once that object is destroyed, which a
    // raw pointer could not report.
    const Ref<GameObject> first = points[0]->GetChild(0)->gameObject();
    maker->WearHat(2);
    maker->WearHat(0);  // same frame: the earlier copy is already off the head
    // Checked before the next Step on purpose. Copies still waiting to be destroyed would be
    // counted here if they had not been taken off the head.
    EXPECT_EQ(points[0]->childCount(), 1);
    EXPECT_EQ(Worn(points[0]), "HeadWears 0");
    Step();
    EXPECT_FALSE(first) << "the earlier hat is destroyed";
    EXPECT_EQ(points[0]->childCount(), 1);
}

TEST_F(Customiser, idsOutsideTheListsChangeNothing) {
    Build();
    maker->LoadCostume();
    const Costume before = Mine();
    // 3 is the first id past the hats and cloths, so it catches a bound that is off by one; -1 and
    // 99 lie below and far above every list.
    for (int id : {-1, 3, 99}) {
        maker->WearHat(id);
        maker->WearGlasses(id);
        maker->ChangeSkin(id);
        maker->WearShirt(id);
        maker->WearPant(id);
        maker->WearShoes(id);
    }
    // Comparing the whole costume also catches an id that was stored although nothing was put on.
    EXPECT_EQ(Mine(), before);
    EXPECT_EQ(Worn(points[0]), "HeadWears 0");
}

// ---- randomising and loading -------------------------------------------------------------------------

TEST_F(Customiser, randomiseBeforeTheStoreExistsBuildsItFirst) {
    Build();
    // Makes sure the store really is missing at this point; otherwise the test would prove nothing
    // about building it first.
    ASSERT_EQ(maker->HatsPanel->childCount(), 0);
    std::vector<std::string> logs;
    // The lambda holds `logs` by reference, so the listener has to be removed by its token before
    // the vector goes out of scope.
    const auto token = Debug::messageReceived().Add([&](const std::string& t, LogType) { logs.push_back(t); });
    maker->RandomiseMe();
    Debug::messageReceived().Remove(token);
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "Making Le Morvi"), 1);
    EXPECT_EQ(maker->HatsPanel->childCount(), 3);
    EXPECT_EQ(maker->GlassesPanel->childCount(), 2);
    EXPECT_EQ(maker->FacialHairPanel->childCount(), 3);
    // Dressed from the store's copy of the catalogue, inside its lists.
    EXPECT_NE(maker->vrelTemplate.get(), vrel);
    // The outfit is random, so only its limits are checked: below 3 for hats, moustaches and
    // cloths, below 2 for glasses and skins.
    const Costume c = Mine();
    EXPECT_LT(c.hatId, 3);
    EXPECT_LT(c.eyewearId, 2);
    EXPECT_LT(c.facialHair, 3);
    EXPECT_LT(c.skinId, 2);
    for (std::int32_t id : {c.shirtId, c.pantId, c.shoesId}) EXPECT_LT(id, 3);
    for (const Transform* p : points) EXPECT_EQ(p->childCount(), 1);
    // A second go reuses the store.
    maker->RandomiseMe();
    // Still 3: building the store a second time would have added three more buttons to the same
    // list.
    EXPECT_EQ(maker->HatsPanel->childCount(), 3);
}

TEST_F(Customiser, withoutAFileTheFirstStartLogsAndDressesItemAndTextureZeroEverywhere) {
    Build();
    std::vector<std::string> logs;
    const auto token = Debug::messageReceived().Add([&](const std::string& t, LogType) { logs.push_back(t); });
    // The order matters. The store supplies the item entries, GetAnimations fills the costume from
    // the file, and LoadCostume dresses the body in whatever the costume holds by then.
    maker->MakeMorviStore();
    maker->GetAnimations();
    maker->LoadCostume();
    Debug::messageReceived().Remove(token);
    EXPECT_NE(std::find(logs.begin(), logs.end(), "No animations found"), logs.end());
    EXPECT_EQ(Mine(), Costume{});
    EXPECT_EQ(Worn(points[0]), "HeadWears 0");
    EXPECT_EQ(Worn(points[1]), "Glasses 0");
    EXPECT_EQ(Worn(points[2]), "Moustaches 0");
    EXPECT_EQ(Slot(0), skins[0].get());
    for (int s : {1, 2, 3}) EXPECT_EQ(Slot(s), clothes[0].get()) << s;
    EXPECT_EQ(face->color(), skins[0]->GetPixel(0, 0));
    EXPECT_FALSE(std::filesystem::exists(FilePath())) << "reading never writes";
}

// ---- the costume file ---------------------------------------------------------------------------------

TEST_F(Customiser, theFileIsTheHandBuiltStreamAndEveryFileHasTheSameLength) {
    // Writer and reader are each held against the hand-built bytes. A round trip alone would miss
    // a mistake that both of them share.
    EXPECT_EQ(CharacterCustomiser::CostumeFileBytes(kGoldenCostume), GoldenMorviSave());
    EXPECT_EQ(CharacterCustomiser::ParseCostumeFile(GoldenMorviSave()), kGoldenCostume);
    // The extremes of Int32 are included because each id is stored at full width, so neither a
    // sign nor a large value may change the file's length.
    const Costume others[] = {{}, {7, 1, 2, 1, 4, 11, 0, 9}, {INT32_MIN, INT32_MAX, -1, 0, 1, 2, 3, 4}};
    for (const Costume& c : others) {
        const std::vector<std::uint8_t> bytes = CharacterCustomiser::CostumeFileBytes(c);
        EXPECT_EQ(bytes.size(), GoldenMorviSave().size());
        EXPECT_EQ(CharacterCustomiser::ParseCostumeFile(bytes), c);
    }
}

TEST_F(Customiser, closingTwiceWritesTheSameWholeFileOverALongerOldOne) {
    Build();
    // If the new bytes were written over the old ones without cutting the file, the tail of 0x5A
    // would remain and the whole-file comparison below would fail.
    std::vector<std::uint8_t> old(400, 0x5A);  // an older, longer file
    WriteFile(old);
    Mine() = Costume{2, 1, 2, 1, 1, 2, 0, 1};
    maker->MakeAnimations();
    const std::vector<std::uint8_t> first = ReadFile();
    maker->MakeAnimations();
    const std::vector<std::uint8_t> second = ReadFile();
    EXPECT_EQ(first, CharacterCustomiser::CostumeFileBytes(Mine()));
    EXPECT_EQ(second, first);
    // Read back into a fresh costume.
    Mine() = Costume{};
    // The costume was cleared just before, so the values can only come from the file. All of them
    // lie inside the lists, which means clamping leaves them as they were.
    maker->GetAnimations();
    EXPECT_EQ(Mine(), (Costume{2, 1, 2, 1, 1, 2, 0, 1}));
}

TEST_F(Customiser, theBeardSurvivesReadingDressingAndWriting) {
    Build();
    // The file starts with 1 in every member. RandomiseMe may change the others, and WearHat(2)
    // comes after it so that the hat's final id is known.
    WriteFile(CharacterCustomiser::CostumeFileBytes({1, 1, 1, 1, 1, 1, 1, 1}));
    maker->MakeMorviStore();
    maker->GetAnimations();
    maker->LoadCostume();
    maker->RandomiseMe();
    maker->WearHat(2);
    maker->MakeAnimations();
    const auto read = CharacterCustomiser::ParseCostumeFile(ReadFile());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->beardId, 1);
    EXPECT_EQ(read->hatId, 2);
}

TEST_F(Customiser, idsReadOutsideTheCatalogueAreClampedIntoIt) {
    Build();
    WriteFile(CharacterCustomiser::CostumeFileBytes({99, -4, 3, 7, 2, -1, 50, 1}));
    maker->GetAnimations();
    // Each id is pulled to the nearest end of its own list: 99 becomes 2 with three hats, -4
    // becomes 0, 3 becomes 2 with three moustaches, 7 and 2 become 1 with two beards and two
    // skins, and for the cloths -1 becomes 0, 50 becomes 2 and 1 stays.
    EXPECT_EQ(Mine(), (Costume{2, 0, 2, 1, 1, 0, 2, 1}));
    maker->LoadCostume();
    EXPECT_EQ(Worn(points[0]), "HeadWears 2");
}

// Damaged files the strict reader refuses, each with the reason it logs.
struct DamageCase {
    const char* name;
    // A function instead of the bytes themselves, so the golden stream is built when a test asks
    // for it and each call damages a fresh copy.
    std::function<std::vector<std::uint8_t>()> bytes;
    // An empty string is found in any text, so rows that leave this blank require only that some
    // reason is given.
    const char* because;  // in the logged reason
};

std::vector<std::uint8_t> Golden() { return GoldenMorviSave(); }

std::vector<std::uint8_t> Renamed(const std::string& from, const std::string& to) {
    // Overwrites the first match in place. `from` must occur in the stream and `to` must have the
    // same length, so that the length stored before the name stays right and the name is the only
    // thing wrong.
    std::vector<std::uint8_t> b = Golden();
    const auto at = std::search(b.begin(), b.end(), from.begin(), from.end());
    std::copy(to.begin(), to.end(), at);
    return b;
}

// Each row breaks one thing in an otherwise good stream. In the last row b[1] is the low byte of
// the header's root id, which follows the record type in byte 0, so the root becomes object 3
// instead of the save object.
const DamageCase kDamage[] = {
    {"cutShort", [] { auto b = Golden(); b.resize(b.size() - 9); return b; }, ""},
    {"empty", [] { return std::vector<std::uint8_t>{}; }, ""},
    {"wrongClass", [] { return Renamed("MorviSave", "MorviSavf"); }, "MorviSav"},
    {"wrongNestedClass", [] { return Renamed("Costume", "Kostume"); }, "ostume"},
    {"wrongMember", [] { return Renamed("hatId", "hatIx"); }, "hatI"},
    {"wrongType",
     [] {
         // The eight primitive type codes follow the member names: the first Int32 becomes a Boolean.
         auto b = Golden();
         // The search lands on the first letter of shoesId. Adding 7 skips the name and 8 more
         // skips one binary type byte per member, which leaves the first member's primitive code,
         // where 1 stands for Boolean.
         const std::string last = "shoesId";
         const auto at = std::search(b.begin(), b.end(), last.begin(), last.end()) + static_cast<long>(last.size()) + 8;
         *at = 1;
         return b;
     },
     ""},
    {"trailingBytes", [] { auto b = Golden(); b.push_back(0); b.push_back(11); return b; }, "after"},
    {"danglingReference",
     [] {
         // The MorviSave's member points at object 4, which the file never defines.
         auto b = Golden();
         // A member reference record: type 9, then the object id as four little-endian bytes.
         // Adding 1 steps over the type, so the low byte of the id changes from 3 to 4.
         const std::uint8_t ref[] = {9, 3, 0, 0, 0};
         *(std::search(b.begin(), b.end(), std::begin(ref), std::end(ref)) + 1) = 4;
         return b;
     },
     ""},
    {"rootIsTheCostume", [] { auto b = Golden(); b[1] = 3; return b; }, ""},
};

class DamagedCostumeFile : public Customiser, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedCostumeFile, isRefusedSetAsideAndLeavesTheCostumeAlone) {
    const DamageCase& c = GetParam();
    std::string why;
    // The parser is called directly first, since its reason string can be examined without a
    // panel. The second half sends the same bytes through the file and the customiser.
    EXPECT_FALSE(CharacterCustomiser::ParseCostumeFile(c.bytes(), &why));
    EXPECT_NE(why.find(c.because), std::string::npos) << why;
    EXPECT_FALSE(why.empty());

    Build();
    WriteFile(c.bytes());
    // Cleared after Build so that the single error expected below can only come from
    // GetAnimations.
    errors.clear();
    maker->GetAnimations();
    EXPECT_EQ(Mine(), Costume{});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Animation.anm holds no costume"), std::string::npos) << errors[0];
    EXPECT_FALSE(std::filesystem::exists(FilePath())) << "set aside";
    EXPECT_EQ(AsideCount(), 1);
    // The next close writes a good file beside the one set aside.
    maker->MakeAnimations();
    EXPECT_EQ(ReadFile(), CharacterCustomiser::CostumeFileBytes(Costume{}));
    // Still one: writing over the vacant name must neither remove the copy set aside nor make
    // another.
    EXPECT_EQ(AsideCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedCostumeFile, testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the store and the prize ----------------------------------------------------------------------------

TEST_F(Customiser, theStoreIsBuiltFromALiftedCopyWithEveryItemButTheFirstLocked) {
    Build();
    maker->MakeMorviStore();
    const VrelTemplate* copy = maker->vrelTemplate.get();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, vrel);
    // With the catalogue at its default position, the copy is expected 100 units straight above
    // it.
    EXPECT_LT(Vector3::Distance(copy->transform()->position(), catalogue->transform()->position() + Vector3::up * 100.f),
              1e-4f);
    const std::pair<Transform*, const char*> grids[] = {
        {maker->HatsPanel.get(), "HeadWears"}, {maker->GlassesPanel.get(), "Glasses"}, {maker->FacialHairPanel.get(), "Moustaches"}};
    for (const auto& [grid, group] : grids) {
        for (int i = 0; i < grid->childCount(); ++i) {
            const Transform* b = grid->GetChild(i);
            EXPECT_EQ(b->gameObject()->name(), std::string(group) + " " + std::to_string(i));
            EXPECT_NE(b->gameObject()->GetComponent<Button>(), nullptr);
            EXPECT_NE(b->gameObject()->GetComponent<Image>()->sprite(), nullptr);
            // Item 0 is the one entry without a lock, and it is drawn at three quarters of the
            // size of the others.
            EXPECT_FLOAT_EQ(b->localScale().x, i == 0 ? 0.75f : 1.f);
            EXPECT_EQ(b->childCount(), i == 0 ? 0 : 1) << group << " " << i;
        }
    }
    // Item 0 has no key at all.
    for (const char* key : {"hw0", "ew0", "fh0"}) EXPECT_FALSE(PlayerPrefs::HasKey(key));
    // A button wears its own item, locked or not.
    maker->HatsPanel->GetChild(2)->gameObject()->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(Mine().hatId, 2);
    EXPECT_EQ(Worn(points[0]), "HeadWears 2");
}

TEST_F(Customiser, unlockedItemsAreBuiltWithoutALock) {
    // Stored before the store is built, because this test is about the locks placed at that
    // moment. The prefix names the grid and the digit the item: hw for hats, ew for glasses, fh
    // for facial hair.
    PlayerPrefs::SetInt("hw2", 1);
    PlayerPrefs::SetInt("fh1", 1);
    Build();
    maker->MakeMorviStore();
    EXPECT_EQ(maker->HatsPanel->GetChild(1)->childCount(), 1);
    EXPECT_EQ(maker->HatsPanel->GetChild(2)->childCount(), 0);
    EXPECT_EQ(maker->FacialHairPanel->GetChild(1)->childCount(), 0);
    EXPECT_EQ(maker->FacialHairPanel->GetChild(2)->childCount(), 1);
}

TEST_F(Customiser, aPrizeRemovesItsLockAtOnceAndShowsItself) {
    Build();
    maker->MakeMorviStore();
    // Two locked hats, one pair of glasses and two moustaches give 5 before the prize and 4 after
    // it.
    const int locksBefore = Locks(maker->HatsPanel.get()) + Locks(maker->GlassesPanel.get()) + Locks(maker->FacialHairPanel.get());
    maker->UnlockMorviItem();
    const int locksAfter = Locks(maker->HatsPanel.get()) + Locks(maker->GlassesPanel.get()) + Locks(maker->FacialHairPanel.get());
    EXPECT_EQ(locksAfter, locksBefore - 1) << "without waiting for the frame's end";
    EXPECT_TRUE(prizePanel->activeSelf());
    // The one key set names the button shown.
    const std::string shown = maker->prizeName->text();
    int keys = 0;
    for (int g = 0; g < 3; ++g) {
        // Asks for glasses 2 as well, which do not exist. The default of 0 keeps that key from
        // adding to the sum.
        for (int n = 1; n < 3; ++n) keys += PlayerPrefs::GetInt(CharacterCustomiser::UnlockKey(g, n), 0);
    }
    EXPECT_EQ(keys, 1);
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(OneShots(), 1);
    EXPECT_NE(maker->prizeImage->sprite(), nullptr);
}

TEST_F(Customiser, thePrizeNeverDrawsItemZeroAndARepeatChangesNoKey) {
    Build();
    maker->MakeMorviStore();
    std::set<std::string> drawn;
    // Only five prizes can be drawn, so 300 goes are ample for each to turn up, and the fixed seed
    // makes the sequence repeat.
    for (int i = 0; i < 300; ++i) {
        const std::map<std::string, int> before = [] {
            std::map<std::string, int> keys;
            for (int g = 0; g < 3; ++g) {
                for (int n = 0; n < 3; ++n) {
                    const std::string k = CharacterCustomiser::UnlockKey(g, n);
                    keys[k] = PlayerPrefs::GetInt(k, 0);
                }
            }
            return keys;
        }();
        // Name and picture are wiped on every pass, so that what the previous prize left behind
        // cannot satisfy the checks below.
        maker->prizeName->SetText("");
        maker->prizeImage->SetSprite(nullptr);
        const int sounds = OneShots();
        maker->UnlockMorviItem();
        const std::string name = maker->prizeName->text();
        drawn.insert(name);
        ASSERT_FALSE(name.empty());
        // The name ends in the item's index, so a final 0 means item 0. This holds only for lists
        // of up to ten items, since an item 10 would end in 0 too.
        EXPECT_NE(name.back(), '0') << "item 0 drawn: " << name;
        // Shown and heard every time.
        EXPECT_NE(maker->prizeImage->sprite(), nullptr);
        EXPECT_EQ(OneShots(), sounds + 1);
        // A repeat (its key already 1) changes no key.
        int changed = 0;
        // Counts the keys whose value moved: 1 for a new prize, 0 for a repeat.
        for (const auto& [k, v] : before) changed += PlayerPrefs::GetInt(k, 0) != v;
        EXPECT_LE(changed, 1);
        // Keeps the one-shots from piling up over the passes. The next pass reads its own starting
        // count, so stopping them here does not disturb the comparison.
        sound->Stop();
    }
    EXPECT_EQ(drawn.size(), 5u) << "every item from 1 on, in all three grids";
    for (const char* key : {"hw0", "ew0", "fh0"}) EXPECT_FALSE(PlayerPrefs::HasKey(key));
    EXPECT_EQ(Locks(maker->HatsPanel.get()) + Locks(maker->GlassesPanel.get()) + Locks(maker->FacialHairPanel.get()), 0);
}

TEST_F(Customiser, aRepeatedPrizeShowsAndSoundsButChangesNoKey) {
    // Every prize that can be drawn is already unlocked, so whichever comes up is a repeat and the
    // test does not depend on the draw.
    for (const char* key : {"hw1", "hw2", "ew1", "fh1", "fh2"}) PlayerPrefs::SetInt(key, 1);
    Build();
    maker->MakeMorviStore();
    maker->UnlockMorviItem();
    EXPECT_TRUE(prizePanel->activeSelf());
    EXPECT_FALSE(maker->prizeName->text().empty());
    EXPECT_NE(maker->prizeImage->sprite(), nullptr);
    EXPECT_EQ(OneShots(), 1);
    for (const char* key : {"hw1", "hw2", "ew1", "fh1", "fh2"}) EXPECT_EQ(PlayerPrefs::GetInt(key, 0), 1) << key;
    // hw3, ew2 and fh3 are the first ids past each list, so a draw one too high would leave a key
    // here.
    for (const char* key : {"hw0", "ew0", "fh0", "hw3", "ew2", "fh3"}) EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
}

TEST_F(Customiser, aGridOfOneItemGrantsNothing) {
    // Item 0 is never a prize, so with one item per grid there is nothing to draw. Each of the ten
    // calls must report one error and leave the panel, the name and the sound untouched.
    Build({1, 1, 1});
    maker->MakeMorviStore();
    errors.clear();
    for (int i = 0; i < 10; ++i) maker->UnlockMorviItem();
    EXPECT_EQ(errors.size(), 10u);
    EXPECT_FALSE(prizePanel->activeSelf());
    EXPECT_TRUE(maker->prizeName->text().empty());
    EXPECT_EQ(OneShots(), 0);
}

}  // namespace
