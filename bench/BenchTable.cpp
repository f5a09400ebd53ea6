/*
 * Collects rows of four text cells and renders them under a fixed header as a plain text table
 * with aligned columns. verdict gives the text for the last column.
 */
#include "bench/BenchTable.h"

#include <algorithm>

void BenchTable::add(const QString& figure, const QString& value, const QString& target,
                     const QString& verdict) {
    rows_.append({figure, value, target, verdict});
}

void BenchTable::notMeasured(const QString& figure, const QString& reason, const QString& target) {
    // The verdict cell stays empty because nothing was measured. For example, the reason "no
    // device" shows as "n/a (no device)".
    rows_.append({figure, QStringLiteral("n/a (") + reason + QStringLiteral(")"), target, {}});
}

QString BenchTable::text() const {
    const QStringList head{QStringLiteral("figure"), QStringLiteral("value"),
                           QStringLiteral("target"), QStringLiteral("met")};
    int widths[4] = {};
    // Each column is as wide as its longest cell or its header.
    for (int i = 0; i < 4; ++i) {
        widths[i] = int(head[i].size());
        for (const auto& row : rows_)
            widths[i] = std::max(widths[i], int(row[i].size()));
    }
    auto line = [&](const QStringList& row) -> QString {
        QString out;
        for (int i = 0; i < 4; ++i)
            out += row[i].leftJustified(i == 3 ? 0 : widths[i] + 2);
        return out.trimmed() + QLatin1Char('\n');
    };
    QString out = line(head);
    for (const auto& row : rows_)
        out += line(row);
    return out;
}

QString verdict(bool met) {
    return met ? QStringLiteral("yes") : QStringLiteral("NO");
}
