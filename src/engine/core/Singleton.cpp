/*
 * Settles what happens when a singleton wakes while another of its type is alive. The template's
 * BeforeAwake passes in both instances, a warning names the type and the two objects, and under
 * KeepFirst the newcomer is destroyed here. The published slot is left to the caller.
 */
#include "engine/core/Singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {

std::string ReadableName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle hands back a malloc'd buffer, hence free as the deleter; if it fails, the
    // mangled name is returned.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

namespace singleton_detail {

void HandleSecond(const std::type_info& type, const Component& first, Component& newcomer,
                  SingletonPolicy policy) {
    const std::string what = ReadableName(type);
    if (policy == SingletonPolicy::Replace) {
        Debug::LogWarningF("a second ", what, " woke on '", newcomer.name(), "' while the one on '",
                           first.name(), "' is alive; the new one takes over");
        return;
    }
    Debug::LogWarningF("a second ", what, " woke on '", newcomer.name(), "' while the one on '",
                       first.name(), "' is alive; the new one is destroyed");
    // Taking the newcomer's object down must not take the first one with it.
    if (first.transform()->IsChildOf(newcomer.transform())) {
        // IsChildOf also counts the transform itself, so two on one object end here and only the
        // newcomer component goes.
        Object::DestroyImmediate(&newcomer);
    } else {
        Object::DestroyImmediate(newcomer.gameObject());
    }
}

}  // namespace singleton_detail
