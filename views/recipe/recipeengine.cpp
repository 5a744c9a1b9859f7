/*
 * Runs a KRV computation on a private copy of the model tables and passes the outcome to
 * onComplete under its run id.
 */
#include "views/recipe/recipeengine.h"

#include "core/krv/krv_engine.h"
#include "core/krv/krv_tables.h"

KrvRecipeEngine::KrvRecipeEngine(MainThreadPoster& poster)
    : tables_(std::make_unique<TTabChange>()),
      engine_(std::make_unique<TKRV4_1>(poster, tables_.get())) {
    wire();
}

KrvRecipeEngine::KrvRecipeEngine(std::unique_ptr<KrvQiSource> qi)
    : tables_(std::make_unique<TTabChange>()),
      engine_(std::make_unique<TKRV4_1>(std::move(qi), tables_.get())) {
    wire();
}

KrvRecipeEngine::~KrvRecipeEngine() {
    // The callback captures this, so it goes first; the engine goes next, while the tables it
    // points to still exist.
    engine_->OnResult = nullptr;
    engine_.reset();
}

void KrvRecipeEngine::wire() {
    engine_->OnResult = [this](int tag) {
        if (!onComplete) return;
        if (engine_->nonFinite)
            onComplete(tag, std::nullopt);
        else
            onComplete(tag, recipe::tableOf(engine_->results.trigramTable));
    };
}

// Copies into the existing object, because the engine keeps the pointer it was given at
// construction.
void KrvRecipeEngine::request(const TPulsWavePacket& packet, const TTabChange& tables, int runId) {
    *tables_ = tables;
    engine_->Assign(packet, runId);
}
