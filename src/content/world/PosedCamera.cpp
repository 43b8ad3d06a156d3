#include "content/world/PosedCamera.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"

std::optional<CameraPose> PosedCamera::Parse(std::string_view text, std::string& error) {
    std::vector<float> values;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string part(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        char* end = nullptr;
        const float v = std::strtof(part.c_str(), &end);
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

void PosedCamera::Apply() const {
    Camera* cam = Camera::main();
    if (!cam) return;
    cam->transform()->SetPositionAndRotation(pose.position, Quaternion::Euler(pose.pitch, pose.yaw, 0));
}
