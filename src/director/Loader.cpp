/*
 * Carries out a scene change in two halves that run side by side. StartLoading filters the
 * request, dresses the screen through SelectScene, sets IsLoading and starts the coroutine that
 * waits, loads and fills the bar. Update handles the look frame by frame, choosing between fading
 * in and fading out by IsLoading alone, and it works only while the panel is on.
 */
#include "director/Loader.h"

#include "director/ProgressManager.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
constexpr int kOnlineMenuScene = 10;
constexpr int kPictureChoices = 3;
// How much of the loading bar a load's delay fills before the scene itself starts loading.
constexpr float kDelayShare = 0.3f;

// A null parent or an index past its last child gives no sprite, so PictureIndex may return 0 for
// an empty parent without harm.
std::shared_ptr<Sprite> SpriteOfChild(Transform* parent, int index) {
    if (!parent || index >= parent->childCount()) return nullptr;
    Image* img = parent->GetChild(index)->gameObject()->GetComponent<Image>();
    return img ? img->sprite() : nullptr;
}

int PictureIndex(Transform* parent) {
    // Children beyond the third are ignored: with five children n is 3 and the pick is 0, 1 or 2,
    // as the upper end is excluded.
    const int n = parent ? std::min(parent->childCount(), kPictureChoices) : 0;
    return n > 0 ? Random::Range(0, n) : 0;
}
}  // namespace

void Loader::Declare(Declarations<Loader>& d) {
    d.Method("SelectScene", &Loader::SelectScene);
    d.Method("DisableObjects", &Loader::DisableObjects);
}

void Loader::Awake() {
    aud = gameObject()->GetComponent<AudioSource>();
    // The true includes inactive children, so the group is found even when the panel starts
    // switched off.
    group = gameObject()->GetComponentInChildren<CanvasGroup>(true);
}

// This turns the panel on; if no load is under way, Update then fades the screen out from there.
void Loader::Start() { SelectScene(); }

GameObject* Loader::panel() const {
    Transform* t = transform();
    return t->childCount() > 0 ? t->GetChild(0)->gameObject() : nullptr;
}

void Loader::StartLoading(int index, int delay) {
    const int active = SceneManager::GetActiveScene().buildIndex();
    // Only the online menu and scenes 3 to 8 refuse to load over themselves. Any other index equal
    // to the active scene goes on and reloads it, which a restart after death relies on when the
    // world is already active.
    if (index == active) {
        if (index == kOnlineMenuScene) {
            Debug::Log("same scene");
            return;
        }
        if (index >= 3 && index <= 8) {
            Debug::LogF("scene already Loaded scene", index);
            return;
        }
    }
    if (IsLoading) return;  // the first request wins

    // Must come before the fade: SelectScene switches the panel on, and Update returns early while
    // it is off.
    SelectScene();
    IsLoading = true;
    if (AudioSource* a = aud.get()) {
        a->Stop();
        a->Play();
    }
    StartCoroutine(LoadAsyncScene(index, delay));

    ProgressManager* pm = ProgressManager::Instance();
    const bool afterDeath = index == ProgressManager::kWorldScene && pm && pm->deaths > 0;
    const std::vector<std::string>& pool = afterDeath ? restartTips : tips;
    // An empty pool leaves the label's previous text in place.
    if (Text* t = tipTxt.get(); t && !pool.empty()) {
        t->SetText(pool[static_cast<std::size_t>(Random::Range(0, static_cast<int>(pool.size())))]);
    }
}

Sequence Loader::LoadAsyncScene(int index, int delay) {
    // The bar covers the whole wait the player sees: the delay fills its first part, the
    // load's own progress the rest.
    const float waitShare = delay > 0 ? kDelayShare : 0.f;
    auto fill = [this](float f) {
        if (Image* bar = progressBar.get()) bar->SetFillAmount(f);
    };
    fill(0.f);
    const float wait = static_cast<float>(delay);
    // With a delay of 0 the loop is skipped, so there is no division by zero, and waitShare is 0,
    // leaving the whole bar to the load. With a delay of 2, one second of waiting fills 0.3 * 0.5
    // = 0.15; a load then at half progress shows 0.3 + 0.7 * 0.5 = 0.65.
    for (float waited = 0.f; waited < wait;) {
        co_await NextFrame();
        waited += Time::deltaTime();  // game time, so a paused game waits too
        fill(waitShare * Mathf::Clamp01(waited / wait));
    }
    std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(index, LoadSceneMode::Single);
    if (!op) {
        Debug::LogErrorF("Loader: there is no scene with build index ", index);
        co_return;
    }
    while (!op->isDone()) {
        fill(waitShare + (1.f - waitShare) * op->progress());
        co_await NextFrame();
    }
    fill(1.f);
}

void Loader::SelectScene() {
    // The old pictures are hidden before backG and vrel are pointed at their objects again below;
    // on the first call there is nothing prepared to hide.
    if (prepared_) {
        if (Transform* b = backG.get()) b->gameObject()->SetActive(false);
        if (RectTransform* v = vrel.get()) v->gameObject()->SetActive(false);
    }
    if (Image* b = bg.get()) b->SetSprite(SpriteOfChild(bgs.get(), PictureIndex(bgs.get())));
    if (Image* v = vrelImg.get()) v->SetSprite(SpriteOfChild(vrels.get(), PictureIndex(vrels.get())));

    backG = bg ? Ref<Transform>(bg->transform()) : Ref<Transform>();
    vrel = vrelImg ? Ref<RectTransform>(vrelImg->gameObject()->GetComponent<RectTransform>()) : Ref<RectTransform>();
    // Undoes the shrinking and turning that Update applied during an earlier load; the anchored
    // position below does the same for the drift.
    if (Transform* b = backG.get()) {
        b->SetLocalScale(Vector3::one);
        b->SetLocalRotation(Quaternion::identity);
    }
    if (RectTransform* v = vrel.get()) v->SetAnchoredPosition(Vector2(125.f, 0.f));

    if (Transform* b = backG.get()) b->gameObject()->SetActive(true);
    if (RectTransform* v = vrel.get()) v->gameObject()->SetActive(true);
    if (GameObject* p = panel()) p->SetActive(true);
    prepared_ = true;
}

// Drops both sprites and switches the panel off, which also stops Update's work until SelectScene
// switches it on again.
void Loader::DisableObjects() {
    if (Image* b = bg.get()) b->SetSprite(nullptr);
    if (Image* v = vrelImg.get()) v->SetSprite(nullptr);
    if (GameObject* p = panel()) p->SetActive(false);
}

void Loader::Update() {
    GameObject* p = panel();
    if (!p || !p->activeSelf()) return;
    const float dt = Time::deltaTime();
    CanvasGroup* g = group.get();
    AudioSource* a = aud.get();
    // The screen takes touches only while it loads: fading out after the arrival it is
    // already see-through, and the controls under it answer at once.
    if (g) g->blocksRaycasts = IsLoading;
    if (IsLoading) {
        // At 10 per second the picture is opaque after 0.1 s, while the music takes a full second
        // to reach full volume.
        if (g) g->alpha = Mathf::MoveTowards(g->alpha, 1.f, 10.f * dt);
        if (a) a->volume = Mathf::MoveTowards(a->volume, 1.f, 1.f * dt);
        if (RectTransform* v = vrel.get()) v->transform()->Translate(Vector3::right * (slideSpeed * dt), Space::Self);
        if (Transform* b = backG.get()) {
            // The step is a distance along the vector, not per axis: from scale 1 to 0.8 is about
            // 0.346, so the shrink lasts roughly 35 seconds and then holds.
            b->SetLocalScale(Vector3::MoveTowards(b->localScale(), Vector3::one * 0.8f, 0.01f * dt));
            b->Rotate(backR * dt, Space::Self);
        }
        if (Transform* icon = loadingIcon.get()) icon->Rotate(Vector3(0.f, 0.f, 200.f * dt), Space::Self);
        return;
    }
    if (g) g->alpha = Mathf::MoveTowards(g->alpha, 0.f, 10.f * dt);
    // Without a music source the screen goes as soon as it is asked to fade out.
    const float volume = a ? (a->volume = Mathf::MoveTowards(a->volume, 0.f, 1.f * dt)) : 0.f;
    // The exact comparison works because MoveTowards stops on its target without overshooting. The
    // panel therefore outlives the picture's 0.1 s fade until the music is silent.
    if (volume == 0.f) DisableObjects();
}
