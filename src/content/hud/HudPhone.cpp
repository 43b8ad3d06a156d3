/*
 * Builds the phone's home screen, its three apps, the selfie camera panel, the watermark and the
 * photo viewer, and wires their buttons to one IVrel component. Build first makes the logic
 * object, then regroups the HUD's existing children, then adds the new screens, so their order
 * under the HUD decides what covers what. Buttons only call IVrel or UIManager methods; what those
 * need to show or hide is handed over through their fields. PhoneCompanion then keeps the balance,
 * the fading and the selfie rig up to date each frame. Icons are drawn from inside-or-outside
 * tests on a point.
 */
#include "content/hud/HudPhone.h"

// Sections: drawings; the companion component; the home screen; the apps; the camera panel,
// watermark and viewer; Build.

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "content/hud/HudAnimator.h"
#include "content/hud/HudScreens.h"
#include "content/hud/HudScreensKit.h"
#include "director/Bank.h"
#include "director/GameManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "interface/IVrel.h"
#include "interface/Selfie.h"
#include "player/PlayerController.h"
#include "services/ShareImage.h"

namespace HudPhone {

using namespace HudScreensKit;
using DC = DefaultControls;

namespace {

// ---- drawings -------------------------------------------------------------------------------

constexpr float kPi = std::numbers::pi_v<float>;

bool Wheels(Vector2 p, float x0, float x1, float y, float r) {
    // The hub is a hole only in this test. Callers join the result to a body with "or", so a body
    // that overlaps the hub fills it again. With r = 0.22 the hole has a radius of about 0.084.
    const bool tyre = InDisc(p, {x0, y}, r) || InDisc(p, {x1, y}, r);
    const bool hub = InDisc(p, {x0, y}, r * 0.38f) || InDisc(p, {x1, y}, r * 0.38f);
    return tyre && !hub;
}

std::shared_ptr<Sprite> Draw(const std::string& key, const std::function<bool(Vector2)>& inside) {
    // The test is asked about points with y upwards, and the shapes are drawn round the origin
    // within about -1 to 1. The prefix sets these keys apart from other sprites' keys. Give each
    // different shape its own key, as ApertureGlyph does for its two states.
    return SpriteFactory::Get().FromCoverage("phone " + key, 128, 128, inside);
}

std::shared_ptr<Sprite> VehicleGlyph(int kind) {
    // The kind is used as an index without a check, so it must be 0 to 8; the numbers in
    // VehicleTiles have to stay in that range. A new drawing goes at the end, or the tiles after
    // it change their pictures.
    static const std::function<bool(Vector2)> kDrawings[] = {
        // 0 a family car
        [](Vector2 p) {
            const bool body = InBox(p, {0.f, -0.12f}, {0.9f, 0.24f}, 0.14f);
            // The y test keeps only the part of the rounded cabin above the middle, so its round
            // lower corners never show. The window is cut from body and cabin together, and the
            // wheels are added afterwards so the cut can't reach them.
            const bool cabin = InBox(p, {-0.05f, 0.22f}, {0.5f, 0.24f}, 0.2f) && p.y > 0.f;
            const bool window = InBox(p, {-0.05f, 0.26f}, {0.38f, 0.12f}, 0.08f);
            return ((body || cabin) && !window) || Wheels(p, -0.52f, 0.52f, -0.38f, 0.22f);
        },
        // 1 a low sports car with a wedge nose
        [](Vector2 p) {
            const bool body = InBox(p, {0.f, -0.16f}, {0.94f, 0.16f}, 0.1f);
            const bool roof = InTri(p, {-0.55f, 0.f}, {0.35f, 0.f}, {-0.2f, 0.28f});
            return body || roof || Wheels(p, -0.56f, 0.56f, -0.36f, 0.2f);
        },
        // 2 a motorbike
        [](Vector2 p) {
            const bool wheels = InRing(p, {-0.55f, -0.38f}, 0.3f, 0.1f) || InRing(p, {0.55f, -0.38f}, 0.3f, 0.1f);
            const bool frame = InTri(p, {-0.45f, -0.3f}, {0.45f, -0.3f}, {0.1f, 0.12f});
            const bool seat = InBox(p, {-0.2f, 0.12f}, {0.32f, 0.07f}, 0.06f);
            const bool bars = InBox(p, {0.42f, 0.2f}, {0.06f, 0.24f});
            return wheels || frame || seat || bars;
        },
        // 3 a board on small wheels
        [](Vector2 p) {
            const bool deck = InBox(p, {0.f, 0.f}, {0.9f, 0.09f}, 0.09f);
            return deck || Wheels(p, -0.55f, 0.55f, -0.2f, 0.13f);
        },
        // 4 a kart: a flat frame, a seat and big wheels
        [](Vector2 p) {
            const bool frame = InBox(p, {0.f, -0.22f}, {0.78f, 0.08f});
            const bool seat = InBox(p, {-0.15f, 0.02f}, {0.18f, 0.22f}, 0.08f);
            const bool wheel = InBox(p, {0.45f, 0.12f}, {0.05f, 0.14f});
            return frame || seat || wheel || Wheels(p, -0.6f, 0.6f, -0.3f, 0.25f);
        },
        // 5 a plane seen from above
        [](Vector2 p) {
            // The nose points up: the wings' triangle runs from a wide base at y = -0.05 to its
            // apex at 0.35, and the smaller tail does the same at the bottom.
            const bool hull = InBox(p, {0.f, 0.f}, {0.12f, 0.85f}, 0.12f);
            const bool wings = InTri(p, {-0.9f, -0.05f}, {0.9f, -0.05f}, {0.f, 0.35f});
            const bool tail = InTri(p, {-0.35f, -0.8f}, {0.35f, -0.8f}, {0.f, -0.55f});
            return hull || wings || tail;
        },
        // 6 a tank
        [](Vector2 p) {
            // The slot is cut out of the tracks alone, before the hull is joined on, so only the
            // tracks show it.
            const bool tracks = InBox(p, {0.f, -0.35f}, {0.9f, 0.2f}, 0.2f) && !InBox(p, {0.f, -0.35f}, {0.75f, 0.06f}, 0.06f);
            const bool hull = InBox(p, {0.f, -0.08f}, {0.75f, 0.1f});
            const bool turret = InBox(p, {-0.1f, 0.12f}, {0.34f, 0.16f}, 0.14f);
            const bool barrel = InBox(p, {0.5f, 0.17f}, {0.42f, 0.05f});
            return tracks || hull || turret || barrel;
        },
        // 7 a boxy pickup with a sharp roof
        [](Vector2 p) {
            const bool body = InBox(p, {0.f, -0.12f}, {0.92f, 0.2f});
            const bool roof = InTri(p, {-0.7f, 0.08f}, {0.7f, 0.08f}, {0.05f, 0.48f});
            // A smaller triangle inside the roof's, with its apex at the same x = 0.05, leaves an
            // even-looking roof frame round the window.
            const bool window = InTri(p, {-0.4f, 0.14f}, {0.4f, 0.14f}, {0.05f, 0.36f});
            return ((body || roof) && !window) || Wheels(p, -0.55f, 0.55f, -0.34f, 0.22f);
        },
        // 8 a sleigh on its runner
        [](Vector2 p) {
            const bool runner = InBox(p, {-0.05f, -0.5f}, {0.8f, 0.05f}) || InRing(p, {0.72f, -0.3f}, 0.22f, 0.08f);
            const bool seat = InBox(p, {-0.1f, -0.05f}, {0.6f, 0.28f}, 0.2f);
            const bool posts = InBox(p, {-0.45f, -0.38f}, {0.05f, 0.12f}) || InBox(p, {0.3f, -0.38f}, {0.05f, 0.12f});
            return runner || seat || posts;
        },
    };
    return Draw("vehicle " + std::to_string(kind), kDrawings[kind]);
}

// The coin app's chair: a back, a seat on one post and a five-foot base on casters.
std::shared_ptr<Sprite> ChairGlyph() {
    return Draw("chair", [](Vector2 p) {
        const bool back = InBox(p, {-0.3f, 0.42f}, {0.16f, 0.42f}, 0.14f);
        const bool seat = InBox(p, {0.08f, -0.04f}, {0.5f, 0.11f}, 0.1f);
        const bool post = InBox(p, {0.08f, -0.3f}, {0.07f, 0.2f});
        const bool base = InBox(p, {0.08f, -0.52f}, {0.62f, 0.05f}, 0.05f);
        // The three casters stand 0.58 apart, at -0.5, 0.08 and 0.66, so the middle one is right
        // under the post.
        const bool casters = InDisc(p, {-0.5f, -0.68f}, 0.11f) || InDisc(p, {0.08f, -0.68f}, 0.11f) ||
                             InDisc(p, {0.66f, -0.68f}, 0.11f);
        return back || seat || post || base || casters;
    });
}

std::shared_ptr<Sprite> CoinGlyph() {
    return Draw("coin", [](Vector2 p) {
        // Outside the disc and in a thin groove near the rim nothing is drawn, which leaves an
        // outer rim and an inner face for the sign.
        if (!InDisc(p, {}, 0.9f) || InRing(p, {}, 0.72f, 0.06f)) return false;
        // An S-shaped bar cut out of the face.
        const bool top = InRing(p, {0.f, 0.2f}, 0.26f, 0.11f) && !(p.x > 0.f && p.y < 0.32f && p.y > 0.08f);
        // Each half of the S is a ring with one side left open: the upper on its right, the lower
        // on its left, each being the other turned by 180 degrees. So (-0.26, 0.2) is cut out,
        // while (0.26, 0.2) falls in the gap and stays coin.
        const bool bottom = InRing(p, {0.f, -0.2f}, 0.26f, 0.11f) && !(p.x < 0.f && p.y > -0.32f && p.y < -0.08f);
        const bool bar = InBox(p, {0.f, 0.f}, {0.04f, 0.6f});
        return !(top || bottom || bar);
    });
}

std::shared_ptr<Sprite> TerminalGlyph() {
    return Draw("terminal", [](Vector2 p) {
        // Taking the absolute value of y draws both arms of a ">" with one line, |y| = -0.05 - x,
        // whose tip is at x = -0.05. At (-0.35, 0.3) the difference is 0, so the point is inside;
        // 0.12 either way gives the stroke its thickness, and the limits on x and y cut the ends.
        const bool chevron = std::fabs(std::fabs(p.y) - (0.5f - (p.x + 0.55f))) < 0.12f && p.x > -0.6f && p.x < -0.05f &&
                             std::fabs(p.y) < 0.42f;
        const bool cursor = InBox(p, {0.35f, -0.38f}, {0.3f, 0.07f});
        return chevron || cursor;
    });
}

std::shared_ptr<Sprite> CameraGlyph() {
    return Draw("camera", [](Vector2 p) {
        const bool body = InBox(p, {0.f, -0.08f}, {0.86f, 0.56f}, 0.16f) || InBox(p, {-0.3f, 0.5f}, {0.24f, 0.12f}, 0.06f);
        const bool lens = InDisc(p, {0.f, -0.08f}, 0.36f) && !InDisc(p, {0.f, -0.08f}, 0.24f);
        // Inside 0.42 of the lens centre only the lens ring survives. A point 0.4 away is clear
        // (the gap), one at 0.3 is filled (the ring) and one at 0.2 is clear again (the glass).
        return body && !(InDisc(p, {0.f, -0.08f}, 0.42f) && !lens);
    });
}

std::shared_ptr<Sprite> SwitchGlyph() {
    return Draw("switch", [](Vector2 p) {
        const float a = std::atan2(p.y, p.x);
        // The ring is broken on the right (angle 0) and on the left. The left needs two tests
        // because atan2 jumps from pi to -pi there. The right head points down and the left one
        // up, so the arrows run clockwise.
        const bool ring = InRing(p, {}, 0.74f, 0.18f) && !(std::fabs(a) < 0.35f || std::fabs(a - kPi) < 0.35f ||
                                                        std::fabs(a + kPi) < 0.35f);
        const bool head1 = InTri(p, {0.5f, 0.32f}, {0.98f, 0.32f}, {0.74f, -0.05f});
        const bool head2 = InTri(p, {-0.5f, -0.32f}, {-0.98f, -0.32f}, {-0.74f, 0.05f});
        return ring || head1 || head2;
    });
}

// The focus button: an iris, open (off) or nearly shut round a bright centre (on).
std::shared_ptr<Sprite> ApertureGlyph(bool on) {
    return Draw(on ? "aperture on" : "aperture off", [on](Vector2 p) {
        if (!InDisc(p, {}, 0.88f)) return false;
        const float r = p.magnitude();
        // Adding pi moves the angle from -pi..pi to 0..2 pi, so fmod never sees a negative number.
        const float a = std::atan2(p.y, p.x) + kPi;
        const float blade = std::fmod(a, kPi / 3.f) / (kPi / 3.f);  // 0..1 across each of six blades
        const float hole = on ? 0.22f : 0.5f;
        if (r < hole) return on;
        // The start of each blade is left clear as a slit that widens outwards: with the iris open
        // (hole 0.5) and r = 0.6 the first 0.17 of each blade is empty. Beyond 0.74 all is solid,
        // which closes the blades with a rim.
        return blade > 0.12f + 0.5f * (r - hole) || r > 0.74f;
    });
}

std::shared_ptr<Sprite> ShareGlyph() {
    return Draw("share", [](Vector2 p) {
        const bool dots = InDisc(p, {0.55f, 0.55f}, 0.22f) || InDisc(p, {0.55f, -0.55f}, 0.22f) ||
                          InDisc(p, {-0.55f, 0.f}, 0.22f);
        auto seg = [&](Vector2 a, Vector2 b) {
            const Vector2 ab = b - a;
            // The point is projected onto the line and held between its ends, which rounds them
            // off. The limit 0.0064 is 0.08 squared, so the line is 0.16 thick. The ends must
            // differ, or the division is by zero.
            const float t = std::clamp(Vector2::Dot(p - a, ab) / ab.sqrMagnitude(), 0.f, 1.f);
            return (p - (a + ab * t)).sqrMagnitude() < 0.0064f;
        };
        return dots || seg({-0.55f, 0.f}, {0.55f, 0.55f}) || seg({-0.55f, 0.f}, {0.55f, -0.55f});
    });
}

// The watermark's emblem: a shield with a star.
std::shared_ptr<Sprite> EmblemGlyph() {
    return Draw("emblem", [](Vector2 p) {
        const bool shield = (InBox(p, {0.f, 0.3f}, {0.7f, 0.5f}, 0.12f) || InTri(p, {-0.7f, -0.1f}, {0.7f, -0.1f}, {0.f, -0.95f}));
        const float a = std::atan2(p.y - 0.1f, p.x) + kPi / 2.f;
        const float r = (p - Vector2(0.f, 0.1f)).magnitude();
        // The angle is counted in fifths of a turn and k runs from 1 at the start of each fifth to
        // 0 at its middle. The star's edge therefore swings between 0.42 and 0.2 five times. The
        // angle term is at least -1.25, so adding 10 keeps fmod's argument positive without moving
        // the pattern.
        const float k = std::fabs(std::fmod(a * 5.f / (2.f * kPi) + 10.f, 1.f) - 0.5f) * 2.f;
        const bool star = r < 0.2f + 0.22f * k;
        return shield && !star;
    });
}

// ---- the companion component ------------------------------------------------------------------

// Keeps the phone's pieces in step with the world: the selfie rig of the body the phone films
// (the player is built after the HUD), the coin app's balance, and the on-screen readouts that
// would otherwise sit in a selfie (faded, not switched off, so their owners' state stays).
class PhoneCompanion final : public Behaviour {
public:
    Ref<IVrel> phone;
    Ref<UIManager> ui;
    Ref<Text> balance;
    // Filled by Readouts. These are faded only for the selfie; between selfies their alpha is left
    // alone.
    std::vector<Ref<GameObject>> fadeInSelfie;
    std::vector<Ref<GameObject>> homePieces;  // the home screen's clock, icons and put-away

protected:
    // Runs after the frame's Update calls, so it sees the panels as they were left in this frame.
    void LateUpdate() override {
        IVrel* p = phone.get();
        if (p && !p->selfieApp) {
            const GameManager* gm = GameManager::Instance();
            const PlayerController* body = gm ? gm->player.get() : nullptr;
            // Tried again each frame until a rig turns up, since the manager, the player or the
            // rig may not be there yet. The true argument includes switched-off objects, so a
            // hidden selfie body is found too.
            if (GameObject* rig = body ? body->selfieVrel.get() : nullptr) p->selfieApp = rig->GetComponentInChildren<Selfie>(true);
        }
        // The label is missing when the phone has no screen. Without a bank the balance reads "$
        // 0".
        if (Text* t = balance.get()) {
            const Bank* bank = Bank::Instance();
            t->SetText("$ " + std::to_string(bank ? bank->MyMoney : 0));
        }
        // The camera app is open while its panel stands in for the HUD: the shutter hides
        // the panel for the shot, but the readouts must stay out of the photo too.
        const UIManager* u = ui.get();
        const bool selfie = u && u->Hud && !u->Hud->activeSelf();
        // While the camera is open the group is held at alpha 0 in each frame; the values go back
        // to 1 just once, in the first frame after it closes. For selfie states on, on, off, off
        // the alpha is set to 0, 0, 1 and then not touched.
        for (const Ref<GameObject>& go : fadeInSelfie) {
            GameObject* g = go.get();
            if (!g) continue;
            // The group is added the first time a piece is seen, so the builders of those readouts
            // don't have to provide one.
            CanvasGroup* cg = g->GetComponent<CanvasGroup>();
            if (!cg) cg = g->AddComponent<CanvasGroup>();
            if (selfie) {
                cg->alpha = 0.f;
                cg->blocksRaycasts = false;
            } else if (faded_) {
                cg->alpha = 1.f;
                cg->blocksRaycasts = true;
            }
        }
        // Must come after the loop, which needs the previous frame's state to notice that the
        // camera has just closed.
        faded_ = selfie;
        // An open app covers the home screen whole; nothing of it shows through.
        const bool appOpen = p && (Open(p->carApp) || Open(p->coinApp) || Open(p->cheatApp));
        // Unlike the readouts above, these get their alpha in every frame, so a value set
        // elsewhere would not last.
        for (const Ref<GameObject>& go : homePieces) Fade(go.get(), appOpen);
    }

private:
    // The Ref is tested first, because an app that wasn't built has no object to ask.
    static bool Open(const Ref<GameObject>& app) { return app && app->activeSelf(); }
    static void Fade(GameObject* g, bool out) {
        if (!g) return;
        CanvasGroup* cg = g->GetComponent<CanvasGroup>();
        if (!cg) cg = g->AddComponent<CanvasGroup>();
        cg->alpha = out ? 0.f : 1.f;
        // Alpha alone only hides a piece; its icon would still take taps meant for the app in
        // front.
        cg->blocksRaycasts = !out;
    }

    // Whether the camera was open in the last frame.
    bool faded_ = false;
};

template <class F>
void OnTap(Button* b, IVrel* phone, F f) {
    // The Ref is looked up at the tap, so a button that outlives the phone's logic does nothing.
    b->onClick.AddListener([self = Ref<IVrel>(phone), f] {
        if (IVrel* v = self.get()) f(*v);
    });
}

constexpr Color kScreenBack{0.07f, 0.08f, 0.12f, 0.98f};
constexpr Color kTile{0.15f, 0.17f, 0.24f, 1.f};
constexpr Color kAccent{0.22f, 0.62f, 1.f, 1.f};

// An app's screen: fills the phone's screen, a title bar with a back chevron.
GameObject* AppScreen(GameObject* screen, IVrel* phone, const std::string& name, const std::string& title,
                      Color tint, void (IVrel::*close)(bool)) {
    // The panel fills the screen and is made after the home screen's icons, so it's drawn over
    // them.
    Image* back = DC::CreatePanel(screen, name, kScreenBack, 28.f);
    DC::Fill(back->gameObject());
    GameObject* app = back->gameObject();
    Image* bar = DC::CreatePanel(app, "Title Bar", tint, 0.f);
    DC::Place(bar->gameObject(), kTop, kTop, {0.f, -24.f}, {266.f, 40.f});
    Label(bar->gameObject(), "Title", title, 19, TextAnchor::MiddleCenter, kCentre, kCentre, {0.f, 0.f}, {200.f, 40.f},
          true);
    Button* backBtn = RoundIcon(bar->gameObject(), "Back", ArrowIcon(), "", Color(1.f, 1.f, 1.f, 0.18f), kLeft,
                                {24.f, 0.f}, 32.f);
    // The same method opens the app with true, from its icon on the home screen, and closes it
    // with false here. The pointer to it is passed in, so one back button works for each app.
    OnTap(backBtn, phone, [close](IVrel& v) { (v.*close)(false); });
    app->SetActive(false);
    return app;
}

// ---- the home screen --------------------------------------------------------------------------

Button* AppIcon(GameObject* screen, const std::string& name, std::shared_ptr<Sprite> glyph, Color tint, Vector2 pos) {
    // The face is both the picture and the button's target graphic. The position is that of its
    // centre, measured from the top middle of the screen.
    Image* face = DC::CreatePanel(screen, name, tint, 20.f);
    DC::Place(face->gameObject(), kTop, kCentre, pos, {78.f, 78.f});
    Shade(face, 3.f, 0.45f);
    Image* gloss = DC::CreatePanel(face->gameObject(), "Gloss", Color(1.f, 1.f, 1.f, 0.14f), 18.f);
    DC::Place(gloss->gameObject(), kTop, kTop, {0.f, -3.f}, {72.f, 34.f});
    Picture(face->gameObject(), "Glyph", glyph, Color::white, kCentre, kCentre, {0.f, 0.f}, {48.f, 48.f});
    // The object's name is also the caption. Anchored at the face's bottom edge with its pivot at
    // the top, it hangs 4 units below the icon.
    Text* caption = Label(face->gameObject(), "Caption", name, 15, TextAnchor::MiddleCenter, kBottom, kTop,
                          {0.f, -4.f}, {110.f, 22.f}, true);
    Outlined(caption, 1.f, 0.6f);
    Button* b = face->gameObject()->AddComponent<Button>();
    b->targetGraphic = face;
    return b;
}

void HomeIcons(GameObject* screen, IVrel* phone, UIManager& ui) {
    // The four icons form a grid with columns at -62 and 62 and rows at -210 and -330. An icon is
    // 78 high, so 42 units are left between the rows, enough for the caption, which ends 26 below
    // its icon.
    Button* cars = AppIcon(screen, "Garage", VehicleGlyph(1), Color(1.f, 0.45f, 0.2f, 1.f), {-62.f, -210.f});
    OnTap(cars, phone, [](IVrel& v) { v.Click_OpenCarApp(true); });
    Button* coins = AppIcon(screen, "Coins", CoinGlyph(), Color(0.96f, 0.7f, 0.12f, 1.f), {62.f, -210.f});
    OnTap(coins, phone, [](IVrel& v) { v.Click_OpenCoinApp(true); });
    Button* cheats = AppIcon(screen, "Cheats", TerminalGlyph(), Color(0.16f, 0.62f, 0.36f, 1.f), {-62.f, -330.f});
    OnTap(cheats, phone, [](IVrel& v) { v.Click_OpenCheatsApp(true); });
    Button* camera = AppIcon(screen, "Camera", CameraGlyph(), Color(0.35f, 0.38f, 0.5f, 1.f), {62.f, -330.f});
    // The phone goes down out of the picture. The face's microphone follows the selfie body
    // itself (on while it shows), so the icon leaves it alone: a second start would restart
    // the recording.
    camera->onClick.AddListener([self = Ref<IVrel>(phone), hud = Ref<UIManager>(&ui)] {
        // The camera panel's close button undoes these two steps in reverse order. Each target has
        // its own check, so one missing doesn't stop the other.
        if (UIManager* u = hud.get()) u->ShowMobile(false);
        if (IVrel* v = self.get()) v->OpenSelfieCamera(true);
    });
}

// ---- the apps -----------------------------------------------------------------------------------

void CarApp(GameObject* screen, IVrel* phone) {
    GameObject* app = AppScreen(screen, phone, "Car App", "GARAGE", Color(1.f, 0.45f, 0.2f, 1.f), &IVrel::Click_OpenCarApp);
    phone->carApp = app;
    Label(app, "Hint", "Watch a video, get a ride", 12, TextAnchor::MiddleCenter, kTop, kTop, {0.f, -67.f},
          {240.f, 16.f}, false, kSoftWhite);
    // This table, kPaint and VehicleTiles are matched by index and have 18 entries each, in the
    // same order. The loop runs over the tiles, so an extra tile without its entry in both other
    // tables would read past their ends, and a swapped row would order the wrong vehicle.
    static void (IVrel::*const kButtons[])() = {
        &IVrel::Click_OrderDrifty,   &IVrel::Click_OrderLambo,   &IVrel::Click_OrderRampy,
        &IVrel::Click_OrderBuggati,  &IVrel::Click_OrderKart,    &IVrel::Click_OrderQuad,
        &IVrel::Click_OrderSkateBoard, &IVrel::Click_OrderDelorean, &IVrel::Click_OrderSanchez,
        &IVrel::Click_OrderCycle,    &IVrel::Click_OrderThanos,  &IVrel::Click_OrderSanta,
        &IVrel::Click_OrderDaig,     &IVrel::Click_OrderSegway,  &IVrel::Click_OrderTukTuk,
        &IVrel::Click_OrderCyberTruck, &IVrel::Click_OrderPlane, &IVrel::Click_OrderTank,
    };
    static const Color kPaint[] = {
        {0.95f, 0.3f, 0.3f, 1.f}, {1.f, 0.8f, 0.2f, 1.f},  {0.4f, 0.85f, 0.45f, 1.f}, {0.35f, 0.6f, 1.f, 1.f},
        {1.f, 0.55f, 0.2f, 1.f},  {0.75f, 0.6f, 0.4f, 1.f}, {0.9f, 0.5f, 0.95f, 1.f}, {0.8f, 0.85f, 0.9f, 1.f},
        {0.95f, 0.35f, 0.2f, 1.f}, {0.4f, 0.9f, 0.9f, 1.f}, {0.7f, 0.45f, 1.f, 1.f},  {1.f, 0.35f, 0.35f, 1.f},
        {0.55f, 0.95f, 0.4f, 1.f}, {0.95f, 0.95f, 0.95f, 1.f}, {1.f, 0.85f, 0.3f, 1.f}, {0.75f, 0.78f, 0.82f, 1.f},
        {0.6f, 0.8f, 1.f, 1.f},   {0.5f, 0.7f, 0.4f, 1.f},
    };
    const std::vector<VehicleTile>& tiles = VehicleTiles();
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // Three tiles to a row, filled from the left: tile 7 is column 1, row 2, at x = 0 and y =
        // -227. The steps of 84 and 70 leave a gap of 6 round tiles of 78 by 64. The 18 tiles make
        // six rows, ending 501 below the top.
        const int col = static_cast<int>(i % 3), row = static_cast<int>(i / 3);
        Image* tile = DC::CreatePanel(app, tiles[i].name, kTile, 12.f);
        DC::Place(tile->gameObject(), kTop, kTop, {-84.f + 84.f * col, -87.f - 70.f * row}, {78.f, 64.f});
        Picture(tile->gameObject(), "Car", VehicleGlyph(tiles[i].glyph), kPaint[i], kTop, kTop, {0.f, 0.f},
                {72.f, 52.f});
        Label(tile->gameObject(), "Name", tiles[i].name, 11, TextAnchor::MiddleCenter, kBottom, kBottom, {0.f, 3.f},
              {76.f, 16.f}, true);
        Image* badge = DC::CreatePanel(tile->gameObject(), "Video", Color(0.95f, 0.2f, 0.3f, 1.f), 6.f);
        DC::Place(badge->gameObject(), kTopRight, kTopRight, {-3.f, -3.f}, {18.f, 13.f});
        Picture(badge->gameObject(), "Play", PlayIcon(), Color::white, kCentre, kCentre, {1.f, 0.f}, {9.f, 9.f});
        Button* b = tile->gameObject()->AddComponent<Button>();
        b->targetGraphic = tile;
        // Copied out of the table so that the lambda holds the method itself and not the loop's
        // index.
        auto op = kButtons[i];
        OnTap(b, phone, [op](IVrel& v) { (v.*op)(); });
    }
}

Text* CoinApp(GameObject* screen, IVrel* phone) {
    GameObject* app = AppScreen(screen, phone, "Coin App", "COINS", Color(0.96f, 0.7f, 0.12f, 1.f), &IVrel::Click_OpenCoinApp);
    phone->coinApp = app;
    Image* wallet = DC::CreatePanel(app, "Wallet", kTile, 16.f);
    DC::Place(wallet->gameObject(), kTop, kTop, {0.f, -76.f}, {236.f, 70.f});
    Picture(wallet->gameObject(), "Coin", CoinGlyph(), kGold, kLeft, kCentre, {36.f, 0.f}, {44.f, 44.f});
    Label(wallet->gameObject(), "Caption", "BALANCE", 12, TextAnchor::MiddleLeft, kLeft, kLeft, {68.f, 16.f},
          {140.f, 16.f}, false, kSoftWhite);
    // The text is a placeholder: the label goes back through Build to PhoneCompanion, which writes
    // the real balance.
    Text* balance = Label(wallet->gameObject(), "Balance", "$ 0", 26, TextAnchor::MiddleLeft, kLeft, kLeft,
                          {68.f, -8.f}, {160.f, 32.f}, true, kGold);

    struct Offer {
        const char* name;
        const char* title;
        const char* price;
        std::shared_ptr<Sprite> glyph;
        Color tint;
        void (IVrel::*buy)();
    };
    // The price is only the button's caption. The methods take no argument, so changing the text
    // here does not change what a purchase costs.
    const Offer offers[] = {
        {"Free Coins", "FREE COINS", "+200  WATCH", CoinGlyph(), Color(0.25f, 0.75f, 0.4f, 1.f), &IVrel::Click_GetFreeCoins},
        {"Chair", "OFFICE CHAIR", "$ 399", ChairGlyph(), Color(0.55f, 0.4f, 0.95f, 1.f), &IVrel::GetChair_Coins},
        {"Formula", "FORMULA CAR", "$ 1000", VehicleGlyph(1), Color(0.95f, 0.25f, 0.25f, 1.f), &IVrel::GetFormulaCar_Coins},
    };
    // The bound is the number of offers above; a fourth offer needs it raised.
    for (int i = 0; i < 3; ++i) {
        Image* card = DC::CreatePanel(app, offers[i].name, kTile, 16.f);
        // The cards start at -162, -254 and -346. Each is 80 high, so 12 units lie between them,
        // and the first begins 16 below the wallet.
        DC::Place(card->gameObject(), kTop, kTop, {0.f, -162.f - 92.f * i}, {236.f, 80.f});
        Image* icon = DC::CreatePanel(card->gameObject(), "Icon", offers[i].tint, 14.f);
        DC::Place(icon->gameObject(), kLeft, kLeft, {10.f, 0.f}, {60.f, 60.f});
        Picture(icon->gameObject(), "Glyph", offers[i].glyph, Color::white, kCentre, kCentre, {}, {42.f, 42.f});
        Label(card->gameObject(), "Title", offers[i].title, 15, TextAnchor::MiddleLeft, kLeft, kLeft, {80.f, 16.f},
              {150.f, 20.f}, true);
        Button* buy = Pill(card->gameObject(), "Buy", offers[i].price, i == 0 ? Color(0.25f, 0.75f, 0.4f, 1.f) : kGold,
                           kInk, {130.f, 30.f});
        DC::Place(buy->gameObject(), kLeft, kLeft, {80.f, -14.f}, {130.f, 30.f});
        auto op = offers[i].buy;
        OnTap(buy, phone, [op](IVrel& v) { (v.*op)(); });
    }
    return balance;
}

void CheatApp(GameObject* screen, IVrel* phone, UIManager& ui) {
    GameObject* app = AppScreen(screen, phone, "Cheat App", "CHEATS", Color(0.16f, 0.62f, 0.36f, 1.f),
                                &IVrel::Click_OpenCheatsApp);
    phone->cheatApp = app;
    Picture(app, "Glyph", TerminalGlyph(), Color(0.3f, 0.95f, 0.5f, 0.9f), kTop, kTop, {0.f, -86.f}, {70.f, 70.f});
    Label(app, "Hint", "Type a secret code", 15, TextAnchor::MiddleCenter, kTop, kTop, {0.f, -150.f}, {240.f, 22.f},
          false, kSoftWhite);
    InputField* field = DC::CreateInputField(app, "Code", "code...");
    DC::Place(field->gameObject(), kTop, kTop, {0.f, -196.f}, {226.f, 48.f});
    // ProcessEnteredCheat is called without the text, so the field itself is handed to the HUD.
    ui.cheatInput = field;
    Button* enter = Pill(app, "Enter", "ENTER", Color(0.3f, 0.9f, 0.5f, 1.f), kInk, {180.f, 48.f}, PlayIcon());
    DC::Place(enter->gameObject(), kTop, kTop, {0.f, -262.f}, {180.f, 48.f});
    OnTap(enter, phone, [](IVrel& v) { v.ProcessEnteredCheat(); });
    Label(app, "Small Print", "Some codes take a number.", 12, TextAnchor::MiddleCenter, kBottom, kBottom, {0.f, 24.f},
          {240.f, 18.f}, false, kDim);
}

// ---- the camera panel, watermark and viewer -------------------------------------------------------

void SelfiePanel(GameObject* hud, IVrel* phone, UIManager& ui) {
    GameObject* panel = FullScreen(hud, kSelfiePanel, false);
    // Hidden before anything is added, so the panel never shows half built.
    panel->SetActive(false);
    ui.selfieUi = panel;
    // A soft dark band along the bottom for the controls, a thin frame of corner marks.
    Image* band = DC::CreatePanel(panel, "Band", Color(0.f, 0.f, 0.f, 0.35f), 0.f);
    // Centred and much wider than the screen, so the band reaches both edges whatever the aspect
    // ratio.
    DC::Place(band->gameObject(), kBottom, kBottom, {0.f, 0.f}, {4000.f, 150.f});
    for (int i = 0; i < 4; ++i) {
        // The remainder picks left or right and the quotient bottom or top: i = 1 is bottom right,
        // i = 2 top left. The bottom marks sit at 170 to clear the band, which is 150 high. Each
        // stroke is shifted 14 inwards, half its length less half its thickness, so the two meet
        // flush in an L.
        const Vector2 corner{static_cast<float>(i % 2), static_cast<float>(i / 2)};
        const Vector2 pos{(i % 2 ? -40.f : 40.f), (i / 2 ? -40.f : 170.f)};
        Image* h = DC::CreatePanel(panel, "Mark H", Color(1.f, 1.f, 1.f, 0.7f), 2.f);
        DC::Place(h->gameObject(), corner, kCentre, pos + Vector2(i % 2 ? -14.f : 14.f, 0.f), {32.f, 4.f});
        Image* v = DC::CreatePanel(panel, "Mark V", Color(1.f, 1.f, 1.f, 0.7f), 2.f);
        DC::Place(v->gameObject(), corner, kCentre, pos + Vector2(0.f, i / 2 ? -14.f : 14.f), {4.f, 32.f});
    }

    // The shutter: a white ring round a white disc.
    Image* ring = Picture(panel, "Shutter", SpriteFactory::Get().Ring(256, 18), Color::white, kBottom, kCentre,
                          {0.f, 76.f}, {104.f, 104.f});
    Image* disc = Picture(ring->gameObject(), "Disc", SpriteFactory::Get().Circle(256), Color::white, kCentre, kCentre,
                          {}, {80.f, 80.f});
    Button* shutter = ring->gameObject()->AddComponent<Button>();
    shutter->targetGraphic = disc;
    // Picture switches raycasts off and the disc keeps that, so the ring has to take the taps;
    // without this line the shutter could not be pressed. The disc is the target graphic, so the
    // press shows on it.
    ring->SetRaycastTarget(true);
    OnTap(shutter, phone, [](IVrel& v) { v.CapturePhoto(); });

    Button* flip = RoundIcon(panel, "Switch", SwitchGlyph(), "FLIP", Color(1.f, 1.f, 1.f, 0.2f), kBottom,
                             {150.f, 76.f}, 64.f);
    OnTap(flip, phone, [](IVrel& v) { v.SwitchCameraMode(); });

    // The focus button's two faces, one shown at a time.
    GameObject* aperture = Group(panel, "Aperture", kBottom, kCentre, {-150.f, 76.f}, {64.f, 64.f});
    // The two faces take no touches, so this panel is what the finger hits, whichever face is
    // showing.
    Image* hit = DC::CreatePanel(aperture, "Hit", Color(1.f, 1.f, 1.f, 0.2f), 32.f);
    DC::Fill(hit->gameObject());
    Button* focus = aperture->AddComponent<Button>();
    focus->targetGraphic = hit;
    OnTap(focus, phone, [](IVrel& v) { v.SwitchAperture(); });
    Image* off = Picture(aperture, "Focus Off", ApertureGlyph(false), Color::white, kCentre, kCentre, {}, {44.f, 44.f});
    Image* on = Picture(aperture, "Focus On", ApertureGlyph(true), kGold, kCentre, kCentre, {}, {44.f, 44.f});
    on->gameObject()->SetActive(false);
    // The order is off, then on, and matches the start state: the "on" face is hidden just above.
    phone->apertureBtns = {off->gameObject(), on->gameObject()};
    Label(aperture, "Caption", "FOCUS", 13, TextAnchor::MiddleCenter, kBottom, kTop, {0.f, -4.f}, {90.f, 18.f}, true);

    // Zoom: a slider up the left edge between "1x" and "2x". A finger dragged on the right
    // two thirds of the screen also turns the view, so the slider keeps to the left.
    GameObject* zoomCard = Group(panel, "Zoom", kLeft, kLeft, {24.f, 40.f}, {54.f, 300.f});
    Image* zoomBack = DC::CreatePanel(zoomCard, "Back", Color(0.f, 0.f, 0.f, 0.35f), 27.f);
    DC::Fill(zoomBack->gameObject());
    Slider* zoom = DC::CreateSlider(zoomCard, "Zoom Slider", kGold);
    DC::Place(zoom->gameObject(), kCentre, kCentre, {}, {220.f, 16.f});
    // The slider is laid out lying down, 220 by 16, and then turned a quarter turn to the left
    // about its centre. Its right end, the maximum, comes out on top beside "2x" and its minimum
    // at the bottom beside "1x".
    zoom->transform()->SetLocalEulerAngles({0.f, 0.f, 90.f});
    zoom->minValue = 0.f;
    zoom->maxValue = 1.f;
    zoom->SetValueWithoutNotify(0.f);
    // The new value is ignored because SetCamZoom takes none; the slider is handed to the HUD as
    // camSLider below.
    zoom->onValueChanged.AddListener([self = Ref<IVrel>(phone)](float) {
        if (IVrel* v = self.get()) v->SetCamZoom();
    });
    ui.camSLider = zoom;
    Label(zoomCard, "Far", "2x", 14, TextAnchor::MiddleCenter, kTop, kTop, {0.f, -8.f}, {50.f, 20.f}, true);
    Label(zoomCard, "Near", "1x", 14, TextAnchor::MiddleCenter, kBottom, kBottom, {0.f, 8.f}, {50.f, 20.f}, true);

    Button* close = RoundIcon(panel, "Close", CloseIcon(), "", Color(0.f, 0.f, 0.f, 0.4f), kTopLeft, {48.f, -48.f}, 52.f);
    close->onClick.AddListener([self = Ref<IVrel>(phone), hud = Ref<UIManager>(&ui)] {
        if (IVrel* v = self.get()) v->OpenSelfieCamera(false);
        if (UIManager* u = hud.get()) u->ShowMobile(true);  // back to the phone
    });
}

void Watermark(GameObject* hud, UIManager& ui) {
    GameObject* mark = Group(hud, kWatermark, kBottomRight, kBottomRight, {-24.f, 22.f}, {250.f, 64.f});
    Picture(mark, "Emblem", EmblemGlyph(), Color(1.f, 0.82f, 0.3f, 0.95f), kLeft, kCentre, {28.f, 0.f}, {52.f, 52.f});
    Text* name = Label(mark, "Name", "KORVATH", 32, TextAnchor::MiddleLeft, kLeft, kLeft, {62.f, 6.f}, {190.f, 38.f},
                       true);
    Outlined(name, 2.f, 0.6f);
    Text* tag = Label(mark, "Tag", "#VurtoStudios", 14, TextAnchor::MiddleLeft, kLeft, kLeft, {64.f, -20.f},
                      {190.f, 18.f}, false, kSoftWhite);
    Outlined(tag, 1.f, 0.6f);
    // Starts hidden; whoever shows the mark reaches it through the HUD's logo field.
    mark->SetActive(false);
    ui.logo = mark;
}

void Viewer(GameObject* hud, IVrel* phone, ShareImage* share) {
    // Made after the camera panel and the watermark, so it lies over both, and its dimmer covers
    // the whole screen behind the photo.
    GameObject* viewer = FullScreen(hud, kViewer, false);
    Dimmer(viewer, Color(0.f, 0.f, 0.f, 0.82f));
    Image* frame = Card(viewer, "Frame", Color(0.95f, 0.95f, 0.97f, 1.f), 18.f, kCentre, kCentre, {0.f, 36.f},
                        {700.f, 414.f});
    GameObject* photoObj = DC::CreateUIObject("Photo", frame->gameObject());
    DC::Fill(photoObj, 12.f);
    RawImage* photo = photoObj->AddComponent<RawImage>();
    photo->SetRaycastTarget(false);
    // The photo starts without a texture; ShareImage gets the RawImage so that it has a place to
    // show one.
    share->image = photo;
    Button* send = Pill(viewer, "Share", "SHARE", kAccent, Color::white, {200.f, 56.f}, ShareGlyph());
    // The two buttons are 200 wide with their centres at -115 and 115, which leaves 30 between
    // them.
    DC::Place(send->gameObject(), kBottom, kBottom, {-115.f, 42.f}, {200.f, 56.f});
    OnTap(send, phone, [](IVrel& v) { v.SharePhoto(); });
    Button* close = Pill(viewer, "Close", "CLOSE", kButton, Color::white, {200.f, 56.f}, CloseIcon());
    DC::Place(close->gameObject(), kBottom, kBottom, {115.f, 42.f}, {200.f, 56.f});
    OnTap(close, phone, [](IVrel& v) { v.ShowShareScreen(false); });
    viewer->SetActive(false);
    phone->viewPic = viewer;
}

// The full map gets a holder of its own, so the camera panel can put it away with its holder.
void HoldMap(GameObject* hud, UIManager& ui) {
    GameObject* map = ui.Map.get();
    // Nothing happens without a map, or when it no longer hangs directly under the HUD, so a
    // second call would not wrap it twice.
    if (!map || map->transform()->parent() != hud->transform()) return;
    GameObject* holder = FullScreen(hud, kMapHolder, false);
    // A new holder comes last and would draw over everything, so it takes the map's place in the
    // order. The index must be read before the map moves, because afterwards it counts within the
    // holder. The HUD's Map field still points at the map itself, so opening and closing work as
    // before.
    holder->transform()->SetSiblingIndex(map->transform()->GetSiblingIndex());
    map->transform()->SetParent(holder->transform(), false);
}

// The plain readouts move into one group that the camera panel hides. Those that other code
// finds by their path from the canvas stay where they are and fade instead.
GameObject* Readouts(GameObject* hud, UIManager& ui, std::vector<Ref<GameObject>>& fade) {
    // Names missing from this HUD are skipped. The pieces join the group in this order, not in
    // their old one, so where two overlap the later name is drawn on top.
    static const char* const kMoved[] = {"Player Card", "Minimap", "Pause Button", "Context Buttons",
                                         "Wanted Stars", "Status", "Escape Timer", "Zombie Timer", "FPS"};
    static const char* const kFaded[] = {"Map Button", HudScreens::kPhoneButton, "Heroes", HudScreens::kHeroPicker,
                                         "Crosshairs", "Mission", "Power Label", "Police Direction"};
    GameObject* group = FullScreen(hud, kReadouts, false);
    int first = -1;
    for (const char* name : kMoved) {
        Transform* t = hud->transform()->Find(name);
        if (!t || t->parent() != hud->transform()) continue;
        // The group must go where the lowest moved piece was. Indices shift down as pieces leave,
        // but nothing below the lowest one moves, so the minimum stays right: pieces at 3 and 5,
        // taken in that order, report 3 and 4, and the result is 3.
        const int at = t->GetSiblingIndex();
        if (first < 0 || at < first) first = at;
        t->SetParent(group->transform(), false);
    }
    // With no piece found the group is empty and stays last.
    if (first >= 0) group->transform()->SetSiblingIndex(first);
    for (const char* name : kFaded) {
        if (Transform* t = hud->transform()->Find(name)) fade.push_back(Ref<GameObject>(t->gameObject()));
    }
    // More than a handle: PhoneCompanion takes this group being switched off as the sign that the
    // camera is open.
    ui.Hud = group;
    return group;
}

}  // namespace

const std::vector<VehicleTile>& VehicleTiles() {
    // The number is the drawing in VehicleGlyph; several tiles share one and differ in paint.
    // CarApp pairs the rows with its methods by position, so the order must not change on its own.
    // The table is built at the first call and the returned reference stays valid.
    static const std::vector<VehicleTile> kTiles = {
        {"Drifty", 1},  {"Lambo", 1},  {"Rampy", 7},   {"Buggati", 1},    {"Kart", 4},  {"Quad", 4},
        {"Skateboard", 3}, {"Delorean", 0}, {"Sanchez", 2}, {"Cycle", 2}, {"Thanos", 7}, {"Santa", 8},
        {"Daig", 0},    {"Segway", 3}, {"Tuk Tuk", 0}, {"Cyber Truck", 7}, {"Plane", 5}, {"Tank", 6},
    };
    return kTiles;
}

IVrel* Build(GameObject* hud, UIManager& ui) {
    // Either may be missing. Without a holder or a screen the home icons and apps are left out,
    // while the logic, the camera panel, the watermark and the viewer are still built.
    Transform* holder = hud->transform()->Find(HudScreens::kPhone);
    Transform* screenT = holder ? holder->Find("Body/Screen") : nullptr;
    // The phone's logic lives beside its (sliding, switched-off-when-down) holder, so the
    // photo's capture keeps running while the phone is down for the camera.
    GameObject* logic = DC::CreateUIObject(kPhoneLogic, hud);
    // Made before the phone component, which needs it for its shareImg; the viewer later gives it
    // the image to fill.
    ShareImage* share = logic->AddComponent<ShareImage>();
    IVrel* phone = logic->AddComponent<IVrel>();
    phone->shareImg = share;

    // The messages ("Cheat Activated!", "Mission Complete!") show over the open phone.
    if (holder) {
        // The lowest place of the messages found, or -1 when there are none. Only direct children
        // of the HUD count, since the index of a deeper one would belong to another parent.
        int below = -1;
        for (const char* message : {HudPaths::kBanner, HudPaths::kAction}) {
            if (Transform* m = hud->transform()->Find(message); m && m->parent() == hud->transform()) {
                const int at = m->GetSiblingIndex();
                if (below < 0 || at < below) below = at;
            }
        }
        // With the banner at 7, the action text at 9 and the phone at 12, the phone moves to 7 and
        // the messages to 8 and 10, so both draw over it. A phone already lower is left alone:
        // moving it up from 4 to 7 would put it over the banner.
        if (below >= 0 && holder->GetSiblingIndex() > below) holder->SetSiblingIndex(below);
    }
    HoldMap(hud, ui);
    std::vector<Ref<GameObject>> fade;
    // Must run before the companion is added, which takes over the list filled here. It also sets
    // the HUD's Hud field.
    Readouts(hud, ui, fade);
    Text* balance = nullptr;
    std::vector<Ref<GameObject>> home;
    if (screenT) {
        GameObject* screen = screenT->gameObject();
        HomeIcons(screen, phone, ui);
        // Collected after the icons are made but before the apps are, so the list holds the home
        // screen alone; if the apps were in it, opening one would fade the app itself. The
        // wallpaper is left out and stays visible.
        for (int i = 0; i < screenT->childCount(); ++i) {
            GameObject* piece = screenT->GetChild(i)->gameObject();
            if (piece->name() != "Wallpaper") home.push_back(Ref<GameObject>(piece));
        }
        // The put-away button stays on top of the home screen; the apps cover it.
        CarApp(screen, phone);
        balance = CoinApp(screen, phone);
        CheatApp(screen, phone, ui);
    }
    // These three follow all the regrouping and so end up over the readouts and the map's holder.
    SelfiePanel(hud, phone, ui);
    Watermark(hud, ui);
    Viewer(hud, phone, share);
    // It sits on the logic object and not on the phone's holder, so it goes on running while the
    // phone is down, which is when the camera is open and the readouts must be faded. The balance
    // is null and the home list empty when there is no screen, and LateUpdate copes with both.
    logic->AddComponent<PhoneCompanion>([&](PhoneCompanion& c) {
        c.phone = phone;
        c.ui = &ui;
        c.balance = balance;
        c.fadeInSelfie = std::move(fade);
        c.homePieces = std::move(home);
    });
    return phone;
}

}  // namespace HudPhone
