#pragma once

// The window's captions were laid out for Windows option buttons and check
// boxes, whose caption starts a few pixels after the indicator. The desktop
// style is kept, with that gap, so that captions fit the places they have.
namespace WindowStyle {

// Safe to call more than once; needs the application object.
void install();

} // namespace WindowStyle
