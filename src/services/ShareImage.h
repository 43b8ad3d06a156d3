#pragma once

// The phone's photo and its share: captures the screen once the frame is drawn, writes it as
// a JPEG into the data folder, shows it in the phone's photo viewer half a second later and
// prepares an image share with the game's text; the share button starts it. On a desktop
// the share sheet stand-in writes each share into the data folder's "shared" folder.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "platform/share/ShareSheet.h"

class RawImage;
class Texture2D;

class ShareImage final : public Behaviour {
public:
    static constexpr float kPreviewDelay = 0.5f;   // capture to viewer, scaled seconds
    static constexpr int kJpegQuality = 90;
    static constexpr const char* kStorePage = "https://korvath.example/store";

    bool isProcessing = false;   // a capture is being prepared
    std::string shareText = "I Love #Korvath by #VurtoStudios";
    std::string gameLink = std::string("\nDownload now on Play Store at \n") + kStorePage;
    std::string subject = "Best Game Ever";
    std::string imageName = "VrelSelfie.jpg";
    Ref<RawImage> image;         // the phone's photo viewer
    std::string url;             // the photo file's full path
    // The prepared share; it stays until the next capture replaces it. (On a phone the
    // share also keeps the activity it starts from; the desktop sheet needs none.)
    std::optional<ShareRequest> intent;
    // Reads the drawn screen; the renderer's read-back unless a test scripts it.
    std::function<std::shared_ptr<Texture2D>()> grabScreen;

    void CaptureScreenShot();
    void ShowScreenShot();
    void ShareScreenShot();
    void ShareString();

    static void Declare(Declarations<ShareImage>& d);
    // "CaptureScreenShot", "ShowScreenShot", "ShareScreenShot", "ShareString"

protected:
    void OnDisable() override;

private:
    Sequence TakeScreenshot();
    bool WritePhoto();
};
