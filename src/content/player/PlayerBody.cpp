/*
 * Assembles the player and the loose props nearby. Build hangs a camera rig and a selfie camera
 * under one capsule body, makes a separate ragdoll with its own camera and reward screen, and at
 * the end hands PlayerController the pointers to work them. The arms and the ragdoll share one
 * skin material, so a texture change on it reaches both. The animator graph drives the rig through
 * path strings, so object names and paths have to agree. The selfie and ragdoll cameras, the
 * ragdoll and the veil start inactive.
 */
#include "content/player/PlayerContent.h"

// Sections: the animator graph; the first-person camera rig; the body; loose props.

#include <string>

#include "content/player/PlayerParts.h"
#include "content/player/SelfieBody.h"
#include "content/world/DrawDistances.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "player/FirstPersonController.h"
#include "player/Look.h"
#include "player/PlayerController.h"
#include "player/PlayerRagdoll.h"
#include "player/RagdollCollider.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace PlayerContent {
namespace {

// Paths run from the object that carries the Animator, the body, down through child names. A
// renamed or re-parented pivot, camera or arm rig leaves the curves with nothing to drive.
const std::string kArmPath = std::string(kPivotName) + "/" + kCameraName + "/" + kArmRigName;
// "Pause Veil" is spelled out here and again in CameraRig; change both together.
const std::string kVeilPath = std::string(kPivotName) + "/" + kCameraName + "/Pause Veil";

// ---- the animator graph ----------------------------------------------------------------------

// Base layer: the arms at rest or brought in to aim. Second layer: the pause veil ("ShowFx").
std::shared_ptr<AnimatorController> BodyGraph() {
    // The curves are constant, so a clip is a pose and the motion comes from blending two of them.
    // Zero is where CameraRig leaves the arm rig, which gets no local position there.
    auto rest = AnimationClip::Create("Arms Rest", 0.2f);
    rest->AddCurve<Transform>(kArmPath, "localPosition.x", AnimationCurve::Constant(0.f, 0.2f, 0.f));
    rest->AddCurve<Transform>(kArmPath, "localPosition.y", AnimationCurve::Constant(0.f, 0.2f, 0.f));
    auto aim = AnimationClip::Create("Arms Aim", 0.2f);
    // The whole rig shifts, both hands together: the right hand goes from x 0.27 to 0.15 and the
    // left from -0.27 to -0.39, while both rise from -0.33 to -0.28. Depth has no curve and stays
    // as built.
    aim->AddCurve<Transform>(kArmPath, "localPosition.x", AnimationCurve::Constant(0.f, 0.2f, -0.12f));
    aim->AddCurve<Transform>(kArmPath, "localPosition.y", AnimationCurve::Constant(0.f, 0.2f, 0.05f));
    // The aim zooms the view in; the rest pose gives the first-person camera its 60 degrees back.
    std::string camPath = kPivotName;
    camPath.append("/").append(kCameraName);
    rest->AddCurve<Camera>(camPath, "fieldOfView", AnimationCurve::Constant(0.f, 0.2f, 60.f));
    aim->AddCurve<Camera>(camPath, "fieldOfView", AnimationCurve::Constant(0.f, 0.2f, 42.f));
    auto clear = AnimationClip::Create("View Clear", 0.1f);
    clear->AddCurve<GameObject>(kVeilPath, "active", AnimationCurve::Constant(0.f, 0.1f, 0.f));
    auto veiled = AnimationClip::Create("View Veiled", 0.1f);
    veiled->AddCurve<GameObject>(kVeilPath, "active", AnimationCurve::Constant(0.f, 0.1f, 1.f));

    auto c = std::make_shared<AnimatorController>();
    c->name = "Player";
    c->AddParameter("Aim", AnimatorControllerParameterType::Bool);
    c->AddParameter("walkSpeed", AnimatorControllerParameterType::Float);
    c->AddParameter("ShowFx", AnimatorControllerParameterType::Bool);
    // Aiming and pausing sit on separate layers, so the veil can come and go without disturbing
    // the arms in mid-blend.
    auto& arms = c->AddLayer("Arms");
    // With half the weight on each pose the rig is at x -0.06 and the view at 51 degrees; after
    // 0.15 seconds the aim pose has taken over.
    arms.AddState("Rest", rest).AddTransition("Aim").If("Aim").Duration(0.15f);
    arms.AddState("Aim", aim).AddTransition("Rest").IfNot("Aim").Duration(0.15f);
    auto& fx = c->AddLayer("Fx");
    fx.AddState("Clear", clear).AddTransition("Veiled").If("ShowFx").Duration(0.f);
    fx.AddState("Veiled", veiled).AddTransition("Clear").IfNot("ShowFx").Duration(0.f);
    return c;
}

// ---- the first-person camera rig ---------------------------------------------------------------

struct Rig {
    Camera* camera = nullptr;
    Transform* armRig = nullptr;
    Rigidbody* grabBody = nullptr;
};

Rig CameraRig(Transform* body, const std::shared_ptr<Material>& skin) {
    GameObject* pivot = GameObject::Create(kPivotName);
    pivot->transform()->SetParent(body, false);
    pivot->transform()->SetLocalPosition({0.f, kPivotAboveBody, 0.f});

    GameObject* camObj = GameObject::Create(kCameraName);
    camObj->SetTag("MainCamera");
    camObj->transform()->SetParent(pivot->transform(), false);
    Rig rig;
    rig.camera = camObj->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 60.f;
        // Has to stay below 0.08, the distance of the pause veil, or the veil is clipped away.
        c.nearClipPlane = 0.05f;
        c.farClipPlane = 1500.f;
    });
    camObj->AddComponent<AudioListener>();
    camObj->AddComponent<Look>();
    DrawDistances::Attach(camObj);

    // The arms at the bottom of the view; the gun handler hangs its weapons here too.
    GameObject* arms = GameObject::Create(kArmRigName);
    arms->transform()->SetParent(camObj->transform(), false);
    rig.armRig = arms->transform();
    // The mirrored pair: s flips the sideways offset and the yaw, so the left hand at x -0.27
    // turns by +14 degrees and the right at 0.27 by -14, both inward.
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        GameObject* arm = GameObject::Create(side < 0 ? "Left Hand" : "Right Hand");
        arm->transform()->SetParent(arms->transform(), false);
        arm->transform()->SetLocalPosition({0.27f * s, -0.33f, 0.55f});
        arm->transform()->SetLocalEulerAngles({62.f, -14.f * s, 0.f});
        Paint(arm->transform(), "Sleeve", PrimitiveType::Capsule, Cell::Jacket, {0.f, -0.15f, 0.f},
              {0.075f, 0.16f, 0.075f}, skin, Vector3::zero, false);
        Paint(arm->transform(), "Cuff", PrimitiveType::Cylinder, Cell::Trim, {0.f, 0.f, 0.f}, {0.08f, 0.012f, 0.08f},
              skin, Vector3::zero, false);
        Paint(arm->transform(), "Fist", PrimitiveType::Sphere, Cell::Skin, {0.f, 0.05f, 0.f}, {0.07f, 0.075f, 0.065f},
              skin, Vector3::zero, false);
    }

    // A dim veil in front of the lens while the game is paused.
    auto veilMat = Material::Create("Particles/Alpha Blended");
    veilMat->SetColor(Color(0.05f, 0.07f, 0.11f, 0.45f));
    // At 0.08 from the lens a 60-degree view is about 0.09 high, so a quad of 0.4 by 0.3 overfills
    // it on wide screens too.
    GameObject* veil = Plain(camObj->transform(), "Pause Veil", PrimitiveType::Quad, {0.f, 0.f, 0.08f},
                             {0.4f, 0.3f, 1.f}, veilMat);
    veil->SetActive(false);

    // Grabbed props are sprung to this point at arm's length.
    GameObject* grab = GameObject::Create("Grab Point");
    grab->transform()->SetParent(camObj->transform(), false);
    grab->transform()->SetLocalPosition({0.f, -0.15f, 1.6f});
    // Kinematic and free of gravity, so the point follows the camera and a heavy prop pulling on
    // the spring cannot drag it.
    rig.grabBody = grab->AddComponent<Rigidbody>([](Rigidbody& r) {
        r.SetIsKinematic(true);
        r.SetUseGravity(false);
    });
    return rig;
}

// The phone held up at arm's length, looking back at the player.
Camera* SelfieCamera(Transform* body) {
    // Hangs from the body and not from the look pivot, so tilting the pivot leaves it in place. It
    // sits 0.9 ahead and 1.75 above the feet, and the half turn points it back at the player.
    GameObject* cam = GameObject::Create("Selfie Cam");
    cam->transform()->SetParent(body, false);
    cam->transform()->SetLocalPosition({0.25f, kPivotAboveBody - 0.05f, 0.9f});
    cam->transform()->SetLocalEulerAngles({8.f, 180.f, 0.f});
    Camera* c = cam->AddComponent<Camera>([](Camera& k) {
        k.fieldOfView = 70.f;
        k.nearClipPlane = 0.05f;
        k.farClipPlane = 1000.f;
    });
    cam->SetActive(false);
    return c;
}

// The ragdoll's own camera, shown while the ragdoll is.
Transform* RagdollCamera() {
    // No parent, so it does not move with the walking body. It has a listener of its own, as the
    // first-person camera does; starting inactive keeps the two from being live at once.
    GameObject* cam = GameObject::Create("Ragdoll Cam");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 60.f;
        c.nearClipPlane = 0.1f;
        c.farClipPlane = 1500.f;
    });
    cam->AddComponent<AudioListener>();
    cam->SetActive(false);
    return cam->transform();
}

// The floating reward over a hard knock: a gold amount with a dark shadow.
const Prefab* RewardLabel() {
    // The static local registers the prefab on the first call; later calls, one for each ragdoll
    // collider in Build, get the same pointer.
    static const Prefab* label = Prefab::Register("Ragdoll Reward", [] {
        GameObject* root = GameObject::Create("Ragdoll Reward");
        RectTransform* rt = root->AddComponent<RectTransform>();
        // Both anchors in the lower left corner make the label's position a plain offset from that
        // corner; with the canvas at constant pixel size it is counted in pixels.
        rt->SetAnchors({0.f, 0.f}, {0.f, 0.f});
        rt->SetSizeDelta({160.f, 60.f});
        GameObject* holder = DefaultControls::CreateUIObject("Amount", root);
        DefaultControls::Fill(holder);
        Text* text = DefaultControls::CreateText(holder, "Text", "", 34, Color(1.f, 0.84f, 0.2f, 1.f));
        DefaultControls::Fill(text->gameObject());
        text->gameObject()->AddComponent<Shadow>();
        Object::Destroy(root, 1.5f);
        return root;
    });
    return label;
}

// The screen the rewards float on.
Transform* RewardCanvas() {
    GameObject* canvas = GameObject::Create("Ragdoll Rewards");
    canvas->AddComponent<Canvas>([](Canvas& c) {
        c.renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
        c.uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
        c.sortingOrder = 5;
    });
    return canvas->transform();
}

}  // namespace

// ---- the body --------------------------------------------------------------------------------

PlayerController* Build(Vector3 position, float yaw) {
    // Parts come first and PlayerController last, because its setup copies pointers to the
    // ragdoll, cameras, grab body and skins, which must exist by then.
    const Skins skins = MakeSkins();

    GameObject* body = GameObject::Create(kBodyName);
    body->SetTag("Player");
    body->transform()->SetPositionAndRotation(position, Quaternion::Euler(0.f, yaw, 0.f));
    body->AddComponent<CharacterController>([](CharacterController& c) {
        c.SetHeight(1.8f);
        c.SetRadius(0.35f);
        c.stepOffset = 0.35f;
        c.slopeLimit = 45.f;
    });
    body->AddComponent<AudioSource>([](AudioSource& a) {
        a.playOnAwake = false;
        // Flat sound: the listener is on this same body, so direction and distance would mean
        // nothing.
        a.spatialBlend = 0.f;
        a.volume = 0.45f;
    });
    const Rig rig = CameraRig(body->transform(), skins.material);
    Camera* selfieCam = SelfieCamera(body->transform());
    GameObject* selfieBody = SelfieBody::Build(body->transform(), -kBodyAboveFeet, selfieCam->transform());

    body->AddComponent<Animator>([](Animator& a) { a.SetRuntimeAnimatorController(BodyGraph()); });
    body->AddComponent<FirstPersonController>([](FirstPersonController& f) {
        f.m_IsWalking = false;
        f.m_WalkSpeed = 5.f;
        f.m_RunSpeed = 9.f;
        f.m_RunstepLenghten = 0.7f;
        f.m_JumpSpeed = 7.f;
        f.m_StickToGroundForce = 10.f;
        f.m_GravityMultiplier = 2.f;
        f.m_UseHeadBob = true;
        f.SetHeadBob(0.05f);
        f.m_JumpBob.BobDuration = 0.15f;
        f.m_JumpBob.BobAmount = 0.08f;
        f.m_StepInterval = 4.f;
        f.m_FootstepSounds = FootstepClips();
        f.m_JumpSound = JumpClip();
        f.m_LandSound = LandClip();
    });

    Transform* ragdoll = Ragdoll(skins.material);
    Transform* ragdollCam = RagdollCamera();
    ragdoll->gameObject()->AddComponent<PlayerRagdoll>([&](PlayerRagdoll& r) { r.cam = ragdollCam; });
    Transform* rewards = RewardCanvas();
    // The true includes inactive objects; Ragdoll returns its tree switched off, and without it no
    // collider would get its label or canvas.
    for (RagdollCollider* part : ragdoll->gameObject()->GetComponentsInChildren<RagdollCollider>(true)) {
        part->ragdollText = RewardLabel();
        part->ragdollCanvas = rewards;
    }
    // Child 0 is the pelvis only while Ragdoll makes it before anything else under its root.
    Rigidbody* root = ragdoll->GetChild(0)->gameObject()->GetComponent<Rigidbody>();

    return body->AddComponent<PlayerController>([&](PlayerController& p) {
        p.PlayerRagdoll = ragdoll;
        p.ragdollCam = ragdollCam;
        p.PlayerRoot = root;
        p.grabBody = rig.grabBody;
        p.selfieVrel = selfieBody;
        p.armRig = rig.armRig;
        p.selfieCam = selfieCam;
        p.playerMat = skins.material;
        p.jackTex = skins.jack;
        p.mikeTex = skins.mike;
    });
}

// ---- loose props -------------------------------------------------------------------------------

void GrabbableProps(Vector3 around) {
    struct Prop {
        const char* name;
        PrimitiveType type;
        Vector3 offset;  // from `around`, on the ground
        Vector3 size;
        Color color;
        float mass;
    };
    static const Prop kProps[] = {
        {"Crate", PrimitiveType::Cube, {2.6f, 0.f, 4.f}, {0.6f, 0.6f, 0.6f}, Color(0.62f, 0.45f, 0.26f), 8.f},
        {"Crate", PrimitiveType::Cube, {3.1f, 0.f, 4.9f}, {0.5f, 0.5f, 0.5f}, Color(0.56f, 0.40f, 0.22f), 6.f},
        {"Barrel", PrimitiveType::Cylinder, {-2.4f, 0.f, 5.5f}, {0.55f, 0.45f, 0.55f}, Color(0.75f, 0.16f, 0.12f), 12.f},
        {"Traffic Cone", PrimitiveType::Cone, {-1.6f, 0.f, 3.2f}, {0.4f, 0.6f, 0.4f}, Color(1.f, 0.45f, 0.05f), 2.f},
        {"Traffic Cone", PrimitiveType::Cone, {-1.9f, 0.f, 7.f}, {0.4f, 0.6f, 0.4f}, Color(1.f, 0.45f, 0.05f), 2.f},
        {"Ball", PrimitiveType::Sphere, {1.2f, 0.f, 6.5f}, {0.35f, 0.35f, 0.35f}, Color(0.2f, 0.55f, 0.95f), 0.5f},
    };
    const float ground = around.y - kBodyAboveFeet;
    for (const Prop& p : kProps) {
        auto mat = Material::Create("Standard");
        mat->SetColor(p.color);
        GameObject* go = Plain(nullptr, p.name, p.type, Vector3::zero, p.size, mat);
        go->SetTag("Phzx");
        // The cylinder mesh is 2 units tall, so its y scale is already the half height; the others
        // are taken as 1 unit tall. The barrel at 0.45 gives 0.45, the 0.6 crate gives 0.3.
        const float half = p.type == PrimitiveType::Cylinder ? p.size.y : p.size.y * 0.5f;
        // around.y cancels out, leaving ground plus half plus a gap of 0.02 that keeps the prop
        // from starting inside the floor. With around.y at 1 the ground is 0 and the larger
        // crate's centre sits at 0.32.
        go->transform()->SetPosition(around + Vector3(p.offset.x, 0.f, p.offset.z) +
                                     Vector3(0.f, ground - around.y + half + 0.02f, 0.f));
        switch (p.type) {
            case PrimitiveType::Sphere: go->AddComponent<SphereCollider>(); break;
            case PrimitiveType::Cylinder: go->AddComponent<CapsuleCollider>(); break;
            default: go->AddComponent<BoxCollider>(); break;
        }
        go->AddComponent<Rigidbody>([&](Rigidbody& r) {
            r.SetMass(p.mass);
            r.SetAngularDrag(0.3f);
        });
    }
}

}  // namespace PlayerContent
