/*
 * Supplies the registry with a factory for KRV statistics windows and brings one of them forward
 * on request. showArchiveStatistics goes through the registry, so the factory has to be installed
 * before it can make a new window.
 */
#include "app/archive/statisticswindow.h"

#include "app/archive/archiveform.h"
#include "platform/shell/childwindow.h"
#include "platform/shell/mainwindowlink.h"
#include "platform/shell/windowregistry.h"
#include "views/statistics/krvstatform.h"
#include "views/statistics/krvstatlist.h"

#include <memory>

void installStatisticsWindow(WindowRegistry& registry, MainWindowLink& mainWindow,
                             LanguageManager* languages, const QString& iniPath,
                             KrvKeyState* krvKeys) {
    // Every statistics window of the run shares the list of its file through this registry.
    auto lists = std::make_shared<KrvStatListRegistry>();
    // The captured shared pointer keeps the list registry alive. Windows receive only its raw
    // address, so the factory must stay installed while they use it.
    registry.makeStatistics = [&registry, &mainWindow, languages, iniPath, lists,
                               krvKeys]() -> QWidget* {
        KrvStatContext context;
        context.main = &mainWindow;
        context.registry = &registry;
        context.languages = languages;
        context.lists = lists.get();
        // Looked up for each new window; without an archive form, context.archive keeps its
        // default.
        if (auto* archive = WindowRegistry::as<TArhiveForm>(registry.ArhiveForm))
            context.archive = &archive->controller().archive();
        context.iniPath = iniPath;
        context.krv.main = &mainWindow;
        context.krv.registry = &registry;
        context.krv.languages = languages;
        context.krv.iniPath = iniPath;
        context.krv.keys = krvKeys;
        return new TKrvStatForm(context);
    };
}

void showArchiveStatistics(WindowRegistry& registry, MainWindowLink& mainWindow) {
    QWidget* w = registry.KrvStatForm ? registry.KrvStatForm.data() : registry.newStatistics();
    // The registry may yield no window, and then there is nothing to present.
    if (!w) return;
    childwindow::present(mainWindow.mdiArea(), w);
}
