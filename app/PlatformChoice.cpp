#include "app/PlatformChoice.h"

#include <QByteArray>
#include <QtGlobal>

namespace PlatformChoice {

void preferX11() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return;
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    // Wayland stays the fallback if the X11 platform cannot start.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb;wayland"));
}

} // namespace PlatformChoice
