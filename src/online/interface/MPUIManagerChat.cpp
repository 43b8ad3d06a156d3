// The match HUD's chat panel: own lines are filtered, shown and sent; the others' lines
// arrive through the networked player.
//
// Whatever a player typed (his name, his line) is shown as plain text inside our own colour
// tags: a '<' he typed becomes '‹', so no markup of his can close our tags, colour, size or
// fake another sender; control characters become spaces, so a line cannot start a new one.
// A line's text is at most kMaxChatLength bytes (what the room carries), and the panel keeps
// the last kMaxChatLines lines.

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "platform/multiplayer/NetLimits.h"
#include "services/BadWordFilter.h"
#include "shared/MatchCatalogue.h"

namespace {

// U+2039, the single left-pointing angle quotation mark: looks like '<' and opens no tag.
constexpr std::string_view kHarmlessOpen = "\xE2\x80\xB9";

// The longest prefix of `s` of at most `maxBytes` bytes that does not cut a character.
std::string_view Cut(std::string_view s, std::size_t maxBytes) {
    if (s.size() <= maxBytes) return s;
    std::size_t end = maxBytes;
    // Step back over continuation bytes to the start of the character the cut falls in.
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
    return s.substr(0, end);
}

std::string Plain(std::string_view typed, std::size_t maxBytes) {
    std::string out;
    out.reserve(typed.size());
    for (char c : Cut(typed, maxBytes)) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '<') {
            out += kHarmlessOpen;
        } else if (b < 0x20 || b == 0x7F) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// A received line through the word filter once more (a sender's client need not have
// filtered). A line with no listed word is shown as it came, so the mixed-case replacements
// the sender's filter chose keep their case.
std::string FilteredOnArrival(const std::string& msg) {
    std::string filtered = BadWordFilter::ReplaceBadWords(msg);
    return filtered == BadWordFilter::ToUpper(msg) ? msg : filtered;
}

bool Blank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// The panel is three levels above the line container (container, viewport, scroll view).
GameObject* ChatPanel(const MPUIManager& ui) {
    Transform* t = ui.chatContainer.get();
    for (int i = 0; i < 3 && t; ++i) t = t->parent();
    return t ? t->gameObject() : nullptr;
}

// The newest line in view: the list is laid out now and scrolled to its bottom.
void ScrollToNewest(const MPUIManager& ui) {
    Transform* container = ui.chatContainer.get();
    Transform* view = container && container->parent() ? container->parent()->parent() : nullptr;
    ScrollRect* scroll = view ? view->gameObject()->GetComponent<ScrollRect>() : nullptr;
    if (!scroll) return;
    if (RectTransform* rt = view->gameObject()->GetComponent<RectTransform>()) LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
    scroll->StopMovement();
    scroll->SetVerticalNormalizedPosition(0.f);
}

}  // namespace

void MPUIManager::SendChatMessage() {
    InputField* field = chatInput.get();
    if (!field || Blank(field->text())) return;
    // Cut after filtering: a replacement can be longer than the word it replaces, and the
    // room refuses a longer line.
    const std::string line(Cut(BadWordFilter::ReplaceBadWords(field->text()), kMaxChatLineBytes));
    AddChatMessage(myname, line, true);
    MPGameManager* gm = MPGameManager::Instance();
    if (MPPlayerController* me = gm ? gm->playerAvatar.get() : nullptr) {
        me->SendChatMessage(line);
    } else {
        Debug::LogError("chat: line not sent, there is no local player");
    }
    field->SetText("");
}

void MPUIManager::AddChatMessage(const std::string& sender, const std::string& msg, bool mine) {
    GameObject* tmpl = msgBlock.get();
    Transform* container = chatContainer.get();
    if (!tmpl || !container) {
        Debug::LogError("chat: no line template or container; line dropped");
        return;
    }
    GameObject* line = Object::Instantiate(tmpl, container);
    line->SetActive(true);
    Text* text = line->GetComponent<Text>();
    if (!text) text = line->GetComponentInChildren<Text>(true);
    const std::string who = Plain(sender, NetLimits::kMaxNickname);
    const std::string what = Plain(mine ? msg : FilteredOnArrival(msg), kMaxChatLineBytes);
    if (text) {
        text->SetText(mine ? "<color=cyan>" + who + "</color> :" + what : "<color=lime>" + who + "</color> : " + what);
    }
    chatLines.emplace_back(line);
    // The oldest lines make way; off at once, so the list does not count them this frame.
    std::erase_if(chatLines, [](const Ref<GameObject>& l) { return !l; });
    while (chatLines.size() > kMaxChatLines) {
        if (GameObject* old = chatLines.front().get()) {
            old->SetActive(false);
            Object::Destroy(old);
        }
        chatLines.erase(chatLines.begin());
    }
    WobbleChat();
    GameObject* panel = ChatPanel(*this);
    if (panel && panel->activeSelf()) {
        ScrollToNewest(*this);
    } else if (GameObject* mark = unreadMsg.get()) {
        mark->SetActive(true);
    }
}

void MPUIManager::WobbleChat() {
    if (Animator* a = chatBoxAnim.get()) a->SetTrigger("ShowChat");
}

void MPUIManager::ShowChat() {
    GameObject* panel = ChatPanel(*this);
    if (!panel) return;
    const bool show = !panel->activeSelf();
    panel->SetActive(show);
    if (!show) return;
    // The unread mark is the chat button's child 0; it goes however the panel was opened.
    if (GameObject* mark = unreadMsg.get()) mark->SetActive(false);
    ScrollToNewest(*this);
}
