/*
 * Keeps the registered scenes and carries out the change between them. Requests are only noted
 * down, and ApplyPendingSceneChange acts on them later, so objects aren't removed while their own
 * code runs; LoadSceneNow skips that wait. Both ways end in Load, which clears, builds and
 * notifies.
 */
#include "engine/core/SceneRegistry.h"

#include <utility>

#include "engine/core/World.h"

namespace engine {

SceneRegistry::SceneRegistry(World& world, std::function<void()> clearScene)
    : world_(world), clearScene_(std::move(clearScene)) {}

// Replacing moves the entry to the end, and a change already asked for with LoadScene is dropped.
// A background load survives, as it remembers a name rather than a pointer.
void SceneRegistry::RegisterScene(std::string name, int buildIndex, SceneBuilder builder) {
    std::erase_if(scenes_, [&](const SceneEntry& s) { return s.name == name; });
    scenes_.push_back({std::move(name), buildIndex, std::move(builder)});
    pendingScene_ = nullptr;  // entries moved; a pending pointer would dangle
}

bool SceneRegistry::HasScene(std::string_view name) const { return FindScene(name) != nullptr; }

// The view points into the entry, so use it before scenes are registered again.
std::string_view SceneRegistry::SceneAtBuildIndex(int buildIndex) const {
    const SceneEntry* scene = FindScene(buildIndex);
    return scene ? std::string_view(scene->name) : std::string_view();
}

const SceneRegistry::SceneEntry* SceneRegistry::FindScene(std::string_view name) const {
    for (const SceneEntry& s : scenes_)
        if (s.name == name) return &s;
    return nullptr;
}

const SceneRegistry::SceneEntry* SceneRegistry::FindScene(int buildIndex) const {
    for (const SceneEntry& s : scenes_)
        if (s.buildIndex == buildIndex) return &s;
    return nullptr;
}

// The last request before the change wins.
void SceneRegistry::LoadScene(std::string_view name) {
    if (const SceneEntry* scene = FindScene(name))
        pendingScene_ = scene;
    else
        world_.log().Write("Scene '" + std::string(name) + "' is not registered");
}

void SceneRegistry::LoadScene(int buildIndex) {
    if (const SceneEntry* scene = FindScene(buildIndex))
        pendingScene_ = scene;
    else
        world_.log().Write("No scene has build index " + std::to_string(buildIndex));
}

std::shared_ptr<AsyncSceneLoad> SceneRegistry::LoadSceneAsync(std::string_view name) {
    auto load = std::make_shared<AsyncSceneLoad>();
    if (!FindScene(name)) {
        world_.log().Write("Scene '" + std::string(name) + "' is not registered");
        return load;  // never progresses
    }
    asyncSceneName_ = std::string(name);
    // Only one background load is tracked; a newer request takes its place and the earlier handle
    // stops advancing.
    pendingAsync_ = load;
    return load;
}

std::shared_ptr<AsyncSceneLoad> SceneRegistry::LoadSceneAsync(int buildIndex) {
    if (const SceneEntry* scene = FindScene(buildIndex)) return LoadSceneAsync(scene->name);
    world_.log().Write("No scene has build index " + std::to_string(buildIndex));
    return std::make_shared<AsyncSceneLoad>();
}

void SceneRegistry::LoadSceneNow(std::string_view name) {
    if (const SceneEntry* scene = FindScene(name))
        Load(*scene);
    else
        world_.log().Write("Scene '" + std::string(name) + "' is not registered");
}

int SceneRegistry::activeSceneBuildIndex() const {
    const SceneEntry* scene = FindScene(activeScene_);
    return scene ? scene->buildIndex : -1;
}

void SceneRegistry::ApplyPendingSceneChange() {
    if (pendingScene_) {
        // Cleared before loading, so a request made by the new scene's builder is kept for the
        // next call.
        const SceneEntry* scene = std::exchange(pendingScene_, nullptr);
        Load(*scene);
    }
    if (pendingAsync_) {
        // Takes two calls at least: the first goes from 0 to 0.9, a later one activates.
        if (pendingAsync_->progress < 0.9f) {
            pendingAsync_->progress = 0.9f;  // prepared; activation waits for permission
        } else if (pendingAsync_->allowSceneActivation) {
            // Moved out first, so a background load started by the builder isn't lost.
            auto load = std::move(pendingAsync_);
            const SceneEntry* scene = FindScene(asyncSceneName_);
            if (scene) Load(*scene);
            load->progress = 1.0f;
            load->isDone = true;
        }
    }
}

// The builder may register scenes, which can invalidate `scene`; hence the copied builder, and the
// listener getting activeScene_.
void SceneRegistry::Load(const SceneEntry& scene) {
    clearScene_();
    activeScene_ = scene.name;
    SceneBuilder builder = scene.builder;  // the builder may register scenes
    builder(world_);
    if (sceneLoaded_) sceneLoaded_(activeScene_);
}

} // namespace engine
