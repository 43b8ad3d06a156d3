#include "services/ShareImage.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "services/ShareIntent.h"

namespace {

constexpr int kViewerStartSize = 50;  // the viewer's texture before the photo gives it a size

// Writes beside the target and renames over it, so a viewer never reads half a photo.
bool WriteAll(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path part = path.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    if (ec) std::filesystem::remove(part, ec);
    return !ec;
}

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

void ShareImage::Declare(Declarations<ShareImage>& d) {
    d.Method("CaptureScreenShot", &ShareImage::CaptureScreenShot);
    d.Method("ShowScreenShot", &ShareImage::ShowScreenShot);
    d.Method("ShareScreenShot", &ShareImage::ShareScreenShot);
    d.Method("ShareString", &ShareImage::ShareString);
    d.Method("TakeScreenshot", &ShareImage::TakeScreenshot);
}

// Switching the object off ends a capture under way; the next tap must still take a photo.
void ShareImage::OnDisable() { isProcessing = false; }

void ShareImage::CaptureScreenShot() {
    if (isProcessing) return;
    StartCoroutine(&ShareImage::TakeScreenshot);
}

Sequence ShareImage::TakeScreenshot() {
    isProcessing = true;
    co_await WaitForEndOfFrame();
    if (WritePhoto()) {
        Invoke(&ShareImage::ShowScreenShot, kPreviewDelay);
        ShareRequest share;
        share.action = "send";
        share.stream = url;
        share.text = shareText + gameLink;
        share.subject = subject;
        share.type = "image/jpeg";
        intent = std::move(share);
    }
    isProcessing = false;
}

bool ShareImage::WritePhoto() {
    const std::filesystem::path path = Application::persistentDataPath() / imageName;
    url = (Application::persistentDataPath() / imageName).string();
    std::shared_ptr<Texture2D> shot = grabScreen ? grabScreen() : ScreenCapture::CaptureScreenshotAsTexture();
    if (!shot) {
        Debug::LogError("ShareImage: no screen to photograph, the photo is not taken");
        return false;
    }
    // The name says JPEG and the share says "image/jpeg", so the bytes are JPEG too.
    const std::vector<std::uint8_t> jpeg = shot->EncodeToJPG(kJpegQuality);
    if (jpeg.empty() || !WriteAll(path, jpeg)) {
        Debug::LogErrorF("ShareImage: cannot write the photo ", path.string());
        return false;
    }
    return true;
}

void ShareImage::ShowScreenShot() {
    std::error_code ec;
    if (url.empty() || !std::filesystem::is_regular_file(url, ec)) {
        Debug::LogErrorF("ShareImage: the photo ", url.empty() ? std::string("(none taken)") : url,
                         " is missing, the viewer stays shut");
        return;
    }
    const std::vector<std::uint8_t> bytes = ReadAll(url);
    auto tex = std::make_shared<Texture2D>(kViewerStartSize, kViewerStartSize);
    tex->name = imageName;
    if (!tex->LoadImage(bytes)) {
        Debug::LogErrorF("ShareImage: the photo ", url, " cannot be read, the viewer stays shut");
        return;
    }
    if (RawImage* viewer = image.get()) viewer->texture = tex;
    // The phone on this object opens its photo viewer.
    gameObject()->SendMessage("ShowShareScreen", true);
}

void ShareImage::ShareScreenShot() {
    if (!intent) return;  // nothing captured yet
    // An image share starts straight away, without a chooser.
    ShareSheet::Start(*intent);
}

void ShareImage::ShareString() {
    ShareRequest share;
    share.action = "send";
    share.text = ShareIntent::CurrentRoomName();
    share.subject = "Join Me in Korvath Online";
    intent = share;
    ShareSheet::Start(share);
}
