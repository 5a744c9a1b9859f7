// Columns by tabs start at one place on every line whatever the text before them; a bar of
// controls continues on a further row instead of squeezing them.
#include "platform/widgets/flowlayout.h"
#include "platform/widgets/tabcolumns.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

TEST(TabColumns, EachColumnStartsAfterTheWidestTextOfTheColumnBeforeIt) {
    const QFontMetricsF fm(QApplication::font());
    // Three columns need two stops. The widest first cell is on the second line, and so is the
    // widest middle cell; the third line has both of these cells empty and its long text in the
    // last column, which must not push a stop.
    const QStringList lines{QStringLiteral(" Ветер\tЦи= 1.5\tdЦи= 2"),
                            QStringLiteral(" Влажность и сухость\tЦи= 10.25\tdЦи= -3"),
                            QStringLiteral("\t\t  Объект: Человек"), QStringLiteral("no tabs at all")};
    const double gap = 8.0;
    const QList<QTextOption::Tab> tabs = tabColumns(fm, lines, gap);
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_GE(tabs[0].position, fm.horizontalAdvance(QStringLiteral(" Влажность и сухость")) + gap);
    EXPECT_GE(tabs[1].position - tabs[0].position, fm.horizontalAdvance(QStringLiteral("Ци= 10.25")) + gap - 1.0);
    // Together with the line above this holds the distance between the stops to the cell width
    // plus the gap, from 1 pixel under to 1.5 over, which leaves room for rounding.
    EXPECT_LT(tabs[1].position - tabs[0].position, fm.horizontalAdvance(QStringLiteral("Ци= 10.25")) + gap + 1.5);
}

TEST(TabColumns, AMemoShowsItsColumnsLinedUpAndNeedsNoSidewaysScrolling) {
    QPlainTextEdit edit;
    const QStringList lines{QStringLiteral(" Ветер\tЦи= 1.5\tdЦи= 2"),
                            QStringLiteral(" Влажность\tЦи= 10.25\tdЦи= -3")};
    const int need = showInTabColumns(&edit, lines);
    edit.resize(need, 120);
    edit.show();
    // Showing and resizing take effect through events, so these run before line positions and the
    // scroll bar are read.
    QApplication::processEvents();
    // The third column starts at one x on both lines.
    std::vector<double> starts;
    for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next()) {
        // The position just after the last tab, where the third cell begins.
        const int at = static_cast<int>(b.text().lastIndexOf(QLatin1Char('\t'))) + 1;
        starts.push_back(b.layout()->lineAt(0).cursorToX(at));
    }
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_DOUBLE_EQ(starts[0], starts[1]);
    EXPECT_EQ(edit.horizontalScrollBar()->maximum(), 0);
}

TEST(FlowLayout, ControlsContinueOnAFurtherRowAtTheirOwnWidth) {
    QWidget bar;
    auto* flow = new FlowLayout(&bar, 4);
    QList<QWidget*> controls;
    for (const char* text : {"Устойчивость", "[Баланс]", "Уровень,%", "Стабильность Инь"}) {
        QWidget* w = QString::fromUtf8(text).startsWith(QLatin1Char('['))
                         ? static_cast<QWidget*>(new QCheckBox(QString::fromUtf8(text)))
                         : new QLabel(QString::fromUtf8(text));
        flow->addWidget(w);
        controls << w;
    }
    struct Case {
        int width;
        bool oneRow;
    };
    // The hint is taken as the width of a single row: 20 pixels more must fit all the controls,
    // half of it must not. Width 10 is there to show that controls keep their own width even when
    // the bar is narrower than they are.
    const int all = flow->sizeHint().width();
    for (const Case& c : {Case{all + 20, true}, Case{all / 2, false}, Case{10, false}}) {
        SCOPED_TRACE(c.width);
        const int height = flow->heightForWidth(c.width);
        bar.resize(c.width, height);
        // The bar is never shown, so the test places the layout itself.
        flow->setGeometry(QRect(0, 0, c.width, height));
        int rows = 0, lastTop = -1;
        for (QWidget* w : controls) {
            EXPECT_GE(w->width(), w->sizeHint().width());
            // A change of top edge counts as a new row: tops 0, 0, 24, 24 give 2. Starting from -1
            // makes the first control count even at 0.
            if (w->y() != lastTop) ++rows;
            lastTop = w->y();
        }
        EXPECT_EQ(rows == 1, c.oneRow);
    }
    EXPECT_GE(flow->minimumSize().width(), controls[3]->sizeHint().width());
}
