// The port-2 packet tools on arbitrary packet text and on well-formed hex byte
// text, each checked against a plain reference: byte at position, match count,
// reply trigger, board value, graph value and trace, counters.

#include "analysis/AutoReply.h"
#include "analysis/ByteMatch.h"
#include "analysis/GraphTrace.h"
#include "analysis/PacketBytes.h"
#include "analysis/PacketCounters.h"
#include "analysis/VirtualBoard.h"
#include "codecs/CodePage.h"
#include "codecs/HexCodec.h"
#include "controls/CounterCaption.h"
#include "fuzz/FuzzCheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <optional>

namespace {

// Turns up to maxLength fuzz bytes into text through the code page, so a packet, pattern or kept
// byte may hold any character the code page yields.
QString textFrom(FuzzedDataProvider& in, size_t maxLength) {
    const std::string s = in.ConsumeRandomLengthString(maxLength);
    return CodePage::toText(QByteArray(s.data(), qsizetype(s.size())));
}

// Splits the packet at every space and numbers the pieces from 1. For "0A 1B ", position 3 gives
// the empty piece after the last space and position 4 gives nothing. An empty packet or a position
// below 1 also gives nothing.
std::optional<QString> referencePiece(const QString& packet, int position) {
    if (packet.isEmpty() || position < 1)
        return std::nullopt;
    int piece = 1;
    qsizetype start = 0;
    // Runs one step past the end so that the text after the last space closes as a piece too.
    for (qsizetype i = 0; i <= packet.size(); ++i) {
        if (i == packet.size() || packet[i] == u' ') {
            if (piece == position)
                return packet.mid(start, i - start);
            ++piece;
            start = i + 1;
        }
    }
    return std::nullopt;
}

// Counts overlapping occurrences: "AA" is found twice in "AAA". An empty pattern counts 0.
int referenceMatches(const QString& text, const QString& pattern) {
    if (pattern.isEmpty())
        return 0;
    int count = 0;
    for (qsizetype i = 0; i + pattern.size() <= text.size(); ++i)
        count += QStringView(text).mid(i, pattern.size()) == pattern;
    return count;
}

// Any number of leading zeros, then at most 16 significant digits: the values
// that fit in 64 bits.
std::optional<quint64> referenceHex(const QString& text) {
    quint64 value = 0;
    int significant = 0;
    for (const QChar c : text) {
        const int d = int(QStringLiteral("0123456789ABCDEF").indexOf(c));
        if (d < 0)
            return std::nullopt;
        // Digits count as significant from the first nonzero one, so "00FF" has two and the value
        // 255. Empty text reads as 0.
        if (value != 0 || d != 0)
            ++significant;
        // Past 16 significant digits the value wraps, but that result is rejected just below.
        value = value * 16 + quint64(d);
    }
    if (significant > 16)
        return std::nullopt;
    return value;
}

// Positions run from -1 to 42, covering too-small, present and absent pieces. The number given as
// text must give the same answer as the int.
void checkBytesAt(const QString& packet, const QByteArray& bytes, bool wellFormed) {
    for (int p = -1; p <= 42; ++p) {
        const std::optional<QString> piece = packetByteAt(packet, p);
        FUZZ_CHECK(piece == referencePiece(packet, p));
        FUZZ_CHECK(packetByteAt(packet, QString::number(p)) == piece);
        if (!wellFormed || bytes.isEmpty())
            continue;
        // Well-formed text has three characters per byte, so each real byte is one piece and the
        // piece just past them is empty.
        if (p >= 1 && p <= bytes.size())
            FUZZ_CHECK(piece && referenceHex(*piece) == quint8(bytes[p - 1]));
        else if (p == bytes.size() + 1)
            FUZZ_CHECK(piece && piece->isEmpty());
        else
            FUZZ_CHECK(!piece);
    }
    // An empty position string picks no piece.
    FUZZ_CHECK(!packetByteAt(packet, QString()));
}

void checkBoard(const QString& packet, const QByteArray& bytes, bool wellFormed,
                FuzzedDataProvider& in) {
    // A position of 0 stands for no choice and is written as an empty string. The kept bytes start
    // as random text, as if left over from earlier packets.
    BoardChoice choice;
    choice.width = in.ConsumeBool() ? BoardWidth::TwoBytes : BoardWidth::OneByte;
    const int left = in.ConsumeIntegralInRange(0, 41);
    const int right = in.ConsumeIntegralInRange(0, 41);
    choice.leftPosition = left ? QString::number(left) : QString();
    choice.rightPosition = right ? QString::number(right) : QString();
    BoardKeptBytes kept{textFrom(in, 4), textFrom(in, 4)};
    const BoardKeptBytes before = kept;

    const std::optional<QString> shown = refreshBoard(kept, packet, choice);

    const std::optional<QString> leftPiece = referencePiece(packet, left);
    // A missing piece leaves the earlier kept byte in place, which is what value_or(before)
    // expects.
    FUZZ_CHECK(kept.left == leftPiece.value_or(before.left));
    if (choice.width == BoardWidth::TwoBytes)
        FUZZ_CHECK(kept.right == referencePiece(packet, right).value_or(before.right));
    else
        FUZZ_CHECK(kept.right == before.right);

    // In two-byte mode left comes first, so it holds the high digits.
    const QString digits =
        choice.width == BoardWidth::OneByte ? kept.left : QString(kept.left + kept.right);
    const std::optional<quint64> expected = referenceHex(digits);
    // The shown text is the decimal value of those hex digits. It is absent when they are not
    // upper-case hex or have more than 16 significant digits.
    FUZZ_CHECK(shown.has_value() == expected.has_value());
    if (shown)
        FUZZ_CHECK(*shown == QString::number(*expected));

    // Two real bytes of a well-formed packet read as one big-endian number.
    if (wellFormed && choice.width == BoardWidth::TwoBytes && left >= 1 && right >= 1 &&
        left <= bytes.size() && right <= bytes.size()) {
        // For bytes 0x12 and 0x34 this gives 18 * 256 + 52 = 4660.
        const int value = quint8(bytes[left - 1]) * 256 + quint8(bytes[right - 1]);
        FUZZ_CHECK(shown && *shown == QString::number(value));
    }
}

void checkGraph(const QString& field, FuzzedDataProvider& in) {
    const std::optional<qint16> value = graphValueOf(field);
    const std::optional<quint64> expected = referenceHex(field);
    // Longer fields are held only to the converse check below. A field up to 16 characters gives a
    // value exactly when it is hex no greater than 32767.
    if (field.size() <= 16)
        FUZZ_CHECK(value.has_value() == (expected && *expected <= 32767));
    if (value)
        FUZZ_CHECK(expected && quint64(*value) == *expected);

    GraphTrace trace;
    const int steps = in.ConsumeIntegralInRange(0, 300);
    for (int i = 0; i < steps; ++i) {
        const qint16 v = in.ConsumeIntegral<qint16>();
        const int h = graphHeight(v);
        // Nearest integer to 128 - 0.15 v, ties to even.
        const int twice = std::abs(2 * (100 * h - (12800 - 15 * v)));
        FUZZ_CHECK(twice < 100 || (twice == 100 && h % 2 == 0));

        // Taken before addValue so the new segment can be checked for starting where this one
        // ended.
        const GraphSegment last =
            trace.segments().isEmpty() ? GraphSegment{} : trace.segments().back();
        const bool cleared = trace.addValue(v);
        FUZZ_CHECK(trace.segments().size() == trace.SegmentCount);
        FUZZ_CHECK(trace.SegmentCount >= 1 && trace.SegmentCount <= GraphTrace::maxSegments);
        const GraphSegment& s = trace.segments().back();
        FUZZ_CHECK(s.x2 == s.x1 + GraphTrace::stepX && s.y2 == h);
        // A count of 1 means the trace started over from its origin. Otherwise the segment
        // continues the last one, and addValue must not have reported a clearing.
        if (trace.SegmentCount == 1)
            FUZZ_CHECK(s.x1 == GraphTrace::startX && s.y1 == GraphTrace::zeroY);
        else
            FUZZ_CHECK(!cleared && s.x1 == last.x2 && s.y1 == last.y2);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    // Packets as the receive path writes them, or any text at all.
    const bool wellFormed = in.ConsumeBool();
    QByteArray bytes;
    QString packet;
    if (wellFormed) {
        // Up to 64 raw bytes, which hexByteText turns into three characters each.
        const std::string raw = in.ConsumeRandomLengthString(64);
        bytes = QByteArray(raw.data(), qsizetype(raw.size()));
        packet = hexByteText(bytes);
    } else {
        packet = textFrom(in, 512);
    }
    // Drops the single trailing space, giving the form that the match count, text start and reply
    // trigger are checked on.
    const QString text1 = packet.endsWith(u' ') ? packet.chopped(1) : packet;

    checkBytesAt(packet, bytes, wellFormed);

    const QString pattern = textFrom(in, 16);
    if (wellFormed) {
        FUZZ_CHECK(countByteMatches(bytes, pattern) == referenceMatches(text1, pattern));
        // start may run up to two past the end, where left() returns the whole text.
        const qsizetype start = in.ConsumeIntegralInRange<qsizetype>(0, text1.size() + 2);
        FUZZ_CHECK(packetTextStart(bytes, start) == text1.left(start));
    }

    const QString trigger = textFrom(in, 16);
    // A trigger matches only as a non-empty prefix of the text.
    FUZZ_CHECK(replyTriggerMatches(text1, trigger) ==
               (!trigger.isEmpty() && text1.left(trigger.size()) == trigger));
    if (wellFormed && !text1.isEmpty())
        FUZZ_CHECK(replyTriggerMatches(
            text1, text1.left(1 + in.ConsumeIntegral<quint8>() % text1.size())));

    checkBoard(packet, bytes, wellFormed, in);
    checkGraph(textFrom(in, 8), in);

    // Counters start anywhere from 0 to wrapLimit and must stay in that range after each counted
    // packet.
    PacketCounters counters(in.ConsumeIntegralInRange<qint16>(0, PacketCounters::wrapLimit),
                            in.ConsumeIntegralInRange<qint16>(0, PacketCounters::wrapLimit));
    for (int i = in.ConsumeIntegralInRange(0, 8); i > 0; --i) {
        counters.countPacket(wellFormed ? bytes.size() : text1.size());
        FUZZ_CHECK(counters.packetCount() >= 0 &&
                   counters.packetCount() <= PacketCounters::wrapLimit);
        FUZZ_CHECK(counters.byteCount() >= 0 && counters.byteCount() <= PacketCounters::wrapLimit);
    }

    bool ok = false;
    // For any packet text the raised caption must read as a whole number of at least 1.
    const qint64 raised = raisedCounterCaption(packet).toLongLong(&ok);
    FUZZ_CHECK(ok && raised >= 1);
    return 0;
}
