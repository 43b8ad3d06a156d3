/*
 * Holds RGBA pixels in memory with the bottom row first, and converts them to and from PNG and
 * JPEG through the stb libraries, whose implementations are compiled here. Image files run the
 * other way up, so LoadImage and TopDownRgba flip the rows, while WriteImageFile takes rows that
 * are already top-down. The pixel setters change memory only and need an Apply or ApplyRows
 * afterwards to raise the version. LoadImage, Reinitialize and assignment replace the whole image
 * and call Apply themselves.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cctype>
#include <fstream>
#include <iterator>

#include "engine/app/Debug.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

// Atomic, so textures created on different threads still get distinct ids.
std::atomic<std::uint64_t> gNextTextureId{1};

// Images bigger than this are refused rather than decoded (a hostile file could ask for
// gigabytes).
constexpr int kMaxSide = 8192;

// Callback for stb_image_write, with the output vector as its context. It appends because the
// encoder may deliver one image in several pieces.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* p = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

std::string LowerExtension(const std::string& path) {
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos) return {};
    std::string ext = path.substr(dot + 1);
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for non-ASCII bytes.
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

}  // namespace

// Members are initialised in the order they are declared, so pixels_ is sized from the already
// clamped width_ and height_. Keep them declared before it.
Texture2D::Texture2D(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * height_, Color32(255, 255, 255, 255)),
      id_(gNextTextureId.fetch_add(1)) {}

// The version and the applied rows are not copied; they start from their defaults, as the new id
// makes this a separate texture.
Texture2D::Texture2D(const Texture2D& other)
    : name(other.name),
      filterMode(other.filterMode),
      wrapMode(other.wrapMode),
      width_(other.width_),
      height_(other.height_),
      pixels_(other.pixels_),
      id_(gNextTextureId.fetch_add(1)) {}

Texture2D& Texture2D::operator=(const Texture2D& other) {
    if (this == &other) return *this;
    name = other.name;
    filterMode = other.filterMode;
    wrapMode = other.wrapMode;
    width_ = other.width_;
    height_ = other.height_;
    pixels_ = other.pixels_;
    // The id stays the same here, unlike in the copy constructor, so only the raised version tells
    // that the content changed.
    Apply();
    return *this;
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogErrorF("Texture2D: cannot open ", path);
        return nullptr;
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    auto tex = Decode(bytes);
    if (tex) tex->name = path;
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::Decode(std::span<const std::uint8_t> bytes) {
    // The 1 x 1 size is only a start; LoadImage resizes the texture to the image.
    auto tex = std::make_shared<Texture2D>(1, 1);
    if (!tex->LoadImage(bytes)) return nullptr;
    return tex;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes) {
    // stb takes the length as an int, hence the upper limit.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        Debug::LogError("Texture2D: no image data");
        return false;
    }
    int w = 0, h = 0, comp = 0;
    // This reads the dimensions from the header, so the size limit is applied before memory for
    // the pixels is allocated.
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp) ||
        w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
        Debug::LogError("Texture2D: not a readable PNG or JPEG image");
        return false;
    }
    // The final 4 asks for RGBA whatever the file holds, so the loop below can step four bytes per
    // pixel; comp still receives the file's own channel count. The buffer is stb's and has to go
    // back through stbi_image_free. Members are changed only after this succeeds, which keeps the
    // old image on failure.
    unsigned char* data =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp, 4);
    if (!data) {
        Debug::LogErrorF("Texture2D: image could not be decoded: ", stbi_failure_reason());
        return false;
    }
    width_ = w;
    height_ = h;
    pixels_.resize(static_cast<std::size_t>(w) * h);
    // Files store the top row first; our pixel rows start at the bottom.
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = data + static_cast<std::size_t>(h - 1 - y) * w * 4;
        for (int x = 0; x < w; ++x) {
            pixels_[static_cast<std::size_t>(y) * w + x] =
                Color32(row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]);
        }
    }
    stbi_image_free(data);
    // Has to follow the new height_, since Apply marks that many rows.
    Apply();
    return true;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

Color Texture2D::GetPixel(int x, int y) const { return Color(GetPixel32(x, y)); }

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    auto wrap = [this](int i, int n) {
        if (wrapMode == TextureWrapMode::Clamp) return std::clamp(i, 0, n - 1);
        // C++ remainders keep the sign of the dividend, so n is added once more: for i = -1 and n
        // = 4, -1 + 4 = 3, the last pixel.
        return ((i % n) + n) % n;
    };
    // Pixel centres lie at half positions. In a texture 4 wide, u = 0 gives fx = -0.5, so x0 = -1
    // and tx = 0.5: Repeat blends pixels 3 and 0 equally, Clamp uses pixel 0 twice.
    const float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - x0, ty = fy - y0;
    // Wrapping comes before GetPixel, whose own clamping would otherwise turn Repeat into Clamp at
    // the borders.
    auto at = [&](int x, int y) { return GetPixel(wrap(x, width_), wrap(y, height_)); };
    const Color bottom = Color::LerpUnclamped(at(x0, y0), at(x0 + 1, y0), tx);
    const Color top = Color::LerpUnclamped(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
    return Color::LerpUnclamped(bottom, top, ty);
}

void Texture2D::SetPixels32(std::span<const Color32> pixels) {
    if (pixels.size() != pixels_.size()) {
        Debug::LogErrorF("Texture2D ", name, ": ", pixels.size(), " pixels for a ", width_, " x ",
                         height_, " texture");
        return;
    }
    std::copy(pixels.begin(), pixels.end(), pixels_.begin());
}

void Texture2D::SetPixels32(int x, int y, int width, int height, std::span<const Color32> pixels) {
    if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > width_ || y + height > height_ ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        Debug::LogErrorF("Texture2D ", name, ": a ", width, " x ", height, " block of ",
                         pixels.size(), " pixels at ", x, ", ", y, " does not fit a ", width_,
                         " x ", height_, " texture");
        return;
    }
    for (int row = 0; row < height; ++row) {
        // Source rows are packed `width` apart, destination rows `width_` apart. For a block at
        // (3, 1) in an image 8 wide, source row 1 starts at pixel (1 + 1) * 8 + 3 = 19.
        const auto from = pixels.begin() + static_cast<std::ptrdiff_t>(row) * width;
        std::copy(from, from + width,
                  pixels_.begin() + static_cast<std::ptrdiff_t>(y + row) * width_ + x);
    }
}

void Texture2D::ApplyRows(int first, int count) {
    // Each call raises the version by exactly one and replaces the marked rows rather than adding
    // to them. A reader more than one version behind therefore can't rely on the range alone.
    ++version_;
    first = std::clamp(first, 0, height_);
    // With 8 rows, first = 6 and count = 5 become rows 6 and 7, a count of 2.
    appliedRows_ = {first, std::clamp(count, 0, height_ - first)};
}

void Texture2D::SetPixels(std::span<const Color> pixels) {
    if (pixels.size() != pixels_.size()) {
        Debug::LogErrorF("Texture2D ", name, ": ", pixels.size(), " pixels for a ", width_, " x ",
                         height_, " texture");
        return;
    }
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels_[i] = pixels[i];
}

void Texture2D::Reinitialize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    pixels_.assign(static_cast<std::size_t>(width_) * height_, Color32(255, 255, 255, 255));
    Apply();
}

namespace {
// Our rows run bottom-up; image files run top-down.
std::vector<std::uint8_t> TopDownRgba(const std::vector<Color32>& pixels, int w, int h) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // In an image 3 high, output row 0 takes pixel row 2, the top one.
            const Color32 c = pixels[static_cast<std::size_t>(h - 1 - y) * w + x];
            std::uint8_t* p = &out[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return out;
}
}  // namespace

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    const auto rgba = TopDownRgba(pixels_, width_, height_);
    std::vector<std::uint8_t> out;
    // The last argument is the distance between rows in bytes, four per pixel with no padding.
    stbi_write_png_to_func(&AppendBytes, &out, width_, height_, 4, rgba.data(), width_ * 4);
    return out;
}

std::vector<std::uint8_t> Texture2D::EncodeToJPG(int quality) const {
    const auto rgba = TopDownRgba(pixels_, width_, height_);
    std::vector<std::uint8_t> out;
    // JPEG has no alpha channel, so transparency is lost here.
    stbi_write_jpg_to_func(&AppendBytes, &out, width_, height_, 4, rgba.data(),
                           std::clamp(quality, 1, 100));
    return out;
}

bool Texture2D::WriteImageFile(const std::string& path, int width, int height,
                               std::span<const std::uint8_t> rgbaTopDown) {
    if (width < 1 || height < 1 ||
        rgbaTopDown.size() != static_cast<std::size_t>(width) * height * 4) {
        Debug::LogErrorF("image ", path, ": no pixels to write");
        return false;
    }
    const std::string ext = LowerExtension(path);
    // Encoding goes to memory first, so an unknown extension is refused before any file is
    // created.
    std::vector<std::uint8_t> bytes;
    if (ext == "png") {
        stbi_write_png_to_func(&AppendBytes, &bytes, width, height, 4, rgbaTopDown.data(), width * 4);
    } else if (ext == "jpg" || ext == "jpeg") {
        stbi_write_jpg_to_func(&AppendBytes, &bytes, width, height, 4, rgbaTopDown.data(), 90);
    } else {
        Debug::LogErrorF("image ", path, ": unknown kind (use .png, .jpg or .jpeg)");
        return false;
    }
    // Written next to the target and renamed, so a reader never sees half a file.
    const std::string temp = path + ".part";
    {
        // The inner block closes the stream before the rename below. The temporary name only adds
        // a suffix to the path, which keeps both files in one directory.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(reinterpret_cast<const char*>(bytes.data()),
                               static_cast<std::streamsize>(bytes.size()))) {
            Debug::LogErrorF("image ", path, ": cannot write");
            return false;
        }
    }
    // A nonzero result means the rename failed; the temporary file is then removed rather than
    // left beside the target.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        Debug::LogErrorF("image ", path, ": cannot write");
        return false;
    }
    return true;
}
