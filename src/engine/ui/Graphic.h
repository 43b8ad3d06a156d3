#pragma once

// Base of everything drawn in a canvas (Image, RawImage, Text): a colour, whether it takes
// touches, and the quads it draws. Drawn in tree order (a parent before its children,
// siblings in order), so the last sibling is on top and is the first one a touch finds.

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

class Canvas;
class RectTransform;
class Texture2D;
class UIMesh;

class Graphic : public Behaviour {
public:
    Color color() const { return color_; }
    void SetColor(Color c);
    // False lets touches pass through to what is below (labels on buttons, decorations).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) {
        if (raycastTarget_ == on) return;
        raycastTarget_ = on;
        raycastChanges_.fetch_add(1, std::memory_order_relaxed);
    }
    // How many times any graphic's raycastTarget changed (in any context, on any thread):
    // while it stands, lists that note which graphics take touches still hold.
    static std::uint64_t raycastChanges() { return raycastChanges_.load(std::memory_order_relaxed); }

    // Counts the changes made through this graphic's setters (the colour, a tint fade, and
    // a subclass's own fields such as an image's sprite or fill): a kept mesh compares this
    // one number rather than every field. A write of the value already there leaves it.
    std::uint64_t version() const { return version_; }

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // Fades the tint that buttons and toggles apply on top of `color`, in unscaled seconds
    // by default (so a paused game's menu still animates).
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale = true,
                        bool useAlpha = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale = true);
    // The tint now (white when no transition touched it).
    Color tint() const;
    // color times tint: what the quads are coloured with before canvas groups apply.
    Color drawColor() const;
    // A tint fade was started with a length: the tint may change with time alone, no
    // setter tells.
    bool tintMoving() const { return tintDuration_ > 0.f; }

    // Fills `mesh` in local units, relative to the pivot. The plain graphic is a rectangle.
    virtual void PopulateMesh(UIMesh& mesh) const;
    // A number naming the mesh PopulateMesh would fill now, when the graphic keeps its last
    // one and it still holds (the same number means the same vertices); 0 when it cannot
    // tell. Numbers are never reused, across graphics too.
    virtual std::uint64_t KeptMeshVersion() const { return 0; }
    // Whether one KeptMeshVersion also means one mainTexture (an image draws its sprite's
    // texture, and a new sprite makes a new number), so a standing graphic's texture need
    // not be asked for again.
    virtual bool KeptMeshNamesTexture() const { return false; }
    // Whether every change to what the mesh is made from goes through a setter that tells
    // the root canvas (NoteDrawChange); a graphic with plain fields says no, and a standing
    // tree asks its KeptMeshVersion again every frame.
    virtual bool TellsMeshChanges() const { return true; }
    // The texture the quads sample; null draws plain colour. Handed out by reference: the
    // drawing asks every graphic for it every frame and copies it only to build new quads.
    virtual const std::shared_ptr<Texture2D>& mainTexture() const;
    // A touch at this local point counts (shapes cut out of their rectangle say no).
    virtual bool IsRaycastLocationValid(Vector2 /*localPoint*/) const { return true; }

    // What animation curves may drive on every graphic: "color" (and "color.a" ...) and
    // "enabled". Image, RawImage and Text inherit these into their own declarations.
    static void Declare(Declarations<Graphic>& d);

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
    void Awake() override;
    // Whether a graphic draws is read from lists kept across frames, which these two keep
    // true: a graphic that needs more here than they do belongs in another hook.
    void OnEnable() final;
    void OnDisable() final;

    // The top canvas of the tree this graphic is in (null outside one): canvas()->rootCanvas(),
    // kept while no transform got a new parent and no canvas was made.
    Canvas* rootCanvasKept() const;

    // Something the quads are made from changed (see version()); the root canvas hears of it.
    void BumpVersion() {
        ++version_;
        NoteDrawChange();
    }
    // Tells the root canvas that something this graphic draws from changed.
    void NoteDrawChange() const;

private:
    float Now(bool unscaled) const;

    // The lookups the drawing makes every frame, kept; a copy starts without them (its
    // rectangle and canvas are its own).
    struct Kept {
        Kept() = default;
        Kept(const Kept&) {}
        Kept& operator=(const Kept&) { return *this; }
        Ref<RectTransform> rect;
        Ref<Canvas> root;
        std::uint64_t hierarchy = 0;  // Transform::hierarchyChanges() when root was found
        std::uint64_t canvases = 0;   // Canvas::made() then
    };
    mutable Kept kept_;

    Color color_ = Color::white;
    bool raycastTarget_ = true;
    inline static std::atomic<std::uint64_t> raycastChanges_{0};
    std::uint64_t version_ = 0;
    Color tintFrom_ = Color::white;
    Color tintTo_ = Color::white;
    float tintStart_ = 0.f;
    float tintDuration_ = 0.f;
    bool tintUnscaled_ = true;
};
