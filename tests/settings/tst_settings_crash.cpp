/*
 * Kills an external writer process at random moments and checks what it leaves behind. Each round
 * starts the writer on config.ini with a base generation and waits for its start signal. After a
 * random delay the writer is killed, and the file is checked for shape and for values the writer
 * could have produced. The keys must show an ordered prefix of that round's writes over the
 * previous round's values, with at most one stray file. The random seed is appended to every
 * failure message so a failing run can be repeated.
 */
#include "settings/ProfileFile.h"
#include "support/TempProgramFolder.h"
#include "tst_settings_crash_values.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <array>
#include <optional>

#include <unistd.h>

namespace {

using Generations = std::array<std::optional<qint64>, CrashValues::KeyCount>;

const QString kConfig = QStringLiteral("config.ini");

// Every line is a section header or a key line, and the last one is ended.
QString shapeProblem(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return {};
    if (!bytes.endsWith("\r\n"))
        return QStringLiteral("file does not end with a line end");
    // Splitting on LF after the CRLF check leaves an empty last piece, which is dropped.
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast(); // empty: the file ends with a line end
    for (const QByteArray& line : std::as_const(lines)) {
        const bool ended = line.endsWith('\r');
        const QByteArray text = line.chopped(ended ? 1 : 0);
        const bool header = text.startsWith('[') && text.endsWith(']');
        const bool keyLine = text.indexOf('=') > 0;
        if (!ended || (!header && !keyLine))
            return QStringLiteral("malformed line: ") + QString::fromLatin1(line.left(80));
    }
    return {};
}

// The generation that each key holds, or a description of what is wrong.
std::optional<Generations> readGenerations(const QString& path, QString& problem) {
    Generations found;
    // This fallback tells an absent key apart from any stored value, so absent keys stay empty in
    // the result.
    const QString missing = QStringLiteral("\x01missing");
    for (int k = 0; k < CrashValues::KeyCount; ++k) {
        const QString text =
            ReadSetting(path, CrashValues::section(k), CrashValues::key(k), missing);
        if (text == missing)
            continue;
        // A value that generationOf cannot attribute to key k stops the check, since no writer
        // produced it.
        found[k] = CrashValues::generationOf(text, k);
        if (!found[k]) {
            problem =
                QStringLiteral("key %1 holds a value never written: %2").arg(k).arg(text.left(80));
            return std::nullopt;
        }
    }
    return found;
}

// The writer of a round starting at `first` stores (generation, key) pairs in
// order, so the keys must show a prefix of that sequence over the old values.
QString orderProblem(const Generations& before, const Generations& after, qint64 first,
                     qint64& completed) {
    // Each write adds one key, so a key k holding generation g ≥ first means (g − first)·keys + k
    // + 1 writes happened; the largest such count wins. Keys below that count must hold the
    // generation the sequence gives them, and the rest must hold their earlier values. With 3 keys
    // and 5 writes, keys 0 and 1 expect first + 1 and key 2 expects first.
    constexpr int keys = CrashValues::KeyCount;
    completed = 0;
    for (int k = 0; k < keys; ++k) {
        if (after[k] && *after[k] >= first)
            completed = qMax(completed, (*after[k] - first) * keys + k + 1);
    }
    for (int k = 0; k < keys; ++k) {
        const std::optional<qint64> expected =
            completed > k ? std::optional<qint64>(first + (completed - 1 - k) / keys) : before[k];
        if (after[k] != expected) {
            return QStringLiteral("key %1 holds generation %2, expected %3 after %4 writes")
                .arg(k)
                .arg(after[k] ? QString::number(*after[k]) : QStringLiteral("none"))
                .arg(expected ? QString::number(*expected) : QStringLiteral("none"))
                .arg(completed);
        }
    }
    return {};
}

// Hidden and system files count as well; only config.ini itself is left out.
int strayFiles(const QString& folder) {
    const QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return int(names.size() - names.count(kConfig));
}

} // namespace

class TestSettingsCrash : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void killedWriterLeavesOldOrNewValues_data() {
        // waitFor is the word the writer prints before the delay starts. maxDelayUs is the upper
        // bound for the random sleep, in microseconds.
        QTest::addColumn<QByteArray>("waitFor");
        QTest::addColumn<int>("maxDelayUs");
        // From the first write on, kills also land while the file is first created.
        QTest::newRow("killed from the first write") << QByteArray("started") << 15000;
        QTest::newRow("killed while rewriting") << QByteArray("ready") << 2000;
    }

    void killedWriterLeavesOldOrNewValues() {
        QFETCH(QByteArray, waitFor);
        // Rows that wait for "ready" must see at least one full generation written in every round.
        const bool afterFirstGeneration = waitFor == "ready";
        QFETCH(int, maxDelayUs);
        constexpr int rounds = 500;

        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        const QString seedNote = QStringLiteral(" (seed %1)").arg(seed);

        TempProgramFolder folder;
        const QString path = folder.file(kConfig);
        Generations held;
        int roundsWithWrites = 0;
        for (int round = 0; round < rounds; ++round) {
            // Round 0 starts at 1000000 and round 1 at 2000000, so values from earlier rounds stay
            // below first and count as old.
            const qint64 first = qint64(round + 1) * 1000000;
            QProcess writer;
            writer.start(QStringLiteral(VARNOLT_CRASH_WRITER), {path, QString::number(first)});
            QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
            // Process start-up time varies a lot (sanitizers); the delay counts
            // from the writer's own signal so that kills land among writes.
            QByteArray said;
            // Output is collected until the marker appears, since it can arrive in pieces.
            while (!said.contains(waitFor)) {
                QVERIFY2(writer.waitForReadyRead(30000), "writer went silent");
                said += writer.readAllStandardOutput();
            }
            ::usleep(random.bounded(maxDelayUs));
            writer.kill();
            QVERIFY(writer.waitForFinished(30000));
            // The writer must still be running when it is killed; a normal exit means the delay
            // missed the writes.
            QVERIFY2(
                writer.exitStatus() == QProcess::CrashExit,
                qPrintable(
                    QStringLiteral("writer ended by itself with code %1").arg(writer.exitCode())));

            // The raw bytes are checked before any ReadSetting call touches the file.
            const QString shape = shapeProblem(folder.read(kConfig));
            QVERIFY2(shape.isEmpty(), qPrintable(shape + seedNote));
            QString problem;
            const std::optional<Generations> now = readGenerations(path, problem);
            QVERIFY2(now, qPrintable(problem + seedNote));
            qint64 completed = 0;
            problem = orderProblem(held, *now, first, completed);
            QVERIFY2(problem.isEmpty(), qPrintable(problem + seedNote));
            if (afterFirstGeneration)
                QVERIFY(completed >= CrashValues::KeyCount);
            roundsWithWrites += completed > 0;
            // This round's values become the baseline for the next round.
            held = *now;

            // A write cut short may leave its temporary file, but the next
            // write must not leave another one beside it.
            QVERIFY2(
                strayFiles(folder.path()) <= 1,
                qPrintable(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).join(u' ')));
        }
        qInfo("%d of %d rounds completed writes before the kill", roundsWithWrites, rounds);
    }

    // The rows show that only config.ini followed by exactly six letters or digits is removed. A
    // different base name, another length or a punctuation mark keeps the file.
    void nextWriteRemovesLeftoverTemporaries_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removed");
        QTest::newRow("temporary of a killed write") << "config.ini.AbC123" << true;
        QTest::newRow("digits only") << "config.ini.004711" << true;
        QTest::newRow("backup kept") << "config.ini.bak" << false;
        QTest::newRow("seven characters kept") << "config.ini.AbC1234" << false;
        QTest::newRow("punctuation kept") << "config.ini.ab-123" << false;
        QTest::newRow("other file's kept") << "ports.ini.AbC123" << false;
    }

    void nextWriteRemovesLeftoverTemporaries() {
        QFETCH(QString, name);
        QFETCH(bool, removed);
        TempProgramFolder folder;
        folder.write(kConfig, "[FORM]\r\nHeight=8100\r\n");
        folder.write(name, "[FORM]\r\nHei");
        WriteSetting(folder.file(kConfig), QStringLiteral("FORM"), QStringLiteral("Height"),
                     QStringLiteral("7000"));
        // The leftover holds a cut-off copy, and the write must not pick up anything from it.
        QCOMPARE(folder.read(kConfig), QByteArray("[FORM]\r\nHeight=7000\r\n"));
        QCOMPARE(folder.exists(name), !removed);
    }
};

QTEST_GUILESS_MAIN(TestSettingsCrash)
#include "tst_settings_crash.moc"
