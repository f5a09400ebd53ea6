#pragma once

#include <Qt>

// The character code a Windows control is handed for the keys that type a
// control character (Escape, Backspace, Enter); 0 for every other key.
inline int controlCharacterCode(int key) {
    switch (key) {
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    default:
        return 0;
    }
}
