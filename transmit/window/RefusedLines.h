#pragma once

#include "errorlog/ReportingPlaces.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPalette>
#include <QString>

class EntryBase;
class ErrorLog;

// Send lines refused because they hold a character the code page cannot
// carry. The refused line's field shows it, tinted, with the reason in its
// tool tip, until its text changes or it goes out; the error log hears of it
// once per text, however often a cycle tries the same line again.
class RefusedLines : public QObject {
    Q_OBJECT
public:
    static inline const QColor RefusedTint{255, 210, 210};

    explicit RefusedLines(const ErrorLog& log, QObject* parent = nullptr);

    // The text of `field` was not sent. Writes one record and marks the field,
    // unless this very text is marked already.
    void refuse(EntryBase& field, const QString& text, const ReportingPlace& place);
    // A line of `field` went out: no mark.
    void accept(EntryBase& field);

    bool isMarked(const EntryBase& field) const;

    // What the tool tip of a refused line says.
    static QString reason(const QString& text);

private:
    void unmark(EntryBase* field);

    struct Mark {
        QString text;
        QPalette plain; // the field's own colours, back when the mark goes
    };

    const ErrorLog& log_;
    QHash<EntryBase*, Mark> marked_;
};
