#include "engine/ui/UIRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/SameBits.h"
#include "engine/render/Camera.h"
#include "engine/render/OverlayBatch.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"

namespace {

// Just before the renderer draws the frame.
constexpr int kUIRendererOrder = RenderSystem::kOrder - 10;

}  // namespace

struct UIRenderer::Projector {
    const Camera* cam = nullptr;
    Camera::ScreenMapping mapping;  // cam's, taken when the canvas is drawn
    // Screen pixels of a world point; false behind the camera.
    bool operator()(const Vector3& world, Vector2& out) const {
        if (!cam) {
            out = {world.x, world.y};
            return true;
        }
        const Vector3 s = mapping.WorldToScreenPoint(world);
        out = {s.x, s.y};
        return s.z > 0.f;
    }
    // Screen pixels of a quad's four world corners; false when any lies behind the camera.
    // Each corner's depth is read first and the rest of the projection paid only for quads
    // wholly in front: the same corners and the same verdict as four calls above.
    bool Quad(const std::array<Vector3, 4>& world, std::array<Vector2, 4>& out) const {
        if (!cam) {
            for (int i = 0; i < 4; ++i) out[i] = {world[i].x, world[i].y};
            return true;
        }
        std::array<Vector3, 4> v;
        for (int i = 0; i < 4; ++i) {
            v[i] = mapping.WorldToCameraPoint(world[i]);
            if (!(v[i].z > 0.f)) return false;
        }
        for (int i = 0; i < 4; ++i) {
            const Vector3 s = mapping.CameraToScreenPoint(v[i]);
            out[i] = {s.x, s.y};
        }
        return true;
    }
};

namespace {

bool SameClip(const std::optional<Rect>& a, const std::optional<Rect>& b) {
    return a.has_value() == b.has_value() && (!a || SameBits(*a, *b));
}

Rect ScreenBox(const std::array<Vector2, 4>& p) {
    Vector2 lo = p[0], hi = p[0];
    for (const Vector2& v : p) {
        lo = Vector2::Min(lo, v);
        hi = Vector2::Max(hi, v);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

}  // namespace

UIRenderer::UIRenderer() : EngineSystem(kUIRendererOrder) {}

UIRenderer& UIRenderer::Get() { return Engine::Get().Service<UIRenderer>(); }

bool UIRenderer::ShadowInputs::operator==(const ShadowInputs& o) const {
    return offsets.size() == o.offsets.size() &&
           std::memcmp(offsets.data(), o.offsets.data(), offsets.size() * sizeof(Vector2)) == 0 &&
           SameBits(color, o.color) && useGraphicAlpha == o.useGraphicAlpha;
}

bool UIRenderer::SameInputs(const KeptQuads& k, const Texture2D* texture, const Matrix4x4& toWorld,
                            const std::optional<Rect>& clip, float alpha, bool meshKept, bool shadowsKept) const {
    if (!(k.texture == texture && SameBits(k.alpha, alpha) && SameBits(k.toWorld, toWorld) && SameClip(k.clip, clip) &&
          (shadowsKept || k.shadows == shadows_))) {
        return false;
    }
    if (meshKept) return true;  // mesh_ is the kept mesh itself
    const auto& verts = mesh_.vertices();
    return k.snapToPixels == mesh_.snapToPixels && k.vertices.size() == verts.size() &&
           std::memcmp(k.vertices.data(), verts.data(), verts.size() * sizeof(UIVertex)) == 0;
}

bool UIRenderer::ShadowsKept(const KeptQuads& k) {
    for (std::size_t i = 0; i < k.shadowComponents.size(); ++i) {
        const Shadow& shadow = *k.shadowComponents[i];
        const ShadowInputs& was = k.shadows[i];
        if (!SameBits(shadow.effectDistance, was.distance) || !SameBits(shadow.effectColor, was.color) ||
            shadow.useGraphicAlpha != was.useGraphicAlpha) {
            return false;
        }
    }
    return true;
}

void UIRenderer::WorldCorners(const Matrix4x4& toWorld, const std::vector<ShadowInputs>& shadows,
                              std::vector<Vector3>& out) const {
    const auto& verts = mesh_.vertices();
    out.clear();
    const auto pass = [&](Vector3 offset) {
        for (const UIVertex& v : verts) out.push_back(toWorld.MultiplyPoint3x4(v.position + offset));
    };
    for (const ShadowInputs& shadow : shadows) {
        for (const Vector2 offset : shadow.offsets) pass({offset.x, offset.y, 0.f});
    }
    pass(Vector3::zero);
}

void UIRenderer::Emit(const Projector& project, const Vector3* corners,
                      const std::shared_ptr<Texture2D>& texture, const std::optional<Rect>& clip,
                      float alpha, const Shadow* shadow, std::vector<OverlayQuad>& out) {
    const auto& verts = mesh_.vertices();
    for (std::size_t q = 0; q + 3 < verts.size(); q += 4) {
        const std::array<Vector3, 4> world = {corners[q], corners[q + 1], corners[q + 2], corners[q + 3]};
        std::array<Vector2, 4> p;
        if (!project.Quad(world, p)) continue;
        if (mesh_.snapToPixels && !project.cam) {
            const Vector2 shift{std::round(p[0].x) - p[0].x, std::round(p[0].y) - p[0].y};
            for (Vector2& v : p) v += shift;
        }
        if (clip && !ScreenBox(p).Overlaps(*clip)) continue;
        OverlayQuad quad;
        quad.texture = texture;
        quad.clip = clip;
        for (int i = 0; i < 4; ++i) {
            Color c = verts[q + i].color;
            if (shadow) {
                const float a = shadow->useGraphicAlpha ? c.a : 1.f;
                c = shadow->effectColor;
                c.a *= a;
            }
            c.a *= alpha;
            quad.corners[i] = {p[i], verts[q + i].uv, c};
        }
        out.push_back(std::move(quad));
    }
}

// A world-space graphic seen from its back would read mirrored (a sign on the far side of a
// wall, as often as not): it is drawn only from its front. Overlays always face the screen.
bool UIRenderer::FacesCamera(const Projector& project, const Matrix4x4& toWorld) {
    if (!project.cam) return true;
    Vector2 o, x, y;
    if (project(toWorld.MultiplyPoint3x4(Vector3::zero), o) && project(toWorld.MultiplyPoint3x4({1.f, 0.f, 0.f}), x) &&
        project(toWorld.MultiplyPoint3x4({0.f, 1.f, 0.f}), y)) {
        const Vector2 a = x - o, b = y - o;
        if (a.x * b.y - a.y * b.x < 0.f) return false;
    }
    return true;
}

// The common case of a standing HUD, told from what the graphic keeps and its transform's
// version alone: the same mesh, the same pose, the same shadows, texture, fade, clip and
// view as the quads were made with, so they are sent again as they are. Anything else takes
// the full comparison below, which reaches the same verdict for these.
bool UIRenderer::StillDrawn(const KeptQuads& k, const CanvasRegistry::Element& e, std::uint64_t meshVersion,
                            const std::optional<Rect>& clip, std::uint64_t listId, const Projector& project) {
    if (meshVersion == 0 || k.meshVersion != meshVersion) return false;
    const Transform* pose = e.graphic->transform();
    if (k.pose != pose || k.poseVersion != pose->version() || k.poseHierarchy != Transform::hierarchyChanges()) {
        return false;
    }
    if ((!k.textureInMesh && k.texture != e.graphic->mainTexture().get()) || !SameBits(k.alpha, e.alpha) ||
        !SameClip(k.clip, clip) || k.clipRound != (clip && e.clipRound) || k.seenThrough != (project.cam != nullptr)) {
        return false;
    }
    if (project.cam && !SameBits(k.mapping, project.mapping)) return false;
    return k.shadowsList == listId && (k.shadowComponents.empty() || ShadowsKept(k));
}

bool UIRenderer::SameKey(const StandingKey& a, const StandingKey& b) {
    return a.list == b.list && a.drawInputs == b.drawInputs && a.hierarchy == b.hierarchy &&
           a.canvases == b.canvases && a.sprites == b.sprites && a.rootPose == b.rootPose &&
           a.atlasGeneration == b.atlasGeneration && SameBits(a.scale, b.scale) &&
           SameBits(a.referencePixelsPerUnit, b.referencePixelsPerUnit) && SameBits(a.rootRect, b.rootRect) &&
           a.cam == b.cam && (!a.cam || SameBits(a.mapping, b.mapping));
}

// While the list stands, every graphic, transform and shadow it names is alive.
bool UIRenderer::Stands(const KeptRoot& root, const StandingKey& key) {
    const Standing& s = root.standing;
    if (!s.valid || !SameKey(s.key, key)) return false;
    for (const auto& [pose, version] : s.poses) {
        if (pose->version() != version) return false;
    }
    for (const std::uint32_t i : s.shadowed) {
        if (!ShadowsKept(root.kept[i])) return false;
    }
    for (const std::uint32_t i : s.asked) {
        const KeptQuads& k = root.kept[i];
        const Graphic& g = *root.graphics[i];
        if (g.KeptMeshVersion() != k.meshVersion || (!k.textureInMesh && k.texture != g.mainTexture().get())) {
            return false;
        }
    }
    return true;
}

// With the tree's inputs as at its last pass (so the same fade, clip, view and tree), a
// graphic drawn then that only setters change and that did not move sends the same quads.
bool UIRenderer::HeldStill(const KeptQuads& k, const Graphic& g, std::uint64_t listId, std::uint64_t hierarchy) {
    const Transform* pose = g.transform();
    return k.meshVersion != 0 && k.pose == pose && k.poseVersion == pose->version() && k.poseHierarchy == hierarchy &&
           g.TellsMeshChanges() && !g.tintMoving() && (k.textureInMesh || k.texture == g.mainTexture().get()) &&
           k.shadowsList == listId && (k.shadowComponents.empty() || ShadowsKept(k));
}

void UIRenderer::Follow(KeptRoot& root, const CanvasRegistry::ElementList& list) {
    std::unordered_map<const Graphic*, std::size_t> was;
    was.reserve(root.graphics.size());
    for (std::size_t i = 0; i < root.graphics.size(); ++i) was.emplace(root.graphics[i], i);
    std::vector<KeptQuads> kept(list.elements.size());
    root.graphics.resize(list.elements.size());
    for (std::size_t i = 0; i < list.elements.size(); ++i) {
        const Graphic* g = list.elements[i].graphic;
        root.graphics[i] = g;
        if (auto it = was.find(g); it != was.end()) kept[i] = std::move(root.kept[it->second]);
    }
    root.kept = std::move(kept);
    root.list = list.id;
}

void UIRenderer::Render() {
    ++pass_;
    CanvasRegistry& registry = CanvasRegistry::Get();
    registry.UpdateLayouts();
    wholeRoots_ = 0;
    for (const Canvas* root : registry.RootCanvases()) {
        const CanvasRegistry::ElementList& list = registry.Elements(*root);
        KeptRoot& kept = roots_[root];
        if (kept.list != list.id) Follow(kept, list);
        kept.pass = pass_;
        DrawRoot(*root, kept, list);
    }
    // Canvases not drawn this time (switched off, destroyed) let go of theirs.
    std::erase_if(roots_, [this](const auto& entry) { return entry.second.pass != pass_; });
}

void UIRenderer::DrawRoot(const Canvas& root, KeptRoot& keptRoot, const CanvasRegistry::ElementList& list) {
    UIRenderer::Projector project;
    if (root.renderMode == Canvas::RenderMode::WorldSpace) {
        // eventCamera() of a root canvas; the main camera is looked up once a pass, as
        // nothing switches cameras while the HUD is drawn.
        const Camera* cam = root.worldCamera.get();
        if (!cam) {
            if (mainPass_ != pass_) {
                mainPass_ = pass_;
                main_ = Camera::main();
            }
            cam = main_;
        }
        if (!cam) return;  // nobody sees it
        // The signs of a street are mostly seen through the one camera: its mapping is
        // worked out once a pass (nothing moves a camera while the HUD is drawn).
        if (mappedPass_ != pass_ || mappedCamera_ != cam) {
            mappedPass_ = pass_;
            mappedCamera_ = cam;
            mapped_ = cam->screenMapping();
        }
        project.cam = cam;
        project.mapping = mapped_;
    }
    // A root none of whose drawing inputs moved since a pass in which every graphic of it
    // sent its kept quads sends all of them again at once.
    StandingKey key;
    key.list = list.id;
    key.drawInputs = root.drawInputs();
    key.hierarchy = Transform::hierarchyChanges();
    key.canvases = Canvas::made();
    key.sprites = Sprite::changes();
    key.rootPose = root.transform()->version();
    GlyphAtlas& atlas = GlyphAtlas::Get();
    key.atlasGeneration = atlas.generation();  // a label drawn before may have filled it
    key.scale = root.effectiveScale();
    key.referencePixelsPerUnit = root.referencePixelsPerUnit;
    key.rootRect = root.rectTransform()->rect();
    key.cam = project.cam;
    if (project.cam) key.mapping = project.mapping;
    Standing& standing = keptRoot.standing;
    if (Stands(keptRoot, key)) {
        keptRoot.lastKeyValid = false;  // a tree sent whole is looked at in full when it moves
        OverlayBatch::AddKept(standing.quads);
        ++wholeRoots_;
        return;
    }
    // Nothing a setter tells of changed in the tree since its last pass: a graphic that moved
    // not, and whose mesh only setters change, sends what it sent then without being asked.
    bool inputsHeld = keptRoot.lastKeyValid && SameKey(keptRoot.lastKey, key);
    keptRoot.lastKey = key;
    keptRoot.lastKeyValid = true;
    // The root's quads are gathered and handed to the batch as one run.
    rootQuads_.clear();
    const auto send = [this](const std::vector<OverlayQuad>& quads) {
        rootQuads_.insert(rootQuads_.end(), quads.begin(), quads.end());
    };
    bool allStill = true;
    standingPoses_.clear();
    standingShadowed_.clear();
    standingAsked_.clear();
    const Matrix4x4 rootToWorld = root.transform()->localToWorldMatrix();
    // The screen box of the last masks' overlap met: the graphics under one mask share it.
    bool haveClip = false;
    Rect clipFrom;
    std::optional<Rect> clipSeen;  // none: the overlap is not seen
    for (std::size_t i = 0; i < list.elements.size(); ++i) {
        const CanvasRegistry::Element& e = list.elements[i];
        if (e.alpha <= 0.f) continue;
        std::optional<Rect> clip;
        if (e.clipped) {
            if (!haveClip || !SameBits(clipFrom, e.clip)) {
                haveClip = true;
                clipFrom = e.clip;
                clipSeen.reset();
                std::array<Vector2, 4> p;
                const Vector3 corners[4] = {{e.clip.xMin(), e.clip.yMin(), 0.f},
                                            {e.clip.xMin(), e.clip.yMax(), 0.f},
                                            {e.clip.xMax(), e.clip.yMax(), 0.f},
                                            {e.clip.xMax(), e.clip.yMin(), 0.f}};
                bool visible = true;
                for (int c = 0; c < 4; ++c) {
                    visible = project(rootToWorld.MultiplyPoint3x4(corners[c]), p[c]) && visible;
                }
                if (visible) {
                    const Rect box = ScreenBox(p);
                    if (box.width > 0.f && box.height > 0.f) clipSeen = box;
                }
            }
            if (!clipSeen) continue;
            clip = clipSeen;
        }
        KeptQuads& kept = keptRoot.kept[i];
        const bool filled = kept.pass != 0;  // built at least once
        if (inputsHeld && filled && HeldStill(kept, *e.graphic, list.id, key.hierarchy)) {
            kept.pass = pass_;
            send(kept.quads);
            standingPoses_.emplace_back(kept.pose, kept.poseVersion);
            if (!kept.shadowComponents.empty()) standingShadowed_.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        // A graphic that can tell its mesh is the one it last built (a label showing the
        // same string) is not asked for it again: the kept copy is its mesh.
        std::uint64_t meshVersion = e.graphic->KeptMeshVersion();
        if (filled && StillDrawn(kept, e, meshVersion, clip, list.id, project)) {
            kept.pass = pass_;
            send(kept.quads);
            // A fading tint moves with time alone, and plain fields have no setter to tell:
            // such a graphic's mesh is asked for again while its tree stands.
            if (e.graphic->tintMoving() || !e.graphic->TellsMeshChanges()) {
                standingAsked_.push_back(static_cast<std::uint32_t>(i));
            }
            standingPoses_.emplace_back(kept.pose, kept.poseVersion);
            if (!kept.shadowComponents.empty()) standingShadowed_.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        allStill = false;
        mesh_.Clear();
        mesh_.snapToPixels = false;
        const bool meshKept = meshVersion != 0 && filled && kept.meshVersion == meshVersion;
        if (meshKept) {
            mesh_.vertices().swap(kept.vertices);
            mesh_.snapToPixels = kept.snapToPixels;
        } else {
            e.graphic->PopulateMesh(mesh_);
            // A full atlas starting over moves the glyphs of the labels still to come.
            if (atlas.generation() != key.atlasGeneration) inputsHeld = false;
            // The graphic keeps the mesh it just made: named now, it is not made again next
            // frame just because this frame's number was asked for before it existed.
            meshVersion = e.graphic->KeptMeshVersion();
        }
        // An empty mesh (a blank label, a bar filled to nothing) is kept like any other: it
        // sends no quads, and standing it is not made again.
        const std::shared_ptr<Texture2D>& texture = e.graphic->mainTexture();
        // A graphic whose transform and everything above it stayed put keeps its matrix,
        // without walking up the tree for it.
        const Transform* pose = e.graphic->transform();
        const std::uint64_t poseVersion = pose->version();
        const std::uint64_t poseHierarchy = Transform::hierarchyChanges();
        const bool poseKept = filled && kept.pose == pose && kept.poseVersion == poseVersion &&
                              kept.poseHierarchy == poseHierarchy;
        const Matrix4x4 toWorld = poseKept ? kept.toWorld : pose->localToWorldMatrix();
        // The shadows found for this same element list are the graphic's still; only their
        // settings can have changed.
        const bool shadowsKept = filled && kept.shadowsList == list.id && ShadowsKept(kept);
        if (!shadowsKept) {
            shadowComponents_.clear();
            shadows_.clear();
            e.graphic->gameObject()->ForEachComponent<Shadow>([&](const Shadow& shadow) {
                if (!shadow.enabled()) return;
                shadowComponents_.push_back(&shadow);
                shadows_.push_back({shadow.Offsets(), shadow.effectColor, shadow.useGraphicAlpha, shadow.effectDistance});
            });
        }
        const std::vector<ShadowInputs>& shadows = shadowsKept ? kept.shadows : shadows_;
        const std::vector<const Shadow*>& shadowComponents = shadowsKept ? kept.shadowComponents : shadowComponents_;
        // A world-space graphic keeps its quads only while its camera's view, lens and
        // pixel rectangle are the same to the bit as well.
        const bool sameInputs = filled && SameInputs(kept, texture.get(), toWorld, clip, e.alpha, meshKept, shadowsKept);
        if (sameInputs && kept.clipRound == (clip && e.clipRound) && kept.seenThrough == (project.cam != nullptr) &&
            (!project.cam || SameBits(kept.mapping, project.mapping))) {
            kept.pass = pass_;
            kept.meshVersion = meshVersion;  // what mesh_ was made as, and kept equals
            kept.textureInMesh = meshVersion != 0 && e.graphic->KeptMeshNamesTexture();
            kept.pose = pose;
            kept.poseVersion = poseVersion;
            kept.poseHierarchy = poseHierarchy;
            if (meshKept) kept.vertices.swap(mesh_.vertices());
            if (!shadowsKept) {
                // The same settings, found again: kept for the list they were found for.
                kept.shadows.swap(shadows_);
                kept.shadowComponents.swap(shadowComponents_);
                kept.shadowsList = list.id;
            }
            send(kept.quads);
            continue;
        }
        // The world corners depend on the mesh, the matrix and the shadows alone: a sign
        // seen through a moving camera keeps them.
        if (!sameInputs) WorldCorners(toWorld, shadows, kept.world);
        quads_.clear();
        if (FacesCamera(project, toWorld)) {
            const Vector3* corners = kept.world.data();
            const std::size_t perPass = mesh_.vertices().size();
            // Shadows and outlines first, underneath.
            for (std::size_t k = 0; k < shadowComponents.size(); ++k) {
                for (std::size_t n = 0; n < shadows[k].offsets.size(); ++n, corners += perPass) {
                    Emit(project, corners, texture, clip, e.alpha, shadowComponents[k], quads_);
                }
            }
            Emit(project, corners, texture, clip, e.alpha, nullptr, quads_);
            for (OverlayQuad& q : quads_) q.clipRound = clip && e.clipRound;
            send(quads_);
        }
        // Taken over rather than copied: both are refilled for the next graphic.
        kept.vertices.swap(mesh_.vertices());
        kept.snapToPixels = mesh_.snapToPixels;
        kept.meshVersion = meshVersion;
        kept.textureInMesh = meshVersion != 0 && e.graphic->KeptMeshNamesTexture();
        kept.texture = texture.get();
        kept.toWorld = toWorld;
        kept.pose = pose;
        kept.poseVersion = poseVersion;
        kept.poseHierarchy = poseHierarchy;
        kept.clip = clip;
        kept.clipRound = clip && e.clipRound;
        kept.alpha = e.alpha;
        if (!shadowsKept) {
            kept.shadows.swap(shadows_);
            kept.shadowComponents.swap(shadowComponents_);
            kept.shadowsList = list.id;
        }
        kept.seenThrough = project.cam != nullptr;
        if (project.cam) kept.mapping = project.mapping;
        kept.quads.swap(quads_);
        kept.pass = pass_;
    }
    auto sent = std::make_shared<std::vector<OverlayQuad>>();
    sent->swap(rootQuads_);
    rootQuads_.reserve(sent->size());
    OverlayBatch::AddKept(sent);
    standing.valid = allStill;
    if (!allStill) {
        standing.quads.reset();
        return;
    }
    standing.key = key;
    standing.poses.swap(standingPoses_);
    standing.shadowed.swap(standingShadowed_);
    standing.asked.swap(standingAsked_);
    standing.quads = std::move(sent);
}
