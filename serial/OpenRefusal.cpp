/*
 * Builds the refusals a port panel shows when an opening fails: each function pairs a short reason
 * for the status text with a longer details text for the tool tip. Both texts are in Russian. Each
 * details text begins by naming the port through portAndDevice. Callers pick the function that
 * matches the cause, and the calls share no state.
 */
#include "serial/OpenRefusal.h"

namespace {

// With an empty device the port name stands alone; otherwise port "COM3" and device "/dev/ttyUSB0"
// give "COM3 (/dev/ttyUSB0)".
QString portAndDevice(const QString& port, const QString& device) {
    return device.isEmpty() ? port : QStringLiteral("%1 (%2)").arg(port, device);
}

} // namespace

namespace OpenRefusals {

OpenRefusal missing(const QString& port, const QString& device) {
    return {QStringLiteral("Нет устройства"),
            QStringLiteral("%1 не открыт: устройства нет. Подключите его или выберите другой "
                           "порт.")
                .arg(portAndDevice(port, device))};
}

// The multi-argument arg fills every %2 with the group, so it appears both in the usermod command
// and in the sentence before it.
OpenRefusal noAccess(const QString& port, const QString& device, const QString& group) {
    return {QStringLiteral("Нет доступа: группа %1").arg(group),
            QStringLiteral("%1 не открыт: нет доступа. Доступ дает группа %2: добавьте в нее "
                           "пользователя (sudo usermod -aG %2 $USER) и войдите в систему заново.")
                .arg(portAndDevice(port, device), group)};
}

OpenRefusal busy(const QString& port, const QString& device) {
    return {QStringLiteral("Порт занят"),
            QStringLiteral("%1 не открыт: порт занят другой программой.")
                .arg(portAndDevice(port, device))};
}

OpenRefusal settingsRefused(const QString& port, const QString& device, const QString& settings) {
    return {QStringLiteral("Настройки не приняты"),
            QStringLiteral("%1 не открыт: устройство не принимает настройки %2.")
                .arg(portAndDevice(port, device), settings)};
}

// The second name here is a network address, not a device path. Empty words give a fixed phrase
// instead of an empty quote.
OpenRefusal closedAtOnce(const QString& port, const QString& address, const QString& words) {
    const QString said = words.isEmpty() ? QStringLiteral("без объяснений")
                                         : QStringLiteral("со словами \"%1\"").arg(words);
    return {QStringLiteral("Сервер закрыл соединение"),
            QStringLiteral("%1 не открыт: сервер закрыл соединение сразу, %2. Так бывает, когда "
                           "у сервера нет устройства или его держит другая программа.")
                .arg(portAndDevice(port, address), said)};
}

// Empty words add nothing; otherwise a quoted sentence goes right after the first one, and its
// leading space keeps the spacing.
OpenRefusal takenOver(const QString& port, const QString& address, const QString& words) {
    const QString said =
        words.isEmpty() ? QString() : QStringLiteral(" Сервер сказал: \"%1\".").arg(words);
    return {QStringLiteral("Порт занят другим клиентом"),
            QStringLiteral("%1 закрыт: порт на сервере взял другой клиент.%2 Порт не "
                           "открывается сам, чтобы не отнимать его обратно; нажмите "
                           "\"Подключить\", когда он освободится.")
                .arg(portAndDevice(port, address), said)};
}

// The fallback: the system's own error text follows the port name unchanged.
OpenRefusal other(const QString& port, const QString& device, const QString& systemText) {
    return {QStringLiteral("Порт не открыт"),
            QStringLiteral("%1 не открыт: %2").arg(portAndDevice(port, device), systemText)};
}

} // namespace OpenRefusals
