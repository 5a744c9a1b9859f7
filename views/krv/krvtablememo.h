#pragma once
// A memo of the KRV table page: plain text in a fixed-pitch font that tells the window of
// its mouse releases, double-clicks and key presses after (keys: before) handling them.

#include <QPlainTextEdit>

class KrvTableMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit KrvTableMemo(QWidget* parent = nullptr);

    // The width the memo asks for: its widest line of `lines` whole beside a vertical
    // scroll bar.
    void setPreferredWidthFor(const QStringList& lines);
    int widthFor(const QStringList& lines) const;
    QSize sizeHint() const override;

signals:
    void mouseReleased();
    void doubleClicked();
    void keyDown();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int preferredWidth_ = 0;
};
