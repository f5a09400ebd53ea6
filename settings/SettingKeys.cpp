/*
 * Builds the setting keys that depend on an index or a port: the macro keys, the full key list and
 * a port's packet-option keys. Macro sections come from a fixed table of five names, and an index
 * outside it is clamped to the nearest end rather than rejected.
 */
#include "settings/SettingKeys.h"

#include <algorithm>

namespace {

constexpr const char* macroSections[Keys::MacroCount] = {"Makros0", "Makros1", "Makros2", "Makros3",
                                                         "Makros4"};

const char* macroSection(int i) {
    // For example, -1 gives "Makros0" and 7 gives "Makros4".
    return macroSections[std::clamp(i, 0, Keys::MacroCount - 1)];
}

} // namespace

namespace Keys {

SettingKey macroByte(int i) {
    return {macroSection(i), "Byte", ""};
}

SettingKey macroName(int i) {
    return {macroSection(i), "Name", "TEXT"};
}

QList<SettingKey> all() {
    QList<SettingKey> keys = {
        FormHeight,     FormWidth,     FormTop,         FormLeft,       PictMacrosBar,
        ComPort,        Com2Port,      BaudNum,         BaudRate,       Baud2Num,
        Baud2Rate,      BitsNum,       BitsBit,         Bits2Num,       Bits2Bit,
        StopBitsNum,    StopBitsStBit, StopBits2Num,    StopBits2StBit, ParametrsNum,
        ParametrsParam, Parametrs2Num, Parametrs2Param, Chr13Val1,      Chr13Val2,
        ScroolNum,      ListViewNum,   FontFontSize,    Font2FontSize,  TextInput,
        Text2Input,     TimeTim1,      TimeTim2,        TimeTim3,       TimeTim4,
        BytesNumes,     BytesNumes2,   BytesNumes3,     BytesNumes4,    BytesNumes18,
        BytesNumes5,    BytesNumes6,   BytesNumes7,     BytesNumes8,    BytesNumes9,
        BytesNumes10,   BytesNumes11,  BytesNumes12,    BytesNumes13,   BytesNumes14,
        BytesNumes15,   BytesNumes16,  BytesNumes17,    NewByteNum,     ByteTab1Num,
        ByteTab2Num,    ByteTab3Num,   ByteTab4Num,     ByteTab5Num,    TextSoundText,
        TextByte1Text,  TextByte2Text,
    };
    // The macro keys come after the fixed ones, byte then name for each index from 0 to 4, which
    // adds ten entries.
    for (int i = 0; i < MacroCount; ++i)
        keys << macroByte(i) << macroName(i);
    return keys;
}

PacketOptionKeys packetOptionKeys(int port) {
    // Any port number other than 1, including 0 or 3, gets the port-2 section.
    const char* section = port == 1 ? "PortOptions" : "PortOptions2";
    return {
        {section, "PacketEnd", "0"},  {section, "PacketEndChars", "0"}, {section, "CheckOn", "0"},
        {section, "CheckType", "0"},  {section, "CheckOrder", "0"},     {section, "CheckFrom", "1"},
        {section, "CheckAscii", "0"}, {section, "CheckGoodOnly", "0"},
    };
}

} // namespace Keys
