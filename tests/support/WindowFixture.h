#pragma once

#include "app/MainForm.h"
#include "support/FakeSerialPort.h"
#include "support/PtyPair.h"
#include "support/TempProgramFolder.h"

#include <memory>

// The real window in a temporary program folder. With ptys, ports.ini maps
// COM1 and COM2 (and COM3 for same-port cases) to pseudo-terminal pairs whose
// master ends play the devices; with fakes, both ports are FakeSerialPort.
class WindowFixture {
public:
    enum class Ports { Ptys, Fakes };

    // Writes config.ini first when given, then shows the window and waits for
    // the deferred start.
    explicit WindowFixture(Ports ports = Ports::Ptys, const QByteArray& configIni = {});
    ~WindowFixture();

    MainForm& form() { return *form_; }
    MainControls& ui() { return form_->controls(); }
    TempProgramFolder& folder() { return folder_; }

    // Device ends: pty(1) is COM1, pty(2) COM2, pty(3) COM3.
    PtyPair& pty(int n) { return *ptys_.at(n - 1); }
    // With Ports::Fakes: the port objects of port 1 and port 2.
    FakeSerialPort& fake(int port) { return *fakes_.at(port - 1); }

    // Maps "COMn" to a device path or network address in ports.ini.
    void mapPort(int comNumber, const QString& target);
    // Picks "COMn" in the port's list and clicks its connect button.
    void connectPort(int port, int comNumber);
    // Records in ErrorLog.txt, one string per line.
    QStringList errorLogLines() const;
    QString configPath() const { return folder_.file(QStringLiteral("config.ini")); }

private:
    TempProgramFolder folder_;
    std::vector<std::unique_ptr<PtyPair>> ptys_;
    QList<FakeSerialPort*> fakes_;
    std::unique_ptr<MainForm> form_;
};
