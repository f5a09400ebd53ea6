#pragma once

#include <QString>

// What a failing operation reports: the number and description that go into an
// error-log record.
struct Failure {
    int number = 0;
    QString description;
};
