#pragma once

#include <QString>

class QGroupBox;
class QLabel;
struct PortLineTexts;

// What shows on a port's panel that the options dialog is in force: the
// frame headings of the speed, data bits and stop bits say the free speed,
// the parity and the flow control, and the port-1 RTS switch is off while the
// driver owns RTS. With nothing chosen in the dialog the panel is as drawn.
struct PortOptionsMarks {
    QLabel* heading;
    QGroupBox* speedPanel;
    QGroupBox* bitsPanel;
    QGroupBox* stopPanel;
    QLabel* rtsSwitch; // null where the port has no RTS switch
    QString rtsTip;    // the switch's own tool tip
    QString shortcutText;

    static inline const QString SpeedTitle = QStringLiteral("Скорость обмена");
    static inline const QString BitsTitle = QStringLiteral("Биты");
    static inline const QString StopTitle = QStringLiteral("Стоп биты");

    void show(const PortLineTexts& line) const;
};
