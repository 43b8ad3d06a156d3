// The SDL2 window back end.
//
//   Key table ......... SDL key symbols to our KeyCode
//   Start-up .......... window, GL ES 3.0 context, renderer, screen handlers, sensors
//   Events ............ window, mouse, touch, keyboard, text, sensors -> InputFeed
//   Frame ............. frame time, cursor state, swap and frame-rate hold, screenshots

#include "engine/app/window/SdlWindowBackend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/app/window/OffscreenBackend.h"
#include "engine/core/Engine.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"
#include "engine/input/TouchScreenKeyboard.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"

namespace {

// ---- Key table ------------------------------------------------------------------------------

struct KeyRow {
    SDL_Keycode sdl;
    KeyCode key;
};

// The size must equal the number of rows: too small does not compile, and too large leaves zeroed
// rows at the end. Rows match on the key symbol, which follows the keyboard layout, not on the
// key's physical position.
constexpr std::array<KeyRow, 97> kKeys = {{
    {SDLK_a, KeyCode::A}, {SDLK_b, KeyCode::B}, {SDLK_c, KeyCode::C}, {SDLK_d, KeyCode::D},
    {SDLK_e, KeyCode::E}, {SDLK_f, KeyCode::F}, {SDLK_g, KeyCode::G}, {SDLK_h, KeyCode::H},
    {SDLK_i, KeyCode::I}, {SDLK_j, KeyCode::J}, {SDLK_k, KeyCode::K}, {SDLK_l, KeyCode::L},
    {SDLK_m, KeyCode::M}, {SDLK_n, KeyCode::N}, {SDLK_o, KeyCode::O}, {SDLK_p, KeyCode::P},
    {SDLK_q, KeyCode::Q}, {SDLK_r, KeyCode::R}, {SDLK_s, KeyCode::S}, {SDLK_t, KeyCode::T},
    {SDLK_u, KeyCode::U}, {SDLK_v, KeyCode::V}, {SDLK_w, KeyCode::W}, {SDLK_x, KeyCode::X},
    {SDLK_y, KeyCode::Y}, {SDLK_z, KeyCode::Z},
    {SDLK_0, KeyCode::Alpha0}, {SDLK_1, KeyCode::Alpha1}, {SDLK_2, KeyCode::Alpha2},
    {SDLK_3, KeyCode::Alpha3}, {SDLK_4, KeyCode::Alpha4}, {SDLK_5, KeyCode::Alpha5},
    {SDLK_6, KeyCode::Alpha6}, {SDLK_7, KeyCode::Alpha7}, {SDLK_8, KeyCode::Alpha8},
    {SDLK_9, KeyCode::Alpha9},
    {SDLK_SPACE, KeyCode::Space}, {SDLK_RETURN, KeyCode::Return}, {SDLK_ESCAPE, KeyCode::Escape},
    {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_TAB, KeyCode::Tab}, {SDLK_DELETE, KeyCode::Delete},
    {SDLK_INSERT, KeyCode::Insert}, {SDLK_HOME, KeyCode::Home}, {SDLK_END, KeyCode::End},
    {SDLK_PAGEUP, KeyCode::PageUp}, {SDLK_PAGEDOWN, KeyCode::PageDown},
    {SDLK_UP, KeyCode::UpArrow}, {SDLK_DOWN, KeyCode::DownArrow}, {SDLK_LEFT, KeyCode::LeftArrow},
    {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_LSHIFT, KeyCode::LeftShift}, {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LCTRL, KeyCode::LeftControl}, {SDLK_RCTRL, KeyCode::RightControl},
    {SDLK_LALT, KeyCode::LeftAlt}, {SDLK_RALT, KeyCode::RightAlt}, {SDLK_CAPSLOCK, KeyCode::CapsLock},
    {SDLK_COMMA, KeyCode::Comma}, {SDLK_PERIOD, KeyCode::Period}, {SDLK_SLASH, KeyCode::Slash},
    {SDLK_BACKSLASH, KeyCode::Backslash}, {SDLK_SEMICOLON, KeyCode::Semicolon},
    {SDLK_QUOTE, KeyCode::Quote}, {SDLK_BACKQUOTE, KeyCode::BackQuote}, {SDLK_MINUS, KeyCode::Minus},
    {SDLK_EQUALS, KeyCode::Equals}, {SDLK_LEFTBRACKET, KeyCode::LeftBracket},
    {SDLK_RIGHTBRACKET, KeyCode::RightBracket},
    {SDLK_KP_0, KeyCode::Keypad0}, {SDLK_KP_1, KeyCode::Keypad1}, {SDLK_KP_2, KeyCode::Keypad2},
    {SDLK_KP_3, KeyCode::Keypad3}, {SDLK_KP_4, KeyCode::Keypad4}, {SDLK_KP_5, KeyCode::Keypad5},
    {SDLK_KP_6, KeyCode::Keypad6}, {SDLK_KP_7, KeyCode::Keypad7}, {SDLK_KP_8, KeyCode::Keypad8},
    {SDLK_KP_9, KeyCode::Keypad9}, {SDLK_KP_PERIOD, KeyCode::KeypadPeriod},
    {SDLK_KP_DIVIDE, KeyCode::KeypadDivide}, {SDLK_KP_MULTIPLY, KeyCode::KeypadMultiply},
    {SDLK_KP_MINUS, KeyCode::KeypadMinus}, {SDLK_KP_PLUS, KeyCode::KeypadPlus},
    {SDLK_KP_ENTER, KeyCode::KeypadEnter},
    {SDLK_F1, KeyCode::F1}, {SDLK_F2, KeyCode::F2}, {SDLK_F3, KeyCode::F3}, {SDLK_F4, KeyCode::F4},
    {SDLK_F5, KeyCode::F5}, {SDLK_F6, KeyCode::F6}, {SDLK_F7, KeyCode::F7}, {SDLK_F8, KeyCode::F8},
    {SDLK_F9, KeyCode::F9}, {SDLK_F10, KeyCode::F10}, {SDLK_F11, KeyCode::F11},
    {SDLK_F12, KeyCode::F12},
}};

// A linear search, run once per key press or release. A key that is not in the table gives None,
// which Pump drops.
KeyCode MapKey(SDL_Keycode sdl) {
    for (const KeyRow& r : kKeys) {
        if (r.sdl == sdl) return r.key;
    }
    return KeyCode::None;
}

// SDL's buttons are 1 left, 2 middle, 3 right, 4 and 5 the side ones; ours 0 left, 1 right,
// 2 middle, 3 and 4.
int MapButton(Uint8 sdl) {
    switch (sdl) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        // Pump ignores a negative button, so further mouse buttons never reach the input layer.
        default: return -1;
    }
}

// Phones report the sensors in m/s^2; the input layer takes g.
constexpr float kStandardGravity = 9.80665f;

// The orientation hint string for the allowed orientations.
std::string OrientationHint() {
    // SDL expects the names separated by spaces: with landscape left and portrait allowed the
    // result is "LandscapeLeft Portrait". If nothing is allowed, it falls back to "LandscapeLeft".
    std::string s;
    auto add = [&s](bool on, const char* name) {
        if (!on) return;
        if (!s.empty()) s += ' ';
        s += name;
    };
    add(Screen::autorotateToLandscapeLeft(), "LandscapeLeft");
    add(Screen::autorotateToLandscapeRight(), "LandscapeRight");
    add(Screen::autorotateToPortrait(), "Portrait");
    add(Screen::autorotateToPortraitUpsideDown(), "PortraitUpsideDown");
    return s.empty() ? "LandscapeLeft" : s;
}

}  // namespace

// Holds the SDL objects and what was last asked of them. Open may stop half way and leave some of
// these set; Close copes with any such mix, so each failure path in Open just returns false and
// Init calls Close.
struct SdlWindowBackend::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GlRenderDevice> device;
    std::unique_ptr<OffscreenBackend> offscreen;  // draws a limited run that found no display
    RenderSystem* renderSystem = nullptr;
    // The engine that was current in Init. Close only compares this pointer with the current
    // engine and never follows it, so it may outlive the engine.
    Engine* engine = nullptr;
    // True once the video subsystem has started, even if no window followed, so that Close knows
    // to shut it down.
    bool videoUp = false;
    bool fixedFrameTime = false;
    float frameTime = 1.f / 60.f;
    // Performance counter at the last MeasureFrame; 0 means there is no earlier frame to measure
    // from.
    Uint64 lastCounter = 0;
    // Performance counter at the end of the last HoldFrameRate; 0 until the first frame has been
    // presented, which is therefore not held.
    Uint64 presentCounter = 0;
    int askedSwapInterval = -1;  // what was last asked of SDL; -1 before the context is up
    // This and the next two flags mirror what SDL was last told, so that ApplyCursor calls SDL
    // only on a change. Their starting values must match SDL's own: pointer free, shown and not
    // grabbed.
    bool relativeMouse = false;
    bool cursorShown = true;
    bool grabbed = false;
    bool paused = false;
    std::vector<SDL_Sensor*> sensors;
    Quaternion attitude = Quaternion::identity;
    Uint64 lastGyroCounter = 0;

    // ---- Start-up ---------------------------------------------------------------------------

    bool Open(const AppOptions& options) {
        // The hints come before the subsystem starts because SDL reads some of them only then.
        // This one makes X11 use EGL, not GLX, for the GL ES context.
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        // Touches are fed as touches; SDL must not fake mouse events from them or the reverse.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_ORIENTATIONS, OrientationHint().c_str());
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Debug::LogErrorF("window: no display (", SDL_GetError(), ")");
            return false;
        }
        videoUp = true;
        // With no display SDL settles for a driver whose windows nobody sees; unless that
        // was asked for by name, there is no screen to play on.
        const char* driver = SDL_GetCurrentVideoDriver();
        // Read from the environment rather than from SDL's choice: asking for the dummy driver by
        // name is accepted, while ending up with it by default is a failure.
        const bool chosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
        if (!chosen && driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
            Debug::LogErrorF("window: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set, SDL "
                             "offers only its ",
                             driver, " driver)");
            return false;
        }
        // The attributes have to be set before the window is created, since SDL picks the window's
        // pixel format from them.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        // With high-DPI allowed, the drawable can have more pixels than the window has points,
        // which is why sizes are read back with SDL_GL_GetDrawableSize and ToScreen scales
        // positions.
        window = SDL_CreateWindow("Korvath", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) {
            Debug::LogErrorF("window: cannot open a ", options.width, " x ", options.height,
                             " window (", SDL_GetError(), ")");
            return false;
        }
        context = SDL_GL_CreateContext(window);
        if (!context) {
            Debug::LogErrorF("window: no OpenGL ES 3.0 context (", SDL_GetError(), ")");
            return false;
        }
        SDL_GL_MakeCurrent(window, context);
        // The swap interval belongs to the current context, so this must follow
        // SDL_GL_MakeCurrent.
        ApplyVSync();
        // Framebuffer 0 is the window's own; the off-screen back end passes its own framebuffer
        // here instead.
        device = std::make_unique<GlRenderDevice>(0);
        if (!device->ok()) {
            Debug::LogError("window: the renderer could not start on this GPU");
            // Released here, while its context is still current, before Init goes on to Close.
            device.reset();
            return false;
        }
        // Replaces the asked size that Init reported with the size the window really got.
        ReportScreen();
        renderSystem = &RenderSystem::Get();
        renderSystem->SetDevice(device.get());
        Debug::LogF("window: ", options.width, " x ", options.height, " on ", device->Describe());
        return true;
    }

    // Reports the drawable size together with the display's mode and dpi. Later size changes go
    // through ReportScreenSize, which leaves the display data as it was.
    void ReportScreen() {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        Screen::ReportSize(w, h);
        // SDL returns a negative index on failure; the first display is used then.
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
        SDL_DisplayMode mode{};
        float dpi = 0;
        Resolution desktop;
        if (SDL_GetDesktopDisplayMode(display, &mode) == 0) {
            // SDL gives a refresh rate of 0 when it is unknown, and 60 is reported in its place.
            // If the mode cannot be read at all, desktop stays at its default.
            desktop = {mode.w, mode.h, mode.refresh_rate > 0 ? mode.refresh_rate : 60};
        }
        if (SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) dpi = 0;
        Screen::ReportDisplay(desktop, dpi);
    }

    void InstallScreenHandlers() {
        // A desktop game stays the window the player sized: the resolution the settings
        // choose is the 3D views' render resolution, scaled up to the window, and full screen
        // is the player's own choice (a phone applies both to its full-screen surface).
        Screen::SetResolutionHandler([](int w, int h, bool) { Screen::SetRenderResolution(w, h); });
        // This handler captures the Impl, so it must not be called after the Impl is gone; Close
        // takes it out again while the same engine is current.
        Screen::SetFullScreenHandler([this](bool full) {
            if (!window) return;
            // The desktop kind of full screen keeps the display's mode and stretches the window
            // over it, so the drawable size changes and is reported straight after.
            SDL_SetWindowFullscreen(window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            ReportScreenSize();
        });
        // Desktops do not rotate; the hint is what a rotating device honours.
        Screen::SetOrientationHandler([] { SDL_SetHint(SDL_HINT_ORIENTATIONS, OrientationHint().c_str()); });
    }

    void OpenSensors() {
        // A system without sensor support is no error: the function returns without reporting
        // either sensor.
        if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
        bool gyro = false, accel = false;
        for (int i = 0; i < SDL_NumSensors(); ++i) {
            const SDL_SensorType type = SDL_SensorGetDeviceType(i);
            if (type != SDL_SENSOR_GYRO && type != SDL_SENSOR_ACCEL) continue;
            if (SDL_Sensor* s = SDL_SensorOpen(i)) {
                sensors.push_back(s);
                // A sensor counts as available only once it has opened, not merely because it is
                // listed. Every opened one is kept in sensors for Close.
                gyro |= type == SDL_SENSOR_GYRO;
                accel |= type == SDL_SENSOR_ACCEL;
            }
        }
        InputFeed::GyroAvailable(gyro);
        InputFeed::AccelerometerAvailable(accel);
    }

    void ReportScreenSize() {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        Screen::ReportSize(w, h);
    }

    // Undoes Open and the later start-up steps in reverse order of dependence: the render system
    // lets go of the device, then the device, the context, the window and last SDL's subsystems
    // go. Each field is cleared as it is released, so a second call, as from the destructor after
    // Shutdown, finds nothing left to do.
    void Close() {
        if (renderSystem && engine && Engine::Current() == engine) renderSystem->SetDevice(nullptr);
        renderSystem = nullptr;
        // The screen handlers are reset only if the engine from Init is still current; otherwise
        // the calls would change the state of another engine, or of none.
        if (engine && Engine::Current() == engine) {
            Screen::SetResolutionHandler(nullptr);
            Screen::SetFullScreenHandler(nullptr);
            Screen::SetRenderResolution(0, 0);
            Screen::SetOrientationHandler(nullptr);
        }
        // The device's GL objects can only be deleted with their context current, so it is made
        // current before the device is reset.
        if (context && window) SDL_GL_MakeCurrent(window, context);
        device.reset();
        for (SDL_Sensor* s : sensors) SDL_SensorClose(s);
        sensors.clear();
        if (context) SDL_GL_DeleteContext(context);
        context = nullptr;
        // A new context starts without the interval asked for earlier, so ApplyVSync has to ask
        // again.
        askedSwapInterval = -1;
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
        if (videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_SENSOR);
        videoUp = false;
    }

    // ---- Events -----------------------------------------------------------------------------

    // SDL gives window points from the top-left; the game wants drawable pixels from the
    // bottom-left.
    Vector2 ToScreen(float x, float y) const {
        // Starting at 1 and clamping to 1 keeps the divisions below from dividing by zero, for
        // example for a window of no size. For an 800 x 600 window with a 1600 x 1200 drawable
        // both scales are 2, and the point (100, 50) becomes (200, 1100).
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        const float sx = static_cast<float>(Screen::width()) / std::max(ww, 1);
        const float sy = static_cast<float>(Screen::height()) / std::max(wh, 1);
        return {x * sx, Screen::height() - y * sy};
    }

    // Minimizing and going to the background both end here, and one may follow the other; only a
    // real change is passed on, since NotifyPause does not filter repeats.
    void SetPaused(bool p) {
        if (p == paused) return;
        paused = p;
        Application::NotifyPause(p);
    }

    void OnWindowEvent(const SDL_WindowEvent& e) {
        switch (e.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                // SDL can send both events for one resize; reporting the same size twice gives the
                // same result.
                ReportScreenSize();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // Once the focus is gone, releases may go to another window, so everything held is
                // let go here, before the focus listeners run.
                InputFeed::ReleaseAll();
                Application::NotifyFocus(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                Application::NotifyFocus(true);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                SetPaused(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                SetPaused(false);
                break;
            default:
                break;
        }
    }

    void OnSensor(const SDL_SensorEvent& e) {
        SDL_Sensor* s = SDL_SensorFromInstanceID(e.which);
        if (!s) return;
        const Vector3 v(e.data[0], e.data[1], e.data[2]);
        if (SDL_SensorGetType(s) == SDL_SENSOR_GYRO) {
            InputFeed::GyroRotationRate(v);
            // Attitude: the rates integrated over the time since the last reading.
            const Uint64 now = SDL_GetPerformanceCounter();
            // The first reading has no earlier time to measure from, so it only sets the counter.
            if (lastGyroCounter != 0) {
                const float dt = static_cast<float>(now - lastGyroCounter) / SDL_GetPerformanceFrequency();
                const float rate = v.magnitude();
                // A rate near zero has no usable axis and would make v / rate blow up; a gap of
                // half a second or more is skipped rather than integrated as one long turn.
                if (rate > 1e-6f && dt < 0.5f) {
                    // The rate is in radians per second and its length is the speed of the turn.
                    // At 2 rad/s over 0.01 s the step is 0.02 rad, about 1.15 degrees, around the
                    // axis v / rate.
                    attitude = attitude * Quaternion::AngleAxis(rate * dt * Mathf::Rad2Deg, v / rate);
                    InputFeed::GyroAttitude(attitude);
                }
            }
            // Updated even when the step was skipped, so a long gap is dropped for good and does
            // not count towards the next reading.
            lastGyroCounter = now;
        } else {
            const Vector3 g = v / kStandardGravity;
            InputFeed::Accelerometer(g);
            // Only the direction is passed on as gravity; the length, which varies as the device
            // is moved, is dropped.
            InputFeed::GyroGravity(g.normalized());
        }
    }

    // Empties SDL's queue into InputFeed and Application. A quit event makes the result false but
    // does not stop the loop, so events queued behind it are still handled in this call.
    bool Pump() {
        SDL_Event e;
        bool open = true;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    open = false;
                    break;
                case SDL_WINDOWEVENT:
                    OnWindowEvent(e.window);
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                    SetPaused(true);
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    SetPaused(false);
                    break;
                case SDL_MOUSEMOTION:
                    // Mouse events that SDL makes up from touches are dropped here and below,
                    // since the finger events already carry them and a touch would count twice.
                    if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                    InputFeed::MouseMove(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                    if (relativeMouse) {
                        // While the pointer is locked its position cannot tell how far the mouse
                        // moved, so the relative motion is fed as well. SDL counts y downwards,
                        // hence the changed sign.
                        InputFeed::MouseDelta({static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)});
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    if (e.button.which == SDL_TOUCH_MOUSEID) break;
                    const int b = MapButton(e.button.button);
                    if (b >= 0) {
                        InputFeed::MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN,
                                               ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                    }
                    break;
                }
                case SDL_MOUSEWHEEL:
                    if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                    // With the flipped ("natural") scroll direction SDL's values have the opposite
                    // sign, so they are turned back and the game sees one convention.
                    InputFeed::Wheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY);
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    // Finger positions are 0..1 of the window, from the top-left.
                    const Vector2 pos(e.tfinger.x * Screen::width(), (1.f - e.tfinger.y) * Screen::height());
                    // SDL's finger ids are 64 bits wide; keeping the low 31 gives an int that is
                    // never negative and stays the same from down to up.
                    const int id = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
                    if (e.type == SDL_FINGERDOWN) InputFeed::PointerDown(id, pos);
                    else if (e.type == SDL_FINGERMOTION) InputFeed::PointerMove(id, pos);
                    else InputFeed::PointerUp(id, pos);
                    break;
                }
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    // Auto-repeat while a key is held is ignored, so one press gives one key-down.
                    // Repeated characters still arrive through SDL_TEXTINPUT.
                    if (e.key.repeat) break;
                    const KeyCode k = MapKey(e.key.keysym.sym);
                    if (k != KeyCode::None) InputFeed::Key(k, e.type == SDL_KEYDOWN);
                    break;
                }
                case SDL_TEXTINPUT:
                    InputFeed::TextInput(e.text.text);
                    break;
                case SDL_SENSORUPDATE:
                    OnSensor(e.sensor);
                    break;
                default:
                    break;
            }
        }
        return open;
    }

    // ---- Frame ------------------------------------------------------------------------------

    void ApplyCursor() {
        const CursorLockMode lock = Cursor::lockState();
        const bool wantRelative = lock == CursorLockMode::Locked;
        if (wantRelative != relativeMouse) {
            SDL_SetRelativeMouseMode(wantRelative ? SDL_TRUE : SDL_FALSE);
            relativeMouse = wantRelative;
        }
        // Confined and Locked exclude each other: going from one to the other switches the
        // relative mode first and the grab second.
        const bool wantGrab = lock == CursorLockMode::Confined;
        if (wantGrab != grabbed) {
            SDL_SetWindowGrab(window, wantGrab ? SDL_TRUE : SDL_FALSE);
            grabbed = wantGrab;
        }
        const bool wantShown = Cursor::visible();
        if (wantShown != cursorShown) {
            SDL_ShowCursor(wantShown ? SDL_ENABLE : SDL_DISABLE);
            cursorShown = wantShown;
        }
    }

    // The display sync the quality settings ask for, applied when it changes. A count the
    // driver refuses is logged once and every refresh (or no sync) used instead.
    void ApplyVSync() {
        const int wanted = QualitySettings::vSyncCount();
        if (wanted == askedSwapInterval) return;
        // Stored before trying, and kept as the wanted count even when it is refused; otherwise
        // the refused count would be tried and logged again on every frame.
        askedSwapInterval = wanted;
        if (SDL_GL_SetSwapInterval(wanted) == 0) return;
        Debug::LogWarningF("window: the display sync every ", wanted, " refreshes is not offered (",
                           SDL_GetError(), "); using ", wanted > 0 ? 1 : 0);
        // For example, a refused count of 2 becomes 1, and a refused 0 is asked for again as 0.
        SDL_GL_SetSwapInterval(wanted > 0 ? 1 : 0);
    }

    float MeasureFrame() {
        const Uint64 now = SDL_GetPerformanceCounter();
        // Stands in for the first frame, when there is nothing to measure from.
        float dt = 1.f / 60.f;
        if (lastCounter != 0) dt = static_cast<float>(now - lastCounter) / SDL_GetPerformanceFrequency();
        lastCounter = now;
        return dt;
    }

    // Waits out the rest of the frame's share of time if a target rate is set. With a target of -1
    // it only records the time, so a rate set later has a fresh starting point.
    void HoldFrameRate() {
        const int fps = Application::targetFrameRate();
        const Uint64 freq = SDL_GetPerformanceFrequency();
        if (fps > 0 && presentCounter != 0) {
            const Uint64 due = presentCounter + freq / static_cast<Uint64>(fps);
            const Uint64 now = SDL_GetPerformanceCounter();
            // Multiplied before dividing to keep the milliseconds: at 10^9 ticks a second and 50
            // fps a frame is 20,000,000 ticks, and 15,000,000 left gives 15 ms. Any fraction of a
            // millisecond is cut off, not waited for.
            if (now < due) SDL_Delay(static_cast<Uint32>((due - now) * 1000 / freq));
        }
        // Taken after the wait, so the next frame is due a full period from here; a late frame is
        // not made up for by shorter ones.
        presentCounter = SDL_GetPerformanceCounter();
    }
};

SdlWindowBackend::SdlWindowBackend() : impl_(std::make_unique<Impl>()) {}

// Also covers a back end that was never shut down. The off-screen back end, if any, goes with the
// Impl, and its own destructor shuts it down.
SdlWindowBackend::~SdlWindowBackend() { impl_->Close(); }

// Tries the window first. When that fails, a run without a frame limit gives up, while a limited
// one carries on off-screen if it needs a screenshot, or else without drawing. True can therefore
// mean that there is no window; hasWindow tells the difference.
bool SdlWindowBackend::Init(const AppOptions& options) {
    // Set before Open, because Close needs it to decide whether it may reset the engine's screen
    // state.
    impl_->engine = Engine::Current();
    // Screenshots and frame-limited runs step at the fixed frame time, so they repeat.
    impl_->fixedFrameTime = options.frames >= 0;
    impl_->frameTime = options.frameTime;
    // Gives the screen the asked size even if no window opens; ReportScreen corrects it if one
    // does.
    Screen::ReportSize(options.width, options.height);
    if (!impl_->Open(options)) {
        // Clears whatever Open left half made before a fallback starts its own GL context.
        impl_->Close();
        if (options.frames < 0) {
            Debug::LogError("window: nothing to show the game on; --headless --frames N runs it without a window");
            return false;
        }
        if (!options.screenshot.empty()) {
            // A limited run with a screenshot can still draw, off-screen.
            impl_->offscreen = std::make_unique<OffscreenBackend>();
            // A successful Init has also marked the application headless, so this path need not.
            if (impl_->offscreen->Init(options)) {
                Debug::LogError("window: running headless instead, drawn off-screen for the screenshot");
                return true;
            }
            // A failed off-screen start falls through to the run that draws nothing.
            impl_->offscreen.reset();
        }
        Debug::LogError("window: running headless instead; nothing is drawn");
        Application::SetHeadless(true);
        return true;
    }
    Application::SetHeadless(false);
    impl_->InstallScreenHandlers();
    impl_->OpenSensors();
    // Phones show their keyboard while text input runs; desktops keep it running for keys.
    TouchScreenKeyboard::SetPlatform(
        {[] { return SDL_HasScreenKeyboardSupport() == SDL_TRUE; },
         [](bool show) { show ? SDL_StartTextInput() : SDL_StopTextInput(); }});
    return true;
}

bool SdlWindowBackend::PumpEvents() {
    // Without a window no close request can arrive, so the run is never ended from here.
    if (!impl_->window) return true;
    // Applied before the events are read, so mouse motion is handled under the lock mode the game
    // last asked for.
    impl_->ApplyCursor();
    return impl_->Pump();
}

float SdlWindowBackend::FrameTime() {
    const float measured = impl_->MeasureFrame();
    // The fixed time is used for limited runs and whenever there is no window, so the real time
    // measured above counts only for an open-ended run in a window.
    return impl_->fixedFrameTime || !impl_->window ? impl_->frameTime : measured;
}

void SdlWindowBackend::Present() {
    if (!impl_->window) return;
    SDL_GL_SwapWindow(impl_->window);
    // Held after the swap, so the finished frame is shown first and the wait falls before the next
    // one.
    impl_->HoldFrameRate();
    // Picks up a changed quality setting; the new interval takes effect from the next swap.
    impl_->ApplyVSync();
}

bool SdlWindowBackend::SaveScreenshot(const std::string& path) {
    // Only the fallback in Init creates offscreen, and then there is no device here, so at most
    // one of the two can deliver the picture.
    if (!impl_->device && impl_->offscreen) return impl_->offscreen->SaveScreenshot(path);
    if (!impl_->device) {
        Debug::LogErrorF("no screenshot without a window: ", path, " not written");
        return false;
    }
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    if (!impl_->device->ReadPixels(w, h, rgba)) {
        Debug::LogErrorF("screenshot ", path, ": the screen could not be read");
        return false;
    }
    return Texture2D::WriteImageFile(path, w, h, rgba);
}

void SdlWindowBackend::Shutdown() {
    // The off-screen back end is shut down explicitly while the engine may still be current, so
    // that it can take its device and handler out of it.
    if (impl_->offscreen) impl_->offscreen->Shutdown();
    impl_->offscreen.reset();
    impl_->Close();
}

bool SdlWindowBackend::hasWindow() const { return impl_->window != nullptr; }

// Asks SDL for the interval in force, which differs from askedSwapInterval when the driver refused
// the wanted count.
int SdlWindowBackend::swapInterval() const { return impl_->window ? SDL_GL_GetSwapInterval() : 0; }

// Empty without a window, even while the off-screen back end is drawing.
std::string SdlWindowBackend::Describe() const { return impl_->device ? impl_->device->Describe() : ""; }

// Queues the same event as a real close, so the next PumpEvents returns false if there is a
// window. Without the video subsystem there is no queue to rely on, and the call does nothing.
void SdlWindowBackend::PushCloseRequest() {
    if (!impl_->videoUp) return;
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}
