#include "app/Fonts.h"

#include <QFontDatabase>
#include <QStandardPaths>
#include <QStringList>

namespace {

QFont family(const QString& name, double points, bool bold) {
    QFont f(name);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// The window's twips were laid out for Tahoma. Wine's Tahoma (Debian package
// fonts-wine) has its metrics and Cyrillic; it lies outside the fonts the
// system offers, so the program loads it for itself from wherever the
// package put it. Only the regular face: Wine's bold draws thin strokes at
// the window's small sizes, while the emboldened regular reads as bold.
void loadTahoma() {
    const QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                QStringLiteral("wine/fonts/tahoma.ttf"));
    if (!path.isEmpty())
        QFontDatabase::addApplicationFont(path);
}

} // namespace

namespace Fonts {

void installSubstitutions() {
    static const bool installed = [] {
        loadTahoma();
        // Without it the condensed cut keeps captions nearest to their places.
        QStringList tahoma;
        tahoma << QStringLiteral("DejaVu Sans Condensed") << QStringLiteral("DejaVu Sans");
        QFont::insertSubstitutions(QStringLiteral("Tahoma"), tahoma);
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    (void)installed;
}

QFont tahoma(double points, bool bold) {
    return family(QStringLiteral("Tahoma"), points, bold);
}

QFont arial(double points) {
    return family(QStringLiteral("Arial"), points, false);
}

QFont courierNew(double points) {
    return family(QStringLiteral("Courier New"), points, false);
}

} // namespace Fonts
