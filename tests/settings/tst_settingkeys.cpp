/*
 * Checks the Keys table and SettingsFile. The table's entries are counted case-insensitively for
 * size and distinctness, and the macro helpers build their section from an index clamped to 0..4.
 * SettingsFile must return each key's default until that key is written. A write must reach the
 * file under the key's own section and name.
 */
#include "settings/SettingKeys.h"
#include "settings/SettingsFile.h"
#include "support/TempProgramFolder.h"

#include <QSet>
#include <QtTest>

class TestSettingKeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tableHas35SectionsAnd72DistinctKeys() {
        const QList<SettingKey> keys = Keys::all();
        QSet<QString> sections;
        QSet<QString> names;
        for (const SettingKey& k : keys) {
            // Sections and section/key pairs are lowercased before counting, so names that differ
            // only in case count once.
            sections.insert(QString::fromLatin1(k.section).toLower());
            names.insert(QString::fromLatin1(k.section).toLower() + '/' +
                         QString::fromLatin1(k.key).toLower());
        }
        QCOMPARE(keys.size(), 72);
        // 72 entries and 72 distinct names mean no two entries share a section and key, even
        // ignoring case.
        QCOMPARE(names.size(), 72);
        QCOMPARE(sections.size(), 35);
    }

    void macroKeys_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("section");
        QTest::newRow("0") << 0 << "Makros0";
        QTest::newRow("4") << 4 << "Makros4";
        // Indexes below 0 map to Makros0, and indexes above 4 map to Makros4.
        QTest::newRow("below range clamps") << -1 << "Makros0";
        QTest::newRow("above range clamps") << 5 << "Makros4";
    }
    void macroKeys() {
        QFETCH(int, index);
        QFETCH(QString, section);
        const SettingKey byte = Keys::macroByte(index);
        const SettingKey name = Keys::macroName(index);
        QCOMPARE(QString::fromLatin1(byte.section), section);
        QCOMPARE(QString::fromLatin1(name.section), section);
        QCOMPARE(QString::fromLatin1(byte.key), QString("Byte"));
        QCOMPARE(QString::fromLatin1(byte.defaultValue), QString(""));
        QCOMPARE(QString::fromLatin1(name.key), QString("Name"));
        QCOMPARE(QString::fromLatin1(name.defaultValue), QString("TEXT"));
    }

    void settingsFileUsesSectionKeyAndDefault() {
        TempProgramFolder folder;
        const SettingsFile settings(folder.file("config.ini"));
        // Nothing has been written yet, so each read returns the default carried by its key.
        QCOMPARE(settings.read(Keys::FormWidth), QString("13395"));
        QCOMPARE(settings.read(Keys::macroName(2)), QString("TEXT"));
        settings.write(Keys::BaudRate, "9600");
        settings.write(Keys::macroName(2), "Ping");
        QCOMPARE(settings.read(Keys::BaudRate), QString("9600"));
        // Baud2Rate still reads its default after BaudRate was written, so the two keys are stored
        // apart.
        QCOMPARE(settings.read(Keys::Baud2Rate), QString("1200"));
        // Only written keys reach the file, with their sections in the order they were first
        // written.
        QCOMPARE(folder.read("config.ini"),
                 QByteArray("[Baud]\r\nRate=9600\r\n[Makros2]\r\nName=Ping\r\n"));
    }
};

QTEST_APPLESS_MAIN(TestSettingKeys)
#include "tst_settingkeys.moc"
