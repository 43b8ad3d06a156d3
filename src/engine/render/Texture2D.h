#pragma once

// A readable RGBA image: made from pixels in code or loaded from a PNG or JPEG file, read
// and written pixel by pixel, and encoded back to PNG or JPEG. Pixel (0, 0) is the
// bottom-left corner, as texture coordinates (0, 0) are. Changes reach the GPU copy after
// Apply() (the renderer compares `version()`).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture2D {
public:
    // A width x height texture filled with opaque white; sizes below 1 become 1.
    Texture2D(int width, int height);
    // A copy is a new texture with its own id (the renderer keeps GPU copies by id).
    Texture2D(const Texture2D& other);
    Texture2D& operator=(const Texture2D& other);

    // Null (and a logged error) when the file is missing or not a readable PNG or JPEG.
    static std::shared_ptr<Texture2D> Load(const std::string& path);
    // The same from encoded bytes in memory.
    static std::shared_ptr<Texture2D> Decode(std::span<const std::uint8_t> bytes);

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    int width() const { return width_; }
    int height() const { return height_; }

    // Coordinates outside the image are clamped to the edge.
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    void SetPixel(int x, int y, Color c);  // outside the image: ignored
    // Bilinear sample at texture coordinates u, v in 0..1 (wrapped or clamped by wrapMode).
    Color GetPixelBilinear(float u, float v) const;
    // Row by row from the bottom; a wrong count is logged and ignored.
    void SetPixels32(std::span<const Color32> pixels);
    void SetPixels(std::span<const Color> pixels);
    const std::vector<Color32>& GetPixels32() const { return pixels_; }
    // Writes a block of width x height pixels, row by row from the bottom, with its
    // bottom-left corner at x, y; a block not inside the image or a wrong count is logged
    // and ignored.
    void SetPixels32(int x, int y, int width, int height, std::span<const Color32> pixels);
    // Changes the size and clears to white.
    void Reinitialize(int width, int height);
    // Loads encoded PNG/JPEG bytes into this texture (size follows the image); false and an
    // error on bad data, leaving the texture as it was.
    bool LoadImage(std::span<const std::uint8_t> bytes);
    // Marks pixel changes for upload: every row, or only `count` rows from row `first` (the
    // renderer then sends just those when it holds the version before this one).
    void Apply() { ApplyRows(0, height_); }
    void ApplyRows(int first, int count);
    struct Rows {
        int first = 0;
        int count = 0;
    };
    // The rows the last Apply marked.
    Rows appliedRows() const { return appliedRows_; }

    std::vector<std::uint8_t> EncodeToPNG() const;
    // quality 1..100.
    std::vector<std::uint8_t> EncodeToJPG(int quality = 75) const;

    std::uint64_t version() const { return version_; }
    std::uint64_t id() const { return id_; }

    // Writes raw RGBA rows (top row first, as screens are read) to a PNG or JPEG by the
    // file's extension (.png, .jpg, .jpeg); false and an error otherwise.
    static bool WriteImageFile(const std::string& path, int width, int height,
                               std::span<const std::uint8_t> rgbaTopDown);

private:
    int width_;
    int height_;
    std::vector<Color32> pixels_;
    std::uint64_t version_ = 1;
    Rows appliedRows_;
    std::uint64_t id_;
};
