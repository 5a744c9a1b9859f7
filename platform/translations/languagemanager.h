#pragma once
// The interface language of the whole program: 1 Russian (the source language of every
// text), 2 English, 3 Chinese. Switching swaps the program's catalogues and Qt's own
// (dialog buttons and the like); Qt then posts a LanguageChange to every window, which
// retranslates itself. Made once by the application entry and passed to the windows.

#include <QLocale>
#include <QObject>
#include <QString>
#include <QTranslator>
#include <memory>
#include <vector>

class LanguageManager : public QObject {
    Q_OBJECT
public:
    static constexpr int Russian = 1;
    static constexpr int English = 2;
    static constexpr int Chinese = 3;

    // `catalogueFolder` holds the program's compiled catalogues, every "<area>_en.qm" and
    // "<area>_zh_CN.qm" of it is loaded for its language; `qtFolder` holds Qt's "qtbase_*"
    // catalogues (empty: Qt's installed translations). Starts in Russian.
    explicit LanguageManager(QObject* parent = nullptr,
                             const QString& catalogueFolder = QStringLiteral(":/i18n"),
                             const QString& qtFolder = QString());
    ~LanguageManager() override;

    int activeLanguage() const { return active_; }
    // Outside 1..3, or the active language: nothing happens. Else the catalogues are
    // swapped and languageChanged is emitted.
    void setActiveLanguage(int language);
    // The suffix of a language's catalogues ("en", "zh_CN"); empty for Russian.
    static QString catalogueSuffix(int language);
    // The locale of a language, for dates and names shown in it (Russian outside 2..3).
    static QLocale localeOf(int language);
    QLocale locale() const { return localeOf(active_); }

signals:
    void languageChanged(int language);

private:
    void install(int language);
    void removeAll();

    QString catalogueFolder_;
    QString qtFolder_;
    int active_ = 0;
    std::vector<std::unique_ptr<QTranslator>> installed_;
};
