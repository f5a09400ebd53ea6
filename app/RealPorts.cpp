#include "app/RealPorts.h"

#include "serial/PortNames.h"
#include "serial/QtSerialPort.h"

#include <QDir>

MainForm::PortFactory realPortFactory(const QString& programFolder) {
    auto names =
        std::make_shared<PortNames>(QDir(programFolder).filePath(QStringLiteral("ports.ini")));
    return [names](int) {
        return std::make_unique<QtSerialPort>([names](int n) { return names->devicePath(n); });
    };
}
