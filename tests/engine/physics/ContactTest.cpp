/*
 * Drops, throws and rests small bodies in a physics scene and checks which contact and trigger
 * callbacks reach which object, in what order and with what data. Each test builds its scene
 * through the fixture, attaches ContactLog components that record callbacks as text lines and
 * Collision values, advances fixed steps, then reads the logs. Later tests also watch the world's
 * count of touching pairs, which stays at zero until one side of a pair has a listener. When a log
 * is attached matters: added after a step, it sees nothing that happened earlier.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace {

class ContactTest : public PhysicsFixture {
protected:
    // A trigger slab across the fall line of a ball dropped from y = 4.
    GameObject* TriggerZone(Vector3 pos = {0, 2, 0}) {
        // The last argument leaves the zone without a body, so it hangs still. The slab is 0.5 m
        // thick and spans y = 1.75 to 2.25 at the default position.
        GameObject* zone = Box("Zone", pos, {4, 0.5f, 4}, false);
        zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
        return zone;
    }
};

TEST_F(ContactTest, aBodyFallingThroughATriggerEntersAndExitsOnceEach) {
    GameObject* zone = TriggerZone();
    auto* zoneLog = zone->AddComponent<ContactLog>();
    GameObject* ball = Ball("Ball", {0, 4, 0}, 0.25f);
    auto* ballLog = ball->AddComponent<ContactLog>();
    // The ball of radius 0.25 touches the slab once its centre has dropped 1.5 m to y = 2.5, and
    // is clear after 2.5 m at y = 1.5. At 0.02 s a step that is about steps 28 to 36, so 60 steps
    // cover the whole passage.
    StepFixed(60);
    EXPECT_EQ(zoneLog->Count("TriggerEnter:Ball"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerExit:Ball"), 1);
    EXPECT_GE(zoneLog->Count("TriggerStay:Ball"), 1);
    EXPECT_EQ(ballLog->Count("TriggerEnter:Zone"), 1);
    EXPECT_EQ(ballLog->Count("TriggerExit:Zone"), 1);
    // Enter comes first, Exit last.
    EXPECT_EQ(zoneLog->lines.front(), "TriggerEnter:Ball");
    EXPECT_EQ(zoneLog->lines.back(), "TriggerExit:Ball");
}

TEST_F(ContactTest, aStaticColliderInAStaticTriggerRaisesNothing) {
    GameObject* zone = TriggerZone();
    auto* log = zone->AddComponent<ContactLog>();
    // The post sits right inside the zone, so the overlap is certain. With no body on either side,
    // it still raises no callback.
    Box("Post", {0, 2, 0}, Vector3::one, false);
    StepFixed(5);
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(ContactTest, triggerCallbacksReachDisabledComponentsButNeverInactiveObjects) {
    GameObject* zone = TriggerZone({0, 0, 0});
    auto* log = zone->AddComponent<ContactLog>();
    // Disabling the component must not silence it: the log still has to receive the Enter checked
    // below.
    log->SetEnabled(false);
    GameObject* ball = Ball("Ball", {0, 0, 0}, 0.25f);
    // Without gravity the ball stays at the centre of the zone, so an Exit could not come from it
    // drifting out.
    BodyOf(ball)->SetUseGravity(false);
    StepFixed(2);
    EXPECT_EQ(log->Count("TriggerEnter:Ball"), 1);
    // This log is added after the Enter, and the object is switched off before the next step, so
    // any line in it would be a callback delivered to an inactive object.
    auto* ballLog = ball->AddComponent<ContactLog>();
    ball->SetActive(false);
    StepFixed(3);
    EXPECT_TRUE(ballLog->lines.empty());
    // Leaving the world ends the pair quietly.
    EXPECT_EQ(log->Count("TriggerExit:Ball"), 0);
}

TEST_F(ContactTest, aTriggerOnAChildOfABodyTellsItsOwnObjectAndTheBodys) {
    GameObject* car = Box("Car", {0, 0, 0});
    BodyOf(car)->SetUseGravity(false);
    auto* carLog = car->AddComponent<ContactLog>();
    GameObject* sensor = GameObject::Create("Sensor");
    // Passing false keeps the sensor's local values as they are, so the local position set next
    // puts it 3 m ahead of the car.
    sensor->transform()->SetParent(car->transform(), false);
    sensor->transform()->SetLocalPosition({0, 0, 3});
    sensor->AddComponent<SphereCollider>([](SphereCollider& s) { s.SetIsTrigger(true); });
    auto* sensorLog = sensor->AddComponent<ContactLog>();
    Box("Wall", {0, 0, 3.5f}, {4, 4, 0.2f}, false);
    StepFixed(2);
    EXPECT_EQ(sensorLog->Count("TriggerEnter:Wall"), 1);
    EXPECT_EQ(carLog->Count("TriggerEnter:Wall"), 1);
    EXPECT_EQ(carLog->Count("CollisionEnter:Wall"), 0);  // the car's own box is clear of it
}

TEST_F(ContactTest, aBoxThrownAtAWallSeesTheNormalTowardsItselfAndThePositiveApproach) {
    Physics::SetGravity(Vector3::zero);
    GameObject* wall = Box("Wall", {0, 0, 3}, {10, 10, 1}, false);
    auto* wallLog = wall->AddComponent<ContactLog>();
    GameObject* box = Box("Box", {0, 0, 0});
    auto* boxLog = box->AddComponent<ContactLog>();
    BodyOf(box)->SetVelocity({0, 0, 5});
    // The front of the 1 m box starts at z = 0.5 and the wall's near face is at z = 2.5. Covering
    // 2 m at 5 m/s takes 0.4 s, about 20 steps, so the cap of 40 merely stops the loop from
    // running on if no contact comes.
    for (int i = 0; i < 40 && boxLog->collisions.empty(); ++i) StepFixed(1);
    ASSERT_FALSE(boxLog->collisions.empty());
    const Collision& hit = boxLog->collisions.front();
    EXPECT_EQ(boxLog->lines.front(), "CollisionEnter:Wall");
    EXPECT_EQ(hit.collider->gameObject(), wall);
    EXPECT_EQ(hit.gameObject(), wall);
    // The wall has no body, so the collision reports its collider and object but a null rigidbody.
    EXPECT_EQ(hit.rigidbody.get(), nullptr);
    ASSERT_GT(hit.contactCount(), 0);
    // Out of the wall, towards the box; the wall came at the box at 5 m/s.
    EXPECT_NEAR(hit.GetContact(0).normal.z, -1.f, 1e-3f);
    // Relative velocity is the other side's velocity minus the listener's own: 0 - 5 = -5 for the
    // box, and 5 - 0 = 5 for the wall further down.
    EXPECT_NEAR(hit.relativeVelocity.z, -5.f, 1e-3f);
    EXPECT_GT(Vector3::Dot(hit.GetContact(0).normal, hit.relativeVelocity), 0.f);
    EXPECT_EQ(hit.GetContact(0).thisCollider.get(), box->GetComponent<Collider>());
    EXPECT_EQ(hit.GetContact(0).otherCollider.get(), wall->GetComponent<Collider>());
    // The impulse is the one applied to the listener, so the box is pushed back along -z and the
    // wall reads the opposite sign.
    EXPECT_LT(hit.impulse.z, 0.f);
    EXPECT_NEAR(hit.GetContact(0).point.z, 2.5f, 0.05f);
    // The wall hears the mirror image.
    ASSERT_FALSE(wallLog->collisions.empty());
    const Collision& seen = wallLog->collisions.front();
    EXPECT_NEAR(seen.GetContact(0).normal.z, 1.f, 1e-3f);
    EXPECT_NEAR(seen.relativeVelocity.z, 5.f, 1e-3f);
    EXPECT_GT(seen.impulse.z, 0.f);
    EXPECT_EQ(seen.rigidbody.get(), BodyOf(box));
    // A dead stop on a 1 kg box: the impulse took its 5 m/s away.
    EXPECT_NEAR(hit.impulse.magnitude(), 5.f, 0.5f);
}

TEST_F(ContactTest, restingContactEntersOnceStaysAndExitsWhenLifted) {
    Ground();
    GameObject* box = Box("Box", {0, 0.55f, 0});
    auto* log = box->AddComponent<ContactLog>();
    // The box starts 5 cm above the ground and lands after about 0.1 s, or 5 steps. That leaves
    // some 15 steps of contact, enough for the 10 Stay calls asked for below.
    StepFixed(20);
    EXPECT_EQ(log->Count("CollisionEnter:Ground"), 1);
    EXPECT_GE(log->Count("CollisionStay:Ground"), 10);
    // At y = 5 the box cannot fall back within two steps, so no second Enter can blur the count.
    box->transform()->SetPosition({0, 5, 0});
    StepFixed(2);
    EXPECT_EQ(log->Count("CollisionExit:Ground"), 1);
}

TEST_F(ContactTest, aChildColliderOfABodyReportsCollisionsToTheBodysObject) {
    Ground();
    GameObject* cart = GameObject::Create("Cart");
    cart->transform()->SetPosition({0, 2, 0});
    auto* cartLog = cart->AddComponent<ContactLog>();
    GameObject* wheel = Ball("Wheel", {0, 2, 0}, 0.5f, false);
    wheel->transform()->SetParent(cart->transform());
    auto* wheelLog = wheel->AddComponent<ContactLog>();
    // The body comes last, when the wheel's collider is already a child, so it has to take over a
    // collider that existed before it did.
    cart->AddComponent<Rigidbody>();
    StepFixed(60);
    EXPECT_EQ(cartLog->Count("CollisionEnter:Ground"), 1);
    EXPECT_TRUE(wheelLog->lines.empty());
    ASSERT_FALSE(cartLog->collisions.empty());
    // The callback goes to the cart, but thisCollider still names the wheel, which is how a
    // listener can tell which part of a compound body was hit.
    EXPECT_EQ(cartLog->collisions.front().GetContact(0).thisCollider->gameObject(), wheel);
}

TEST_F(ContactTest, ignoredLayersPassThroughEachOther) {
    Ground();
    GameObject* ghost = Box("Ghost", {0, 2, 0});
    ghost->SetLayer(8);
    // The pair is set as (8, 0) and read back as (0, 8), so the setting must not depend on the
    // order of the layers.
    Physics::IgnoreLayerCollision(8, 0);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 8));
    // A box stopped by the ground would rest at y = 0.5. Free fall for 1.2 s drops it about 7 m,
    // far below the -1 tested.
    StepFixed(60);
    EXPECT_LT(ghost->transform()->position().y, -1.f);
}

TEST_F(ContactTest, ignoreCollisionLetsOnePairPassAndCanBeUndone) {
    GameObject* ground = Ground();
    GameObject* a = Box("A", {0, 1, 0});
    GameObject* b = Box("B", {3, 1, 0});
    Physics::IgnoreCollision(a->GetComponent<Collider>(), ground->GetComponent<Collider>());
    // In 0.8 s a free box falls about 3.1 m, taking A from y = 1 to about -2, while B shows that
    // the ground still stops other boxes.
    StepFixed(40);
    EXPECT_LT(a->transform()->position().y, -1.f);
    EXPECT_NEAR(b->transform()->position().y, 0.5f, 0.03f);
    Physics::IgnoreCollision(a->GetComponent<Collider>(), ground->GetComponent<Collider>(), false);
    EXPECT_FALSE(
        Physics::GetIgnoreCollision(a->GetComponent<Collider>(), ground->GetComponent<Collider>()));
}

TEST_F(ContactTest, destroyingABodyInItsOwnCollisionCallbackIsSafe) {
    Ground();
    GameObject* bomb = Box("Bomb", {0, 2, 0});
    GameObject* other = Box("Other", {0.2f, 3.2f, 0});
    auto* otherLog = other->AddComponent<ContactLog>();
    auto* log = bomb->AddComponent<ContactLog>();
    // The bomb's object is destroyed from inside its own callback, while the world is still
    // delivering contacts. Both boxes fall at the same rate and keep their 0.2 m gap, so the
    // bomb's first collision is with the ground.
    log->onCollisionEnter = [](ContactLog& self, const Collision&) {
        Object::DestroyImmediate(self.gameObject());
    };
    // A Ref can still be asked about the component after its destruction, where the plain pointer
    // would dangle.
    const Ref<ContactLog> kept(log);
    StepFixed(80);
    EXPECT_FALSE(kept);
    EXPECT_EQ(kept.Raw(), nullptr);  // freed at the end of the frame it went in
    // The ground has no body, so the one left is that of Other, which then falls on to the ground.
    EXPECT_EQ(engine().Service<PhysicsWorld>().bodyCount(), 1);
    EXPECT_NEAR(other->transform()->position().y, 0.5f, 0.05f);
    EXPECT_GE(otherLog->Count("CollisionEnter:Ground"), 1);
}

TEST_F(ContactTest, destroyingABodyWhileItRestsOnAnotherIsSafe) {
    Ground();
    GameObject* bottom = Box("Bottom", {0, 0.5f, 0});
    GameObject* top = Box("Top", {0, 1.5f, 0});
    auto* topLog = top->AddComponent<ContactLog>();
    StepFixed(20);
    ASSERT_GE(topLog->Count("CollisionStay:Bottom"), 1);
    Object::Destroy(bottom);
    StepFixed(60);
    EXPECT_NEAR(top->transform()->position().y, 0.5f, 0.05f);
    // Destroying one side of a touching pair ends it without an Exit. The top box then drops 1 m,
    // about 23 steps, and meets the ground for the first time.
    EXPECT_EQ(topLog->Count("CollisionExit:Bottom"), 0);
    EXPECT_EQ(topLog->Count("CollisionEnter:Ground"), 1);
}

TEST_F(ContactTest, bouncyMaterialsBounceAndFrictionlessOnesSlide) {
    Ground();
    GameObject* ball = Ball("Ball", {0, 2, 0});
    PhysicMaterial rubber;
    rubber.bounciness = 0.9f;
    // Maximum takes the larger bounciness of the two surfaces, so the ground's own value cannot
    // pull 0.9 down.
    rubber.bounceCombine = PhysicMaterialCombine::Maximum;
    ball->GetComponent<Collider>()->SetMaterial(rubber);
    float bestUp = 0;
    for (int i = 0; i < 60; ++i) {
        StepFixed(1);
        // The upward speed peaks just after a bounce and then falls, so it is sampled every step
        // rather than at the end.
        bestUp = std::max(bestUp, BodyOf(ball)->velocity().y);
    }
    EXPECT_GT(bestUp, 3.f);

    GameObject* puck = Box("Puck", {10, 0.5f, 0});
    puck->GetComponent<Collider>()->SetMaterial(PhysicMaterial::Frictionless());
    GameObject* brick = Box("Brick", {10, 0.5f, 5});
    StepFixed(5);
    BodyOf(puck)->SetVelocity({3, 0, 0});
    BodyOf(brick)->SetVelocity({3, 0, 0});
    // Over 0.5 s the brick must lose more than 2 m/s, which asks for a friction coefficient above
    // about 0.41. The puck may lose hardly any.
    StepFixed(25);
    EXPECT_NEAR(BodyOf(puck)->velocity().x, 3.f, 0.05f);
    EXPECT_LT(BodyOf(brick)->velocity().x, 1.f);
}

// ---- who listens -------------------------------------------------------------------------------

// Overrides one trigger callback, publicly.
class ExitWatcher : public Behaviour {
public:
    int exits = 0;
    void OnTriggerExit(Collider& /*other*/) override { ++exits; }
};
// Adds nothing to a listener: still a listener.
class QuietLog : public ContactLog {};
// A behaviour with no physics callback.
class Idler : public Behaviour {};

struct ListenerRow {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*add)(GameObject&);
    bool hears;
};

class ContactListenerTest : public PhysicsFixture,
                            public ::testing::WithParamInterface<ListenerRow> {};

TEST_P(ContactListenerTest, anObjectHearsContactsOnlyWithACallbackOverridden) {
    GameObject* go = Box("Crate", {0, 5, 0});
    EXPECT_FALSE(go->HearsContacts()) << "a body and its collider listen to nothing";
    GetParam().add(*go);
    EXPECT_EQ(go->HearsContacts(), GetParam().hears);
}

INSTANTIATE_TEST_SUITE_P(
    Types, ContactListenerTest,
    ::testing::Values(
        ListenerRow{"ContactLog", [](GameObject& g) { g.AddComponent<ContactLog>(); }, true},
        ListenerRow{"OneTriggerCallback", [](GameObject& g) { g.AddComponent<ExitWatcher>(); },
                    true},
        ListenerRow{"DerivedFromAListener", [](GameObject& g) { g.AddComponent<QuietLog>(); },
                    true},
        ListenerRow{"NoCallbacks", [](GameObject& g) { g.AddComponent<Idler>(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, aRestingPairNobodyHearsKeepsNoRecordUntilAListenerArrives) {
    GameObject* ground = Ground();
    GameObject* crate = Box("Crate", {0, 0.5f, 0});
    Box("Barrel", {3, 0.5f, 0});
    // An Idler overrides no callback, so the ground still does not count as listening.
    ground->AddComponent<Idler>();
    StepFixed(10);
    PhysicsWorld& world = engine().Service<PhysicsWorld>();
    // Crate and barrel both rest on the ground, yet the count is zero: it covers pairs with a
    // listener, not every physical contact.
    EXPECT_EQ(world.touchingPairCount(), 0);

    // The crate starts hearing: Enter on the next step, then Stay, as for a fresh touch.
    auto* crateLog = crate->AddComponent<ContactLog>();
    StepFixed(1);
    EXPECT_EQ(world.touchingPairCount(), 1);
    // The whole list is compared, which also shows that no Stay is delivered in the step of the
    // Enter.
    ASSERT_EQ(crateLog->lines, std::vector<std::string>{"CollisionEnter:Ground"});
    ASSERT_EQ(crateLog->collisions.size(), 1u);
    EXPECT_GE(crateLog->collisions[0].contactCount(), 1);
    StepFixed(1);
    EXPECT_EQ(crateLog->lines.back(), "CollisionStay:Ground");

    // A static side that listens keeps its pairs too, and hears each body once.
    auto* groundLog = ground->AddComponent<ContactLog>();
    StepFixed(1);
    EXPECT_EQ(world.touchingPairCount(), 2);
    // The crate's pair was already on record for the crate's sake, yet the ground, as a new
    // listener, still gets its own Enter. The crate does not get a second one.
    EXPECT_EQ(groundLog->Count("CollisionEnter:Crate"), 1);
    EXPECT_EQ(groundLog->Count("CollisionEnter:Barrel"), 1);
    EXPECT_EQ(crateLog->Count("CollisionEnter:Ground"), 1);

    // Lifted off, both sides hear the exit.
    crate->transform()->SetPosition({0, 5, 0});
    StepFixed(1);
    EXPECT_EQ(crateLog->lines.back(), "CollisionExit:Ground");
    EXPECT_EQ(groundLog->Count("CollisionExit:Crate"), 1);
    EXPECT_EQ(groundLog->Count("CollisionExit:Barrel"), 0);
}

TEST_F(ContactTest, aTriggerNobodyHearsKeepsNoRecordUntilAListenerArrives) {
    GameObject* zone = TriggerZone();
    Ball("Ball", {0, 4, 0}, 0.25f);
    PhysicsWorld& world = engine().Service<PhysicsWorld>();
    // Falling from 4 m, the ball is inside the slab at y = 2 from about step 27 to 36.
    StepFixed(30);
    EXPECT_EQ(world.touchingPairCount(), 0);
    // By step 30 the ball is already inside the slab. The late listener must still hear an Enter
    // before the Exit.
    auto* log = zone->AddComponent<ContactLog>();
    StepFixed(30);
    ASSERT_FALSE(log->lines.empty());
    EXPECT_EQ(log->lines.front(), "TriggerEnter:Ball");
    EXPECT_EQ(log->Count("TriggerEnter:Ball"), 1);
    EXPECT_EQ(log->lines.back(), "TriggerExit:Ball");
    EXPECT_EQ(log->Count("TriggerExit:Ball"), 1);
    EXPECT_EQ(world.touchingPairCount(), 0);
}

TEST_F(ContactTest, destroyingAListenerWhileItTouchesForgetsItsPairs) {
    Ground();
    GameObject* crate = Box("Crate", {0, 0.5f, 0});
    GameObject* top = Box("Top", {0, 1.5f, 0});
    crate->AddComponent<ContactLog>();
    auto* topLog = top->AddComponent<ContactLog>();
    StepFixed(10);
    PhysicsWorld& world = engine().Service<PhysicsWorld>();
    EXPECT_EQ(world.touchingPairCount(), 2);  // crate on ground, top on crate
    // Both pairs involve the crate, so both records must go. The top box then lands on the ground,
    // and that new pair is the single one counted at the end.
    Object::Destroy(crate);
    StepFixed(40);
    EXPECT_EQ(topLog->Count("CollisionExit:Crate"), 0);
    EXPECT_EQ(topLog->Count("CollisionEnter:Ground"), 1);
    EXPECT_EQ(world.touchingPairCount(), 1);
}

}  // namespace
