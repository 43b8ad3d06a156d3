#include "interface/MenuUI.h"

// Placeholder bodies; the menu's behaviour is being written.

void MenuUI::Declare(Declarations<MenuUI>&) {}
void MenuUI::OpenCharSelectionMenu() {}
void MenuUI::Play(int) {}
void MenuUI::Exit() {}
void MenuUI::ShowSettings(bool) {}
void MenuUI::SetShadows() {}
void MenuUI::SetSounds() {}
void MenuUI::SetGyro() {}
void MenuUI::SetBlood() {}
void MenuUI::SetFPS() {}
void MenuUI::SetSlowMoKills() {}
void MenuUI::ApplyShadows(bool) {}
void MenuUI::ApplySounds(bool) {}
void MenuUI::ApplyGyro(bool) {}
void MenuUI::ApplyBlood(bool) {}
void MenuUI::ApplyFPS(bool) {}
void MenuUI::ApplySlowMoKills(bool) {}
void MenuUI::ApplySensitivity(float) {}
void MenuUI::SetQuality(int) {}
void MenuUI::ApplyResolution(int) {}
void MenuUI::LoadSettings() {}
Vector2 MenuUI::ResolutionFor(int, Vector2) { return {}; }
float MenuUI::DrawDistanceFor(int) { return 0.f; }
float MenuUI::HighlightXFor(int) { return 0.f; }
void MenuUI::Click_ShowConsent() {}
void MenuUI::Click_GiveConsent(bool) {}
void MenuUI::OpenTwitter() {}
void MenuUI::OpenYT() {}
void MenuUI::OpenInstagram() {}
void MenuUI::OpenDiscord() {}
void MenuUI::OpenPrivacy() {}
void MenuUI::OpenPlayStore() {}
void MenuUI::ConnectToLumo() {}
void MenuUI::ShowConnectionProgress() {}
void MenuUI::AnimateConnectingText() {}
void MenuUI::FailedToConnect() {}
void MenuUI::HideConnectionWindow() {}
void MenuUI::ShakeCam() {}
void MenuUI::Awake() {}
void MenuUI::Start() {}
void MenuUI::Update() {}
