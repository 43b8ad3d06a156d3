/*
 * Exercises a car deal from the trigger at the dealer's door to the player's answer. The fixture
 * builds a shop world with a stage, a hidden salesman and hidden sell buttons; a test then hands a
 * car's collider straight to OnTriggerEnter, lets time pass with Step and answers through
 * CompleteDeal. The tests share the pointers that BuildDealer fills, so it has to run before Car,
 * which needs the game manager and the player. A table of refusals covers states in which the
 * trigger must start no deal.
 */
#include "director/ShopFixture.h"

#include "director/AudioManager.h"
#include "director/CarDealer.h"
#include "director/FxManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefab.h"
#include "engine/math/Random.h"
#include "interface/MobileInputGet.h"
#include "population/AIManager.h"
#include "population/FollowAI.h"
#include "vehicles/VehicleParent.h"

namespace {

class CarDealerTest : public ShopFixture {
protected:
    // Salesman, buttons and showroom view all start inactive, so finding one of them active later
    // proves that the deal showed it.
    void BuildDealer() {
        BuildShop();
        Step(2);
        stage = GameObject::Create("Car Stage")->transform();
        stage->SetPosition({300.f, 0.5f, -360.f});
        stage->SetEulerAngles({0.f, 135.f, 0.f});
        salesman = GameObject::Create("Salesman");
        salesman->AddComponent<AudioSource>();
        salesman->SetActive(false);
        sellUi = GameObject::Create("Sell Buttons");
        sellUi->SetActive(false);
        offer = GameObject::Create("Offer")->AddComponent<Text>();
        GameObject* zone = GameObject::Create("Car Dealer");
        zone->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetIsTrigger(true); });
        dealer = zone->AddComponent<CarDealer>([&](CarDealer& d) {
            d.carStage = stage;
            d.salesman = salesman;
            d.sellUi = sellUi;
            d.offerText = offer;
            // The chained assignment keeps the fixture's own pointer to the view, which is needed
            // to hide it below and to check it in the tests.
            d.showroomView = view = GameObject::Create("Showroom View");
        });
        view->SetActive(false);
        taxiSpot = GameObject::Create("Taxi Spawn")->transform();
        taxiSpot->SetPosition({4.5f, 0.5f, -140.f});
        crowd = GameObject::Create("AIManager")->AddComponent<AIManager>([&](AIManager& a) { a.taxiSpawnPoint = taxiSpot; });
        // Being static, the registration happens on the first call and is reused by later tests in
        // the same process. The factory captures nothing, so it holds no pointer into the world of
        // a finished test.
        static const Prefab* taxi = Prefab::Register("Dealer Test Taxi", [] {
            GameObject* t = GameObject::Create("Taxi");
            t->AddComponent<VehicleParent>([](VehicleParent& v) {
                v.id = CarDealer::kTaxiId;
                v.crazyTaxi = true;
            });
            return t;
        });
        // The list is indexed by vehicle id, so it needs kTaxiId + 1 entries for the taxi to have
        // a slot; the others stay null.
        gm->garageCars.assign(CarDealer::kTaxiId + 1, nullptr);
        gm->garageCars[CarDealer::kTaxiId] = taxi;
        // Drops whatever was gathered while building, so that what is in the list afterwards comes
        // from the test itself.
        errors.clear();
    }

    // A car at the dealer's door with a "Car" collider, a driver, and an offer range.
    GameObject* Car(bool driven, bool taxi = false) {
        // The returned object is the car's root, while the tagged collider sits on a child. A
        // driven car also becomes the game manager's current car and hides the player, as if he
        // had got in.
        GameObject* car = GameObject::Create(taxi ? "Taxi" : "Saloon");
        car->transform()->SetPosition({290.f, 0.5f, -350.f});
        Rigidbody* rb = car->AddComponent<Rigidbody>();
        VehicleParent* vp = car->AddComponent<VehicleParent>([&](VehicleParent& v) {
            // The upper bound is exclusive in the tests' view: offers run from 400 to 409.
            v.minValue = 400;
            v.maxValue = 410;
            v.crazyTaxi = taxi;
            v.rb = rb;
        });
        MobileInputGet* input = car->AddComponent<MobileInputGet>([&](MobileInputGet& m) { m.vp = vp; });
        // The driver starts switched off, so a test that finds it off after a deal checks that the
        // deal left it as it was.
        car->AddComponent<FollowAI>()->SetEnabled(false);
        GameObject* box = GameObject::Create("Body Collider");
        box->SetTag("Car");
        // This has to stay the car's first child, because CarCollider fetches the collider through
        // GetChild(0).
        box->transform()->SetParent(car->transform(), false);
        box->AddComponent<BoxCollider>();
        // Each call overwrites the member, so with several cars it refers to the cube of the one
        // built last.
        cullerCube = GameObject::Create("Culler Cube");
        vp->myCullerCube = cullerCube;
        if (driven) {
            gm->carToDrive = input;
            gm->InTheCar = true;
            player->gameObject()->SetActive(false);
        }
        return car;
    }
    // Gives the dealer the child's collider, as a real contact would, so the dealer has to find
    // its way from there to the car's root.
    Collider& CarCollider(GameObject* car) { return *car->transform()->GetChild(0)->gameObject()->GetComponent<Collider>(); }
    // Adds the flag as 0 or 1 over the vehicles found, so both a car built by Car and one made
    // from the prefab count.
    int Taxis() const {
        int n = 0;
        for (VehicleParent* v : Object::FindObjectsOfType<VehicleParent>()) n += v->crazyTaxi;
        return n;
    }

    Transform* stage = nullptr;
    Transform* taxiSpot = nullptr;
    GameObject* salesman = nullptr;
    GameObject* sellUi = nullptr;
    GameObject* cullerCube = nullptr;
    GameObject* view = nullptr;
    Text* offer = nullptr;
    CarDealer* dealer = nullptr;
    AIManager* crowd = nullptr;
};

TEST_F(CarDealerTest, theDrivenCarIsTakenOntoTheStageWithAnOfferInItsRange) {
    BuildDealer();
    GameObject* car = Car(true);
    dealer->OnTriggerEnter(CarCollider(car));
    EXPECT_EQ(dealer->carToSell.get(), car);
    EXPECT_FALSE(gm->InTheCar);
    EXPECT_TRUE(car->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(car->GetComponent<FollowAI>()->enabled()) << "the driver the exit woke is off again";
    EXPECT_LT(Vector3::Distance(car->transform()->position(), stage->position()), 1e-3f);
    EXPECT_TRUE(salesman->activeSelf());
    EXPECT_TRUE(view->activeSelf()) << "the hall's camera shows the deal";
    EXPECT_FALSE(player->gameObject()->activeSelf());
    EXPECT_GE(dealer->currentOffer, 400);
    EXPECT_LE(dealer->currentOffer, 409);
    EXPECT_EQ(offer->text(), "SELL FOR: " + std::to_string(dealer->currentOffer) + " $");
    EXPECT_FALSE(sellUi->activeSelf());
    // The delay is turned into frames of 1/60 s, with five to spare for rounding: 8 s give 480 + 5
    // = 485 steps.
    Step(static_cast<int>(CarDealer::kShowUiDelay * 60) + 5);
    EXPECT_TRUE(sellUi->activeSelf()) << "the buttons come 8 s later";
}

TEST_F(CarDealerTest, offersCoverTheRangeWithoutTheTopValue) {
    BuildDealer();
    // A fixed seed makes the 300 offers the same on each run.
    Random::InitState(7);
    std::vector<int> seen(10, 0);
    // Ten values in 300 fair draws come up about 30 times each, and the chance that one of them is
    // missing is far below one in a billion. An empty slot therefore points at the range and not
    // at bad luck.
    for (int k = 0; k < 300; ++k) {
        GameObject* car = Car(true);
        dealer->OnTriggerEnter(CarCollider(car));
        ASSERT_GE(dealer->currentOffer, 400);
        ASSERT_LT(dealer->currentOffer, 410);
        ++seen[static_cast<std::size_t>(dealer->currentOffer - 400)];
        // The deal must be closed in each round, since a car that arrives while the salesman is
        // shown is refused and currentOffer would not be drawn again.
        dealer->CompleteDeal(true);
        Step(1);
    }
    for (int i = 0; i < 10; ++i) EXPECT_GT(seen[static_cast<std::size_t>(i)], 0) << 400 + i;
}

// Cars the dealer does not take.
struct IgnoredCase {
    const char* name;
    // Runs after both cars are built and the second one is being driven, and changes just what
    // makes the case different. A lambda without captures converts to this plain function pointer.
    void (*setUp)(GameManager& gm, GameObject* car, GameObject* other);
};

// Apart from the case on foot, InTheCar stays true as Car(true) left it, so the dealer has to
// refuse on the strength of carToDrive.
const IgnoredCase kIgnored[] = {
    {"playerOnFoot", [](GameManager& gm, GameObject*, GameObject*) { gm.InTheCar = false; }},
    {"playerInAHelicopter", [](GameManager& gm, GameObject*, GameObject*) { gm.carToDrive = {}; }},
    {"playerInAPlane", [](GameManager& gm, GameObject*, GameObject* other) {
         gm.carToDrive = {};
         // The other car merely lends its transform as the plane; no real aircraft is needed for
         // the case.
         gm.planeToDrive = other->transform();
     }},
    {"notTheDrivenCar", [](GameManager& gm, GameObject*, GameObject* other) {
         gm.carToDrive = other->GetComponent<MobileInputGet>();
     }},
};

class DealerIgnoresTest : public CarDealerTest, public testing::WithParamInterface<IgnoredCase> {};

TEST_P(DealerIgnoresTest, startsNoDeal) {
    BuildDealer();
    GameObject* other = Car(false);
    // Built after the other car, and with driven set, so without the case's change this car would
    // be accepted.
    GameObject* car = Car(true);
    GetParam().setUp(*gm, car, other);
    dealer->OnTriggerEnter(CarCollider(car));
    EXPECT_FALSE(dealer->carToSell);
    EXPECT_FALSE(salesman->activeSelf());
    EXPECT_FALSE(car->GetComponent<Rigidbody>()->isKinematic());
    // 100 is the balance before a deal, the same base that the selling test adds its offer to.
    EXPECT_EQ(bank->MyMoney, 100);
}

INSTANTIATE_TEST_SUITE_P(Table, DealerIgnoresTest, testing::ValuesIn(kIgnored),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarDealerTest, noSecondCarWhileTheSalesmanIsShown) {
    BuildDealer();
    GameObject* first = Car(true);
    dealer->OnTriggerEnter(CarCollider(first));
    // Building the second car sets carToDrive and InTheCar again, so it meets the conditions for a
    // sale and the running deal is what keeps it out.
    GameObject* second = Car(true);
    dealer->OnTriggerEnter(CarCollider(second));
    EXPECT_EQ(dealer->carToSell.get(), first);
}

TEST_F(CarDealerTest, acceptingSellsTheCarForTheOffer) {
    BuildDealer();
    GameObject* car = Car(true);
    dealer->OnTriggerEnter(CarCollider(car));
    // Copied before the answer, so the expected balance does not depend on what the dealer does
    // with the field when the deal closes.
    const int offerMade = dealer->currentOffer;
    Step(static_cast<int>(CarDealer::kShowUiDelay * 60) + 5);
    dealer->CompleteDeal(true);
    Step(1);
    EXPECT_EQ(bank->MyMoney, 100 + offerMade);
    // The raw pointer is wrapped in a Ref to ask whether the object still exists, without reaching
    // into it after the sale.
    EXPECT_FALSE(Ref<GameObject>(car)) << "the car is gone";
    EXPECT_FALSE(Ref<GameObject>(cullerCube)) << "with its culling proxy";
    EXPECT_FALSE(salesman->activeSelf());
    EXPECT_FALSE(sellUi->activeSelf());
    EXPECT_FALSE(view->activeSelf());
    EXPECT_TRUE(player->gameObject()->activeSelf());
    // The car sold was no taxi, so no replacement may appear although a taxi prefab is registered
    // in the garage.
    EXPECT_EQ(Taxis(), 0);
}

TEST_F(CarDealerTest, decliningLeavesTheCarOnTheStageWithItsDriverOff) {
    BuildDealer();
    GameObject* car = Car(true);
    dealer->OnTriggerEnter(CarCollider(car));
    dealer->CompleteDeal(false);
    Step(2);
    // An ASSERT, because the lines below reach through the car's pointer and would be meaningless
    // if it were gone.
    ASSERT_TRUE(Ref<GameObject>(car));
    EXPECT_FALSE(car->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(car->GetComponent<FollowAI>()->enabled());
    // The tolerance is wider than on arrival, as the body is no longer kinematic and may have
    // moved a little in the two steps.
    EXPECT_LT(Vector3::Distance(car->transform()->position(), stage->position()), 0.5f);
    EXPECT_EQ(bank->MyMoney, 100);
    EXPECT_FALSE(salesman->activeSelf());
    EXPECT_TRUE(player->gameObject()->activeSelf());
}

TEST_F(CarDealerTest, sellingTheTaxiBringsANewOneToTheTaxiSpawn) {
    BuildDealer();
    GameObject* taxi = Car(true, true);
    dealer->OnTriggerEnter(CarCollider(taxi));
    dealer->CompleteDeal(true);
    Step(1);
    EXPECT_FALSE(Ref<GameObject>(taxi));
    // One taxi means both that the sold one has gone and that a single new one has come; a
    // lingering old taxi would make it two.
    ASSERT_EQ(Taxis(), 1);
    for (VehicleParent* v : Object::FindObjectsOfType<VehicleParent>()) {
        if (v->crazyTaxi) {
            EXPECT_LT(Vector3::Distance(v->transform()->position(), taxiSpot->position()), 1e-3f);
        }
    }
}

// The salesman's own voice comes with the buttons and stops with the answer; the sound bank's
// line comes 2.4 s after the arrival; a deal ends slow motion.
TEST_F(CarDealerTest, theSalesmanSpeaksWithTheButtonsAndTheBankSpeaksFirst) {
    BuildDealer();
    AudioSystem::Get().UseSilent();
    AudioSource* voice = salesman->GetComponent<AudioSource>();
    // The clip lasts 20 s, far longer than the test runs, so silence after the answer means the
    // voice was stopped and did not simply run out.
    voice->clip = AudioClip::Create("voice", 44100 * 20, 1, 44100);
    voice->playOnAwake = false;
    GameObject* bankObj = GameObject::Create("AudioManager");
    bankObj->AddComponent<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });
    AudioManager* sounds = bankObj->AddComponent<AudioManager>(
        [](AudioManager& a) { a.thisCarCan = AudioClip::Create("thisCarCan", 44100 * 2, 1, 44100); });
    FxManager* fx = GameObject::Create("FxManager")->AddComponent<FxManager>();
    // Gives the newly added components a frame to start before the deal uses them.
    Step(1);
    fx->IsSlowMo = true;

    dealer->OnTriggerEnter(CarCollider(Car(true)));
    EXPECT_FALSE(fx->IsSlowMo);
    // At 2.4 s the line is due after about 144 frames. This stops near 138, and the 12 steps that
    // follow reach 150, where the 2 s clip is still sounding.
    Step(static_cast<int>(CarDealer::kSalesmanDelay * 60) - 6);
    EXPECT_FALSE(sounds->aud->isPlaying()) << "the line waits 2.4 s";
    Step(12);
    EXPECT_TRUE(sounds->aud->isPlaying());
    EXPECT_FALSE(voice->isPlaying());
    // Adds the rest of the wait, 5.6 s or about 336 frames, to the 150 already run: some 486 in
    // all, just past the 480 of the buttons' delay.
    Step(static_cast<int>((CarDealer::kShowUiDelay - CarDealer::kSalesmanDelay) * 60));
    EXPECT_TRUE(sellUi->activeSelf());
    EXPECT_TRUE(voice->isPlaying()) << "his own voice with the buttons";
    // There is no step between the answer and the check, so the voice has to stop within the call
    // itself.
    dealer->CompleteDeal(false);
    EXPECT_FALSE(voice->isPlaying());
}

}  // namespace
