#pragma once

#include "errorlog/ReportingPlaces.h"
#include "settings/StepTable.h"
#include "trace/TraceLine.h"
#include "trace/TraceLogOptions.h"

#include <QObject>

#include <array>
#include <functional>
#include <memory>

class ErrorLog;
class SerialPort;
class SettingsFile;
class TraceLogMark;
class TraceLogSection;
class TraceLogWriter;

// Each port's running log: from the port's open to its close every byte that
// crosses it goes to the log's files, written by a thread of its own. A log
// that stops (a full disk, a removed folder, a disk that cannot keep up)
// writes one record and shows its port's mark; the port goes on.
class TraceLogControl : public QObject {
    Q_OBJECT
public:
    static constexpr ReportingPlace Place1{"Trace_Log1", "Журнал порта COM-1 остановлен"};
    static constexpr ReportingPlace Place2{"Trace_Log2", "Журнал порта COM-2 остановлен"};

    struct Services {
        SerialPort& port1;
        SerialPort& port2;
        const SettingsFile& settings;
        const ErrorLog& log;
        QString programFolder;
    };

    TraceLogControl(const Services& services, std::array<TraceLogMark*, 2> marks,
                    QObject* parent = nullptr);
    ~TraceLogControl() override;

    // Reads each port's options; a file without them keeps lacking them.
    void addRestoreSteps(RestoreTable& table);

    TraceLogOptions options(int port) const;
    // The user's choice: written to config.ini. Turned on while the port is
    // open the log starts at once, turned off it ends; the rest holds from
    // the next open.
    void applyOptions(int port, const TraceLogOptions& options);
    void loadSection(int port, TraceLogSection& section) const;
    void applySection(int port, const TraceLogSection& section);

    // True while the port's log is written.
    bool running(int port) const;

    // The name the port opens under, as the user chose it ("COM3"); by
    // default "COM" and the port's number.
    void setPortNames(std::function<QString(int port)> names);

public Q_SLOTS:
    void portOpened(int port);
    void portClosed(int port);
    // Both ports' logs in one file, their lines in the order they crossed.
    // Logs that run end and start again in the new form.
    void setBothPortsInOneFile(bool on);

private:
    void start(int port);
    void end(int port);
    std::unique_ptr<TraceLogWriter> makeWriter(int port);
    void trace(int port, TraceLine::Direction direction, const QByteArray& bytes);
    void onStopped(const TraceLogWriter* writer, int port, int number, const QString& why);
    SerialPort& serialPort(int port) const;
    TraceLogWriter* writerOf(int port) const;
    QString portName(int port) const;

    Services s_;
    std::array<TraceLogMark*, 2> marks_;
    std::function<QString(int port)> names_;
    std::array<TraceLogOptions, 2> options_{};
    std::array<bool, 2> open_{};    // the port is open
    std::array<bool, 2> logging_{}; // its log was started at or since the open
    bool oneFile_ = false;
    // One per port, or in one-file mode the first for both.
    std::array<std::unique_ptr<TraceLogWriter>, 2> writers_;
};
