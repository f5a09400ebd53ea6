#pragma once

#include <QColor>
#include <QString>

class QLabel;
struct OpenRefusal;

// The status text of a connection panel. Every state a panel shows goes
// through here, so that a state and its words cannot drift apart.
namespace PortStatusText {

inline const QString Open = QStringLiteral("COM порт открыт");
inline const QString Closed = QStringLiteral("COM порт закрыт");
inline const QColor OpenColour{0, 0, 255};
inline const QColor ClosedColour{255, 0, 0};

void showOpen(QLabel& status);
void showClosed(QLabel& status);
// Closed because the port did not open: the reason stands in the status text,
// in a smaller font over two lines if needed, the details in its tool tip.
void showClosedBecause(QLabel& status, const OpenRefusal& refusal);
// Any other state of the panel in its own words.
void showNote(QLabel& status, const QString& text, const QColor& colour,
              const QString& details = {});

} // namespace PortStatusText
