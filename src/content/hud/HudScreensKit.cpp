#include "content/hud/HudScreensKit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/art/Painter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"

namespace HudScreensKit {

using DC = DefaultControls;

GameObject* Group(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pivot, Vector2 pos,
                  Vector2 size, bool group) {
    GameObject* g = DC::CreateUIObject(name, parent);
    DC::Place(g, anchor, pivot, pos, size);
    if (group) g->AddComponent<CanvasGroup>();
    return g;
}

GameObject* FullScreen(GameObject* parent, const std::string& name, bool group) {
    GameObject* g = DC::CreateUIObject(name, parent);
    DC::Fill(g);
    if (group) g->AddComponent<CanvasGroup>();
    return g;
}

Image* Card(GameObject* parent, const std::string& name, Color colour, float radius, Vector2 anchor, Vector2 pivot,
            Vector2 pos, Vector2 size) {
    Image* card = DC::CreatePanel(parent, name, colour, radius);
    DC::Place(card->gameObject(), anchor, pivot, pos, size);
    Shade(card, 5.f, 0.4f);
    return card;
}

Text* InkOnLight(Text* t) {
    if (t->color().grayscale() < 0.5f) {
        if (Outline* rim = t->GetComponent<Outline>()) Object::DestroyImmediate(rim);
    }
    return t;
}

Button* Pill(GameObject* parent, const std::string& name, const std::string& label, Color colour, Color ink,
             Vector2 size, std::shared_ptr<Sprite> icon) {
    Button* b = DC::CreateButton(parent, name, "", colour, size.y * 0.5f);
    DC::Place(b->gameObject(), kCentre, kCentre, {}, size);
    const int textSize = static_cast<int>(size.y * 0.38f);
    if (icon) {
        const float s = size.y * 0.46f;
        const float textWidth = static_cast<float>(label.size()) * textSize * 0.68f;
        const float left = -(s + 10.f + textWidth) * 0.5f;
        Picture(b->gameObject(), "Icon", std::move(icon), ink, kCentre, kCentre, {left + s * 0.5f, 0.f}, {s, s});
        InkOnLight(Label(b->gameObject(), "Label", label, textSize, TextAnchor::MiddleLeft, kCentre, kLeft,
                         {left + s + 10.f, 0.f}, {textWidth + 20.f, size.y}, true, ink));
    } else {
        InkOnLight(Label(b->gameObject(), "Label", label, textSize, TextAnchor::MiddleCenter, kCentre, kCentre, {},
                         size, true, ink));
    }
    return b;
}

Button* RoundIcon(GameObject* parent, const std::string& name, std::shared_ptr<Sprite> icon, const std::string& caption,
                  Color colour, Vector2 anchor, Vector2 pos, float size) {
    Button* b = DC::CreateButton(parent, name, "", colour, 0.f);
    Image* face = b->GetComponent<Image>();
    face->SetSprite(SpriteFactory::Get().Circle(256));
    DC::Place(b->gameObject(), anchor, kCentre, pos, {size, size});
    Picture(b->gameObject(), "Rim", SpriteFactory::Get().Ring(256, 8), Color(1.f, 1.f, 1.f, 0.35f), kCentre, kCentre,
            {}, {size, size});
    Image* i = Picture(b->gameObject(), "Icon", std::move(icon), Color::white, kCentre, kCentre, {},
                       {size * 0.5f, size * 0.5f});
    Shade(i, 1.5f, 0.4f);
    if (!caption.empty()) {
        Text* t = Label(b->gameObject(), "Caption", caption, 15, TextAnchor::UpperCenter, kBottom, kTop, {0.f, -6.f},
                        {size + 60.f, 20.f}, true, kSoftWhite);
        Shade(t);
    }
    return b;
}

Image* Dimmer(GameObject* screen, Color colour) {
    Image* dim = DC::CreateImage(screen, "Dim", colour);
    DC::Fill(dim->gameObject());
    return dim;
}

Text* Outlined(Text* t, float distance, float alpha) {
    t->gameObject()->AddComponent<Outline>([&](Outline& o) {
        o.effectColor = Color(0.f, 0.f, 0.f, alpha);
        o.effectDistance = {distance, distance};
    });
    return t;
}

// --- Icons ----------------------------------------------------------------------------------

bool InBox(Vector2 p, Vector2 c, Vector2 h, float r) {
    const float dx = std::max(std::fabs(p.x - c.x) - (h.x - r), 0.f);
    const float dy = std::max(std::fabs(p.y - c.y) - (h.y - r), 0.f);
    return std::fabs(p.x - c.x) <= h.x && std::fabs(p.y - c.y) <= h.y && dx * dx + dy * dy <= r * r;
}
bool InDisc(Vector2 p, Vector2 c, float r) { return (p - c).sqrMagnitude() <= r * r; }
bool InRing(Vector2 p, Vector2 c, float r, float w) {
    const float d = (p - c).magnitude();
    return d <= r && d >= r - w;
}
bool InTri(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    auto s = [](Vector2 p1, Vector2 p2, Vector2 p3) { return (p1.x - p3.x) * (p2.y - p3.y) - (p2.x - p3.x) * (p1.y - p3.y); };
    const float d1 = s(p, a, b), d2 = s(p, b, c), d3 = s(p, c, a);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Within w/2 of the segment a-b.
bool OnSegment(Vector2 p, Vector2 a, Vector2 b, float w) {
    const Vector2 ab = b - a;
    const float t = std::clamp(Vector2::Dot(p - a, ab) / ab.sqrMagnitude(), 0.f, 1.f);
    return (p - (a + ab * t)).sqrMagnitude() <= w * w * 0.25f;
}
float Angle(Vector2 p) { return std::atan2(p.y, p.x); }  // -pi..pi, 0 on +x

std::shared_ptr<Sprite> Shape(const char* key, const std::function<bool(Vector2)>& inside) {
    return SpriteFactory::Get().FromCoverage(std::string("hud screens ") + key, 128, 128, inside);
}

}  // namespace

std::shared_ptr<Sprite> PlayIcon() {
    return Shape("play", [](Vector2 p) { return InTri(p, {-0.55f, -0.75f}, {-0.55f, 0.75f}, {0.8f, 0.f}); });
}

std::shared_ptr<Sprite> RestartIcon() {
    return Shape("restart", [](Vector2 p) {
        // Three quarters of a ring, open at the top right, with the arrow head at its end.
        const float a = Angle(p);
        if (InRing(p, {}, 0.78f, 0.26f) && !(a > 0.15f && a < 1.45f)) return true;
        return InTri(p, {0.22f, 0.98f}, {0.22f, 0.28f}, {0.72f, 0.62f});
    });
}

std::shared_ptr<Sprite> SaveIcon() {
    return Shape("save", [](Vector2 p) {
        if (!InBox(p, {}, {0.8f, 0.8f}, 0.14f)) return false;
        if (InTri(p, {0.45f, 0.81f}, {0.81f, 0.81f}, {0.81f, 0.45f})) return false;  // the cut corner
        if (InBox(p, {-0.05f, 0.5f}, {0.42f, 0.26f}, 0.04f) && !InBox(p, {0.2f, 0.5f}, {0.09f, 0.16f})) return false;
        return !InBox(p, {0.f, -0.38f}, {0.56f, 0.3f}, 0.06f);
    });
}

std::shared_ptr<Sprite> HomeIcon() {
    return Shape("home", [](Vector2 p) {
        if (InTri(p, {-0.92f, 0.02f}, {0.92f, 0.02f}, {0.f, 0.86f})) return true;
        return InBox(p, {0.f, -0.42f}, {0.62f, 0.46f}) && !InBox(p, {0.f, -0.56f}, {0.18f, 0.32f});
    });
}

std::shared_ptr<Sprite> ReviveIcon() {
    return Shape("revive", [](Vector2 p) {
        const bool heart = InDisc(p, {-0.38f, 0.28f}, 0.42f) || InDisc(p, {0.38f, 0.28f}, 0.42f) ||
                           InTri(p, {-0.79f, 0.16f}, {0.79f, 0.16f}, {0.f, -0.82f});
        const bool plus = InBox(p, {0.f, 0.08f}, {0.1f, 0.36f}) || InBox(p, {0.f, 0.08f}, {0.36f, 0.1f});
        return heart && !plus;
    });
}

std::shared_ptr<Sprite> SkullIcon() {
    return Shape("skull", [](Vector2 p) {
        const bool head = InDisc(p, {0.f, 0.16f}, 0.7f) || InBox(p, {0.f, -0.52f}, {0.4f, 0.3f}, 0.1f);
        const bool eyes = InDisc(p, {-0.28f, 0.08f}, 0.19f) || InDisc(p, {0.28f, 0.08f}, 0.19f);
        const bool nose = InTri(p, {-0.08f, -0.26f}, {0.08f, -0.26f}, {0.f, -0.1f});
        const bool teeth = p.y < -0.52f && std::fmod(p.x + 1.f, 0.2f) < 0.05f;
        return head && !eyes && !nose && !teeth;
    });
}

std::shared_ptr<Sprite> PhoneWallpaper() {
    constexpr int kW = 134, kH = 258;
    constexpr float kCorner = 14.f;
    Painter p(kW, kH);
    p.VerticalGradient({{0.f, Color(0.38f, 0.15f, 0.44f, 1.f)},
                        {0.55f, Color(0.15f, 0.2f, 0.48f, 1.f)},
                        {1.f, Color(0.06f, 0.13f, 0.32f, 1.f)}});
    p.Glow({kW * 0.78f, kH * 0.22f}, 120.f, Color(1.f, 0.45f, 0.7f, 0.5f));
    p.Glow({kW * 0.15f, kH * 0.7f}, 95.f, Color(0.35f, 0.8f, 1.f, 0.3f));
    std::shared_ptr<Texture2D> tex = p.ToTexture();
    tex->wrapMode = TextureWrapMode::Clamp;
    // The screen's rounded corners.
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const float dx = std::max(kCorner - std::min(x + 0.5f, kW - x - 0.5f), 0.f);
            const float dy = std::max(kCorner - std::min(y + 0.5f, kH - y - 0.5f), 0.f);
            const float cover = std::clamp(kCorner + 0.5f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
            if (cover < 1.f) {
                Color c = tex->GetPixel(x, y);
                c.a *= cover;
                tex->SetPixel(x, y, c);
            }
        }
    }
    tex->Apply();
    return Sprite::FromTexture(tex);
}

std::shared_ptr<Sprite> LockIcon() {
    return Shape("lock", [](Vector2 p) {
        const bool shackle = InRing(p, {0.f, 0.24f}, 0.5f, 0.17f) && p.y > 0.1f;
        const bool legs = (std::fabs(std::fabs(p.x) - 0.415f) < 0.085f) && p.y > -0.1f && p.y <= 0.24f;
        const bool body = InBox(p, {0.f, -0.42f}, {0.66f, 0.46f}, 0.12f);
        const bool keyhole = InDisc(p, {0.f, -0.34f}, 0.13f) || InBox(p, {0.f, -0.56f}, {0.05f, 0.18f});
        return shackle || legs || (body && !keyhole);
    });
}

std::shared_ptr<Sprite> ChatIcon() {
    return Shape("chat", [](Vector2 p) {
        const Vector2 q{p.x / 0.9f, (p.y - 0.12f) / 0.66f};
        if (q.sqrMagnitude() <= 1.f) return !(std::fabs(p.y - 0.12f) < 0.09f && std::fmod(p.x + 1.f, 0.42f) < 0.16f &&
                                              std::fabs(p.x) < 0.5f);
        return InTri(p, {-0.5f, -0.3f}, {-0.1f, -0.4f}, {-0.7f, -0.86f});
    });
}

std::shared_ptr<Sprite> FlagIcon() {
    return Shape("flag", [](Vector2 p) {
        if (InBox(p, {-0.62f, 0.f}, {0.08f, 0.9f}, 0.04f)) return true;
        // A chequered flag waving a little.
        const float y = p.y - 0.06f * std::sin((p.x + 0.6f) * 5.f);
        if (p.x < -0.54f || p.x > 0.82f || y < 0.f || y > 0.82f) return false;
        const int cx = static_cast<int>((p.x + 0.54f) / 0.34f), cy = static_cast<int>(y / 0.41f);
        return (cx + cy) % 2 == 0 || y < 0.07f || y > 0.75f || p.x > 0.75f;
    });
}

std::shared_ptr<Sprite> ClockIcon() {
    return Shape("clock", [](Vector2 p) {
        return InRing(p, {}, 0.9f, 0.2f) || OnSegment(p, {}, {0.f, 0.55f}, 0.16f) ||
               OnSegment(p, {}, {0.4f, -0.1f}, 0.16f);
    });
}

std::shared_ptr<Sprite> BedIcon() {
    return Shape("bed", [](Vector2 p) {
        if (InBox(p, {-0.82f, 0.f}, {0.1f, 0.7f}, 0.04f)) return true;      // head board
        if (InBox(p, {0.1f, -0.22f}, {0.86f, 0.2f}, 0.06f)) return true;    // mattress
        if (InBox(p, {-0.44f, 0.14f}, {0.26f, 0.16f}, 0.12f)) return true;  // pillow
        if (InBox(p, {0.36f, 0.08f}, {0.6f, 0.12f}, 0.1f)) return true;     // blanket
        return InBox(p, {0.86f, -0.5f}, {0.08f, 0.2f}) || InBox(p, {-0.82f, -0.5f}, {0.1f, 0.2f});
    });
}

std::shared_ptr<Sprite> PhoneIcon() {
    return Shape("phone", [](Vector2 p) {
        if (!InBox(p, {}, {0.5f, 0.9f}, 0.16f)) return false;
        if (InBox(p, {0.f, 0.04f}, {0.38f, 0.66f}, 0.04f)) return false;  // the screen
        return !InDisc(p, {0.f, -0.8f}, 0.06f);
    });
}

std::shared_ptr<Sprite> MapIcon() {
    return Shape("map", [](Vector2 p) {
        // Three folded panels; the middle one a touch lower.
        for (int i = 0; i < 3; ++i) {
            const float x = -0.58f + 0.58f * i;
            const float dy = (i == 1) ? -0.08f : 0.f;
            if (InBox(p, {x, dy}, {0.26f, 0.74f})) return true;
        }
        return false;
    });
}

std::shared_ptr<Sprite> CarIcon() {
    return Shape("car", [](Vector2 p) {
        const bool body = InBox(p, {0.f, -0.12f}, {0.92f, 0.26f}, 0.14f);
        const bool cabin = InBox(p, {-0.05f, 0.26f}, {0.52f, 0.26f}, 0.2f) && p.y > 0.f;
        const bool window = InBox(p, {-0.05f, 0.3f}, {0.4f, 0.14f}, 0.1f);
        const bool wheels = InDisc(p, {-0.52f, -0.4f}, 0.24f) || InDisc(p, {0.52f, -0.4f}, 0.24f);
        const bool hubs = InDisc(p, {-0.52f, -0.4f}, 0.09f) || InDisc(p, {0.52f, -0.4f}, 0.09f);
        return ((body || cabin) && !window) || (wheels && !hubs);
    });
}

std::shared_ptr<Sprite> HandIcon() {
    return Shape("hand", [](Vector2 p) {
        // A pointing finger over a palm, with two motion arcs beside it.
        if (InBox(p, {-0.04f, 0.28f}, {0.14f, 0.5f}, 0.14f)) return true;
        if (InBox(p, {0.1f, -0.42f}, {0.4f, 0.4f}, 0.2f)) return true;
        if (InBox(p, {0.26f, 0.0f}, {0.12f, 0.22f}, 0.12f)) return true;
        if (InBox(p, {0.46f, -0.06f}, {0.1f, 0.2f}, 0.1f)) return true;
        const float a = Angle(p - Vector2(-0.04f, 0.6f));
        return InRing(p, {-0.04f, 0.6f}, 0.36f, 0.08f) && a > 0.6f && a < 2.5f;
    });
}

std::shared_ptr<Sprite> CloseIcon() {
    return Shape("close", [](Vector2 p) {
        return OnSegment(p, {-0.62f, -0.62f}, {0.62f, 0.62f}, 0.26f) ||
               OnSegment(p, {-0.62f, 0.62f}, {0.62f, -0.62f}, 0.26f);
    });
}

std::shared_ptr<Sprite> ArrowIcon() {
    return Shape("arrow", [](Vector2 p) {
        return OnSegment(p, {0.32f, 0.7f}, {-0.36f, 0.f}, 0.3f) || OnSegment(p, {-0.36f, 0.f}, {0.32f, -0.7f}, 0.3f);
    });
}

std::shared_ptr<Sprite> WarningIcon() {
    return Shape("warning", [](Vector2 p) {
        if (!InTri(p, {-0.95f, -0.8f}, {0.95f, -0.8f}, {0.f, 0.9f})) return false;
        const bool bar = InBox(p, {0.f, 0.06f}, {0.09f, 0.36f}, 0.08f);
        const bool dot = InDisc(p, {0.f, -0.52f}, 0.11f);
        return !bar && !dot;
    });
}

}  // namespace HudScreensKit
