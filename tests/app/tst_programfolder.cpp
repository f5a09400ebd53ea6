/*
 * Checks how ProgramFolder picks the folder that holds the program's files. perUserFolder gets a
 * built environment and must give the varnolt folder under an absolute XDG_DATA_HOME, or under
 * HOME/.local/share otherwise. choose and keepsFilesBeside run against temporary prefix/bin trees.
 * Only a desktop entry named DesktopEntryName under prefix/share/applications sends the files to
 * the per-user folder. When choose picks that folder it must exist afterwards, and an existing one
 * keeps its contents.
 */
#include "app/ProgramFolder.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {

// Builds an environment holding only HOME and, when dataHome is not null, XDG_DATA_HOME. A null
// QString therefore tests the unset variable, and an empty one tests a variable set to nothing.
QProcessEnvironment environment(const QString& home, const QString& dataHome) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), home);
    if (!dataHome.isNull())
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    return env;
}

} // namespace

class TestProgramFolder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void perUserFolderFollowsTheDataHome_data() {
        QTest::addColumn<QString>("dataHome");
        QTest::addColumn<QString>("expected");
        QTest::newRow("set") << "/data/home"
                             << "/data/home/varnolt";
        QTest::newRow("set with a final slash") << "/data/home/"
                                                << "/data/home/varnolt";
        // QString() leaves XDG_DATA_HOME out and the next row sets it empty; both fall back to
        // HOME plus .local/share.
        QTest::newRow("unset") << QString() << "/home/user/.local/share/varnolt";
        QTest::newRow("empty") << ""
                               << "/home/user/.local/share/varnolt";
        QTest::newRow("relative is ignored") << "data"
                                             << "/home/user/.local/share/varnolt";
    }
    void perUserFolderFollowsTheDataHome() {
        QFETCH(QString, dataHome);
        QFETCH(QString, expected);
        QCOMPARE(ProgramFolder::perUserFolder(environment("/home/user", dataHome)), expected);
    }

    // The layouts a program file can sit in; files go beside it unless it is installed.
    void theFolderFollowsTheLayout_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("beside");
        QTest::newRow("build or unpacked folder") << QString() << true;
        QTest::newRow("installed under a prefix") << ProgramFolder::DesktopEntryName << false;
        // A desktop entry under any other name does not mark the program as installed.
        QTest::newRow("another program's entry") << "other.desktop" << true;
    }
    void theFolderFollowsTheLayout() {
        QFETCH(QString, entry);
        QFETCH(bool, beside);
        TempProgramFolder root;
        QDir dir(root.path());
        QVERIFY(dir.mkpath("prefix/bin") && dir.mkpath("prefix/share/applications"));
        if (!entry.isEmpty())
            root.write("prefix/share/applications/" + entry, "[Desktop Entry]\n");
        const QString executableFolder = root.file("prefix/bin");
        const QString perUser = root.file("data/varnolt");

        const QString chosen = ProgramFolder::choose(
            executableFolder, environment(root.file("home"), root.file("data")));

        QCOMPARE(chosen, beside ? executableFolder : perUser);
        QCOMPARE(ProgramFolder::keepsFilesBeside(executableFolder), beside);
        // The per-user folder exists only when choose picked it; in the two beside rows it is
        // never created.
        QCOMPARE(QFileInfo(perUser).isDir(), !beside);
        // In the installed layout the new folder must have owner read, write and execute and,
        // after the mask, nothing else.
        if (!beside)
            QCOMPARE(int(QFileInfo(perUser).permissions() & QFile::Permissions(0x7077)),
                     int(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void anExistingPerUserFolderIsUsedAsItIs() {
        TempProgramFolder root;
        QDir dir(root.path());
        QVERIFY(dir.mkpath("prefix/bin") && dir.mkpath("prefix/share/applications") &&
                dir.mkpath("data/varnolt"));
        // Even an empty desktop entry file counts as the installed layout.
        root.write("prefix/share/applications/" + ProgramFolder::DesktopEntryName, "");
        root.write("data/varnolt/config.ini", "[FORM]\r\nWidth=9000\r\n");

        const QString chosen = ProgramFolder::choose(
            root.file("prefix/bin"), environment(root.file("home"), root.file("data")));

        QCOMPARE(chosen, root.file("data/varnolt"));
        // The existing config.ini keeps its bytes, so choose neither recreates nor rewrites the
        // folder.
        QCOMPARE(root.read("data/varnolt/config.ini"), QByteArray("[FORM]\r\nWidth=9000\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_programfolder.moc"
