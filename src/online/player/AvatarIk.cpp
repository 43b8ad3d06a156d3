#include "online/player/AvatarIk.h"

#include "engine/audio/AudioSource.h"

void AvatarIk::SetMyCostume(std::int32_t head, std::int32_t eye, std::int32_t moustache, std::int32_t beard,
                            std::int32_t skin, std::int32_t shirt, std::int32_t pant, std::int32_t shoes) {
    if (!myCostume) myCostume = std::make_shared<Costume>();
    *myCostume = Costume{head, eye, moustache, beard, skin, shirt, pant, shoes};
    ++costumesShown;
    // Putting the hat, glasses, facial hair, skin and clothes on the body (and the death
    // ragdoll) waits for the costume catalogue (VrelTemplate).
}

void AvatarIk::SetMyQuote(std::int32_t w1, std::int32_t w2, std::int32_t w3, float p) {
    myQuote = {w1, w2, w3};
    quotePitch = p;
    if (AudioSource* v = Voice()) v->pitch = p;  // found now: the call may come before the first frame
}
