#pragma once
// The scenes a world can load, by name and build index, and the change from one to the next: a
// change asked for during a frame (at once or in the background) takes place at the start of the
// next one, the world's old objects go, the new scene's builder runs and a listener hears of it.
// Each world owns one (World::scenes()); the world's scene calls forward to it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

/// Progress of an asynchronous scene load (see SceneRegistry::LoadSceneAsync).
struct AsyncSceneLoad {
    /// 0 when requested, 0.9 once prepared, 1 once the new scene is active.
    float progress = 0;
    /// While false, the load holds at 0.9 and the old scene stays.
    bool allowSceneActivation = true;
    bool isDone = false;
};

class SceneRegistry {
public:
    using SceneBuilder = std::function<void(World&)>;

    /// `clearScene` removes every object of the world's scene before a new one is built.
    SceneRegistry(World& world, std::function<void()> clearScene);
    SceneRegistry(const SceneRegistry&) = delete;
    SceneRegistry& operator=(const SceneRegistry&) = delete;

    /// Registers (or replaces) the scene of this name.
    void RegisterScene(std::string name, int buildIndex, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    /// The name of the scene registered with this build index; empty if none is.
    std::string_view SceneAtBuildIndex(int buildIndex) const;
    /// Replaces the scene at the start of the next frame. Every object of the old scene is
    /// removed; static fields are untouched. Unknown names are logged and ignored.
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(int buildIndex);
    /// Loads a scene now (outside a frame: used by hosts to open the first scene).
    void LoadSceneNow(std::string_view name);
    const std::string& activeScene() const { return activeScene_; }
    int activeSceneBuildIndex() const;
    /// Called after each scene load with the scene's name.
    void SetSceneLoadedListener(std::function<void(const std::string&)> listener) {
        sceneLoaded_ = std::move(listener);
    }

private:
    friend class World;

    struct SceneEntry {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };

    /// The world's frame calls this at the scene-change phase.
    void ApplyPendingSceneChange();
    const SceneEntry* FindScene(std::string_view name) const;
    const SceneEntry* FindScene(int buildIndex) const;
    void Load(const SceneEntry& scene);

    World& world_;
    std::function<void()> clearScene_;
    std::vector<SceneEntry> scenes_;
    std::string activeScene_;
    const SceneEntry* pendingScene_ = nullptr;
    std::shared_ptr<AsyncSceneLoad> pendingAsync_;
    std::string asyncSceneName_;
    std::function<void(const std::string&)> sceneLoaded_;
};

} // namespace engine
