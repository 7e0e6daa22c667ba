/*
 * Takes a snapshot of what is alive at a game's start and compares it with an earlier one.
 * TakePlayCounts fills the snapshot, AdmitNewSingletons widens the baseline, and GrownSince words
 * the first growth it finds. For the same pair of snapshots, the admission has to come before the
 * comparison, or a singleton made since the baseline counts as growth.
 */
#include "app/tarvelo-bot/RestartWatch.h"

#include <algorithm>

#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/task/TaskScheduler.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/GPoolManager.h"
#include "game/gameplay/GameManager.h"

namespace game {

namespace {

std::size_t TreeSize(const engine::SceneObject& object) {
    std::size_t size = 1;
    for (const engine::SceneObject* child : object.Children()) size += TreeSize(*child);
    return size;
}

std::string Both(const std::string& what, std::size_t first, std::size_t now) {
    return what + ": " + std::to_string(now) + " after this game, " + std::to_string(first) + " after the first";
}

}  // namespace

PlayCounts TakePlayCounts(const engine::World& world, const GameManager& gm, const GPoolManager& pools) {
    PlayCounts counts;
    const std::size_t inPlay = gm.Blocks().size() + (gm.CurrentInitBlock() != nullptr ? 1 : 0);
    for (const GPoolManager::ObjectPool& pool : pools.Pools()) {
        std::size_t out = pool.SpawnedCount();
        // Only the cube pool has cubes in play to subtract: 12 handed out with 10 in the arena and
        // one waiting leaves 1. The min stops the unsigned count from wrapping round when fewer
        // are out than in play.
        if (pool.gameObject() == gm.BlockPrefab) out -= std::min(out, inPlay);
        counts.pooled.push_back({pool.gameObject()->Name(), out});
    }
    // Parked instances hang under the pool manager; handed-out ones stand at the top level.
    const engine::SceneObject* parking = &pools.GetSceneObject();
    for (const engine::SceneObject* root : world.RootObjects()) {
        if (root == parking) continue;
        // Handed-out instances are already counted through their pools, so their trees are skipped
        // here.
        const bool pooled = std::any_of(pools.Pools().begin(), pools.Pools().end(),
                                        [root](const GPoolManager::ObjectPool& pool) { return pool.Check(root); });
        if (pooled) continue;
        const std::size_t size = TreeSize(*root);
        counts.sceneObjects += size;
        counts.sceneTrees[root->Name()] += size;
    }
    counts.tweens = engine::Tweens::ActiveCount();
    counts.tasks = engine::TaskScheduler::Get().RunningCount();
    return counts;
}

void AdmitNewSingletons(PlayCounts& first, const PlayCounts& now) {
    for (const auto& [name, size] : now.sceneTrees) {
        // rfind with position 0 tests the prefix only. A name already in the baseline keeps its
        // old size, so later growth of that tree still shows.
        if (name.rfind("[@", 0) != 0 || first.sceneTrees.count(name) != 0) continue;
        first.sceneTrees[name] = size;
        // The total rises with the tree, as GrownSince compares totals before it looks at trees.
        first.sceneObjects += size;
    }
}

std::string GrownSince(const PlayCounts& first, const PlayCounts& now) {
    for (const PlayCounts::Pooled& pool : now.pooled) {
        auto before = std::find_if(first.pooled.begin(), first.pooled.end(),
                                   [&pool](const PlayCounts::Pooled& p) { return p.name == pool.name; });
        // A pool missing from the baseline counts as 0 there, so a single instance handed out
        // beyond play is growth.
        const std::size_t was = before == first.pooled.end() ? 0 : before->handedOut;
        if (pool.handedOut > was) return Both("pooled \"" + pool.name + "\" handed out", was, pool.handedOut);
    }
    // The total decides: one tree going from 3 to 5 while another goes from 4 to 2 is not
    // reported.
    if (now.sceneObjects > first.sceneObjects) {
        std::string where;
        for (const auto& [name, size] : now.sceneTrees) {
            auto before = first.sceneTrees.find(name);
            const std::size_t was = before == first.sceneTrees.end() ? 0 : before->second;
            if (size > was)
                where += (where.empty() ? " (grew: " : ", ") + name + " " + std::to_string(was) + " to " +
                         std::to_string(size);
        }
        if (!where.empty()) where += ")";
        return Both("live scene objects", first.sceneObjects, now.sceneObjects) + where;
    }
    if (now.tweens > first.tweens) {
        return Both("active tweens", static_cast<std::size_t>(first.tweens), static_cast<std::size_t>(now.tweens));
    }
    if (now.tasks > first.tasks) return Both("running frame tasks", first.tasks, now.tasks);
    return {};
}

}  // namespace game
