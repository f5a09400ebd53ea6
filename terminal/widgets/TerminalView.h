#pragma once

#include "terminal/TerminalLines.h"

#include <QPlainTextEdit>
#include <QTimer>

#include <vector>

// A port's terminal. Received text is appended at the end; the oldest lines are
// dropped so that the terminal stays short whatever arrives.
//
// Lines: a line is the text between two line breaks, counted for trimming as
// TerminalLines counts them. The view wraps a line at its width at blanks, so
// hex byte text wraps only between bytes.
//
// The terminal's content and its line count are kept here and change at once
// with every append, trim and packet end. The shown document follows at most
// once per frame: laying out and painting text for every receive notification
// would cost far more than the text itself. A hidden terminal's document waits
// until it is shown. Everything that reads the shown document through this
// class brings it up to date first.
//
// The view is editable, so the user can mark places before saving or copying;
// undo is off because the terminal changes far too often for an undo history.
// The program's own changes move the caret to the end; the user's typing leaves
// it where the user types.
class TerminalView : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int kCharsPerLine = TerminalLines::kCharsPerLine;
    // More lines than this before an append: the oldest kTrimLines go first.
    static constexpr int kTrimAbove = 550;
    static constexpr int kTrimLines = 100;
    // One very large append could still grow the terminal past any size, so
    // after an append that leaves more lines than this only the newest
    // kTrimAbove are kept.
    static constexpr int kHardLineLimit = 2000;
    // How long the shown document may lag behind the terminal's content.
    static constexpr int kFrameMs = 16;

    explicit TerminalView(QWidget* parent = nullptr);

    // Appends received text at the end (line ends and control characters as
    // TerminalText shows them); the caret ends at the very end, in view.
    void PostTerminal(const QString& text);
    // The packet end in the HEX view: the next packet starts on a new line.
    void appendLineBreakAtPacketEnd();

    // The terminal's content: the received characters with "\n" line breaks.
    // toPlainText() is what is shown instead.
    QString text() const;
    void setText(const QString& text);
    // Hides QPlainTextEdit::clear so that a line end split across appends is
    // forgotten too.
    void clear();

    void setFontPointSize(int points);
    // Lines as counted for trimming.
    int lineCount() const;

    // Brings the shown document up to date with the terminal's content now.
    void showPending();
    bool hasPending() const { return caretPending_ || rebuildPending_ || !pending_.empty(); }

    // Readers of the shown document see it up to date.
    QTextDocument* document() const;
    QString toPlainText() const;
    QTextCursor textCursor() const;
    QRect cursorRect() const;
    void selectAll();
    void copy();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // A change of the content, kept until the shown document takes it.
    struct Change {
        int trimLines = 0;       // > 0: the oldest lines dropped,
        qsizetype trimChars = 0; // this many characters
        QString shown;           // otherwise: text appended
    };

    void append(const QString& shown);
    void trim(int lines);
    void scheduleShow();
    void showPendingNow();
    void frameTick();
    void onContentsChange(int position, int removed, int added);

    void appendShown(const QString& shown);
    void removeOldestChars(qsizetype chars);
    QString shownBetween(int from, int to) const;
    void moveCaretToEnd(bool keepTrailingBlanks);
    void refreshForRead() const;

    bool pendingCr_ = false;

    // The content as shown, real line breaks only.
    TerminalLines lines_;

    std::vector<Change> pending_;
    bool pendingKeepsBlanks_ = true;
    bool pendingScrolls_ = false;
    bool caretPending_ = false;
    bool rebuildPending_ = false;
    // Characters of the content that the shown document already holds.
    qsizetype docChars_ = 0;
    bool applying_ = false;
    QTimer frame_;
};
