#pragma once

#include <QImage>

// The four looks of the drop-down button at the right end of Com_bo.
enum class ComboFace { Normal, Disabled, Hover, Pressed };

constexpr int ComboFaceWidth = 15;
constexpr int ComboFaceHeight = 19;

QImage comboFaceImage(ComboFace face);
