/*
 * Handles the phone's button presses. App buttons switch a screen on or off; order buttons leave a
 * callable with the director and ask for a video; the money vehicles check the balance, then spawn
 * and deduct. For a cheat, ProcessEnteredCheat gathers the typed text, the word list and the
 * garage size, ReadCheat turns them into an id and a value without touching any game state, and
 * the director activates the result. Directors, bank and HUD are fetched again on each call and
 * checked for null before use.
 */
#include "interface/IVrel.h"

// The phone's home screen, its vehicle, coin and cheat apps.
//
// Sections: set-up; apps; vehicle orders; money vehicles; cheats.

#include <cctype>
#include <charconv>

#include "director/AudioManager.h"
#include "director/Bank.h"
#include "director/GameManager.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "interface/UIManager.h"
#include "services/AdManager.h"
#include "services/ShareImage.h"

namespace {

void Show(const Ref<GameObject>& screen, bool show) {
    if (GameObject* s = screen.get()) s->SetActive(show);
}

void DigiButton() {
    if (AudioManager* sounds = AudioManager::Instance()) sounds->PlayGlobalAudio(sounds->DigiButton);
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a non-ASCII byte in a plain char can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The first run of decimal digits anywhere in the text. Empty when there is none; nullopt
// inside when the run does not fit an int.
struct DigitRun {
    bool found = false;
    std::optional<int> value;
};

// For "ab12x7" the run is 12. A minus sign is not a digit, so "-5" reads as 5.
DigitRun FirstDigitRun(std::string_view text) {
    DigitRun run;
    std::size_t start = 0;
    while (start < text.size() && !std::isdigit(static_cast<unsigned char>(text[start]))) ++start;
    if (start == text.size()) return run;
    std::size_t end = start;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    run.found = true;
    int v = 0;
    const auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, v);
    // On overflow from_chars reports an error and leaves v at 0. Value then stays empty, so that
    // 99999999999 is not mistaken for a typed 0.
    if (ec == std::errc() && ptr == text.data() + end) run.value = v;
    return run;
}

}  // namespace

// ---- set-up -------------------------------------------------------------------------------

void IVrel::Declare(Declarations<IVrel>& d) {
    // The camera app passes some of these names to Invoke and IsInvoking as strings, so a rename
    // has to be made in both places.
    d.Method("TakePhotoNow", &IVrel::TakePhotoNow);
    d.Method("ShowSelfieUI", &IVrel::ShowSelfieUI);
    d.Method("ShowShareScreen", &IVrel::ShowShareScreen);
    d.Method("ProcessEnteredCheat", &IVrel::ProcessEnteredCheat);
    d.Method("CapturePhoto", &IVrel::CapturePhoto);
}

void IVrel::Awake() { shareImg = GetComponent<ShareImage>(); }

// ---- apps ---------------------------------------------------------------------------------

void IVrel::Click_OpenCarApp(bool open) {
    Show(carApp, open);
    DigiButton();
}

void IVrel::Click_OpenCheatsApp(bool open) {
    Show(cheatApp, open);
    DigiButton();
}

void IVrel::Click_OpenCoinApp(bool open) {
    Show(coinApp, open);
    DigiButton();
}

// ---- vehicle orders -----------------------------------------------------------------------

// The order waits in the director until the video that pays for it finishes; then the
// advertising wrapper runs it (which picks the vehicle) and the director drops the vehicle
// in front of the player. A later order replaces a pending one.
void IVrel::Order(void (GameManager::*op)()) {
    if (GameManager* gm = GameManager::Instance()) {
        // The callable may run much later, so it holds a Ref and looks the director up again
        // instead of keeping the raw pointer.
        gm->currentOrder = [director = Ref<GameManager>(gm), op] {
            if (GameManager* g = director.get()) (g->*op)();
        };
    }
    DigiButton();
    // Asked for after the order is stored, so the order is already waiting when the video ends.
    if (AdManager* ads = AdManager::Instance()) ads->ShowRewardedVideo(2);
}

void IVrel::Click_OrderDrifty() { Order(&GameManager::OrderDrifty); }
void IVrel::Click_OrderLambo() { Order(&GameManager::OrderLambo); }
void IVrel::Click_OrderRampy() { Order(&GameManager::OrderRampy); }
void IVrel::Click_OrderBuggati() { Order(&GameManager::OrderBuggati); }
void IVrel::Click_OrderKart() { Order(&GameManager::OrderKart); }
void IVrel::Click_OrderQuad() { Order(&GameManager::OrderQuad); }
void IVrel::Click_OrderSkateBoard() { Order(&GameManager::OrderSkate); }
void IVrel::Click_OrderDelorean() { Order(&GameManager::OrderDelorean); }
void IVrel::Click_OrderSanchez() { Order(&GameManager::OrderSanchez); }
void IVrel::Click_OrderCycle() { Order(&GameManager::OrderCycle); }
void IVrel::Click_OrderThanos() { Order(&GameManager::OrderThanos); }
void IVrel::Click_OrderSanta() { Order(&GameManager::OrderSanta); }
void IVrel::Click_OrderDaig() { Order(&GameManager::OrderDaig); }
void IVrel::Click_OrderSegway() { Order(&GameManager::OrderSegway); }
void IVrel::Click_OrderTukTuk() { Order(&GameManager::OrderTukTuk); }
void IVrel::Click_OrderCyberTruck() { Order(&GameManager::OrderCyberTruck); }
void IVrel::Click_OrderPlane() { Order(&GameManager::OrderPlane); }
void IVrel::Click_OrderTank() { Order(&GameManager::OrderTank); }

// ---- money vehicles -----------------------------------------------------------------------

void IVrel::GetChair_Coins() {
    const Bank* bank = Bank::Instance();
    // A balance of 400 is enough and leaves 1 after the price of 399.
    if (!bank || bank->MyMoney < kChairNeeds) return;
    DigiButton();
    SpawnChair();
}

// Does not check the balance; GetChair_Coins does that before calling.
void IVrel::SpawnChair() {
    if (GameManager* gm = GameManager::Instance()) gm->SpawnChair();
    if (Bank* bank = Bank::Instance()) bank->DeductMoney(kChairPrice);
}

void IVrel::GetFormulaCar_Coins() {
    const Bank* bank = Bank::Instance();
    // Stricter than the chair's test: exactly 1000 is refused, and 1001 leaves 1.
    if (!bank || bank->MyMoney <= kFormulaNeeds) return;
    DigiButton();
    SpawnFormula();
}

// Like SpawnChair, relies on its caller for the balance check.
void IVrel::SpawnFormula() {
    if (GameManager* gm = GameManager::Instance()) gm->SpawnFormula();
    if (Bank* bank = Bank::Instance()) bank->DeductMoney(kFormulaPrice);
}

void IVrel::Click_GetFreeCoins() {
    DigiButton();
    // The wrapper pays 200 when the video has run to its end.
    if (AdManager* ads = AdManager::Instance()) ads->ShowRewardedVideo(1);
}

// ---- cheats -------------------------------------------------------------------------------

std::optional<IVrel::CheatPick> IVrel::ReadCheat(std::string_view typed, const std::vector<std::string>& words,
                                                 int garageCarCount) {
    // Starts with id -1, which stays if no list word matches and no number is accepted.
    CheatPick pick;
    const std::string text = Lower(typed);
    // Only the whole text counts for a list word.
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (Lower(words[i]) == text) {
            pick.id = static_cast<int>(i);
            break;
        }
    }
    // The number cheats take the ids just past the list: with 30 words, crowd is 30, cash 31 and
    // car 32. Adding a list word shifts all three, so whatever reads the ids has to count from the
    // list's size too.
    const int length = static_cast<int>(words.size());
    struct NumberWord {
        const char* word;
        int idOffset;
        bool (*accepts)(int value, int cars);
    };
    // The order matters, since the first of these words found in the text is the one used. The car
    // test leaves out the count itself: with 12 cars, 0 to 11 pass.
    static constexpr NumberWord kNumberWords[] = {
        {kCrowdWord, 0, [](int v, int) { return v >= 0 && v <= kMaxCrowd; }},
        {kCashWord, 1, [](int v, int) { return v >= 1; }},
        {kCarWord, 2, [](int v, int cars) { return v >= 0 && v < cars; }},
    };
    for (const NumberWord& w : kNumberWords) {
        if (text.find(w.word) == std::string::npos) continue;
        // The first digit run anywhere, before or after the word.
        const DigitRun run = FirstDigitRun(text);
        // An unreadable number drops the whole text, while a readable one out of range only leaves
        // pick as it was. So "plunt" alone returns nullopt, but "plunt 101" normally ends as id
        // -1.
        if (!run.found || !run.value) return std::nullopt;
        if (w.accepts(*run.value, garageCarCount)) {
            pick.id = length + w.idOffset;
            pick.value = *run.value;
        }
        // Leaves the loop even when the value was refused, so a later word in the same text is not
        // tried.
        break;
    }
    return pick;
}

void IVrel::ProcessEnteredCheat() {
    DigiButton();
    UIManager* hud = UIManager::Instance();
    GameManager* gm = GameManager::Instance();
    // Both the field and the director are needed below: one holds the text, the other the word
    // list and the cars.
    const InputField* field = hud ? hud->cheatInput.get() : nullptr;
    if (!field || !gm) {
        Debug::LogError("IVrel: no cheat field or no director");
        return;
    }
    const std::optional<CheatPick> pick =
        ReadCheat(field->text(), gm->cheatCodes, static_cast<int>(gm->garageCars.size()));
    if (!pick) return;  // a number word without a usable number: dropped, nothing said
    // Has to come before ActivateCheat, because -1 marks a failed match and is no cheat's id.
    if (pick->id < 0) {
        hud->ShowOtherMessage(kWrongCheat);
        return;
    }
    // A plain list word arrives with value 0, a number cheat with the number typed.
    gm->ActivateCheat(pick->id, pick->value);
}
