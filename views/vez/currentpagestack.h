#pragma once
// A page stack whose size hints are those of the page shown: a plain stack asks for the
// largest of all its pages, so the widest control bar of one view would be the smallest
// width of every other view.

#include <QStackedWidget>

class CurrentPageStack : public QStackedWidget {
public:
    explicit CurrentPageStack(QWidget* parent = nullptr) : QStackedWidget(parent) {
        connect(this, &QStackedWidget::currentChanged, this, [this] { updateGeometry(); });
    }
    QSize minimumSizeHint() const override {
        const QWidget* page = currentWidget();
        return page ? page->minimumSizeHint().expandedTo(page->minimumSize()) : QSize(0, 0);
    }
    QSize sizeHint() const override {
        const QWidget* page = currentWidget();
        return page ? page->sizeHint() : QSize(0, 0);
    }
};
