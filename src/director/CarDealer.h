#pragma once

// The car dealer: the car the player drives into its trigger is taken onto the stage and the
// salesman makes a random offer within the car's value range. Accepting sells the car for the
// offer; refusing leaves it on the stage, free to be driven off again.
// Idle → showing a deal (from the car's arrival until the answer) → idle.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Text;

class CarDealer final : public Behaviour {
public:
    static constexpr float kShowUiDelay = 8.f;      // s from the arrival to the offer buttons
    static constexpr float kSalesmanDelay = 2.4f;   // s to the salesman's line
    static constexpr int kTaxiId = 62;              // the taxi's garage entry

    Ref<Transform> carStage;
    Ref<GameObject> salesman;  // the figure with its own audio source
    Ref<GameObject> sellUi;    // the offer buttons
    Ref<Text> offerText;       // "SELL FOR: <offer> $"
    // The hall's own camera and listener, on while a deal is shown: the player's body, and
    // with it the on-foot camera, is hidden then.
    Ref<GameObject> showroomView;
    int currentOffer = 0;
    Ref<GameObject> carToSell;

    void ShowDeal();
    void ShowUI();
    void CompleteDeal(bool acceptOffer);

    static void Declare(Declarations<CarDealer>& d);  // "ShowUI", "CompleteDeal"

    void OnTriggerEnter(Collider& other) override;
};
