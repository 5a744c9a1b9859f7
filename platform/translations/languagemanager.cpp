/*
 * Keeps the translators of one language installed in the application at a time. A switch takes out
 * the whole old set, loads the new one from the two folders, records the language and only then
 * announces it. The installed_ list owns the translators, so each lives as long as the application
 * uses it.
 */
#include "platform/translations/languagemanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

LanguageManager::LanguageManager(QObject* parent, const QString& catalogueFolder,
                                 const QString& qtFolder)
    : QObject(parent), catalogueFolder_(catalogueFolder),
      qtFolder_(qtFolder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                                   : qtFolder) {
    install(Russian);
    active_ = Russian;
}

LanguageManager::~LanguageManager() {
    removeAll();
}

QString LanguageManager::catalogueSuffix(int language) {
    switch (language) {
    case English:
        return QStringLiteral("en");
    case Chinese:
        return QStringLiteral("zh_CN");
    default:
        return QString();
    }
}

void LanguageManager::setActiveLanguage(int language) {
    if (language < Russian || language > Chinese || language == active_) return;
    removeAll();
    install(language);
    // Set before the signal, so that a slot calling locale() or activeLanguage() gets the new
    // language.
    active_ = language;
    emit languageChanged(language);
}

void LanguageManager::install(int language) {
    auto add = [this](const QString& folder, const QString& file) {
        auto t = std::make_unique<QTranslator>();
        // A catalogue that fails to load or install is freed here without a message; its texts
        // then show untranslated.
        if (t->load(file, folder) && QCoreApplication::installTranslator(t.get()))
            installed_.push_back(std::move(t));
    };
    // Qt's own texts: Russian needs its catalogue, English is Qt's source language.
    if (language == Russian) add(qtFolder_, QStringLiteral("qtbase_ru"));
    if (language == Chinese) add(qtFolder_, QStringLiteral("qtbase_zh_CN"));

    const QString suffix = catalogueSuffix(language);
    // Russian stops here: its texts are the sources themselves.
    if (suffix.isEmpty()) return;
    const QDir dir(catalogueFolder_);
    const QStringList files = dir.entryList({QStringLiteral("*_") + suffix + QStringLiteral(".qm")},
                                            QDir::Files, QDir::Name);
    // Files come sorted by name, and Qt asks the translator installed last first.
    for (const QString& f : files) {
        // "*_en.qm" must not take a "<area>_zh_CN.qm"-like neighbour of another language.
        if (language == English && f.endsWith(QStringLiteral("_zh_CN.qm"))) continue;
        add(catalogueFolder_, f);
    }
}

// Each translator is taken out of the application before clear() frees it.
void LanguageManager::removeAll() {
    for (auto& t : installed_)
        QCoreApplication::removeTranslator(t.get());
    installed_.clear();
}

QLocale LanguageManager::localeOf(int language) {
    switch (language) {
    case English:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    case Chinese:
        return QLocale(QLocale::Chinese, QLocale::China);
    default:
        return QLocale(QLocale::Russian, QLocale::Russia);
    }
}
