#pragma once

// Chooses the window system before the application object exists. Under
// Wayland a program can neither place its window nor learn where it is, so the
// stored position could not be kept; where XWayland is there the program runs
// as an X11 client instead. A platform the user chose stays.
namespace PlatformChoice {

void preferX11();

} // namespace PlatformChoice
