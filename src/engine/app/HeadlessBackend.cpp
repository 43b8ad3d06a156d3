/*
 * Takes the frame time from the options, marks the application headless, and answers a screenshot
 * request with a logged error and false.
 */
#include "engine/app/HeadlessBackend.h"

#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/app/Debug.h"

bool HeadlessBackend::Init(const AppOptions& options) {
    frameTime_ = options.frameTime;
    Application::SetHeadless(true);
    return true;
}

bool HeadlessBackend::SaveScreenshot(const std::string& path) {
    Debug::LogErrorF("no screenshot in a headless run: ", path, " not written");
    return false;
}
