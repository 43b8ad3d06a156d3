#include "content/Content.h"

#include "engine/core/SceneManager.h"

namespace Content {

void Boot() {
    SceneManager::RegisterScene(0, "Boot", [] {});
    SceneManager::LoadScene(0);
}

}  // namespace Content
