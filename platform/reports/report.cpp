/*
 * Builds a report from pages that own their objects, and looks up objects and data sources by
 * name. The add methods return plain pointers to objects held by unique_ptr, so these stay valid
 * while more are added, for as long as the owner lives. The typed find methods all go through
 * findObject.
 */
#include "platform/reports/report.h"

QVariant ReportRowSource::value(const QString& field) {
    if (eof()) return QVariant();
    const int col = static_cast<int>(fields_.indexOf(field));
    const QVariantList& row = rows_[static_cast<std::size_t>(current_)];
    // An unknown field (index -1) or a row shorter than the field list gives an invalid QVariant.
    if (col < 0 || col >= row.size()) return QVariant();
    return row[col];
}

ReportMemo* ReportPage::addMemo(const QString& name, const QRectF& rectMm,
                                const QStringList& lines) {
    auto m = std::make_unique<ReportMemo>(name, rectMm, lines);
    // Taken before the move, which leaves m empty.
    ReportMemo* p = m.get();
    objects_.push_back(std::move(m));
    return p;
}

ReportChart* ReportPage::addChart(const QString& name, const QRectF& rectMm) {
    auto c = std::make_unique<ReportChart>(name, rectMm);
    ReportChart* p = c.get();
    objects_.push_back(std::move(c));
    return p;
}

ReportTable* ReportPage::addTable(const QString& name, const QRectF& rectMm) {
    auto t = std::make_unique<ReportTable>(name, rectMm);
    ReportTable* p = t.get();
    objects_.push_back(std::move(t));
    return p;
}

ReportPage* Report::addPage(const QSizeF& sizeMm) {
    pages_.push_back(std::make_unique<ReportPage>(sizeMm));
    return pages_.back().get();
}

ReportObject* Report::findObject(const QString& name) const {
    for (const auto& page : pages_)
        for (int i = 0; i < page->objectCount(); ++i)
            if (page->object(i)->name() == name) return page->object(i);
    return nullptr;
}

ReportMemo* Report::findMemo(const QString& name) const {
    ReportObject* o = findObject(name);
    // The kind is checked before the cast. If a chart of the same name comes first, the result is
    // null even when a memo follows.
    return o && o->kind() == ReportObjectKind::Memo ? static_cast<ReportMemo*>(o) : nullptr;
}

ReportChart* Report::findChart(const QString& name) const {
    ReportObject* o = findObject(name);
    return o && o->kind() == ReportObjectKind::Chart ? static_cast<ReportChart*>(o) : nullptr;
}

ReportTable* Report::findTable(const QString& name) const {
    ReportObject* o = findObject(name);
    return o && o->kind() == ReportObjectKind::Table ? static_cast<ReportTable*>(o) : nullptr;
}

ReportDataSource* Report::dataSource(const QString& name) const {
    auto it = sources_.find(name);
    return it == sources_.end() ? nullptr : it->second;
}
