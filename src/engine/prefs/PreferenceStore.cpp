/*
 * Keeps the preferences in memory, loads them at construction and writes them back as one whole
 * file. Set and the deletes end in Changed, which starts the delay that EndFrame watches; pause,
 * quit and destruction save pending changes without waiting for it. bytes_ follows the encoded
 * size of values_, so Set can test the cap without encoding. A damaged file that cannot be moved
 * aside clears writable_, and nothing is written from then on.
 */
#include "engine/prefs/PreferenceStore.h"

#include <chrono>
#include <system_error>

#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/serial/DataFile.h"

namespace {
double MonotonicSeconds() {
    using namespace std::chrono;
    // A steady clock, so changing the system time neither triggers nor holds back the delayed
    // save.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

template <class T>
const T* Lookup(const PreferenceFile::Values& values, std::string_view key) {
    const auto it = values.find(key);
    // get_if gives null for another type, so a missing key and a wrong type look the same to the
    // getters.
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}
}  // namespace

PreferenceStore::PreferenceStore() : clock_(MonotonicSeconds) {
    path_ = DataFile::Path(kFileName);
    Load();
    // The callbacks capture this, so their tokens are kept for the destructor to unhook them.
    pauseToken_ = Application::pauseChanged().Add([this](bool paused) {
        if (paused) SaveIfChanged();
    });
    quitToken_ = Application::quitting().Add([this] { SaveIfChanged(); });
}

PreferenceStore::~PreferenceStore() {
    // The engine context is still current while its services are destroyed.
    Application::pauseChanged().Remove(pauseToken_);
    Application::quitting().Remove(quitToken_);
    SaveIfChanged();
}

void PreferenceStore::Load() {
    if (path_.empty()) return;
    // Saves cut short by a kill leave their temporaries here; nothing else will remove them.
    DataFile::RemoveStaleTemporaries(path_.parent_path());
    auto loaded = DataFile::Load(path_, DataFile::kMaxBytes);
    if (loaded.status == DataFile::Loaded::Status::Missing) return;  // first run: nothing stored yet
    // A file that exists but fails to load takes the same path as one that fails to decode, with
    // the load's reason as the error.
    auto decoded = loaded ? PreferenceFile::Decode(loaded.bytes)
                          : PreferenceFile::Decoded{std::nullopt, "it " + loaded.why};
    if (decoded.values) {
        values_ = std::move(*decoded.values);
        for (const auto& [key, value] : values_) bytes_ += PreferenceFile::EntryBytes(key, value);
        return;
    }
    // Keep the damaged file for whoever wants to look at it; never write over it.
    const auto aside = DataFile::SetAside(path_);
    // Once the old file is moved, path_ is free and later saves work as usual.
    if (aside) {
        Debug::LogErrorF("preferences file ", path_.string(), " is damaged (", decoded.error,
                         "); moved to ", aside->string(), ", starting with no preferences");
    } else {
        writable_ = false;
        Debug::LogErrorF("preferences file ", path_.string(), " is damaged (", decoded.error,
                         ") and cannot be moved aside; preferences will not be saved");
    }
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const auto* v = Lookup<std::int32_t>(values_, key);
    return v ? *v : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto* v = Lookup<float>(values_, key);
    return v ? *v : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto* v = Lookup<std::string>(values_, key);
    return v ? *v : std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Set(key, std::int32_t(value));
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

void PreferenceStore::Set(std::string_view key, PreferenceFile::Value value) {
    const auto it = values_.find(key);
    // Variants of different types are unequal, so replacing int 1 with float 1 still counts as a
    // change.
    if (it != values_.end() && it->second == value) return;  // unchanged: nothing to save
    const std::size_t before = it == values_.end() ? 0 : PreferenceFile::EntryBytes(key, it->second);
    const std::size_t after = PreferenceFile::EntryBytes(key, value);
    // Only growth is tested, so an entry can still shrink or keep its size in a store past the
    // cap. With bytes_ at 100, replacing a 16-byte entry by one of 20 tests 104.
    if (after > before && bytes_ - before + after > kMaxStoreBytes) {
        Debug::LogErrorF("preference ", key.substr(0, 64), " not set: the preferences would grow to ",
                         bytes_ - before + after, " bytes, past the cap of ", kMaxStoreBytes,
                         "; it keeps its previous value");
        return;
    }
    bytes_ = bytes_ - before + after;
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    Changed();
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.contains(key);
}

void PreferenceStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    // Must come before the erase, which invalidates the iterator whose key and value are measured
    // here.
    bytes_ -= PreferenceFile::EntryBytes(it->first, it->second);
    values_.erase(it);
    Changed();
}

void PreferenceStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    bytes_ = PreferenceFile::FixedBytes();
    Changed();
}

void PreferenceStore::Changed() {
    // Only the first unsaved change sets the time, so a steady stream of changes cannot keep
    // putting the save off.
    if (!dirty_) dirtySince_ = clock_();
    dirty_ = true;
}

bool PreferenceStore::Save() {
    if (!writable_) {
        Debug::LogErrorF("preferences not saved: ", path_.string(), " is damaged and kept");
        return false;
    }
    const std::vector<std::uint8_t> bytes = PreferenceFile::Encode(values_);
    if (bytes.size() > DataFile::kMaxBytes) {
        // The next start would refuse this file and lose every preference; keep the old one.
        Debug::LogErrorF("preferences not saved: ", bytes.size(), " bytes is over the ",
                         DataFile::kMaxBytes, " a start reads; ", path_.string(), " is kept");
        // Stops EndFrame from encoding and logging again each frame; the next change marks the
        // store dirty and leads to another try.
        dirty_ = false;
        return false;
    }
    if (!DataFile::Write(path_, bytes)) {
        dirtySince_ = clock_();  // try again after the delay, not every frame
        // Save may be called with nothing pending, so the flag is set here to have the failed
        // write retried.
        dirty_ = true;
        return false;
    }
    dirty_ = false;
    return true;
}

void PreferenceStore::SaveIfChanged() {
    // Testing writable_ here keeps automatic saves from logging Save's error over and over.
    if (dirty_ && writable_) Save();
}

void PreferenceStore::EndFrame() {
    // dirty_ is tested first, so a frame with nothing to save does not read the clock.
    if (dirty_ && clock_() - dirtySince_ >= kAutoSaveDelay) SaveIfChanged();
}
