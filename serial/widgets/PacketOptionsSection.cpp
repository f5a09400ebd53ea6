/*
 * Builds the packet options form and converts between its controls and PortPacketOptions. load
 * sets every control from an options value, and options() reads them back into a fresh value.
 * enableDependents greys the controls whose meaning depends on another one. Nothing here applies
 * the options.
 */
#include "serial/widgets/PacketOptionsSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The catalogue name and the check over "123456789", by which the user tells
// the algorithm a device's manual names.
QString algorithmText(const CheckAlgorithmInfo& info) {
    // Each byte of width gives two hex digits, zero-padded and in upper case. For width 2, the
    // value 0x1A becomes "001A".
    const int digits = 2 * info.width;
    return QStringLiteral("%1 (123456789 → %2)")
        .arg(QString::fromLatin1(info.name))
        .arg(QStringLiteral("%1").arg(info.checkValue, digits, 16, QLatin1Char('0')).toUpper());
}

} // namespace

PacketOptionsSection::PacketOptionsSection(QWidget* parent)
    : QWidget(parent), packetEnd_(new QComboBox(this)),
      characterSilence_(new QCheckBox(QStringLiteral("3,5 символа"), this)),
      checkOn_(new QCheckBox(QStringLiteral("Контрольная сумма"), this)),
      checkType_(new QComboBox(this)), checkOrder_(new QComboBox(this)),
      checkFrom_(new QSpinBox(this)),
      checkAscii_(new QCheckBox(QStringLiteral("добавлять и к строкам ASCII"), this)),
      goodPacketsOnly_(
          new QCheckBox(QStringLiteral("инструменты порта 2 только для верных пакетов"), this)) {
    packetEnd_->addItems({FromFirstByteText, AfterSilenceText});
    // The list follows the catalogue's order, so an item's index is the algorithm's index. Both
    // load and options() rely on this.
    for (const CheckAlgorithmInfo& info : checkAlgorithms())
        checkType_->addItem(algorithmText(info));
    checkOrder_->addItems(
        {QStringLiteral("младший байт первым"), QStringLiteral("старший байт первым")});
    // The box counts from 1 for the user, while the options store the number of bytes skipped.
    // load adds 1 and options() subtracts it, so the range 1 to 256 here means 0 to 255 bytes
    // skipped.
    checkFrom_->setRange(1, 256);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Конец пакета:"), packetEnd_);
    form->addRow(QString(), characterSilence_);
    form->addRow(QString(), checkOn_);
    form->addRow(QStringLiteral("Алгоритм:"), checkType_);
    form->addRow(QStringLiteral("Порядок байтов:"), checkOrder_);
    form->addRow(QStringLiteral("Считать с байта:"), checkFrom_);
    form->addRow(QString(), checkAscii_);
    form->addRow(QString(), goodPacketsOnly_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(form);

    connect(packetEnd_, &QComboBox::currentIndexChanged, this,
            &PacketOptionsSection::enableDependents);
    connect(checkOn_, &QCheckBox::toggled, this, &PacketOptionsSection::enableDependents);
    // load calls enableDependents itself, which covers a load that changes no control and so fires
    // no signal.
    load(PortPacketOptions{});
}

void PacketOptionsSection::load(const PortPacketOptions& o) {
    // Index 1 is the pause item, as added in the constructor; every other packet end maps to index
    // 0.
    packetEnd_->setCurrentIndex(o.packetEnd == PortPacketOptions::PacketEnd::AfterSilence ? 1 : 0);
    characterSilence_->setChecked(o.characterSilence);
    checkOn_->setChecked(o.checkOn);
    checkType_->setCurrentIndex(int(o.check.algorithm));
    checkOrder_->setCurrentIndex(o.check.order == CheckByteOrder::HighFirst ? 1 : 0);
    checkFrom_->setValue(o.check.skipBytes + 1);
    checkAscii_->setChecked(o.checkAsciiLines);
    goodPacketsOnly_->setChecked(o.toolsSeeGoodPacketsOnly);
    enableDependents();
}

PortPacketOptions PacketOptionsSection::options() const {
    PortPacketOptions o;
    o.packetEnd = packetEnd_->currentIndex() == 1 ? PortPacketOptions::PacketEnd::AfterSilence
                                                  : PortPacketOptions::PacketEnd::FromFirstByte;
    o.characterSilence = characterSilence_->isChecked();
    o.checkOn = checkOn_->isChecked();
    // When checkAlgorithmAt gives nothing for the index, the default algorithm of a fresh
    // PortPacketOptions stays.
    o.check.algorithm = checkAlgorithmAt(checkType_->currentIndex()).value_or(o.check.algorithm);
    o.check.order =
        checkOrder_->currentIndex() == 1 ? CheckByteOrder::HighFirst : CheckByteOrder::LowFirst;
    o.check.skipBytes = checkFrom_->value() - 1;
    o.checkAsciiLines = checkAscii_->isChecked();
    o.toolsSeeGoodPacketsOnly = goodPacketsOnly_->isChecked();
    return o;
}

// Choices that mean nothing with the choice above them off are greyed, but
// keep their values for when it is on again.
void PacketOptionsSection::enableDependents() {
    // The character silence choice matters only when packets end after a pause.
    characterSilence_->setEnabled(packetEnd_->currentIndex() == 1);
    const bool check = checkOn_->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{checkType_, checkOrder_, checkFrom_,
                                                      checkAscii_, goodPacketsOnly_})
        w->setEnabled(check);
}
