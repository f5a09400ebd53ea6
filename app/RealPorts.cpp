/*
 * Builds a port factory: each port it makes, whatever number it is given, looks up device paths in
 * one shared ports.ini table.
 */
#include "app/RealPorts.h"

#include "serial/MappedPort.h"
#include "serial/PortNames.h"

#include <QDir>

MainForm::PortFactory realPortFactory(const QString& programFolder) {
    auto names =
        std::make_shared<PortNames>(QDir(programFolder).filePath(QStringLiteral("ports.ini")));
    return [names](int) {
        return std::make_unique<MappedPort>([names](int n) { return names->devicePath(n); });
    };
}
