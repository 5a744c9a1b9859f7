#pragma once
// A small panel that shows a lamp colour as a gradient from its start colour to a dark rim.

#include <QColor>
#include <QFrame>

class LedPanel : public QFrame {
    Q_OBJECT
public:
    explicit LedPanel(QWidget* parent = nullptr);

    QColor startColor() const { return start_; }
    void setStartColor(const QColor& color);
    QColor endColor() const { return end_; }
    void setEndColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor start_ = Qt::black;
    QColor end_ = QColor(40, 40, 40);
};
