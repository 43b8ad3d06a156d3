#pragma once

// The phone's on-screen keyboard. A text field opens it when it takes focus and hides it
// when editing ends; what is typed on it arrives as typed text (Input::inputString, with
// backspace and return as '\b' and '\n'), the same path the keys of a desktop keyboard take,
// so a field reads one stream on both. A desktop has no screen keyboard: isSupported is
// false, Open and Hide only note whether a field wants text. The window back end hands in
// the device's keyboard through SetPlatform; headless runs have none.

#include <functional>

class TouchScreenKeyboard {
public:
    enum class Type { Default, NumberPad, EmailAddress, NamePhonePad };

    // What the back end can do with the device's keyboard.
    struct Platform {
        std::function<bool()> supported;        // the device shows a keyboard on screen
        std::function<void(bool)> setVisible;   // show (true) or hide (false) it
    };
    static void SetPlatform(Platform platform);

    static bool isSupported();
    // A field wants text now (shown on a phone; on a desktop the keys are simply read).
    static bool visible();
    static Type type();

    static void Open(Type type = Type::Default);
    static void Hide();
};
