#pragma once

#include <QPlainTextEdit>

// A port's terminal. Received text is appended at the end; the oldest lines are
// dropped so that the terminal stays short whatever arrives.
//
// Lines: a line is the text between two line breaks, but for trimming a line
// longer than kCharsPerLine counts as one line per started kCharsPerLine
// characters, as a terminal wrapping at that width would show it. A stream that
// never breaks its lines is therefore bounded like any other.
//
// The view is editable, so the user can mark places before saving or copying;
// undo is off because the terminal changes far too often for an undo history.
// The program's own changes move the caret to the end; the user's typing leaves
// it where the user types.
class TerminalView : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int kCharsPerLine = 256;
    // More lines than this before an append: the oldest kTrimLines go first.
    static constexpr int kTrimAbove = 550;
    static constexpr int kTrimLines = 100;
    // One very large append could still grow the terminal past any size, so
    // after an append that leaves more lines than this only the newest
    // kTrimAbove are kept.
    static constexpr int kHardLineLimit = 2000;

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

protected:
    QMimeData* createMimeDataFromSelection() const override;

private:
    void appendShown(const QString& shown);
    void removeOldestLines(int lines);
    QString contentBetween(int from, int to) const;
    void moveCaretToEnd(bool keepTrailingBlanks);

    bool pendingCr_ = false;
};
