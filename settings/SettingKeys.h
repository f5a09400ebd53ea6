#pragma once

#include <QList>

// Every key of config.ini with its section and default, so that no caller
// spells a section name or repeats a default. Index values are list or option
// indexes counted from 0, check values "0"/"1", geometry values twips.
struct SettingKey {
    const char* section;
    const char* key;
    const char* defaultValue;
};

namespace Keys {

// outer height of the main window, twips
inline constexpr SettingKey FormHeight{"FORM", "Height", "8100"};
// outer width of the main window, twips
inline constexpr SettingKey FormWidth{"FORM", "Width", "13395"};
// top edge of the main window, twips
inline constexpr SettingKey FormTop{"FORM", "Top", "3000"};
// left edge of the main window, twips
inline constexpr SettingKey FormLeft{"FORM", "Left", "3000"};
// top of the macros toggle bar: 7740 macros shown, 4785 hidden
inline constexpr SettingKey PictMacrosBar{"pict", "pct_mn_1", "7740"};
// port-1 name
inline constexpr SettingKey ComPort{"COM", "Port", "COM1"};
// port-2 name
inline constexpr SettingKey Com2Port{"COM2", "Port", "COM1"};
// port-1 speed option index
inline constexpr SettingKey BaudNum{"Baud", "Num", "0"};
// port-1 speed in baud
inline constexpr SettingKey BaudRate{"Baud", "Rate", "1200"};
// port-2 speed option index
inline constexpr SettingKey Baud2Num{"Baud2", "Num", "0"};
// port-2 speed in baud
inline constexpr SettingKey Baud2Rate{"Baud2", "Rate", "1200"};
// port-1 data-bits option index
inline constexpr SettingKey BitsNum{"Bits", "Num", "3"};
// port-1 data bits
inline constexpr SettingKey BitsBit{"Bits", "Bit", "8"};
// port-2 data-bits option index
inline constexpr SettingKey Bits2Num{"Bits2", "Num", "3"};
// port-2 data bits
inline constexpr SettingKey Bits2Bit{"Bits2", "Bit", "8"};
// port-1 stop-bits option index
inline constexpr SettingKey StopBitsNum{"StopBits", "Num", "0"};
// port-1 stop bits
inline constexpr SettingKey StopBitsStBit{"StopBits", "st_Bit", "1"};
// port-2 stop-bits option index
inline constexpr SettingKey StopBits2Num{"StopBits2", "Num", "0"};
// port-2 stop bits
inline constexpr SettingKey StopBits2StBit{"StopBits2", "st_Bit", "1"};
// port-1 display option: 0 HEX, 1 ASCII
inline constexpr SettingKey ParametrsNum{"Parametrs", "Num", "0"};
// port-1 display-mode code: "0" HEX, "1" ASCII
inline constexpr SettingKey ParametrsParam{"Parametrs", "Param", "0"};
// port-2 display option
inline constexpr SettingKey Parametrs2Num{"Parametrs2", "Num", "0"};
// port-2 display-mode code
inline constexpr SettingKey Parametrs2Param{"Parametrs2", "Param", "0"};
// port-1 "+CHR(13)" box
inline constexpr SettingKey Chr13Val1{"CHR13", "Val1", "0"};
// port-2 "+CHR(13)" box
inline constexpr SettingKey Chr13Val2{"CHR13", "Val2", "0"};
// port-2 list view's scroll-to-end box
inline constexpr SettingKey ScroolNum{"Scrool", "Num", "0"};
// port-2 view option: 0 text box, 1 list box
inline constexpr SettingKey ListViewNum{"ListView", "Num", "0"};
// port-1 terminal font size
inline constexpr SettingKey FontFontSize{"FONT", "FontSize", "8"};
// port-2 terminal and list font size
inline constexpr SettingKey Font2FontSize{"FONT2", "FontSize", "8"};
// port-1 send line
inline constexpr SettingKey TextInput{"Text", "Input", ""};
// port-2 send line
inline constexpr SettingKey Text2Input{"Text2", "Input", ""};
// port-1 packet time index: 30 + 10*i ms
inline constexpr SettingKey TimeTim1{"Time", "Tim1", "8"};
// port-2 packet time index
inline constexpr SettingKey TimeTim2{"Time", "Tim2", "8"};
// cyclic-send interval index: 100*(i + 1) ms
inline constexpr SettingKey TimeTim3{"Time", "Tim3", "9"};
// generator cycle interval index
inline constexpr SettingKey TimeTim4{"Time", "Tim4", "9"};
// generator byte list 1
inline constexpr SettingKey BytesNumes{"Bytes", "Numes", "1"};
// generator byte list 2
inline constexpr SettingKey BytesNumes2{"Bytes", "Numes2", "1"};
// generator byte list 3
inline constexpr SettingKey BytesNumes3{"Bytes", "Numes3", "1"};
// generator byte list 4
inline constexpr SettingKey BytesNumes4{"Bytes", "Numes4", "1"};
// generator byte list 5
inline constexpr SettingKey BytesNumes18{"Bytes", "Numes18", "1"};
// mini-graph 1 byte list
inline constexpr SettingKey BytesNumes5{"Bytes", "Numes5", "1"};
// mini-graph 2 byte list
inline constexpr SettingKey BytesNumes6{"Bytes", "Numes6", "1"};
// mini-graph 3 byte list
inline constexpr SettingKey BytesNumes7{"Bytes", "Numes7", "1"};
// board 1, left byte list
inline constexpr SettingKey BytesNumes8{"Bytes", "Numes8", "1"};
// board 1, right byte list
inline constexpr SettingKey BytesNumes9{"Bytes", "Numes9", "1"};
// board 2, left byte list
inline constexpr SettingKey BytesNumes10{"Bytes", "Numes10", "1"};
// board 2, right byte list
inline constexpr SettingKey BytesNumes11{"Bytes", "Numes11", "1"};
// board 3, left byte list
inline constexpr SettingKey BytesNumes12{"Bytes", "Numes12", "1"};
// board 3, right byte list
inline constexpr SettingKey BytesNumes13{"Bytes", "Numes13", "1"};
// board 4, left byte list
inline constexpr SettingKey BytesNumes14{"Bytes", "Numes14", "1"};
// board 4, right byte list
inline constexpr SettingKey BytesNumes15{"Bytes", "Numes15", "1"};
// board 5, left byte list
inline constexpr SettingKey BytesNumes16{"Bytes", "Numes16", "1"};
// board 5, right byte list
inline constexpr SettingKey BytesNumes17{"Bytes", "Numes17", "1"};
// generator mode: 0 increment, 1 decrement, 2 random
inline constexpr SettingKey NewByteNum{"NewByte", "Num", "0"};
// board 1 number width option: 0 one byte, 1 two bytes
inline constexpr SettingKey ByteTab1Num{"ByteTab1", "Num", "0"};
// board 2 number width option
inline constexpr SettingKey ByteTab2Num{"ByteTab2", "Num", "0"};
// board 3 number width option
inline constexpr SettingKey ByteTab3Num{"ByteTab3", "Num", "0"};
// board 4 number width option
inline constexpr SettingKey ByteTab4Num{"ByteTab4", "Num", "0"};
// board 5 number width option
inline constexpr SettingKey ByteTab5Num{"ByteTab5", "Num", "0"};
// byte-match pattern field
inline constexpr SettingKey TextSoundText{"Text_Sound", "Text", ""};
// reply trigger field
inline constexpr SettingKey TextByte1Text{"Text_byte1", "Text", ""};
// reply bytes field
inline constexpr SettingKey TextByte2Text{"Text_byte2", "Text", ""};

// The port options dialogs, one section per port. Written only from the
// dialogs, so a file the window alone has written holds none of them.
// port-1 speed in baud used instead of the option's; empty: the option's
inline constexpr SettingKey PortOptionsSpeed{"PortOptions", "Speed", ""};
// port-1 parity letter: N, E, O, M or S
inline constexpr SettingKey PortOptionsParity{"PortOptions", "Parity", "N"};
// port-1 flow control: 0 none, 1 RTS/CTS, 2 XON/XOFF
inline constexpr SettingKey PortOptionsFlow{"PortOptions", "Flow", "0"};
// port-2 free speed
inline constexpr SettingKey PortOptions2Speed{"PortOptions2", "Speed", ""};
// port-2 parity letter
inline constexpr SettingKey PortOptions2Parity{"PortOptions2", "Parity", "N"};
// port-2 flow control
inline constexpr SettingKey PortOptions2Flow{"PortOptions2", "Flow", "0"};

// Keys that only the port options write, when the user changes them, so that a
// file nobody changed there keeps the keys above alone. Pause on scroll: "1"
// on, "0" off; history: lines kept in the terminal.
inline constexpr SettingKey PauseOnScroll1{"PortOptions", "PauseOnScroll", "1"};
inline constexpr SettingKey PauseOnScroll2{"PortOptions2", "PauseOnScroll", "1"};
inline constexpr SettingKey HistoryLines1{"PortOptions", "HistoryLines", "550"};
inline constexpr SettingKey HistoryLines2{"PortOptions2", "HistoryLines", "550"};
// The running log of a port, written the same way: "1" on; the folder, empty
// for "logs" in the program folder; the size in MB after which a new file
// starts (1 to 2000); "1" also a file of the received bytes alone.
inline constexpr SettingKey TraceLog1{"PortOptions", "TraceLog", "0"};
inline constexpr SettingKey TraceLog2{"PortOptions2", "TraceLog", "0"};
inline constexpr SettingKey TraceFolder1{"PortOptions", "TraceFolder", ""};
inline constexpr SettingKey TraceFolder2{"PortOptions2", "TraceFolder", ""};
inline constexpr SettingKey TraceRolloverMb1{"PortOptions", "TraceRolloverMb", "100"};
inline constexpr SettingKey TraceRolloverMb2{"PortOptions2", "TraceRolloverMb", "100"};
inline constexpr SettingKey TraceRawReceived1{"PortOptions", "TraceRawReceived", "0"};
inline constexpr SettingKey TraceRawReceived2{"PortOptions2", "TraceRawReceived", "0"};
// Written the same way: time stamps beside the lines, "0" none, "1" time of
// day, "2" time since the previous line; "1": what the port sends is shown
// too; "1": copy and save take the stamps with the text.
inline constexpr SettingKey TimeStamps1{"PortOptions", "TimeStamps", "0"};
inline constexpr SettingKey TimeStamps2{"PortOptions2", "TimeStamps", "0"};
inline constexpr SettingKey ShowSent1{"PortOptions", "ShowSent", "0"};
inline constexpr SettingKey ShowSent2{"PortOptions2", "ShowSent", "0"};
inline constexpr SettingKey CopyStamps1{"PortOptions", "CopyStamps", "0"};
inline constexpr SettingKey CopyStamps2{"PortOptions2", "CopyStamps", "0"};
// "1": port 1's terminal also shows port 2's received bytes, both directions
// of one line in the order they came.
inline constexpr SettingKey LineMonitor{"PortOptions", "LineMonitor", "0"};

// The five generator byte lists, the three mini-graph byte lists, the left and
// right byte lists of the five boards and the boards' width options, in the
// order of their controls.
inline constexpr SettingKey GeneratorBytes[5] = {BytesNumes, BytesNumes2, BytesNumes3, BytesNumes4,
                                                 BytesNumes18};
inline constexpr SettingKey GraphBytes[3] = {BytesNumes5, BytesNumes6, BytesNumes7};
inline constexpr SettingKey BoardBytes[5][2] = {{BytesNumes8, BytesNumes9},
                                                {BytesNumes10, BytesNumes11},
                                                {BytesNumes12, BytesNumes13},
                                                {BytesNumes14, BytesNumes15},
                                                {BytesNumes16, BytesNumes17}};
inline constexpr SettingKey BoardWidths[5] = {ByteTab1Num, ByteTab2Num, ByteTab3Num, ByteTab4Num,
                                              ByteTab5Num};

inline constexpr int MacroCount = 5;

// Section "Makros0" to "Makros4": the macro's byte string (default "") and its
// name (default "TEXT"). An index outside 0..4 is clamped.
SettingKey macroByte(int i);
SettingKey macroName(int i);

// Every key of the file, the ten macro keys included, in table order.
QList<SettingKey> all();

// A port's packet options: how its packets end and the check its frames carry,
// in section "PortOptions" (port 1) or "PortOptions2" (port 2). They are not
// among all(): a key is written only once the user changes it from its
// default, so a file that never had them is left as it was.
struct PacketOptionKeys {
    // 0 a packet runs one packet time from its first byte, 1 it ends after
    // that much silence
    SettingKey packetEnd;
    // "1": the silence is 3.5 characters at the port's line settings
    SettingKey charSilence;
    // "1": frames carry a check, added on send and verified on receive
    SettingKey checkOn;
    // index in the check catalogue, 0 CRC-16/MODBUS
    SettingKey checkType;
    // 0 low byte first, 1 high byte first
    SettingKey checkOrder;
    // first byte the check covers, counted from 1
    SettingKey checkFrom;
    // "1": ASCII send lines get the check too
    SettingKey checkAscii;
    // "1": the port-2 tools see only packets whose check is good
    SettingKey checkGoodOnly;
};
// Port 1 or 2; any other number gives port 2's.
PacketOptionKeys packetOptionKeys(int port);

} // namespace Keys
