/*
 * Start fetches the image and schedules BlinkColor, which sets one colour and flips currColor so
 * that the next call sets the other.
 */
#include "interface/Blinker.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace {
constexpr float kBlinkSeconds = 0.5f;
}

void Blinker::Declare(Declarations<Blinker>& d) { d.Method("BlinkColor", &Blinker::BlinkColor); }

void Blinker::Start() {
    img = gameObject()->GetComponent<Image>();
    InvokeRepeating(&Blinker::BlinkColor, kBlinkSeconds, kBlinkSeconds);
}

void Blinker::BlinkColor() {
    // Without an image only the colouring is skipped; currColor still flips.
    Image* image = img.get();
    if (currColor == 0) {
        if (image) image->SetColor(Color(1.f, 0.f, 0.f, 1.f));
        currColor = 1;
    } else {
        if (image) image->SetColor(Color(0.f, 0.f, 1.f, 1.f));
        currColor = 0;
    }
}
