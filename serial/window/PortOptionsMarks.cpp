/*
 * Marks on a port's panel which dialog options are in force. The speed, bits and stop frames each
 * gain the free speed, the parity letter or the flow name in their title, with a tool tip pointing
 * to the dialog and its shortcut. An unset option returns its frame to the plain title with no
 * tool tip. Under RTS/CTS the port's RTS switch is disabled.
 */
#include "serial/window/PortOptionsMarks.h"

#include "serial/PortLineTexts.h"
#include "serial/widgets/PortOptionsDialog.h"

#include <QGroupBox>
#include <QLabel>

namespace {

QString flowName(LineSettings::FlowControl flow) {
    // No flow control gives an empty name, which show reads as nothing to mark.
    switch (flow) {
    case LineSettings::FlowControl::RtsCts:
        return QStringLiteral("RTS/CTS");
    case LineSettings::FlowControl::XonXoff:
        return QStringLiteral("XON/XOFF");
    case LineSettings::FlowControl::None:
        break;
    }
    return {};
}

void setTitle(QGroupBox* box, const QString& title, const QString& tip) {
    // The title is reset only when it differs; the tool tip is always replaced, including by an
    // empty one.
    if (box->title() != title)
        box->setTitle(title);
    box->setToolTip(tip);
}

} // namespace

void PortOptionsMarks::show(const PortLineTexts& line) const {
    const QString where = QStringLiteral("; задано в окне «%1» (правый щелчок или %2).")
                              .arg(PortOptionsDialog::TitleText, shortcutText);
    // A non-empty free speed means the dialog's speed overrides the eight listed speeds.
    const bool free = !line.FreeSpeed.isEmpty();
    setTitle(speedPanel, free ? QStringLiteral("Скорость ") + line.FreeSpeed : SpeedTitle,
             free ? QStringLiteral("Скорость %1 бод вместо выбранной%2 Щелчок по одной из восьми "
                                   "скоростей возвращает её.")
                        .arg(line.FreeSpeed, where)
                  : QString());
    // 'N' stands for no parity here; any other letter is appended to the bits title.
    const bool parity = line.Parity != u'N';
    setTitle(bitsPanel,
             parity ? BitsTitle + QStringLiteral(", чётность ") + line.Parity : BitsTitle,
             parity ? QStringLiteral("Чётность %1%2").arg(line.Parity).arg(where) : QString());
    const QString flow = flowName(line.Flow);
    setTitle(stopPanel, flow.isEmpty() ? StopTitle : StopTitle + QStringLiteral(", ") + flow,
             flow.isEmpty() ? QString()
                            : QStringLiteral("Управление потоком %1%2").arg(flow, where));
    heading->setToolTip(
        QStringLiteral("Скорость, чётность, управление потоком и другое: окно «%1» — правый "
                       "щелчок здесь, по скорости, битам или стоп-битам, или %2.")
            .arg(PortOptionsDialog::TitleText, shortcutText));
    // The switch is absent on port 2; its tip is rebuilt from rtsTip each time, so the driver note
    // never piles up.
    if (rtsSwitch) {
        const bool driverOwnsRts = line.Flow == LineSettings::FlowControl::RtsCts;
        rtsSwitch->setEnabled(!driverOwnsRts);
        rtsSwitch->setToolTip(driverOwnsRts ? rtsTip + QStringLiteral(": ведёт драйвер (управление "
                                                                      "потоком RTS/CTS)")
                                            : rtsTip);
    }
}
