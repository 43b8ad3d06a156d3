/*
 * Forwards each static call to the PreferenceStore of the current engine and holds no values
 * itself, so type checks, the size cap and the timing of saves are all decided by the store.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"

namespace {
PreferenceStore& Store() {
    // Fetched on each call and not kept in a static, so calls follow whichever engine is current.
    return Engine::Get().Service<PreferenceStore>();
}
}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}
// False means the file was not written; the values still read back from memory.
bool PlayerPrefs::Save() {
    return Store().Save();
}
