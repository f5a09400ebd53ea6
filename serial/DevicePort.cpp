#include "serial/DevicePort.h"

#include "serial/DeviceSpeed.h"
#include "serial/OutputBound.h"
#include "serial/PortArgumentChecks.h"
#include "serial/PortFailures.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace {

QSerialPort::DataBits toQtDataBits(int bits) {
    switch (bits) {
    case 5:
        return QSerialPort::Data5;
    case 6:
        return QSerialPort::Data6;
    case 7:
        return QSerialPort::Data7;
    default:
        return QSerialPort::Data8;
    }
}

// Termios has no one-and-a-half stop bits, and QSerialPort silently gives one
// stop bit for it there. Two stop bits are asked for instead: a UART of the
// 16550 family sends 1.5 stop bits when told "two" with 5 data bits (the only
// format where 1.5 is defined), and with more data bits two stop bits are the
// nearest length a receiver expecting 1.5 still accepts, where one is too short.
QSerialPort::StopBits toQtStopBits(LineSettings::StopBits stopBits) {
    switch (stopBits) {
    case LineSettings::StopBits::One:
        return QSerialPort::OneStop;
    case LineSettings::StopBits::OneAndHalf:
    case LineSettings::StopBits::Two:
        break;
    }
    return QSerialPort::TwoStop;
}

QSerialPort::Parity toQtParity(LineSettings::Parity parity) {
    switch (parity) {
    case LineSettings::Parity::Even:
        return QSerialPort::EvenParity;
    case LineSettings::Parity::Odd:
        return QSerialPort::OddParity;
    case LineSettings::Parity::Mark:
        return QSerialPort::MarkParity;
    case LineSettings::Parity::Space:
        return QSerialPort::SpaceParity;
    case LineSettings::Parity::None:
        break;
    }
    return QSerialPort::NoParity;
}

QSerialPort::FlowControl toQtFlowControl(LineSettings::FlowControl flow) {
    switch (flow) {
    case LineSettings::FlowControl::RtsCts:
        return QSerialPort::HardwareControl;
    case LineSettings::FlowControl::XonXoff:
        return QSerialPort::SoftwareControl;
    case LineSettings::FlowControl::None:
        break;
    }
    return QSerialPort::NoFlowControl;
}

// Writes go to the device directly, so QSerialPort's errors come from reading
// only; a write that waits for a slow device is none of them.
bool isDeviceLoss(QSerialPort::SerialPortError error) {
    return error == QSerialPort::ReadError || error == QSerialPort::ResourceError;
}

#ifdef Q_OS_UNIX
// The group whose members may read and write the device. Debian gives serial
// devices to "dialout"; a device whose group may not use it is named after that.
QString accessGroup(const QString& path) {
    struct stat info {};
    if (::stat(path.toLocal8Bit().constData(), &info) == 0 &&
        (info.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP)) {
        if (const group* g = ::getgrgid(info.st_gid))
            return QString::fromLocal8Bit(g->gr_name);
    }
    return QStringLiteral("dialout");
}

bool mayOpen(const QString& path) {
    return ::access(path.toLocal8Bit().constData(), R_OK | W_OK) == 0 || errno != EACCES;
}

bool isCharacterDevice(const QString& path) {
    struct stat info {};
    return ::stat(path.toLocal8Bit().constData(), &info) == 0 && S_ISCHR(info.st_mode);
}

tcflag_t parityBits(tcflag_t cflag) {
    return cflag & (PARENB | PARODD | CMSPAR);
}

tcflag_t parityBits(LineSettings::Parity parity) {
    switch (parity) {
    case LineSettings::Parity::Even:
        return PARENB;
    case LineSettings::Parity::Odd:
        return PARENB | PARODD;
    case LineSettings::Parity::Mark:
        return PARENB | PARODD | CMSPAR;
    case LineSettings::Parity::Space:
        return PARENB | CMSPAR;
    case LineSettings::Parity::None:
        break;
    }
    return 0;
}

// Only these mean that the device will take the bytes later.
bool mustWait(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}
#endif

} // namespace

DevicePort::DevicePort(DeviceResolver resolver, QObject* parent)
    : SerialPort(parent), resolver_(std::move(resolver)) {
    linePoll_.setInterval(LinePollIntervalMs);
    connect(&linePoll_, &QTimer::timeout, this, &DevicePort::pollLines);
    batchPause_.setSingleShot(true);
    batchPause_.setTimerType(Qt::PreciseTimer);
    batchPause_.setInterval(ReceiveBatchMs);
    connect(&batchPause_, &QTimer::timeout, this, [this] {
        takenAtPauseEnd_ = bytesTaken_;
        resumeReadNotifications();
    });
    deviceWatch_.setInterval(DeviceCheckMs);
    connect(&deviceWatch_, &QTimer::timeout, this, &DevicePort::checkDevice);
    connect(&port_, &QSerialPort::readyRead, this, &DevicePort::onReadyRead);
#ifndef Q_OS_UNIX
    connect(&port_, &QSerialPort::bytesWritten, this, [this] {
        if (portOpen())
            notify(EvSend);
    });
#endif
    connect(&port_, &QSerialPort::errorOccurred, this, &DevicePort::onErrorOccurred);
}

DevicePort::~DevicePort() {
    close();
}

std::optional<Failure> DevicePort::setCommPort(int n) {
    if (auto failure = PortArgumentChecks::numberChangeFailure(portLabel(), port_.isOpen(), n))
        return failure;
    commPort_ = n;
    return std::nullopt;
}

std::optional<Failure> DevicePort::setSettings(const QString& settings) {
    const auto parsed = LineSettings::parse(settings);
    if (!parsed)
        return PortArgumentChecks::invalidSettings(settings);
    if (portOpen()) {
        if (auto failure = applyLineSettings(*parsed, settings)) {
            applyLineSettings(line_, settingsText_);
            port_.clearError();
            return failure;
        }
    }
    line_ = *parsed;
    settingsText_ = settings;
    if (portOpen())
        speedInForce_ = DeviceSpeed::read(port_.handle());
    return std::nullopt;
}

std::optional<Failure> DevicePort::setFlowControl(LineSettings::FlowControl flow) {
    const LineSettings::FlowControl before = flow_;
    flow_ = flow;
    if (!portOpen())
        return std::nullopt;
    if (auto failure = applyLineSettings(line_, settingsText_)) {
        flow_ = before;
        applyLineSettings(line_, settingsText_);
        port_.clearError();
        return failure;
    }
    speedInForce_ = DeviceSpeed::read(port_.handle());
    return std::nullopt;
}

bool DevicePort::portOpen() const {
    return port_.isOpen() && !lossPending_;
}

std::optional<Failure> DevicePort::setPortOpen(bool open) {
    deviceWatch_.stop();
    if (lossPending_)
        finishLoss();
    if (!open) {
        close();
        return std::nullopt;
    }
    return this->open();
}

std::optional<Failure> DevicePort::open() {
    refusal_ = {};
    if (port_.isOpen())
        return Failure{PortFailures::PortAlreadyOpen,
                       QStringLiteral("%1 is already open").arg(portLabel())};

    const QString path = resolver_ ? resolver_(commPort_) : QString();
    if (path.isEmpty()) {
        refusal_ = OpenRefusals::missing(portLabel(), path);
        return Failure{PortFailures::InvalidPortNumber,
                       QStringLiteral("%1 is not present").arg(portLabel())};
    }

    path_ = path;
    port_.setPortName(path);
    applyLineSettings(line_, settingsText_);
    // Unlimited: the receive handler takes everything at once, nothing is dropped.
    port_.setReadBufferSize(0);

    if (!port_.open(QIODevice::ReadWrite))
        return openFailure();
    if (auto failure = verifyLineSettings(line_, settingsText_)) {
        close();
        refusal_ = OpenRefusals::settingsRefused(portLabel(), path_, settingsText_);
        return failure;
    }
    port_.clearError();
    speedInForce_ = DeviceSpeed::read(port_.handle());
    bytesTaken_ = 0;
    findReadNotifier();
#ifdef Q_OS_UNIX
    writeReady_ = std::make_unique<QSocketNotifier>(port_.handle(), QSocketNotifier::Write);
    writeReady_->setEnabled(false);
    connect(writeReady_.get(), &QSocketNotifier::activated, this, &DevicePort::writePending);
#endif
    applyOutputLines();
    startLineWatch();
    return std::nullopt;
}

// QSerialPort names one error for a device held by another program and for
// one the user may not open; the device's permissions tell them apart.
std::optional<Failure> DevicePort::openFailure() {
    const QSerialPort::SerialPortError error = port_.error();
    const QString systemText = port_.errorString();
    port_.clearError();
    int number = PortFailures::PortNotAvailable;
#ifdef Q_OS_UNIX
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        number = PortFailures::InvalidPortNumber;
        refusal_ = OpenRefusals::missing(portLabel(), path_);
        break;
    case QSerialPort::PermissionError:
        refusal_ = mayOpen(path_) ? OpenRefusals::busy(portLabel(), path_)
                                  : OpenRefusals::noAccess(portLabel(), path_, accessGroup(path_));
        break;
    case QSerialPort::UnsupportedOperationError:
        // A terminal that refuses the line format, or a file that is no terminal.
        if (isCharacterDevice(path_)) {
            number = PortFailures::SettingsRefused;
            refusal_ = OpenRefusals::settingsRefused(portLabel(), path_, settingsText_);
        } else {
            number = PortFailures::InvalidPortNumber;
            refusal_ = OpenRefusals::missing(portLabel(), path_);
        }
        break;
    default:
        refusal_ = OpenRefusals::other(portLabel(), path_, systemText);
        break;
    }
#else
    if (error == QSerialPort::DeviceNotFoundError ||
        error == QSerialPort::UnsupportedOperationError)
        number = PortFailures::InvalidPortNumber;
    refusal_ = OpenRefusals::other(portLabel(), path_, systemText);
#endif
    return Failure{
        number, QStringLiteral("%1 (%2) cannot be opened: %3").arg(portLabel(), path_, systemText)};
}

void DevicePort::close() {
    speedInForce_ = 0;
    linePoll_.stop();
    batchPause_.stop();
    // What the device never took goes with the port.
    writeReady_.reset();
    pendingOutput_.clear();
    batching_ = false;
    outrunsPauses_ = false;
    takenAtPauseEnd_ = -1;
    readNotifier_ = nullptr;
    lines_ = QSerialPort::NoSignal;
    if (port_.isOpen()) {
        closing_ = true;
        port_.close();
        closing_ = false;
    }
    port_.clearError();
}

std::optional<Failure> DevicePort::applyLineSettings(const LineSettings& line,
                                                     const QString& text) {
    const bool taken = port_.setBaudRate(line.baudRate) &&
                       port_.setDataBits(toQtDataBits(line.dataBits)) &&
                       port_.setParity(toQtParity(line.parity)) &&
                       port_.setStopBits(toQtStopBits(line.stopBits)) &&
                       port_.setFlowControl(toQtFlowControl(flow_));
    if (!taken)
        return Failure{PortFailures::SettingsRefused,
                       QStringLiteral("%1 refuses the settings \"%2\": %3")
                           .arg(portLabel(), text, port_.errorString())};
    if (port_.isOpen())
        return verifyLineSettings(line, text);
    return std::nullopt;
}

// Opening does not tell whether the driver kept the requested format (a
// pseudo-terminal, for one, always runs 8 data bits without parity), so the
// format in force is read back.
std::optional<Failure> DevicePort::verifyLineSettings(const LineSettings& line,
                                                      const QString& text) const {
#ifdef Q_OS_UNIX
    termios tio{};
    if (::tcgetattr(int(port_.handle()), &tio) != 0)
        return std::nullopt;
    static constexpr tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    const bool dataBitsKept = (tio.c_cflag & CSIZE) == sizes[line.dataBits - 5];
    const bool stopBitsKept =
        bool(tio.c_cflag & CSTOPB) == (line.stopBits != LineSettings::StopBits::One);
    const bool parityKept = parityBits(tio.c_cflag) == parityBits(line.parity);
    if (!dataBitsKept || !stopBitsKept || !parityKept)
        return Failure{PortFailures::SettingsRefused,
                       QStringLiteral("%1 refuses the settings \"%2\"").arg(portLabel(), text)};
#else
    Q_UNUSED(line);
    Q_UNUSED(text);
#endif
    return std::nullopt;
}

void DevicePort::setRtsEnable(bool on) {
    rts_ = on;
    setOutputLine(true, on);
}

void DevicePort::setDtrEnable(bool on) {
    dtr_ = on;
    setOutputLine(false, on);
}

// Lines set while closed take effect here; both are always written so that the
// device shows what rtsEnable() and dtrEnable() say.
void DevicePort::applyOutputLines() {
    outputLinesWork_ = true;
    setOutputLine(false, dtr_);
    setOutputLine(true, rts_);
}

void DevicePort::setOutputLine(bool rts, bool on) {
    if (!portOpen() || !outputLinesWork_)
        return;
    // With RTS/CTS the driver drives RTS itself and refuses it here.
    if (rts && flow_ == LineSettings::FlowControl::RtsCts)
        return;
    port_.clearError();
    const bool done = rts ? port_.setRequestToSend(on) : port_.setDataTerminalReady(on);
    if (!done && port_.error() == QSerialPort::UnsupportedOperationError) {
        outputLinesWork_ = false;
        port_.clearError();
    }
}

void DevicePort::startLineWatch() {
    inputLinesWork_ = true;
    lines_ = QSerialPort::NoSignal;
    port_.clearError();
    const auto now = port_.pinoutSignals();
    if (port_.error() == QSerialPort::UnsupportedOperationError) {
        inputLinesWork_ = false;
        port_.clearError();
        return;
    }
    lines_ = now;
    linePoll_.start();
}

void DevicePort::pollLines() {
    if (!portOpen() || !inputLinesWork_) {
        linePoll_.stop();
        return;
    }
    port_.clearError();
    const auto now = port_.pinoutSignals();
    if (port_.error() != QSerialPort::NoError) {
        if (port_.error() == QSerialPort::UnsupportedOperationError) {
            inputLinesWork_ = false;
            lines_ = QSerialPort::NoSignal;
            linePoll_.stop();
            port_.clearError();
        }
        return;
    }
    const auto changed = lines_ ^ now;
    lines_ = now;
    static constexpr std::pair<QSerialPort::PinoutSignal, int> watched[] = {
        {QSerialPort::ClearToSendSignal, EvCts},
        {QSerialPort::DataSetReadySignal, EvDsr},
        {QSerialPort::DataCarrierDetectSignal, EvCd},
    };
    for (const auto& [line, code] : watched) {
        if (changed.testFlag(line) && portOpen())
            notify(code);
    }
}

bool DevicePort::cdHolding() const {
    return portOpen() && lines_.testFlag(QSerialPort::DataCarrierDetectSignal);
}

bool DevicePort::ctsHolding() const {
    return portOpen() && lines_.testFlag(QSerialPort::ClearToSendSignal);
}

bool DevicePort::dsrHolding() const {
    return portOpen() && lines_.testFlag(QSerialPort::DataSetReadySignal);
}

QByteArray DevicePort::input() {
    // Bytes that came before a device loss are still handed out.
    if (!port_.isOpen())
        return {};
    QByteArray bytes = port_.readAll();
    bytesTaken_ += bytes.size();
    return bytes;
}

std::optional<Failure> DevicePort::output(const QByteArray& bytes) {
    if (auto refused = OutputBound::refusal(portLabel(), portOpen(), pendingOutput_.size(),
                                            bytes.size(), bytes.size()))
        return refused;
    if (bytes.isEmpty())
        return std::nullopt;
    pendingOutput_ += bytes;
    // Handed to the device at once: an answer sent from a handler must not wait
    // for the handler to end.
    writePending();
    return std::nullopt;
}

qint64 DevicePort::outputRoom() const {
    if (!portOpen())
        return SerialPort::outputRoom();
    return OutputBound::room(pendingOutput_.size());
}

// Writes what the device takes now, never waiting for it. A device that takes
// nothing more for a while keeps the rest here until it is ready again.
void DevicePort::writePending() {
#ifdef Q_OS_UNIX
    qint64 written = 0;
    while (!pendingOutput_.isEmpty() && portOpen()) {
        const ssize_t n = ::write(int(port_.handle()), pendingOutput_.constData() + written,
                                  size_t(pendingOutput_.size() - written));
        if (n > 0) {
            written += n;
            if (written == pendingOutput_.size())
                break;
            continue;
        }
        const int error = errno;
        if (n < 0 && error == EINTR)
            continue;
        if (n == 0 || mustWait(error))
            break;
        startLoss(PortFailures::WriteFailed, QString::fromLocal8Bit(std::strerror(error)));
        break;
    }
    pendingOutput_.remove(0, written);
    if (writeReady_)
        writeReady_->setEnabled(!pendingOutput_.isEmpty() && portOpen());
    if (written > 0 && !sentNoticeQueued_) {
        sentNoticeQueued_ = true;
        QMetaObject::invokeMethod(this, &DevicePort::notifySent, Qt::QueuedConnection);
    }
#else
    port_.write(std::exchange(pendingOutput_, {}));
    port_.flush();
#endif
}

void DevicePort::notifySent() {
    sentNoticeQueued_ = false;
    if (portOpen())
        notify(EvSend);
}

void DevicePort::notify(int code) {
    const int outer = commEvent_;
    commEvent_ = code;
    Q_EMIT onComm();
    commEvent_ = outer;
}

void DevicePort::onReadyRead() {
    if (!portOpen())
        return;
    const qint64 before = bytesTaken_ + port_.bytesAvailable();
    const qint64 takenBefore = bytesTaken_;
    const bool comesInPieces =
        sinceReadNotice_.isValid() && sinceReadNotice_.elapsed() < BatchGapMs;
    if (!comesInPieces) {
        outrunsPauses_ = false;
        takenAtPauseEnd_ = -1;
    }
    notify(EvReceive);
    sinceReadNotice_.start();
    // A handler that lets events run (a reconnect pause) can see bytes arrive
    // without a new notification; they get one of their own so they do not wait
    // for the next arrival.
    if (portOpen() && bytesTaken_ + port_.bytesAvailable() > before)
        QMetaObject::invokeMethod(this, &DevicePort::onReadyRead, Qt::QueuedConnection);
    else if (batching_ && comesInPieces && !outrunsPauses_ &&
             bytesTaken_ - takenBefore < BatchWorthBytes) {
        // What came between the last pause and this one is what a pause
        // gathers of the stream.
        if (takenAtPauseEnd_ >= 0 && bytesTaken_ - takenAtPauseEnd_ >= OutrunBytes)
            outrunsPauses_ = true;
        else
            pauseReadNotifications();
        takenAtPauseEnd_ = -1;
    }
}

void DevicePort::setReceiveBatching(bool on) {
    batching_ = on;
    if (!on)
        resumeReadNotifications();
}

// Asks the device whatever the state of the pause: the pause may have run out
// in the same pass of the event loop as the caller's timer, before the read
// notifier it switched back on has been polled.
void DevicePort::receiveWaiting() {
    // A poll reads one block at most; it goes on until the device has nothing
    // more, but not past what it held when asked, so a flood cannot keep it here.
    const qint64 asked = systemInputWaiting();
    const qint64 takenBefore = bytesTaken_;
    while (portOpen()) {
        // Reads what the device holds now and notifies it through readyRead. A
        // poll that finds nothing leaves a timeout error behind, which means
        // nothing here.
        const bool read = port_.waitForReadyRead(0);
        if (port_.error() == QSerialPort::TimeoutError)
            port_.clearError();
        // Bytes read but not handed out (a handler that did not take them).
        if (portOpen() && port_.bytesAvailable() > 0)
            onReadyRead();
        if (!read || bytesTaken_ - takenBefore >= asked)
            break;
    }
}

qint64 DevicePort::systemInputWaiting() const {
#if defined(Q_OS_UNIX) && defined(FIONREAD)
    int waiting = 0;
    if (port_.isOpen() && ::ioctl(int(port_.handle()), FIONREAD, &waiting) == 0)
        return waiting;
#endif
    return 0;
}

// QSerialPort has no public switch for its read notifications; its notifier is
// found among its children. Without it, batching is simply off.
void DevicePort::findReadNotifier() {
    readNotifier_ = nullptr;
    for (QSocketNotifier* notifier : port_.findChildren<QSocketNotifier*>()) {
        if (notifier->type() == QSocketNotifier::Read)
            readNotifier_ = notifier;
    }
}

// QSerialPort switches its notifier back on with every read, so the pause is
// set after each notification.
void DevicePort::pauseReadNotifications() {
    if (!readNotifier_ || !portOpen())
        return;
    readNotifier_->setEnabled(false);
    batchPause_.start();
}

void DevicePort::resumeReadNotifications() {
    // Bytes already waiting at the end of a pause came in pieces.
    if (readNotifier_ && !readNotifier_->isEnabled())
        sinceReadNotice_.start();
    batchPause_.stop();
    if (readNotifier_ && portOpen())
        readNotifier_->setEnabled(true);
}

// A device that goes away (adapter pulled, terminal closed) makes QSerialPort
// report errors endlessly while it stays open. The first one ends the port;
// closing is left to the event loop because it runs inside QSerialPort's own
// notification.
void DevicePort::onErrorOccurred(QSerialPort::SerialPortError error) {
    if (isDeviceLoss(error))
        startLoss(PortFailures::ReadFailed, port_.errorString());
}

void DevicePort::startLoss(int number, const QString& why) {
    if (lossPending_ || closing_ || !port_.isOpen())
        return;
    lossPending_ = true;
    loss_ = Failure{number, QStringLiteral("%1 (%2) was lost: %3").arg(portLabel(), path_, why)};
    linePoll_.stop();
    QMetaObject::invokeMethod(this, &DevicePort::finishLoss, Qt::QueuedConnection);
}

void DevicePort::finishLoss() {
    if (!lossPending_)
        return;
    close();
    lossPending_ = false;
    Q_EMIT deviceLost(loss_);
}

void DevicePort::watchForDevice(bool on) {
    if (on && !port_.isOpen())
        deviceWatch_.start();
    else
        deviceWatch_.stop();
}

// A USB adapter's stable link, or its node, appears again when it is plugged
// back; whether it can be opened yet is up to the opening.
void DevicePort::checkDevice() {
    const QString path = resolver_ ? resolver_(commPort_) : QString();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    deviceWatch_.stop();
    Q_EMIT deviceBack();
}

QString DevicePort::portLabel() const {
    return QStringLiteral("COM%1").arg(commPort_);
}
