#pragma once

#include <QString>

// Keeps one copy of the program per program folder. The claim is an advisory
// lock that the system drops when the process ends, so a copy that crashed or
// was killed never blocks the next start.
class SingleInstance {
public:
    explicit SingleInstance(const QString& programFolder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process now holds the program folder; false when another
    // copy does.
    bool claim();

private:
    QString lockPath_;
    int fd_ = -1;
};
