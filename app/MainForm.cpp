#include "app/MainForm.h"

#include "app/MainFormBuilder.h"
#include "app/MainLayoutApply.h"
#include "app/SettingsRestore.h"
#include "serial/SerialPort.h"

#include <QCloseEvent>
#include <QDir>
#include <QPalette>

MainForm::MainForm(const QString& programFolder, const PortFactory& makePort, QWidget* parent)
    : QWidget(parent), programFolder_(programFolder),
      settings_(QDir(programFolder).filePath(QStringLiteral("config.ini"))),
      log_(QDir(programFolder).filePath(QStringLiteral("ErrorLog.txt"))) {
    setWindowTitle(QStringLiteral("Varnolt"));
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    MSComm1_ = makePort(1);
    MSComm2_ = makePort(2);
    ui_ = buildMainControls(this);
    ctx_ = std::make_unique<WindowContext>(
        WindowContext{*this, *ui_, *MSComm1_, *MSComm2_, settings_, log_, state_, programFolder_});
    areas_.build(*ctx_);

    loadStep();

    // The deferred start runs once, about 100 ms after the window appears.
    Timer6.setInterval(100);
    connect(&Timer6, &QTimer::timeout, this, &MainForm::Timer6_Timer);
    Timer6.start();
}

MainForm::~MainForm() = default;

void MainForm::loadStep() {
    storedGeometry_ = WindowGeometry::load(settings_);
    applyStoredGeometry();
    SettingsRestore::restAfterLoad(*ctx_, areas_.restoreHooks());
}

void MainForm::applyStoredGeometry() {
    const QRect outer = WindowGeometry::toPixels(storedGeometry_, *this);
    // The frame's size is only known once the window is on screen; until then the
    // client area takes the outer size and showEvent trims the frame off.
    move(outer.topLeft());
    resize(outer.size());
}

void MainForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (geometryFitted_)
        return;
    geometryFitted_ = true;
    const QSize frameExtra = frameGeometry().size() - size();
    if (!frameExtra.isEmpty()) {
        const QRect outer = WindowGeometry::toPixels(storedGeometry_, *this);
        resize(outer.size() - frameExtra);
    }
}

void MainForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    MainLayoutApply::run(*this, *ui_);
}

void MainForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Restoring from minimized lays the panels out again.
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        MainLayoutApply::run(*this, *ui_);
}

void MainForm::Timer6_Timer() {
    Timer6.stop();
    if (deferredStartDone_)
        return;
    deferredStartDone_ = true;
    SettingsRestore::restoreSequence(*ctx_, areas_.restoreHooks());
    Q_EMIT started();
}

void MainForm::closeEvent(QCloseEvent* event) {
    closingStep();
    event->accept();
}

void MainForm::closingStep() {
    if (closed_)
        return;
    closed_ = true;
    // A port waiting for its lost device stops waiting.
    MSComm1_->watchForDevice(false);
    MSComm2_->watchForDevice(false);
    if (MSComm1_->portOpen())
        MSComm1_->setPortOpen(false);
    if (MSComm2_->portOpen())
        MSComm2_->setPortOpen(false);
    SettingsRestore::saveAtClose(*ctx_);
}
