#pragma once
// Generic checks that a window or report shows all of its content: grid columns wide
// enough for what they hold, charts whose axes cover their data and whose texts neither
// overlap nor leave the chart, report pages whose items neither overlap each other nor
// leave the page and whose texts fit their boxes. Each check returns the problems it
// found as readable lines (empty: all shown), so a test reports every fault at once.
//
// Any window test can run them on what it has built:
//     EXPECT_NO_CONTENT_PROBLEMS(contentcheck::window(*form));
// and in every language with forEachLanguage().

#include "platform/charts/chartmodel.h"
#include "platform/reports/reportlayout.h"

#include <QPolygonF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class ChartWidget;
class LanguageManager;
class QAbstractItemView;
class QWidget;

namespace contentcheck {

// One text a chart drew: its outline in chart pixels (turned texts give a turned box) and
// the clip it was drawn under (null: none).
struct DrawnText {
    QString text;
    QPolygonF outline;
    QRectF clip;
};

// The texts the chart draws at that size, in the order drawn.
std::vector<DrawnText> chartTexts(ChartModel& chart, const QSize& pixels);

// Every visible column of a table view: the widest text of its rows (with the view's
// font and the item margins) fits the column; a header text that does not fit is
// elided with its full text as tooltip.
QStringList gridColumns(const QAbstractItemView& view, const QString& what = QString());

// The chart drawn at that size: every point and bar of an active series lies inside
// the ranges of its axes; marks, bar ends and line points keep room from the plot's edges;
// no two texts overlap; no text leaves the chart or is cut by the clip it is drawn under;
// neither the legend nor any text covers a mark, a bar's end or a line's point.
QStringList chart(ChartModel& chart, const QSize& pixels, const QString& what = QString());
QStringList chartWidget(ChartWidget& widget);

// Every visible label, check box and radio button of a window shows its whole text.
QStringList controls(QWidget& window);

// Every grid, chart, label and check box of a window that is visible. With the environment
// variable PULSE_CONTENT_SHOTS naming a folder, the window's picture (and every checked
// report as PDF) is written there for a look by eye, named after `what`.
QStringList window(QWidget& window, const QString& what = QString());

// Writes the widget's picture for a look by eye when PULSE_CONTENT_SHOTS names a folder.
void shoot(QWidget& widget, const QString& what);

// One laid-out page: items inside the page and apart from each other, memo texts and
// table cells inside their boxes, every chart checked at its printed size.
QStringList reportPage(const LaidOutPage& page, const QString& what = QString());
// Lays the report out and checks every page.
QStringList report(Report& report, const QString& what = QString());

// Runs `body` in Russian, English and Chinese, with the language switched and the
// windows' language-change events delivered; ends in Russian. `tag` is "ru", "en", "zh".
void forEachLanguage(LanguageManager& languages,
                     const std::function<void(int language, const QString& tag)>& body);
// Delivers pending language changes and layout events.
void settle();

// Whether any of the problems contains the text (tests of the checks themselves).
bool mentions(const QStringList& problems, const QString& text);

} // namespace contentcheck

// Prints each problem on its own line.
#define EXPECT_NO_CONTENT_PROBLEMS(list)                                                        \
    do {                                                                                        \
        const QStringList contentProblems_ = (list);                                            \
        EXPECT_TRUE(contentProblems_.isEmpty()) << contentProblems_.join(QLatin1Char('\n')).toStdString(); \
    } while (false)
