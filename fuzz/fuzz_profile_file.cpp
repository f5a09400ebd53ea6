// The profile reader and writer on an arbitrary config.ini: reading never
// fails, a written value reads back as the file rules say, writing one key
// leaves every other key as it was, and writing the same value twice changes
// nothing.

#include "codecs/CodePage.h"
#include "fuzz/FuzzCheck.h"
#include "settings/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <memory>

namespace {

struct Name {
    QString section;
    QString key;
};

// Names of the key table, a few in another letter case, and one Cyrillic pair.
const std::array<Name, 16>& names() {
    static const std::array<Name, 16> table{{
        {QStringLiteral("FORM"), QStringLiteral("Height")},
        {QStringLiteral("FORM"), QStringLiteral("Width")},
        {QStringLiteral("form"), QStringLiteral("TOP")},
        {QStringLiteral("COM"), QStringLiteral("Port")},
        {QStringLiteral("COM2"), QStringLiteral("Port")},
        {QStringLiteral("Baud"), QStringLiteral("Num")},
        {QStringLiteral("Baud"), QStringLiteral("Rate")},
        {QStringLiteral("Text"), QStringLiteral("Input")},
        {QStringLiteral("Text2"), QStringLiteral("Input")},
        {QStringLiteral("Time"), QStringLiteral("Tim1")},
        {QStringLiteral("Bytes"), QStringLiteral("Numes18")},
        {QStringLiteral("Makros0"), QStringLiteral("Byte")},
        {QStringLiteral("makros4"), QStringLiteral("name")},
        {QStringLiteral("Text_Sound"), QStringLiteral("Text")},
        {QStringLiteral("StopBits2"), QStringLiteral("st_Bit")},
        {QString::fromUtf8("Приём"), QString::fromUtf8("Ключ")},
    }};
    return table;
}

bool sameName(const Name& a, const Name& b) {
    return a.section.compare(b.section, Qt::CaseInsensitive) == 0 &&
           a.key.compare(b.key, Qt::CaseInsensitive) == 0;
}

// tmpfs when there is one: every write ends with a sync, which a disk makes slow.
const QString& configPath() {
    static const auto dir = [] {
        const QString shm = QStringLiteral("/dev/shm");
        if (QFileInfo(shm).isDir() && QFileInfo(shm).isWritable())
            return std::make_unique<QTemporaryDir>(shm + QStringLiteral("/varnolt-fuzz-XXXXXX"));
        return std::make_unique<QTemporaryDir>();
    }();
    static const QString path = dir->filePath(QStringLiteral("config.ini"));
    return path;
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f';
}

// What a written value must read back as: one line, in what the code page can
// hold, without blanks at its ends and one pair of enclosing quotes, cut to
// the longest value the reader returns.
QString expectedReadBack(const QString& written) {
    QString v = written;
    v.replace(u'\r', u' ').replace(u'\n', u' ');
    v = CodePage::toText(CodePage::toBytes(v));
    qsizetype b = 0;
    qsizetype e = v.size();
    while (b < e && isBlank(v[b]))
        ++b;
    while (e > b && isBlank(v[e - 1]))
        --e;
    v = v.mid(b, e - b);
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v.left(ProfileFile::MaxValueLength);
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const Name& target = names()[in.ConsumeIntegralInRange<size_t>(0, names().size() - 1)];
    const std::string valueBytes = in.ConsumeRandomLengthString();
    const std::string fileContent = in.ConsumeRemainingBytesAsString();
    // The value as a field would hand it over: one character per byte.
    const QString value =
        CodePage::toText(QByteArray(valueBytes.data(), qsizetype(valueBytes.size())));

    const QString& path = configPath();
    {
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(f.write(fileContent.data(), qint64(fileContent.size())) ==
                   qint64(fileContent.size()));
    }

    const QString missing = QStringLiteral("\x01missing");
    std::array<QString, 16> before;
    for (size_t i = 0; i < names().size(); ++i) {
        before[i] = ReadSetting(path, names()[i].section, names()[i].key, missing);
        FUZZ_CHECK(before[i] == missing || before[i].size() <= ProfileFile::MaxValueLength);
    }

    FUZZ_CHECK(ProfileFile::write(path, target.section, target.key, value));
    FUZZ_CHECK(ReadSetting(path, target.section, target.key, missing) == expectedReadBack(value));
    for (size_t i = 0; i < names().size(); ++i) {
        if (!sameName(names()[i], target))
            FUZZ_CHECK(ReadSetting(path, names()[i].section, names()[i].key, missing) == before[i]);
    }

    const QByteArray written = fileBytes(path);
    FUZZ_CHECK(ProfileFile::write(path, target.section, target.key, value));
    FUZZ_CHECK(fileBytes(path) == written);

    // Only config.ini may stay behind in the folder.
    FUZZ_CHECK(QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden).size() == 1);
    return 0;
}
