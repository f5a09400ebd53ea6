#include "app/MainForm.h"
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "settings/ProfileFile.h"
#include "support/FakeSerialPort.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

namespace {

MainForm::PortFactory fakePorts(QList<FakeSerialPort*>* made = nullptr) {
    return [made](int) {
        auto port = std::make_unique<FakeSerialPort>();
        if (made)
            made->append(port.get());
        return port;
    };
}

// Copies the program into the folder, so that the folder is its program folder.
QString installProgram(const TempProgramFolder& folder) {
    const QString target = folder.file(QStringLiteral("varnolt"));
    QFile::copy(QStringLiteral(VARNOLT_EXE), target);
    QFile::setPermissions(target, QFile::permissions(target) | QFile::ExeOwner);
    return target;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstStartUsesDefaultGeometryAndSavesItAtClose() {
        TempProgramFolder folder;
        {
            MainForm form(folder.path(), fakePorts());
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QCOMPARE(form.frameGeometry(), QRect(200, 200, 893, 540));
            QVERIFY(!folder.exists(QStringLiteral("config.ini")));
            form.close();
        }
        const QString ini = folder.file(QStringLiteral("config.ini"));
        QCOMPARE(ReadSetting(ini, "FORM", "Height", "x"), QStringLiteral("8100"));
        QCOMPARE(ReadSetting(ini, "FORM", "Width", "x"), QStringLiteral("13395"));
        QCOMPARE(ReadSetting(ini, "FORM", "Top", "x"), QStringLiteral("3000"));
        QCOMPARE(ReadSetting(ini, "FORM", "Left", "x"), QStringLiteral("3000"));
        QVERIFY(folder.read(QStringLiteral("config.ini")).contains("[FORM]\r\n"));
    }

    void storedGeometryIsRestored_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("stored") << QByteArray("[FORM]\r\nHeight=6000\r\nWidth=9000\r\nTop=1500\r\n"
                                              "Left=750\r\n")
                                << QRect(50, 100, 600, 400);
        QTest::newRow("garbage falls back to the defaults")
            << QByteArray("[FORM]\r\nHeight=abc\r\nWidth=\r\nTop=1e999\r\nLeft=--\r\n")
            << QRect(200, 200, 893, 540);
    }
    void storedGeometryIsRestored() {
        QFETCH(QByteArray, ini);
        QFETCH(QRect, expected);
        TempProgramFolder folder;
        folder.write(QStringLiteral("config.ini"), ini);
        MainForm form(folder.path(), fakePorts());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.frameGeometry(), expected);
        form.close();
    }

    void deferredStartRunsOnceAfterTheWindowAppears() {
        TempProgramFolder folder;
        MainForm form(folder.path(), fakePorts());
        QSignalSpy started(&form, &MainForm::started);
        form.show();
        QVERIFY(!form.deferredStartDone());
        QVERIFY(started.wait(2000));
        QTest::qWait(300);
        QCOMPARE(started.count(), 1);
        form.close();
    }

    // A logout or signal right after the start: the controls hold nothing of
    // the stored settings yet, so nothing but the geometry may be written, and
    // the deferred start must not run on the closed window.
    void closeBeforeDeferredStartKeepsStoredSettings() {
        TempProgramFolder folder;
        const QByteArray ini("[Makros0]\r\nByte=01 02\r\nName=poll\r\n[Text]\r\nInput=hello\r\n"
                             "[Text_Sound]\r\nText=55 AA\r\n[FONT]\r\nFontSize=14\r\n"
                             "[COM]\r\nPort=COM3\r\n[FORM]\r\nHeight=6000\r\nWidth=9000\r\n"
                             "Top=1500\r\nLeft=750\r\n");
        folder.write(QStringLiteral("config.ini"), ini);
        {
            MainForm form(folder.path(), fakePorts());
            QSignalSpy started(&form, &MainForm::started);
            form.show();
            form.close();
            QTest::qWait(400);
            QCOMPARE(started.count(), 0);
            QVERIFY(!form.deferredStartDone());
        }
        QCOMPARE(folder.read(QStringLiteral("config.ini")), ini);
    }

    void closingClosesBothPortsBeforeSaving() {
        TempProgramFolder folder;
        QList<FakeSerialPort*> ports;
        MainForm form(folder.path(), fakePorts(&ports));
        QCOMPARE(ports.size(), 2);
        QVERIFY(!ports[0]->setPortOpen(true));
        QVERIFY(!ports[1]->setPortOpen(true));
        form.show();
        form.close();
        QVERIFY(!ports[0]->portOpen());
        QVERIFY(!ports[1]->portOpen());
        QVERIFY(folder.exists(QStringLiteral("config.ini")));
    }

    void secondClaimInTheSameFolderIsRefused() {
        TempProgramFolder folder;
        TempProgramFolder other;
        SingleInstance first(folder.path());
        QVERIFY(first.claim());
        SingleInstance second(folder.path());
        QVERIFY(!second.claim());
        SingleInstance elsewhere(other.path());
        QVERIFY(elsewhere.claim());
    }

    void secondCopyWarnsWithTheExactText() {
        QString seenText;
        QString seenTitle;
        QTimer::singleShot(100, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seenText = box->text();
            seenTitle = box->windowTitle();
            QCOMPARE(box->icon(), QMessageBox::Warning);
            box->accept();
        });
        Startup::showSecondCopyWarning();
        QCOMPARE(seenText, QString::fromUtf8("Запуск копии приложения запрещен!"));
        QCOMPARE(seenTitle, QStringLiteral("Varnolt"));
    }

    // A real program in its own folder: SIGTERM closes it in order, and a copy
    // killed with SIGKILL does not block the next start.
    void terminationSignalSavesAndKillDoesNotBlock() {
        TempProgramFolder folder;
        const QString program = installProgram(folder);
        QProcess first;
        first.start(program, {});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!SingleInstance(folder.path()).claim(), 5000);
        // The deferred start has written the keys of the lists it filled.
        QTRY_VERIFY_WITH_TIMEOUT(folder.read(QStringLiteral("config.ini")).contains("Tim4="),
                                 10000);
        first.terminate();
        QVERIFY(first.waitForFinished(5000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(ReadSetting(folder.file("config.ini"), "FORM", "Width", "x"),
                 QStringLiteral("13395"));

        // A second copy while the first runs shows its warning and touches
        // nothing; it waits on the warning until it is ended.
        QProcess running;
        running.start(program, {});
        QVERIFY(running.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!SingleInstance(folder.path()).claim(), 5000);
        const QByteArray before = folder.read(QStringLiteral("config.ini"));
        QProcess second;
        second.start(program, {});
        QVERIFY(second.waitForStarted());
        QVERIFY(!second.waitForFinished(1500));
        QCOMPARE(folder.read(QStringLiteral("config.ini")), before);
        second.kill();
        QVERIFY(second.waitForFinished(5000));
        QCOMPARE(folder.read(QStringLiteral("config.ini")), before);
        QCOMPARE(running.state(), QProcess::Running);
        running.terminate();
        QVERIFY(running.waitForFinished(5000));

        QProcess killed;
        killed.start(program, {});
        QVERIFY(killed.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!SingleInstance(folder.path()).claim(), 5000);
        killed.kill();
        QVERIFY(killed.waitForFinished(5000));
        SingleInstance next(folder.path());
        QVERIFY(next.claim());
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
