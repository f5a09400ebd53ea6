/*
 * Builds a MainForm over a temporary program folder, with either three pseudo-terminal pairs
 * mapped as COM1 to COM3 in ports.ini or a fresh in-memory port for each port the form asks for.
 * It then waits until the window is shown and its deferred start has run.
 */
#include "support/WindowFixture.h"

#include "app/RealPorts.h"
#include "codecs/CodePage.h"
#include "controls/widgets/ButSam.h"
#include "controls/widgets/Com_bo.h"
#include "settings/ProfileFile.h"

#include <QSignalSpy>
#include <QtTest>

WindowFixture::WindowFixture(Ports ports, const QByteArray& configIni) {
    // Written before the form is built, so the form reads this configuration at start.
    if (!configIni.isEmpty())
        folder_.write(QStringLiteral("config.ini"), configIni);
    MainForm::PortFactory factory;
    if (ports == Ports::Ptys) {
        const QString portsIni = folder_.file(QStringLiteral("ports.ini"));
        for (int n = 1; n <= 3; ++n) {
            ptys_.push_back(std::make_unique<PtyPair>());
            WriteSetting(portsIni, QStringLiteral("Ports"), QStringLiteral("COM%1").arg(n),
                         ptys_.back()->slavePath());
        }
        factory = realPortFactory(folder_.path());
    } else {
        factory = [this](int) {
            auto port = std::make_unique<FakeSerialPort>();
            // fakes_ keeps only a pointer; the port itself is handed to the form.
            fakes_.append(port.get());
            return port;
        };
    }
    form_ = std::make_unique<MainForm>(folder_.path(), factory);
    // The spy exists before show, and deferredStartDone covers a start that has already finished,
    // so neither order is missed.
    QSignalSpy started(form_.get(), &MainForm::started);
    form_->show();
    if (!QTest::qWaitForWindowExposed(form_.get()))
        qWarning("window not exposed");
    if (!form_->deferredStartDone() && !started.wait(3000))
        qWarning("deferred start did not run");
}

WindowFixture::~WindowFixture() {
    if (form_)
        form_->close();
}

void WindowFixture::mapPort(int comNumber, const QString& target) {
    WriteSetting(folder_.file(QStringLiteral("ports.ini")), QStringLiteral("Ports"),
                 QStringLiteral("COM%1").arg(comNumber), target);
}

void WindowFixture::connectPort(int port, int comNumber) {
    auto& c = ui();
    Com_bo* list = port == 1 ? c.Combo1 : c.Com_bo2;
    ButSam* button = port == 1 ? c.ssxpbut1 : c.ButSam2;
    list->setText(QStringLiteral("COM%1").arg(comNumber));
    QTest::mouseClick(button, Qt::LeftButton);
}

QStringList WindowFixture::errorLogLines() const {
    const QString text = CodePage::toText(folder_.read(QStringLiteral("ErrorLog.txt")));
    // SkipEmptyParts drops the empty piece after the final line break.
    return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}
