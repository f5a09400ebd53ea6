#pragma once

#include <QImage>

// The picture of the two paste buttons: a small clipboard with a sheet.
QImage pasteIcon();
