/*
 * Keeps a grid of heights and an interleaved map of layer weights over one rectangle, and answers
 * point queries against both. A setter that logs an error returns before changing anything, so the
 * arrays always match the counts the readers index with. Layers must be set before weights,
 * because the expected number of weights depends on them. Point queries turn local metres into
 * grid or texel indices through the current size, and positions outside the rectangle fall back to
 * its edge.
 */
#include "engine/render/TerrainData.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Debug.h"
#include "engine/math/Mathf.h"

void TerrainData::SetSize(Vector2 s) {
    // Written as negated comparisons so that NaN is refused along with zero and negatives; the
    // size is a divisor in TexelAt and WeightsAt.
    if (!(s.x > 0.f) || !(s.y > 0.f)) {
        Debug::LogErrorF("TerrainData: size ", s.x, " x ", s.y, " refused; it stays ", size_.x, " x ", size_.y);
        return;
    }
    size_ = s;
}

bool TerrainData::SetHeights(int countX, int countZ, std::vector<float> heights) {
    // The count tests run first, so a negative count never reaches the unsigned product. cellSize
    // divides by count minus one, which is why one sample is too few.
    if (countX < 2 || countZ < 2 ||
        heights.size() != static_cast<std::size_t>(countX) * static_cast<std::size_t>(countZ)) {
        Debug::LogErrorF("TerrainData: ", heights.size(), " heights for a ", countX, " x ", countZ,
                         " grid; the old heights are kept");
        return false;
    }
    countX_ = countX;
    countZ_ = countZ;
    heights_ = std::move(heights);
    return true;
}

float TerrainData::GetHeight(int x, int z) const {
    x = std::clamp(x, 0, countX_ - 1);
    z = std::clamp(z, 0, countZ_ - 1);
    return heights_[static_cast<std::size_t>(z) * countX_ + x];
}

Vector2 TerrainData::cellSize() const {
    return {size_.x / static_cast<float>(countX_ - 1), size_.y / static_cast<float>(countZ_ - 1)};
}

float TerrainData::SampleHeight(float x, float z) const {
    const Vector2 cell = cellSize();
    const float gx = std::clamp(x / cell.x, 0.f, static_cast<float>(countX_ - 1));
    const float gz = std::clamp(z / cell.y, 0.f, static_cast<float>(countZ_ - 1));
    // On the far edge gx equals countX_ - 1, where no cell begins; the last cell is used instead,
    // with fx = 1.
    const int i = std::min(static_cast<int>(gx), countX_ - 2);
    const int j = std::min(static_cast<int>(gz), countZ_ - 2);
    const float fx = gx - i, fz = gz - j;
    // With h00 = 0, h10 = 10, h11 = 30, fx = 0.75 and fz = 0.25, the first triangle applies: 0 +
    // 10 * 0.75 + 20 * 0.25 = 12.5.
    const float h00 = GetHeight(i, j), h10 = GetHeight(i + 1, j);
    const float h01 = GetHeight(i, j + 1), h11 = GetHeight(i + 1, j + 1);
    // The diagonal runs from (i, j) to (i + 1, j + 1).
    if (fx >= fz) return h00 + (h10 - h00) * fx + (h11 - h10) * fz;
    return h00 + (h01 - h00) * fz + (h11 - h01) * fx;
}

void TerrainData::SetLayers(std::vector<TerrainLayer> layers) {
    layers_ = std::move(layers);
    // Another layer count would shift every weight's index, so the map is dropped. With an equal
    // count it stays, and the weights apply to the new layers by position.
    if (weights_.size() != static_cast<std::size_t>(mapW_) * mapH_ * layers_.size()) {
        mapW_ = mapH_ = 0;
        weights_.clear();
    }
}

bool TerrainData::SetAlphamaps(int width, int height, std::vector<float> weights) {
    const std::size_t want = static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0) * layers_.size();
    if (width < 1 || height < 1 || layers_.empty() || weights.size() != want) {
        Debug::LogErrorF("TerrainData: ", weights.size(), " weights for a ", width, " x ", height, " map of ",
                         layers_.size(), " layers; the map is left as it was");
        return false;
    }
    mapW_ = width;
    mapH_ = height;
    weights_ = std::move(weights);
    return true;
}

float TerrainData::GetAlphamap(int x, int z, int layer) const {
    if (x < 0 || z < 0 || x >= mapW_ || z >= mapH_ || layer < 0 || layer >= layerCount()) return 0.f;
    // With 2 layers and a map 100 wide, layer 1 of texel (3, 1) is at (100 + 3) * 2 + 1 = 207.
    return weights_[(static_cast<std::size_t>(z) * mapW_ + x) * layers_.size() + layer];
}

void TerrainData::TexelAt(float x, float z, int& texelX, int& texelZ) const {
    const float u = Mathf::Clamp01(x / size_.x), v = Mathf::Clamp01(z / size_.y);
    // At the far edge u is 1 and would give mapW_, one past the last texel. The inner max keeps
    // the upper bound at 0 when there is no map.
    texelX = std::clamp(static_cast<int>(std::floor(u * mapW_)), 0, std::max(mapW_ - 1, 0));
    texelZ = std::clamp(static_cast<int>(std::floor(v * mapH_)), 0, std::max(mapH_ - 1, 0));
}

int TerrainData::DominantLayer(int texelX, int texelZ) const {
    if (layers_.empty()) return -1;
    int best = 0;
    float bestWeight = 0.f;
    for (int l = 0; l < layerCount(); ++l) {
        const float w = GetAlphamap(texelX, texelZ, l);
        if (w > bestWeight) {
            best = l;
            bestWeight = w;
        }
    }
    return best;
}

int TerrainData::DominantLayerAt(float x, float z) const {
    int tx = 0, tz = 0;
    TexelAt(x, z, tx, tz);
    return DominantLayer(tx, tz);
}

void TerrainData::WeightsAt(float x, float z, std::vector<float>& out) const {
    const int layers = layerCount();
    out.assign(static_cast<std::size_t>(layers), 0.f);
    if (layers == 0) return;
    // Without a map the first layer covers everything, which agrees with DominantLayer returning
    // 0.
    if (mapW_ == 0) {
        out[0] = 1.f;
        return;
    }
    // Texel centres sit half a texel in from the edges.
    const float gx = std::clamp(x / size_.x * mapW_ - 0.5f, 0.f, static_cast<float>(mapW_ - 1));
    const float gz = std::clamp(z / size_.y * mapH_ - 0.5f, 0.f, static_cast<float>(mapH_ - 1));
    // With 5 m texels, x = 12 gives 2.4 - 0.5 = 1.9: texels 1 and 2 are blended, with 0.9 of the
    // weight on texel 2.
    const int i = static_cast<int>(gx), j = static_cast<int>(gz);
    const int i1 = std::min(i + 1, mapW_ - 1), j1 = std::min(j + 1, mapH_ - 1);
    const float fx = gx - i, fz = gz - j;
    for (int l = 0; l < layers; ++l) {
        const float a = Mathf::LerpUnclamped(GetAlphamap(i, j, l), GetAlphamap(i1, j, l), fx);
        const float b = Mathf::LerpUnclamped(GetAlphamap(i, j1, l), GetAlphamap(i1, j1, l), fx);
        out[static_cast<std::size_t>(l)] = Mathf::LerpUnclamped(a, b, fz);
    }
}
