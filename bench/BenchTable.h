#pragma once

#include <QString>
#include <QStringList>

// The figures as a plain text table: figure, value, target, whether it is met.
class BenchTable {
public:
    void add(const QString& figure, const QString& value, const QString& target = {},
             const QString& verdict = {});
    void notMeasured(const QString& figure, const QString& reason, const QString& target = {});
    QString text() const;

private:
    QList<QStringList> rows_;
};

QString verdict(bool met);
