#pragma once
// A printable report: pages holding named memo, chart and table objects placed in
// millimetres. Windows declare their report in code with the object names their
// feeders fill, then show, print or export it (reportrender.h, reportexport.h).

#include "platform/charts/chartmodel.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// Rows read one at a time, the way the report walks a dataset: first, next, prior,
// end of data, the value of a named field of the current row.
class ReportDataSource {
public:
    virtual ~ReportDataSource() = default;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual void prior() = 0;
    virtual bool eof() const = 0;
    virtual QVariant value(const QString& field) = 0;
};

// Rows held in memory: one list of values per row, in the order of the field names.
class ReportRowSource : public ReportDataSource {
public:
    explicit ReportRowSource(QStringList fields = {}) : fields_(std::move(fields)) {}
    void setFields(const QStringList& fields) { fields_ = fields; }
    void addRow(const QVariantList& row) { rows_.push_back(row); }
    void clearRows() { rows_.clear(); }
    int rowCount() const { return static_cast<int>(rows_.size()); }

    void first() override { current_ = 0; }
    void next() override { ++current_; }
    void prior() override { current_ = current_ > 0 ? current_ - 1 : 0; }
    bool eof() const override { return current_ >= rowCount(); }
    QVariant value(const QString& field) override;

private:
    QStringList fields_;
    std::vector<QVariantList> rows_;
    int current_ = 0;
};

// A source answered by callbacks (a feeder that computes each value on request).
class ReportCallbackSource : public ReportDataSource {
public:
    std::function<void()> onFirst, onNext, onPrior;
    std::function<bool()> onCheckEof;
    std::function<QVariant(const QString&)> onGetValue;

    void first() override {
        if (onFirst) onFirst();
    }
    void next() override {
        if (onNext) onNext();
    }
    void prior() override {
        if (onPrior) onPrior();
    }
    bool eof() const override { return onCheckEof ? onCheckEof() : true; }
    QVariant value(const QString& field) override {
        return onGetValue ? onGetValue(field) : QVariant();
    }
};

enum class ReportObjectKind { Memo, Chart, Table };

class ReportObject {
public:
    ReportObject(ReportObjectKind kind, QString name, const QRectF& rectMm)
        : kind_(kind), name_(std::move(name)), rect_(rectMm) {}
    virtual ~ReportObject() = default;
    ReportObjectKind kind() const { return kind_; }
    const QString& name() const { return name_; }
    QRectF rect() const { return rect_; }
    void setRect(const QRectF& rectMm) { rect_ = rectMm; }

private:
    ReportObjectKind kind_;
    QString name_;
    QRectF rect_;
};

// Text. "[Date]", "[Time]", "[Page]" and "[Pages]" are replaced when the report is
// laid out.
class ReportMemo : public ReportObject {
public:
    ReportMemo(QString name, const QRectF& rectMm, QStringList lines = {})
        : ReportObject(ReportObjectKind::Memo, std::move(name), rectMm), lines(std::move(lines)) {}
    QString text() const { return lines.join(QLatin1Char('\n')); }
    void setText(const QString& text) { lines = text.split(QLatin1Char('\n')); }

    QStringList lines;
    double fontPoints = 10.0;
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool frame = false;
    QColor color{Qt::black};
    QColor background; // invalid: none
};

// A chart drawn from its own model. A chart bound to a data source is filled, when
// the report is laid out, with one point per row: the fields "<band>_Label",
// "<band>_X", "<band>_Y" (the value) and "<band>_Z" go to its first series.
class ReportChart : public ReportObject {
public:
    ReportChart(QString name, const QRectF& rectMm)
        : ReportObject(ReportObjectKind::Chart, std::move(name), rectMm) {}
    ChartModel chart;
    QString boundSource;
    QString boundBand;
    bool frame = false;
};

struct ReportColumn {
    QString title;
    QString field;
    double widthMm = 30.0;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// A table band: a header and one line per row of a data source; rows that do not
// fit continue on further pages.
class ReportTable : public ReportObject {
public:
    ReportTable(QString name, const QRectF& rectMm)
        : ReportObject(ReportObjectKind::Table, std::move(name), rectMm) {}
    std::vector<ReportColumn> columns;
    QString source; // a source registered with the report by this name
    double rowHeightMm = 6.0;
    double fontPoints = 9.0;
    bool headerVisible = true;
};

class ReportPage {
public:
    explicit ReportPage(const QSizeF& sizeMm = QSizeF(210.0, 297.0)) : sizeMm_(sizeMm) {}
    QSizeF sizeMm() const { return sizeMm_; }
    void setSizeMm(const QSizeF& s) { sizeMm_ = s; }

    ReportMemo* addMemo(const QString& name, const QRectF& rectMm, const QStringList& lines = {});
    ReportChart* addChart(const QString& name, const QRectF& rectMm);
    ReportTable* addTable(const QString& name, const QRectF& rectMm);

    int objectCount() const { return static_cast<int>(objects_.size()); }
    ReportObject* object(int i) const { return objects_[static_cast<std::size_t>(i)].get(); }

private:
    QSizeF sizeMm_;
    std::vector<std::unique_ptr<ReportObject>> objects_;
};

class Report {
public:
    Report() = default;
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    QString title; // file names and the mail subject

    ReportPage* addPage(const QSizeF& sizeMm = QSizeF(210.0, 297.0));
    int pageCount() const { return static_cast<int>(pages_.size()); }
    ReportPage* page(int i) const { return pages_[static_cast<std::size_t>(i)].get(); }

    // The report's find-object: the first object of that name on any page.
    ReportObject* findObject(const QString& name) const;
    ReportMemo* findMemo(const QString& name) const;
    ReportChart* findChart(const QString& name) const;
    ReportTable* findTable(const QString& name) const;

    // Sources are not owned; they must outlive every layout of the report.
    void setDataSource(const QString& name, ReportDataSource* source) { sources_[name] = source; }
    ReportDataSource* dataSource(const QString& name) const;

private:
    std::vector<std::unique_ptr<ReportPage>> pages_;
    std::map<QString, ReportDataSource*> sources_;
};
