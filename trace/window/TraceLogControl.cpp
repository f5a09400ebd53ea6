/*
 * Keeps each port's log options, open state, log state and writer, and starts or ends writers as
 * ports open and close or options change. Byte signals of both ports go to trace, which passes
 * them on only while the port logs. In one-file mode both ports share writers_[0], each with its
 * own source index, and the shared writer lives while either port logs. A writer's stopped signal
 * becomes one error-log record and the marks of the ports it served.
 */
#include "trace/window/TraceLogControl.h"

#include "codecs/CodePage.h"
#include "errorlog/ErrorLog.h"
#include "serial/SerialPort.h"
#include "trace/TraceLogWriter.h"
#include "trace/widgets/TraceLogMark.h"
#include "trace/widgets/TraceLogSection.h"

#include <QDateTime>

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;

// Port 1 is slot 0; any other number is slot 1.
int slot(int port) {
    return port == 1 ? 0 : 1;
}

// A port name as a part of a file name: what a file system may refuse goes.
QString fileNamePart(const QString& name) {
    // Every character but letters, digits, '-' and '.' becomes '_': "COM 3" gives "COM_3".
    QString part = name;
    for (QChar& c : part)
        if (!(c.isLetterOrNumber() || c == u'-' || c == u'.'))
            c = u'_';
    return part;
}

} // namespace

TraceLogControl::TraceLogControl(const Services& services, std::array<TraceLogMark*, 2> marks,
                                 QObject* parent)
    : QObject(parent), s_(services), marks_(marks) {
    using Direction = TraceLine::Direction;
    // Connected once for both ports; whether a byte is logged is decided in trace.
    for (const int port : {1, 2}) {
        connect(&serialPort(port), &SerialPort::bytesReceived, this,
                [this, port](const QByteArray& bytes) { trace(port, Direction::Received, bytes); });
        connect(&serialPort(port), &SerialPort::bytesSent, this,
                [this, port](const QByteArray& bytes) { trace(port, Direction::Sent, bytes); });
    }
}

// The writers write what they hold before the window goes.
TraceLogControl::~TraceLogControl() = default;

void TraceLogControl::addRestoreSteps(RestoreTable& table) {
    // Replaces both slots' options with what the settings file holds.
    table.add(RestoreStep::CheckBoxes, [this] {
        for (const int port : {1, 2})
            options_[slot(port)] = TraceLogOptions::read(s_.settings, port);
    });
}

void TraceLogControl::setPortNames(std::function<QString(int port)> names) {
    names_ = std::move(names);
}

QString TraceLogControl::portName(int port) const {
    const QString name = names_ ? names_(port).trimmed() : QString();
    // With no names function or a blank name, "COM" and the port's number, e.g. "COM3".
    return name.isEmpty() ? QStringLiteral("COM%1").arg(serialPort(port).commPort()) : name;
}

SerialPort& TraceLogControl::serialPort(int port) const {
    return port == 1 ? s_.port1 : s_.port2;
}

TraceLogOptions TraceLogControl::options(int port) const {
    return options_[slot(port)];
}

void TraceLogControl::applyOptions(int port, const TraceLogOptions& options) {
    // Unchanged options neither write the settings nor touch the log.
    if (options == this->options(port))
        return;
    const bool wasOn = this->options(port).on;
    options_[slot(port)] = options;
    options.write(s_.settings, port);
    // Only turning the log on or off acts now, and only on an open port; a new folder or size
    // reaches the next writer made.
    if (options.on != wasOn && open_[slot(port)]) {
        if (options.on)
            start(port);
        else
            end(port);
    }
}

void TraceLogControl::loadSection(int port, TraceLogSection& section) const {
    section.load(options(port));
}

void TraceLogControl::applySection(int port, const TraceLogSection& section) {
    applyOptions(port, section.options());
}

bool TraceLogControl::running(int port) const {
    const TraceLogWriter* writer = writerOf(port);
    return logging_[slot(port)] && writer && !writer->isStopped();
}

void TraceLogControl::portOpened(int port) {
    open_[slot(port)] = true;
    if (options(port).on)
        start(port);
}

void TraceLogControl::portClosed(int port) {
    open_[slot(port)] = false;
    end(port);
}

void TraceLogControl::setBothPortsInOneFile(bool on) {
    if (on == oneFile_)
        return;
    // Copied before end clears logging_, so the logs that ran start again in the new form;
    // switching to one file with both logging ends both writers, then port 1's start makes the
    // shared writer and port 2's finds it.
    const auto wasLogging = logging_;
    for (const int port : {1, 2})
        end(port);
    oneFile_ = on;
    for (const int port : {1, 2})
        if (wasLogging[slot(port)])
            start(port);
}

TraceLogWriter* TraceLogControl::writerOf(int port) const {
    // In one-file mode both ports map to the shared writer.
    return oneFile_ ? writers_[0].get() : writers_[slot(port)].get();
}

void TraceLogControl::start(int port) {
    logging_[slot(port)] = true;
    // A new start hides the mark of an earlier stop.
    marks_[slot(port)]->clear();
    // Per port, the new writer replaces any old one, whose destruction writes and closes its
    // files.
    if (!oneFile_)
        writers_[slot(port)] = makeWriter(port);
    else if (!writers_[0])
        writers_[0] = makeWriter(port);
}

void TraceLogControl::end(int port) {
    logging_[slot(port)] = false;
    if (!oneFile_)
        writers_[slot(port)].reset();
    else if (!logging_[0] && !logging_[1])
        writers_[0].reset();
}

// Named by port, date and time: COM3_2026-12-14_02-10-05.log, or with both
// ports COM3_COM4_2026-12-14_02-10-05.log. The options are those of the port
// whose open starts the file.
std::unique_ptr<TraceLogWriter> TraceLogControl::makeWriter(int port) {
    const TraceLogOptions& o = options(port);
    TraceLogWriter::Setup setup;
    setup.folder = o.folderIn(s_.programFolder);
    // 100 MB gives 104857600 bytes; the int is widened to qint64 before multiplying.
    setup.rolloverBytes = o.rolloverMb * kMegabyte;
    const QString when =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
    if (oneFile_) {
        setup.ports = {CodePage::toBytes(portName(1)), CodePage::toBytes(portName(2))};
        // ports lists port 1 then port 2, matching the source index trace passes in this mode.
        setup.baseName = fileNamePart(portName(1)) % u'_' % fileNamePart(portName(2)) % u'_' % when;
    } else {
        setup.ports = {CodePage::toBytes(portName(port))};
        setup.baseName = fileNamePart(portName(port)) % u'_' % when;
        // The received bytes alone make sense for one port only.
        setup.rawReceived = o.rawReceived;
    }
    auto writer = std::make_unique<TraceLogWriter>(std::move(setup));
    // Kept so onStopped can tell this writer from one made later for the same port.
    const TraceLogWriter* raw = writer.get();
    connect(
        writer.get(), &TraceLogWriter::stopped, this,
        [this, raw, port](int number, const QString& why) { onStopped(raw, port, number, why); });
    return writer;
}

void TraceLogControl::trace(int port, TraceLine::Direction direction, const QByteArray& bytes) {
    if (!logging_[slot(port)])
        return;
    if (TraceLogWriter* writer = writerOf(port))
        writer->append(oneFile_ ? slot(port) : 0, direction, bytes);
}

// One record for the writer that stopped; the mark on every port it logged.
void TraceLogControl::onStopped(const TraceLogWriter* writer, int port, int number,
                                const QString& why) {
    // The record's place is that of the port whose start made the writer.
    s_.log.report(port == 1 ? Place1 : Place2, Failure{number, why});
    // Only ports still logging through this writer show the mark.
    for (const int p : {1, 2})
        if (logging_[slot(p)] && writerOf(p) == writer)
            marks_[slot(p)]->showStopped(why);
}
