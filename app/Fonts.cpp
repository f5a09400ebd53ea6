#include "app/Fonts.h"

#include <QStringList>

namespace {

QFont family(const QString& name, double points, bool bold) {
    QFont f(name);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace

namespace Fonts {

void installSubstitutions() {
    static const bool installed = [] {
        // Tahoma is narrow; the condensed cut keeps captions inside the
        // places the design gives them.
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
