#pragma once

#include <QString>
#include <optional>

// Access key of a caption: the character after the first single "&" ("&&" is
// a literal ampersand). A null QChar when that "&" ends the caption; nullopt
// when the caption has no single "&", so the previous key stays in force.
std::optional<QChar> captionAccessKey(const QString& caption);

// The caption as shown: the marking "&" removed, "&&" shown as "&".
QString captionShownText(const QString& caption);
