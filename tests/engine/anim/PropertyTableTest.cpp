/*
 * Looks up animated properties by path and reads and writes them through a type's property table.
 * A path resolves to a property index and a channel, the index gives the entry in the table, and
 * that entry's get and set work on the object that the type's find returns for a GameObject. The
 * tests cover a probe component, the built-in GameObject and Transform types, a derived probe, and
 * a clip given a curve for a name that is not in the table.
 */
#include <gtest/gtest.h>

#include "AnimProbe.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/PropertyTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

namespace {

struct ResolveCase {
    const char* name;
    const char* path;
    bool found;
    // Property and channel count only in rows where found is true; the zeros in the other rows are
    // never compared. For example tint.a is property 1, channel 3, since r, g, b and a are
    // channels 0 to 3.
    int property;
    int channel;
};

// AnimProbe lists alpha, tint, lit, level in that order.
const ResolveCase kResolve[] = {
    {"floatByName", "alpha", true, 0, 0},
    {"colourChannel", "tint.a", true, 1, 3},
    {"colourFirstChannel", "tint.r", true, 1, 0},
    {"wholeColourIsNoChannel", "tint", false, 0, 0},
    {"unknownChannel", "tint.q", false, 0, 0},
    {"scalarHasNoChannels", "alpha.x", false, 0, 0},
    {"boolByName", "lit", true, 2, 0},
    {"getterSetterPair", "level", true, 3, 0},
    {"prefixIsNotAName", "alp", false, 0, 0},
    {"unknownName", "beta", false, 0, 0},
};

class PropertyResolveTest : public testing::TestWithParam<ResolveCase> {};

TEST_P(PropertyResolveTest, findsPropertyAndChannel) {
    const auto& table = AnimatedTypeOf<AnimProbe>().table;
    int property = -1, channel = -1;
    ASSERT_EQ(table.Resolve(GetParam().path, property, channel), GetParam().found);
    // The outputs are not compared after a failed lookup, so a caller should not read them either.
    if (!GetParam().found) return;
    EXPECT_EQ(property, GetParam().property);
    EXPECT_EQ(channel, GetParam().channel);
}

INSTANTIATE_TEST_SUITE_P(Table, PropertyResolveTest, testing::ValuesIn(kResolve),
                         [](const auto& info) { return std::string(info.param.name); });

class PropertyTableTest : public EngineFixture {};

TEST_F(PropertyTableTest, readsAndWritesFieldsThroughTheirChannels) {
    GameObject* go = GameObject::Create("Panel");
    auto* probe = go->AddComponent<AnimProbe>();
    const AnimatedType& type = AnimatedTypeOf<AnimProbe>();
    // The getters and setters below take this Object, not the GameObject it was found on.
    Object* target = type.find(*go);
    ASSERT_EQ(target, static_cast<Object*>(probe));

    probe->tint = Color(0.1f, 0.2f, 0.3f, 0.4f);
    const auto& tint = type.table.at(1);
    EXPECT_EQ(tint.kind, PropertyKind::Color);
    EXPECT_EQ(tint.get(*target), (PropertyChannels{0.1f, 0.2f, 0.3f, 0.4f}));
    // One set replaces the whole colour, so the four values here leave nothing of the earlier
    // tint.
    tint.set(*target, {1, 0, 0, 1});
    EXPECT_EQ(probe->tint, Color::red);

    const auto& lit = type.table.at(2);
    lit.set(*target, {0.49f});
    EXPECT_FALSE(probe->lit);
    lit.set(*target, {0.5f});
    EXPECT_TRUE(probe->lit) << "a blended bool switches at its midpoint";

    // Channels are floats even for an integer property, so 2.f has to arrive in level as 2.
    type.table.at(3).set(*target, {2.f});
    EXPECT_EQ(probe->level, 2) << "through the setter";
}

TEST_F(PropertyTableTest, gameObjectsAndTransformsHaveBuiltInProperties) {
    GameObject* go = GameObject::Create("Limb");
    const AnimatedType& objects = AnimatedTypeOf<GameObject>();
    // For GameObject the target is the object itself, where for a component type it is the
    // component on it.
    EXPECT_EQ(objects.find(*go), static_cast<Object*>(go));
    int property = -1, channel = -1;
    ASSERT_TRUE(objects.table.Resolve("active", property, channel));
    objects.table.at(property).set(*go, {0.f});
    EXPECT_FALSE(go->activeSelf());

    const AnimatedType& transforms = AnimatedTypeOf<Transform>();
    for (const char* path : {"localPosition.y", "localEulerAngles.z", "localScale.x"}) {
        EXPECT_TRUE(transforms.table.Resolve(path, property, channel)) << path;
    }
    ASSERT_TRUE(transforms.table.Resolve("localScale.y", property, channel));
    Object* t = transforms.find(*go);
    // A set takes the channels of the whole vector, so changing y alone means reading them,
    // altering index 1 and writing them back. The expected (1, 2, 1) shows that x and z survive.
    auto scale = transforms.table.at(property).get(*t);
    scale[1] = 2.f;
    transforms.table.at(property).set(*t, scale);
    EXPECT_EQ(go->transform()->localScale(), Vector3(1, 2, 1));
}

// A probe that adds a field of its own and an enabled flag from Behaviour, after its base's.
class DimmerProbe final : public AnimProbe {
public:
    float dim = 0;
    static void Declare(Declarations<DimmerProbe>& d) {
        // The base's properties come first and keep indices 0 to 3, which gives dim 4 and enabled
        // 5. The test below depends on this order.
        d.Inherit<AnimProbe>();
        d.Property("dim", &DimmerProbe::dim);
        d.Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled);
    }
};

TEST_F(PropertyTableTest, aDerivedTypeKeepsItsBasesPropertiesAndMethodsInOrder) {
    const auto& table = AnimatedTypeOf<DimmerProbe>().table;
    int property = -1, channel = -1;
    // The path tint.g still resolves to index 1: a channel suffix selects within a property and
    // does not count as a property of its own.
    const char* paths[] = {"alpha", "tint.g", "lit", "level", "dim", "enabled"};
    const int indices[] = {0, 1, 2, 3, 4, 5};
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(table.Resolve(paths[i], property, channel)) << paths[i];
        EXPECT_EQ(property, indices[i]) << paths[i];
    }
    EXPECT_EQ(AnimatedTypeOf<AnimProbe>().table.size(), 4) << "the base's own table is untouched";

    GameObject* go = GameObject::Create("Dimmer");
    auto* probe = go->AddComponent<DimmerProbe>();
    ASSERT_TRUE(table.Resolve("enabled", property, channel));
    table.at(property).set(*probe, {0.f});
    EXPECT_FALSE(probe->enabled()) << "through the base class's setter";
    EXPECT_TRUE(probe->CallMethod("TakeInt", 5)) << "the base's calls by name came along";
    EXPECT_EQ(probe->calls, std::vector<std::string>{"TakeInt:5"});
}

TEST_F(PropertyTableTest, aCurveForAnUnknownPropertyIsLoggedAndDropped) {
    auto clip = AnimationClip::Create("clip", 1.f);
    // AnimProbe declares no opacity, so of the two curves only alpha stays in the clip, and the
    // refusal shows up as a single logged error.
    clip->AddCurve<AnimProbe>("", "opacity", AnimationCurve::Constant(0, 1, 1));
    clip->AddCurve<AnimProbe>("", "alpha", AnimationCurve::Constant(0, 1, 1));
    EXPECT_EQ(clip->curves().size(), 1u);
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
