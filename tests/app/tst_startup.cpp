/*
 * Checks how the program starts and ends, both in-process and as a separate process. In-process
 * tests run MainForm over fake serial ports. They cover window geometry, the single deferred
 * start, closing the ports, the per-folder claim of SingleInstance and the text of the second-copy
 * warning. Process tests run the VARNOLT_EXE program from a temporary folder. They wait until it
 * holds its folder's claim and its deferred start has written Tim4=. Then they end it with SIGTERM
 * or SIGKILL and inspect config.ini, the claim and which folder got the files.
 */
#include "app/MainForm.h"
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "settings/ProfileFile.h"
#include "support/FakeSerialPort.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

namespace {

// Returns a factory that makes a new FakeSerialPort on each call and, when made is given, records
// its raw pointer. Each port goes to the caller as a unique_ptr, so the recorded pointers are
// valid only while the owner keeps the port.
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
    // Adds owner execute so the copied file can be started.
    QFile::setPermissions(target, QFile::permissions(target) | QFile::ExeOwner);
    return target;
}

// A program started with its own HOME and data home, offscreen like the others.
void startWithHome(QProcess& process, const QString& program, const QString& home,
                   const QString& dataHome, const QStringList& runAs = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    // Both XDG variables are removed first. The child then sees XDG_DATA_HOME only when dataHome
    // is non-empty, and never sees the test's XDG_RUNTIME_DIR.
    env.remove(QStringLiteral("XDG_DATA_HOME"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    if (!dataHome.isEmpty())
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    process.setProcessEnvironment(env);
    // With runAs, its first entry is run with the other entries and then the program as arguments,
    // such as setpriv with its options followed by the program.
    if (runAs.isEmpty())
        process.start(program, {});
    else
        process.start(runAs.first(), runAs.mid(1) + QStringList{program});
}

// The deferred start has written the keys of the lists it filled.
bool startedIn(const QString& folder) {
    QFile ini(QDir(folder).filePath(QStringLiteral("config.ini")));
    // A missing or unreadable file counts as not started.
    return ini.open(QIODevice::ReadOnly) && ini.readAll().contains("Tim4=");
}

// Root may write any folder, so a folder the user cannot write is made by
// running as nobody; another user needs no change.
QStringList asUserWithoutWriteAccess() {
    // A user other than root already lacks write access to a folder whose write bits are cleared.
    // So no wrapper is needed, and the empty list runs the program directly.
    if (::geteuid() != 0)
        return {};
    const passwd* nobody = ::getpwnam("nobody");
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    // A list holding one null string tells the caller to skip the test.
    if (!nobody || setpriv.isEmpty())
        return {QString()};
    // setpriv sets the real and effective user and group to nobody and drops supplementary groups.
    return {setpriv, QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
            QStringLiteral("--regid=%1").arg(nobody->pw_gid), QStringLiteral("--clear-groups")};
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
            // The first-start frame matches the FORM values written at close, each a fifteenth of
            // the stored number: 3000 gives 200, 13395 gives 893 and 8100 gives 540.
            QCOMPARE(form.frameGeometry(), QRect(200, 200, 893, 540));
            // Nothing is written while the window is open; the file appears only at close.
            QVERIFY(!folder.exists(QStringLiteral("config.ini")));
            form.close();
        }
        const QString ini = folder.file(QStringLiteral("config.ini"));
        QCOMPARE(ReadSetting(ini, "FORM", "Height", "x"), QStringLiteral("8100"));
        QCOMPARE(ReadSetting(ini, "FORM", "Width", "x"), QStringLiteral("13395"));
        QCOMPARE(ReadSetting(ini, "FORM", "Top", "x"), QStringLiteral("3000"));
        QCOMPARE(ReadSetting(ini, "FORM", "Left", "x"), QStringLiteral("3000"));
        // The section header must end in CRLF.
        QVERIFY(folder.read(QStringLiteral("config.ini")).contains("[FORM]\r\n"));
    }

    void storedGeometryIsRestored_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QRect>("expected");
        // Each stored number is fifteen times the expected pixel value: Left 750 gives x 50, Top
        // 1500 gives y 100, Width 9000 gives 600 and Height 6000 gives 400.
        QTest::newRow("stored") << QByteArray("[FORM]\r\nHeight=6000\r\nWidth=9000\r\nTop=1500\r\n"
                                              "Left=750\r\n")
                                << QRect(50, 100, 600, 400);
        // Unparsable, empty and overflowing values each fall back to the first-start defaults.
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
        // The deferred start has not run when show returns; it runs once the event loop turns.
        QVERIFY(!form.deferredStartDone());
        QVERIFY(started.wait(2000));
        // A further 300 ms gives any repeated start time to show up before counting.
        QTest::qWait(300);
        QCOMPARE(started.count(), 1);
        form.close();
    }

    void closingClosesBothPortsBeforeSaving() {
        TempProgramFolder folder;
        QList<FakeSerialPort*> ports;
        MainForm form(folder.path(), fakePorts(&ports));
        // The form builds both ports through the factory in its constructor.
        QCOMPARE(ports.size(), 2);
        // Opening is expected to return false here. After close, both ports must be shut and
        // config.ini must still be written.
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
        // The claim is per folder: a second claim on the same path is refused while first lives,
        // and a claim on another path succeeds.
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
        // showSecondCopyWarning blocks in its modal box, so the timer is armed first. After 100 ms
        // it reads the box's text and title and accepts it, which lets the call return.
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
        // Polls until the child holds the claim, which makes a claim from the test fail.
        QTRY_VERIFY_WITH_TIMEOUT(!SingleInstance(folder.path()).claim(), 5000);
        // The deferred start has written the keys of the lists it filled.
        QTRY_VERIFY_WITH_TIMEOUT(folder.read(QStringLiteral("config.ini")).contains("Tim4="),
                                 10000);
        // terminate sends SIGTERM. The exit must be normal and the FORM width saved, so the signal
        // leads to the ordinary close.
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
        // The second copy must still run after 1500 ms, sitting on its warning. It must leave
        // config.ini byte for byte as it was, both before and after it is killed.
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
        // SIGKILL skips every cleanup, yet a new claim in the same folder succeeds, so the claim
        // does not outlive the process.
        killed.kill();
        QVERIFY(killed.waitForFinished(5000));
        SingleInstance next(folder.path());
        QVERIFY(next.claim());
    }

    // Installed as <prefix>/bin beside <prefix>/share/applications/varnolt.desktop:
    // every file goes to the per-user folder, and the rule of one copy holds there.
    void anInstalledCopyKeepsItsFilesPerUser() {
        TempProgramFolder root;
        QDir dir(root.path());
        QVERIFY(dir.mkpath("usr/bin") && dir.mkpath("usr/share/applications") &&
                dir.mkpath("home"));
        // This desktop entry beside usr/bin marks the copy as installed.
        root.write("usr/share/applications/varnolt.desktop", "[Desktop Entry]\n");
        const QString program = root.file("usr/bin/varnolt");
        QVERIFY(QFile::copy(QStringLiteral(VARNOLT_EXE), program));
        QVERIFY(QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner));
        const QString perUser = root.file("data/varnolt");

        QProcess first;
        startWithHome(first, program, root.file("home"), root.file("data"));
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(startedIn(perUser), 20000);
        // usr/bin still holds only the program, because config.ini went to XDG_DATA_HOME/varnolt.
        QCOMPARE(QDir(root.file("usr/bin")).entryList(QDir::Files), QStringList{"varnolt"});

        QProcess second;
        // Standard error is read apart from standard output. There the refusal is the warning
        // text, a space and the per-user folder.
        second.setProcessChannelMode(QProcess::SeparateChannels);
        startWithHome(second, program, root.file("home"), root.file("data"));
        QVERIFY(second.waitForStarted());
        const QByteArray refusal =
            QByteArray("Запуск копии приложения запрещен! ") + perUser.toUtf8();
        QByteArray said;
        // readAllStandardError drains what has arrived, so each poll appends to said until the
        // whole refusal is seen.
        QTRY_VERIFY_WITH_TIMEOUT((said += second.readAllStandardError()).contains(refusal), 10000);
        second.kill();
        QVERIFY(second.waitForFinished(5000));
        // The refused copy is killed, and the first one keeps running.
        QCOMPARE(first.state(), QProcess::Running);

        first.terminate();
        QVERIFY(first.waitForFinished(10000));
        QCOMPARE(ReadSetting(QDir(perUser).filePath("config.ini"), "FORM", "Width", "x"),
                 QStringLiteral("13395"));
        QCOMPARE(QDir(root.file("usr/bin")).entryList(QDir::Files), QStringList{"varnolt"});
    }

    // A copy in a folder its user cannot write keeps its files in the user's
    // ~/.local/share/varnolt.
    void aFolderTheUserCannotWriteSendsTheFilesPerUser() {
        const QStringList runAs = asUserWithoutWriteAccess();
        // Skips when running as root with no way to drop to nobody.
        if (runAs == QStringList{QString()})
            QSKIP("running as root without setpriv or a user nobody");
        TempProgramFolder root;
        QDir dir(root.path());
        QVERIFY(dir.mkpath("program") && dir.mkpath("home"));
        const QString program = root.file("program/varnolt");
        QVERIFY(QFile::copy(QStringLiteral(VARNOLT_EXE), program));
        // Read and execute for everyone, write for no one.
        const auto readAndRun = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(program, readAndRun));
        QVERIFY(QFile::setPermissions(root.file("program"), readAndRun));
        // The program folder becomes unwritable while the temporary root keeps owner write.
        QVERIFY(QFile::setPermissions(root.path(), readAndRun | QFile::WriteOwner));
        if (!runAs.isEmpty()) {
            const passwd* nobody = ::getpwnam("nobody");
            // As root the program runs as nobody, which must own home to create
            // .local/share/varnolt there.
            QCOMPARE(::chown(QFile::encodeName(root.file("home")).constData(), nobody->pw_uid,
                             nobody->pw_gid),
                     0);
        }
        const QString perUser = root.file("home/.local/share/varnolt");

        QProcess copy;
        // A null data home leaves XDG_DATA_HOME unset, so the files go under HOME/.local/share.
        startWithHome(copy, program, root.file("home"), QString(), runAs);
        QVERIFY(copy.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(startedIn(perUser), 20000);
        copy.terminate();
        QVERIFY(copy.waitForFinished(10000));
        QCOMPARE(copy.exitStatus(), QProcess::NormalExit);
        // Only the program may be in the unwritable folder.
        QCOMPARE(QDir(root.file("program")).entryList(QDir::Files), QStringList{"varnolt"});
        // Gives the owner write access back, since without it no file inside the folder can be
        // deleted.
        QVERIFY(QFile::setPermissions(root.file("program"), readAndRun | QFile::WriteOwner));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
