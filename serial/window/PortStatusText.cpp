/*
 * All four public calls go through one show. It starts from the label's plain font and shrinks it
 * to 7 pt with word wrap only for notes wider than the label. It then sets the text, tool tip and
 * colour.
 */
#include "serial/window/PortStatusText.h"

#include "controls/widgets/TextColour.h"
#include "serial/OpenRefusal.h"

#include <QFontMetrics>
#include <QLabel>

namespace {

constexpr const char* kPlainFont = "plainStatusFont";
constexpr double kNotePoints = 7;

// The label's own font is kept aside the first time a note shrinks it.
QFont plainFont(QLabel& status) {
    // Later calls get the stored font back, so a label shrunk once returns to full size for a
    // short text.
    const QVariant kept = status.property(kPlainFont);
    if (kept.isValid())
        return kept.value<QFont>();
    status.setProperty(kPlainFont, status.font());
    return status.font();
}

void show(QLabel& status, const QString& text, const QColor& colour, const QString& details,
          bool note) {
    QFont font = plainFont(status);
    // Width is measured with the plain font; the open and closed texts never shrink or wrap.
    if (note && QFontMetrics(font).horizontalAdvance(text) > status.contentsRect().width())
        font.setPointSizeF(kNotePoints);
    status.setFont(font);
    status.setWordWrap(note);
    status.setText(text);
    status.setToolTip(details);
    TextColour::set(&status, colour);
}

} // namespace

namespace PortStatusText {

void showOpen(QLabel& status) {
    show(status, Open, OpenColour, {}, false);
}

void showClosed(QLabel& status) {
    show(status, Closed, ClosedColour, {}, false);
}

void showClosedBecause(QLabel& status, const OpenRefusal& refusal) {
    // A refusal without a reason shows the plain closed text.
    if (refusal.isEmpty()) {
        showClosed(status);
        return;
    }
    show(status, refusal.reason, ClosedColour, refusal.details, true);
}

void showNote(QLabel& status, const QString& text, const QColor& colour, const QString& details) {
    show(status, text, colour, details, true);
}

} // namespace PortStatusText
