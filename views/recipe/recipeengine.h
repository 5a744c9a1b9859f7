#pragma once
// How the recipe window reaches a KRV computation: a request carries the recording, the
// model tables to compute with and a run id; the completion hands back the run id and the
// trigram table, or none for a refused result. The program's engine is TKRV4_1; tests
// complete with a chosen table.

#include "views/recipe/recipediagnosis.h"

#include <functional>
#include <memory>
#include <optional>

class MainThreadPoster;
class TPulsWavePacket;
class TTabChange;
class TKRV4_1;
class KrvQiSource;

class RecipeEngine {
public:
    virtual ~RecipeEngine() = default;
    // The tables are copied before the call returns.
    virtual void request(const TPulsWavePacket& packet, const TTabChange& tables, int runId) = 0;
    // Called on the main thread for every completed computation; no table when its numbers
    // overflowed the doubles (model tables near their limits) and were refused.
    std::function<void(int runId, const std::optional<recipe::TrigramTable>& table)> onComplete;
};

// Over a TKRV4_1 built on the engine's own copy of the tables.
class KrvRecipeEngine : public RecipeEngine {
public:
    explicit KrvRecipeEngine(MainThreadPoster& poster);
    explicit KrvRecipeEngine(std::unique_ptr<KrvQiSource> qi);
    ~KrvRecipeEngine() override; // waits for the engine's workers
    void request(const TPulsWavePacket& packet, const TTabChange& tables, int runId) override;

private:
    void wire();
    std::unique_ptr<TTabChange> tables_;
    std::unique_ptr<TKRV4_1> engine_;
};
