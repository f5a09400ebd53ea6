#include "controls/widgets/PastePictures.h"

#include <QString>

// Outside any namespace: the resource's initialiser is a global function.
static void registerControlsResources() {
    Q_INIT_RESOURCE(controls);
}

namespace {

QImage loadPicture(const QString& name) {
    // The pictures live in a static library, so their resources are registered by hand.
    static const bool registered = [] {
        registerControlsResources();
        return true;
    }();
    Q_UNUSED(registered);
    return QImage(QStringLiteral(":/controls/pictures/") + name)
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

QImage pastePicture() {
    return loadPicture(QStringLiteral("paste.png"));
}

QImage pastePictureDisabled() {
    return loadPicture(QStringLiteral("paste_disabled.png"));
}
