#pragma once

#include "codecs/CodePage.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>

// The raw bytes of a fuzz input.
inline QByteArray fuzzBytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Turns a fuzz input into text. The first byte picks the decoding: through the
// code page, as text from files, fields and ports arrives, or as raw UTF-16,
// which reaches everything a widget could hand over (lone surrogates included).
inline QString fuzzText(const uint8_t* data, size_t size) {
    if (size == 0)
        return {};
    if ((data[0] & 1) == 0)
        return CodePage::toText(fuzzBytes(data + 1, size - 1));
    QString text(static_cast<qsizetype>((size - 1) / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data + 1, static_cast<size_t>(text.size()) * sizeof(char16_t));
    return text;
}
