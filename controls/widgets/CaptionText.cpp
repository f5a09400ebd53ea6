/*
 * Parses "&" markers in captions, both to find the access key and to strip the markers for
 * display.
 */
#include "controls/widgets/CaptionText.h"

std::optional<QChar> captionAccessKey(const QString& caption) {
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) != u'&')
            continue;
        // A doubled "&" is skipped as a pair, so its second half is never taken as a marker.
        if (i + 1 < caption.size() && caption.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        return i + 1 < caption.size() ? caption.at(i + 1) : QChar();
    }
    return std::nullopt;
}

QString captionShownText(const QString& caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&') {
            // Example: "Save && E&xit" shows as "Save & Exit", and its access key is 'x'.
            if (i + 1 < caption.size() && caption.at(i + 1) == u'&')
                ++i;
            else
                continue;
        }
        shown.append(caption.at(i));
    }
    return shown;
}
