/*
 * Fixes the main camera at a pose read from text. Parse turns the text into a pose or an error;
 * Start then halts the scene streamer's repeat, loads sub-scenes near the pose and places the
 * camera, and each LateUpdate places it again. `pose` must be filled before Start, which reads it
 * for both jobs.
 */
#include "content/world/PosedCamera.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "director/MySceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"

std::optional<CameraPose> PosedCamera::Parse(std::string_view text, std::string& error) {
    std::vector<float> values;
    std::size_t start = 0;
    while (start <= text.size()) {
        // The loop also runs with `start` at the end of the text, so "1,2,3,4,5," yields an empty
        // sixth part and is refused.
        const std::size_t comma = text.find(',', start);
        const std::string part(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        char* end = nullptr;
        const float v = std::strtof(part.c_str(), &end);
        // `end` must reach the end of the part, so "3m" fails; "inf" and "nan" parse but are not
        // finite.
        if (part.empty() || end != part.c_str() + part.size() || !std::isfinite(v)) {
            error = "camera pose needs five numbers x,y,z,pitch,yaw, not \"" + std::string(text) + "\"";
            return std::nullopt;
        }
        values.push_back(v);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (values.size() != 5) {
        error = "camera pose needs five numbers x,y,z,pitch,yaw, not \"" + std::string(text) + "\"";
        return std::nullopt;
    }
    return CameraPose{{values[0], values[1], values[2]}, values[3], values[4]};
}

void PosedCamera::Start() {
    StreamAroundThePose();
    Apply();
}

void PosedCamera::StreamAroundThePose() const {
    // The streamer has started (it was built first) and listed what it asked for around the
    // player; the pose's sub-scenes join that list, so none is asked for twice.
    MySceneManager* streamer = Object::FindObjectOfType<MySceneManager>();
    if (!streamer) return;
    streamer->CancelInvoke("ManageScenes");
    for (int i = 0; i < static_cast<int>(streamer->distance.size()) && i < static_cast<int>(streamer->sceneNames.size());
         ++i) {
        const Transform* centre =
            i < static_cast<int>(streamer->scenePositions.size()) ? streamer->scenePositions[i].get() : nullptr;
        if (!centre) continue;
        const Vector3 c = centre->position();
        // The centre is given the pose's height, so only ground distance counts: a camera 80 m
        // above a centre is at distance 0.
        const float d = Vector3::Distance(pose.position, Vector3(c.x, pose.position.y, c.z));
        auto& listed = streamer->loadedScenes;
        if (d >= static_cast<float>(streamer->distance[i]) || std::find(listed.begin(), listed.end(), i) != listed.end()) {
            continue;
        }
        // Listed even when already loaded, to keep the streamer's record complete.
        listed.push_back(i);
        if (!SceneManager::GetSceneByName(streamer->sceneNames[i]).isLoaded()) {
            SceneManager::LoadScene(streamer->sceneNames[i], LoadSceneMode::Additive);
        }
    }
}

void PosedCamera::Apply() const {
    // Looked up on each call, so a change of main camera is followed.
    Camera* cam = Camera::main();
    if (!cam) return;
    cam->transform()->SetPositionAndRotation(pose.position, Quaternion::Euler(pose.pitch, pose.yaw, 0));
}
