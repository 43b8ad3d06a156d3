/*
 * Logs errors that nobody caught through a terminate handler shared by the whole process, and
 * caught ones through Report. The handler ignores started_, which gates Report for its own
 * reporter.
 */
#include "platform/analytics/CrashReporter.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "engine/app/Debug.h"
#include "engine/core/Engine.h"

namespace {
std::once_flag gInstalled;
std::terminate_handler gPrevious = nullptr;

// Runs on whatever thread the error escaped from; it only logs, then hands over.
[[noreturn]] void OnTerminate() {
    // `what` may point into `text`, so `text` is declared outside the try block and outlives the
    // caught exception object.
    const char* what = "unknown error";
    std::string text;
    if (auto e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            text = ex.what();
            what = text.c_str();
        } catch (...) {
            what = "an error that is not a std::exception";
        }
    } else {
        what = "terminate called with no error";
    }
    Debug::LogErrorF("crash report: uncaught error: ", what);
    std::fflush(stderr);
    // Chains to the handler that was installed before Start; abort covers the case where there was
    // none or it returned.
    if (gPrevious) gPrevious();
    std::abort();
}
}  // namespace

CrashReporter& CrashReporter::Instance() { return Engine::Get().Service<CrashReporter>(); }

void CrashReporter::Start() {
    std::call_once(gInstalled, [] { gPrevious = std::set_terminate(&OnTerminate); });
    started_ = true;
}

void CrashReporter::Report(std::string_view what) {
    if (!started_) return;
    ++reports_;
    Debug::LogErrorF("crash report: ", what);
}
