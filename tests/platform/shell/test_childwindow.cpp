/*
 * Checks how windows are framed, placed and closed inside an MDI area. The size and position rules
 * are tried first on bare numbers, then on real windows in a shown area, where present frames a
 * window, fits it and brings it to the front. The last test covers the shared lifetime of window
 * and frame. No event loop runs there, so deferred deletions have to be delivered by hand before a
 * frame can be seen to be gone.
 */
#include "platform/shell/childwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A window whose layout asks for at least 300 x 200.
QWidget* sizedWindow(QSize own = {}) {
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    auto* button = new QPushButton(QStringLiteral("Показать"), w);
    button->setMinimumSize(300, 200);
    layout->addWidget(button);
    // A default QSize is invalid (-1 x -1), so without an argument the window never gives itself a
    // size.
    if (own.isValid()) w->resize(own);
    return w;
}

// Ignoring the close event makes close() report false and keeps the window. The flag can be
// cleared later, so the same window is tried both ways.
struct Refusing : QWidget {
    bool refuse = true;
    void closeEvent(QCloseEvent* e) override {
        if (refuse)
            e->ignore();
        else
            e->accept();
    }
};

struct Area {
    QMdiArea area;
    Area() {
        area.resize(900, 600);
        area.show();
        // Waits until the area is really on screen, because the tests rely on its laid-out
        // viewport size and on window activation.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&area));
    }
    // In viewport coordinates, the same ones a frame's geometry uses, so the two can be compared
    // directly.
    QRect inside() const { return QRect(QPoint(0, 0), area.viewport()->size()); }
};

} // namespace

TEST(ChildWindow, FitInsideKeepsTheFrameInTheAreaAndAboveItsMinimum) {
    const QSize area(800, 600);
    const struct {
        QPoint at;
        QSize frame, minimum;
        QRect expected;
    } cases[] = {
        {{1, 1}, {400, 300}, {}, {1, 1, 400, 300}},
        {{700, 500}, {400, 300}, {}, {400, 300, 400, 300}},   // moved back inside
        {{-50, -20}, {400, 300}, {}, {0, 0, 400, 300}},
        {{1, 1}, {1200, 900}, {}, {0, 0, 800, 600}},          // shrunk to the area
        {{1, 1}, {190, 110}, {674, 497}, {1, 1, 674, 497}},   // never below the minimum
        {{300, 300}, {1200, 900}, {1000, 700}, {0, 0, 1000, 700}}, // a minimum above the area
    };
    // The area limits the asked size, but the minimum outranks the area. At (700,500) a 400 x 300
    // frame moves to 800-400 = 400 and 600-300 = 300. In the last case 1200 x 900 would shrink to
    // 800 x 600, is held at 1000 x 700, and so starts at the corner.
    for (const auto& c : cases)
        EXPECT_EQ(childwindow::fitInside(area, c.at, c.frame, c.minimum), c.expected)
            << c.at.x() << "," << c.at.y() << " " << c.frame.width() << "x" << c.frame.height();
    EXPECT_EQ(childwindow::chooseSize({975, 485}, {891, 702}), QSize(975, 485));
    // One unusable side rejects the whole size: the result is 891 x 702, not a mix such as 891 x
    // 485.
    EXPECT_EQ(childwindow::chooseSize({0, 485}, {891, 702}), QSize(891, 702));
    EXPECT_EQ(childwindow::chooseSize({}, {891, 702}), QSize(891, 702));
}

TEST(ChildWindow, PresentOpensAtTheAskedSizeInFrontAndInside) {
    Area a;
    QWidget* first = sizedWindow();
    QMdiSubWindow* one = childwindow::present(&a.area, first, QSize(400, 300));
    ASSERT_NE(one, nullptr);
    // The asked size is that of the window itself, not of the frame around it. With no position
    // given the frame goes to (1,1).
    EXPECT_EQ(first->size(), QSize(400, 300));
    EXPECT_EQ(one->pos(), QPoint(1, 1));

    // Asked smaller than it can be: its minimum size hint; asked larger than the area:
    // the area, from the corner.
    QWidget* second = sizedWindow();
    childwindow::present(&a.area, second, QSize(100, 50), QPoint(700, 500));
    EXPECT_GE(second->width(), second->minimumSizeHint().width());
    EXPECT_GE(second->height(), second->minimumSizeHint().height());
    EXPECT_TRUE(a.inside().contains(childwindow::frameOf(second)->geometry()));
    EXPECT_EQ(a.area.currentSubWindow(), childwindow::frameOf(second));

    QWidget* third = sizedWindow();
    childwindow::present(&a.area, third, QSize(3000, 2000));
    // Here it is the frame, borders included, that fills the area exactly.
    EXPECT_EQ(childwindow::frameOf(third)->geometry(), a.inside());

    // Bringing an older one forward: current and restored, its size kept.
    one->showMinimized();
    // No size is passed, so the window must come back from its minimized state as large as it was.
    childwindow::present(&a.area, first);
    EXPECT_FALSE(one->isMinimized());
    EXPECT_EQ(first->size(), QSize(400, 300));
    EXPECT_EQ(a.area.currentSubWindow(), one);
    EXPECT_EQ(a.area.subWindowList(QMdiArea::StackingOrder).last(), one);
}

TEST(ChildWindow, TheFrameKeepsTheSizeTheWindowGaveItself) {
    Area a;
    QWidget* w = sizedWindow(QSize(640, 420));
    QMdiSubWindow* sub = childwindow::adopt(&a.area, w);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(childwindow::adopt(&a.area, w), sub); // once only
    childwindow::present(&a.area, w);
    // Neither adopting nor presenting without a size may replace the 640 x 420 set beforehand.
    EXPECT_EQ(w->size(), QSize(640, 420));
}

TEST(ChildWindow, NoFrameOutlivesItsWindow) {
    Area a;
    // A window that frees itself on close, closed with its frame.
    QWidget* closing = sizedWindow();
    closing->setAttribute(Qt::WA_DeleteOnClose);
    childwindow::present(&a.area, closing);
    QPointer<QMdiSubWindow> frame = childwindow::frameOf(closing);
    EXPECT_TRUE(childwindow::closeWithFrame(closing));
    // deleteLater only posts an event; this delivers it, and the QPointer turns null once the
    // frame is destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());

    // A window destroyed without a close takes its frame too.
    QWidget* freed = sizedWindow();
    childwindow::present(&a.area, freed);
    frame = childwindow::frameOf(freed);
    delete freed;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    EXPECT_TRUE(a.area.subWindowList().isEmpty());

    // A window that refuses keeps its frame.
    auto* refusing = new Refusing;
    childwindow::present(&a.area, refusing, QSize(300, 200));
    frame = childwindow::frameOf(refusing);
    EXPECT_FALSE(childwindow::closeWithFrame(refusing));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Flushing deletions first proves that the refused close did not leave the frame waiting to be
    // deleted.
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame->widget(), refusing);
    refusing->refuse = false;
    EXPECT_TRUE(childwindow::closeWithFrame(refusing));
}
