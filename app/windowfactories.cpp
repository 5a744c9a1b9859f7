#include "app/windowfactories.h"

#include "platform/shell/windowregistry.h"

void registerWindowFactories(const ShellContext& context) {
    // Each window adds its factory here. The context itself is a temporary: a factory
    // captures the objects it refers to (they live for the whole run), e.g.
    //     context.registry.makeArchive = [&main = context.mainWindow] { return new ...; };
    (void)context;
}
