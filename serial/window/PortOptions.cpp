/*
 * Builds one port's options dialog and keeps it in step with the panel. The line section reads the
 * choice in force from the panel's line texts through inForce and hands a confirmed choice to
 * applyChoice. That method writes the changed settings keys, updates the line texts and marks, and
 * reconnects the port. Right clicks on the heading and the three frames open the dialog, as does
 * Ctrl+1 or Ctrl+2. At start-up, restore reads the same keys back through the restore table. After
 * each opening, checkSpeedTaken compares the speed the port runs at with the one asked for.
 */
#include "serial/window/PortOptions.h"

#include "errorlog/ErrorLog.h"
#include "serial/PortFailures.h"
#include "serial/PortLineTexts.h"
#include "serial/SerialPort.h"
#include "serial/widgets/PortOptionsDialog.h"
#include "serial/window/LineOptions.h"
#include "serial/window/PortConnection.h"
#include "serial/window/PortStatusText.h"
#include "settings/SettingsFile.h"
#include "settings/StoredValue.h"

#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QShortcut>

namespace {

// Accepts only a whole number with no surrounding spaces that lies within
// LowestSpeed..HighestSpeed; " 9600" fails because its trimmed text differs, and an out-of-range
// number fails too.
std::optional<int> freeSpeed(const QString& text) {
    const auto n = StoredValue::wholeNumber(text);
    if (!n || text.trimmed() != text || *n < LineSection::LowestSpeed ||
        *n > LineSection::HighestSpeed)
        return std::nullopt;
    return n;
}

} // namespace

PortOptions::PortOptions(const Controls& controls, const StoredKeys& keys, const PortPanel& panel,
                         const SettingsFile& settings, const ErrorLog& log,
                         PortConnection& connection, LineOptions& lineOptions, QObject* parent)
    : QObject(parent), c_(controls), keys_(keys), panel_(panel), settings_(settings), log_(log),
      connection_(connection) {
    // The shortcut text and the switch's own tool tip go into the marks before any show, since
    // show reads both; the tip is taken once, before show can append to it.
    c_.marks.shortcutText = shortcut(c_.portNumber).toString(QKeySequence::NativeText);
    c_.marks.rtsTip = c_.marks.rtsSwitch ? c_.marks.rtsSwitch->toolTip() : QString();
    // The dialog is parented to the window, and the destructor deletes it explicitly.
    dialog_ = new PortOptionsDialog(c_.portNumber, c_.window);
    lineSection_ =
        new LineSection([this] { return inForce(); },
                        [this](const LineSection::Choice& choice) { applyChoice(choice); });
    dialog_->addSection(lineSection_);

    // All four widgets send their events to eventFilter, which turns a context-menu event into
    // opening the dialog.
    for (QWidget* opener :
         {static_cast<QWidget*>(c_.marks.heading), static_cast<QWidget*>(c_.marks.speedPanel),
          static_cast<QWidget*>(c_.marks.bitsPanel), static_cast<QWidget*>(c_.marks.stopPanel)})
        opener->installEventFilter(this);
    // The WindowShortcut context lets the key work from any widget of the window.
    auto* key = new QShortcut(shortcut(c_.portNumber), c_.window);
    key->setContext(Qt::WindowShortcut);
    connect(key, &QShortcut::activated, this, &PortOptions::open);

    lineOptions.setFreeSpeedKey(keys_.speed);
    // When the free speed ends elsewhere, the marks are redrawn from the panel's line texts.
    connect(&lineOptions, &LineOptions::freeSpeedEnded, this,
            [this] { c_.marks.show(panel_.line); });
    // Each successful opening checks whether the adapter took the asked speed.
    connect(&connection_, &PortConnection::opened, this, &PortOptions::checkSpeedTaken);
    c_.marks.show(panel_.line);
}

PortOptions::~PortOptions() {
    delete dialog_;
}

// Any port number other than 1 gets Ctrl+2.
QKeySequence PortOptions::shortcut(int portNumber) {
    return QKeySequence(Qt::CTRL | (portNumber == 1 ? Qt::Key_1 : Qt::Key_2));
}

void PortOptions::open() {
    dialog_->openLoaded();
}

// Disabled frames (an open port's data bits) still get the right click here.
bool PortOptions::eventFilter(QObject* watched, QEvent* event) {
    // The event is consumed, so the watched widget shows no context menu of its own.
    if (event->type() == QEvent::ContextMenu) {
        open();
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

LineSection::Choice PortOptions::inForce() const {
    // A parity letter that does not parse counts as no parity.
    const auto parity = LineSettings::parityFromLetter(QString(panel_.line.Parity));
    return LineSection::Choice{panel_.line.FreeSpeed, parity.value_or(LineSettings::Parity::None),
                               panel_.line.Flow};
}

// Only what changed is written, so that a dialog confirmed unchanged leaves
// config.ini as it was.
void PortOptions::applyChoice(const LineSection::Choice& typed) {
    // An invalid free speed becomes empty, meaning none: "19200" stays "19200", while "abc"
    // becomes "". Equal choices return with no write and no reconnect.
    LineSection::Choice choice = typed;
    const auto speed = freeSpeed(choice.freeSpeed);
    choice.freeSpeed = speed ? QString::number(*speed) : QString();
    const LineSection::Choice before = inForce();
    if (choice == before)
        return;
    if (choice.freeSpeed != before.freeSpeed)
        settings_.write(keys_.speed, choice.freeSpeed);
    if (choice.parity != before.parity)
        settings_.write(keys_.parity, QString(LineSettings::parityLetter(choice.parity)));
    if (choice.flow != before.flow)
        settings_.write(keys_.flow, QString::number(int(choice.flow)));
    panel_.line.FreeSpeed = choice.freeSpeed;
    panel_.line.Parity = LineSettings::parityLetter(choice.parity);
    panel_.line.Flow = choice.flow;
    c_.marks.show(panel_.line);
    // The reconnect applies the new settings to an open port; a closed port uses them on its next
    // opening.
    connection_.reconnect();
}

// Adapters round or ignore a speed they cannot make: the panel and one
// record say so.
void PortOptions::checkSpeedTaken() {
    const SerialPort& port = panel_.port;
    // Over plain TCP the server sets the line, so only a tool tip explains this, and no comparison
    // is made.
    if (port.lineSetElsewhere()) {
        panel_.status->setToolTip(
            QStringLiteral("Скорость, формат и управление потоком задаёт сервер: по простому TCP "
                           "настройки линии не передаются."));
        return;
    }
    const qint32 taken = port.speedInForce();
    const qint32 asked = panel_.line.speedInUse().toInt();
    // A taken speed of 0 or less is treated as unknown. For example, asking 115200 and getting
    // 115384 shows the note "115384" and writes one SettingsRefused record.
    if (taken <= 0 || taken == asked)
        return;
    PortStatusText::showNote(
        *panel_.status, QStringLiteral("Открыт на %1 бод").arg(taken), PortStatusText::OpenColour,
        QStringLiteral("Запрошено %1 бод, устройство работает на %2 бод: адаптер округлил или не "
                       "принял скорость.")
            .arg(asked)
            .arg(taken));
    log_.report(panel_.connectPlace,
                Failure{PortFailures::SettingsRefused,
                        QStringLiteral("COM%1 runs at %2 baud instead of the %3 asked for")
                            .arg(port.commPort())
                            .arg(taken)
                            .arg(asked)});
}

void PortOptions::addRestoreSteps(RestoreTable& table) {
    // Restore runs under RestoreStep::PortOptions in the restore table.
    table.add(RestoreStep::PortOptions, [this] { restore(); });
}

// A value that is damaged or out of range counts as not set.
void PortOptions::restore() {
    const auto speed = freeSpeed(settings_.read(keys_.speed));
    panel_.line.FreeSpeed = speed ? QString::number(*speed) : QString();
    const auto parity = LineSettings::parityFromLetter(settings_.read(keys_.parity));
    panel_.line.Parity = LineSettings::parityLetter(parity.value_or(LineSettings::Parity::None));
    const auto flow = StoredValue::wholeNumber(settings_.read(keys_.flow));
    // A stored flow of "3", "-1" or damaged text falls back to None; restore itself does not
    // reconnect the port.
    panel_.line.Flow = flow && *flow >= 0 && *flow <= 2 ? LineSettings::FlowControl(*flow)
                                                        : LineSettings::FlowControl::None;
    c_.marks.show(panel_.line);
}
