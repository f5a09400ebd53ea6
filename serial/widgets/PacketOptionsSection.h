#pragma once

#include "serial/PortPacketOptions.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QSpinBox;

// The part of a port's options that says how its packets end and which check
// its frames carry: a heading and its controls. It shows options and reads
// them back; whoever holds it applies them.
class PacketOptionsSection : public QWidget {
    Q_OBJECT
public:
    static inline const QString Heading = QStringLiteral("Пакеты");
    static inline const QString FromFirstByteText = QStringLiteral("по времени от первого байта");
    static inline const QString AfterSilenceText = QStringLiteral("по паузе");

    explicit PacketOptionsSection(QWidget* parent = nullptr);

    void load(const PortPacketOptions& options);
    PortPacketOptions options() const;

    // The controls, for the dialog's own layout and for tests that choose.
    QComboBox* packetEnd() const { return packetEnd_; }
    QCheckBox* characterSilence() const { return characterSilence_; }
    QCheckBox* checkOn() const { return checkOn_; }
    QComboBox* checkType() const { return checkType_; }
    QComboBox* checkOrder() const { return checkOrder_; }
    QSpinBox* checkFrom() const { return checkFrom_; }
    QCheckBox* checkAscii() const { return checkAscii_; }
    QCheckBox* goodPacketsOnly() const { return goodPacketsOnly_; }

private:
    void enableDependents();

    QComboBox* packetEnd_;
    QCheckBox* characterSilence_;
    QCheckBox* checkOn_;
    QComboBox* checkType_;
    QComboBox* checkOrder_;
    QSpinBox* checkFrom_;
    QCheckBox* checkAscii_;
    QCheckBox* goodPacketsOnly_;
};
