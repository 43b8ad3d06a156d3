/*
 * Runs short scripts through ScriptedInput and checks what they do to widgets found by name. SetUp
 * registers the commands and builds a button and an input field whose listeners record into
 * presses and ended. Each test loads a script and steps frames: the number opening a line is the
 * frame it runs in, counted from the load, unless a wait holds it back.
 */
#include "engine/ui/UiScriptCommands.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "support/EngineFixture.h"

namespace {

class UiScript : public EngineFixture {
protected:
    void SetUp() override {
        UiScriptCommands::Register();
        SceneManager::RegisterScene(77, "ScriptLobby", [] {});
        canvas = DefaultControls::CreateCanvas("Canvas", {1280.f, 720.f});
        play = DefaultControls::CreateButton(canvas, "Play", "PLAY");
        play->onClick.AddListener([this] { ++presses; });
        field = DefaultControls::CreateInputField(canvas, "Room Code", "");
        field->onEndEdit.AddListener([this](const std::string& t) { ended = t; });
    }
    GameObject* canvas = nullptr;
    Button* play = nullptr;
    InputField* field = nullptr;
    int presses = 0;
    std::string ended;
};

TEST_F(UiScript, pressAndTypeReachTheNamedWidgetsInTheirFrames) {
    ScriptedInput::LoadText(
        "2 type \"Room Code\" abcdef\n"
        "3 press Play\n");
    Step();
    // After one step the line for frame 2 has not run. The second step both fills the field and
    // ends the edit, with no submit in the script.
    EXPECT_EQ(field->text(), "");
    Step();
    EXPECT_EQ(field->text(), "abcdef");
    EXPECT_EQ(ended, "abcdef");
    EXPECT_EQ(presses, 0);
    Step();
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(UiScript, pressFlipsASwitchOnceALineAndLeavesALockedOneAlone) {
    Toggle* blood = DefaultControls::CreateToggle(canvas, "Blood", "BLOOD");
    // Set before the listener is added, so changes counts only the scripted flips: off, then on,
    // then none once locked.
    blood->SetIsOn(true);
    int changes = 0;
    blood->onValueChanged.AddListener([&](bool) { ++changes; });
    ScriptedInput::LoadText("1 press Blood\n2 press Blood\n3 press Blood\n");
    Step();
    EXPECT_FALSE(blood->isOn());
    Step();
    EXPECT_TRUE(blood->isOn());
    blood->interactable = false;
    Step();
    EXPECT_TRUE(blood->isOn());
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(errors.empty());
}

TEST_F(UiScript, aNameNoActiveWidgetHasIsOneErrorWhenItsLineRuns) {
    play->gameObject()->SetActive(false);
    ScriptedInput::LoadText("1 press Play\n2 press Nowhere\n3 type Play hello\n");
    Step(3);
    EXPECT_EQ(presses, 0);
    // One error a line: Play is inactive both times and Nowhere was never made.
    EXPECT_EQ(errors.size(), 3u);
}

TEST_F(UiScript, aWaitForASceneHoldsThePressUntilTheSceneIsActive) {
    ScriptedInput::LoadText("1 wait scene ScriptLobby\n2 press Play\n");
    Step(4);
    EXPECT_EQ(presses, 0);
    // Keeps Play alive through the scene load, so the held press still finds it.
    Object::DontDestroyOnLoad(canvas);
    SceneManager::LoadScene(77);
    Step(3);
    EXPECT_EQ(presses, 1);
}

}  // namespace
