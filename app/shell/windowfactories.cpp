#include "app/shell/windowfactories.h"

#include "app/archive/archiveform.h"
#include "app/archive/archivewindow.h"
#include "app/recording/recordingfactory.h"
#include "app/archive/statisticswindow.h"
#include "archive/archive_data.h"
#include "platform/shell/windowregistry.h"
#include "platform/translations/languagemanager.h"
#include "sensor/mport.h"
#include "sensor/sensorpanellinks.h"
#include "views/krv/krvform.h"
#include "views/recipe/receptform.h"

void registerWindowFactories(const ShellContext& context) {
    // The context itself is a temporary: a factory captures the objects it refers to (they
    // live for the whole run) or copies of its functions.
    ArchiveWindowSetup archive;
    archive.settingsFile = context.iniPath;
    archive.startFolder = context.folder + QLatin1Char('/');
    archive.sensorPort = context.sensorPort;
    archive.streamState = [port = context.sensorPort] {
        TMPort* p = port ? port() : nullptr;
        return p ? p->StreamState() : -1;
    };
    archive.pulseMethod = [&panel = context.sensorPanel] { return panel.pulseMethod(); };
    archive.locale = [&language = context.language] { return language.locale(); };
    // The analysis windows opened from the archive speak the interface language too.
    archive.languages = &context.language;
    KrvWindowContext krv;
    krv.main = &context.mainWindow;
    krv.registry = &context.registry;
    krv.languages = &context.language;
    krv.keys = context.krvKeys;
    krv.iniPath = context.iniPath;
    archive.krv = krv;
    installArchiveWindow(context.registry, context.mainWindow, archive);
    registerRecordingWindow(context.registry, context.mainWindow, context.sensorPanel,
                            context.iniPath, &context.language, context.krvKeys);
    installStatisticsWindow(context.registry, context.mainWindow, &context.language,
                            context.iniPath, context.krvKeys);
    // A new recipe window on every click of the main window's recipe command.
    context.registry.makeRecipe = [&registry = context.registry, &main = context.mainWindow,
                                   iniPath = context.iniPath,
                                   folder = context.folder]() -> QWidget* {
        RecipeWindowContext recipe;
        recipe.main = &main;
        recipe.registry = &registry;
        recipe.iniPath = iniPath;
        recipe.programFolder = folder;
        recipe.archive = [&registry]() -> ArchiveData* {
            auto* form = dynamic_cast<TArhiveForm*>(registry.ArhiveForm.data());
            return form ? &form->controller().archive() : nullptr;
        };
        return new TReceptForm(recipe);
    };
}
