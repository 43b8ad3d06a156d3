/*
 * Holds the fixed table of key and mouse bindings and finds a row by its name. The row's index is
 * the handle the rest of the input code works with: InputState keeps each axis value at the same
 * index, so its arrays need a place for every row. Rows that stop after their keys take the
 * defaults of InputAxis, where a full push from 0 to 1 takes a third of a second. Keys may serve
 * several rows at once: W raises "Vertical" and "Accel" and lowers "Pitch".
 */
#include "engine/input/InputAxes.h"

namespace {

using K = KeyCode;
// Keyboard and mouse bindings of every named axis and button the game reads. The vehicle
// rows give desktop players a way to drive and fly; on phones the on-screen widgets write
// the same names through VirtualInput.
constexpr InputAxis kAxes[] = {
    // name                positive keys                          negative keys
    {"Horizontal",        {K::D, K::RightArrow},                  {K::A, K::LeftArrow}},
    {"Vertical",          {K::W, K::UpArrow},                     {K::S, K::DownArrow}},
    {"Mouse X",           {}, {}, AxisSource::MouseX, 0.1f, 0.f, false},
    {"Mouse Y",           {}, {}, AxisSource::MouseY, 0.1f, 0.f, false},
    {"Mouse ScrollWheel", {}, {}, AxisSource::Wheel, 0.1f, 0.f, false},
    {"Jump",              {K::Space},                             {}},
    {"Fire1",             {K::LeftControl, K::Mouse0},            {}},
    {"Fire2",             {K::LeftAlt, K::Mouse1},                {}},
    {"Fire3",             {K::LeftShift, K::Mouse2},              {}},
    {"Submit",            {K::Return, K::KeypadEnter},            {}},
    {"Cancel",            {K::Escape},                            {}},
    // Vehicles, aircraft and their cameras.
    {"Accel",             {K::W, K::UpArrow},                     {}},
    {"Brake",             {K::S, K::DownArrow, K::B},             {}},
    {"Steer",             {K::D, K::RightArrow},                  {K::A, K::LeftArrow}},
    {"Ebrake",            {K::Space},                             {}},
    {"Boost",             {K::LeftShift},                         {}},
    {"Upshift",           {K::PageUp},                            {}},
    {"Downshift",         {K::PageDown},                          {}},
    {"Pitch",             {K::S, K::DownArrow},                   {K::W, K::UpArrow}},
    {"Yaw",               {K::E},                                 {K::Q}},
    {"Roll",              {K::D, K::RightArrow},                  {K::A, K::LeftArrow}},
    {"Throttle",          {K::R},                                 {K::V}},
    {"Rudder",            {K::E},                                 {K::Q}},
    {"ToggleCamera",      {K::C},                                 {}},
    {"CameraHorizontal",  {K::L},                                 {K::J}},
    {"CameraVertical",    {K::I},                                 {K::K}},
    {"Reset Rotation",    {K::F5},                                {}},
    {"Reset Position",    {K::F6},                                {}},
};

}  // namespace

// The span views a constant array, so it and the names in it stay valid for the whole run.
std::span<const InputAxis> InputAxes::All() { return kAxes; }

// Compares whole names with case, in table order: "Jump" gives 5, "jump" gives -1. With a repeated
// name the first row would win.
int InputAxes::Find(std::string_view name) {
    for (int i = 0; i < static_cast<int>(std::size(kAxes)); ++i) {
        if (kAxes[i].name == name) return i;
    }
    return -1;
}
