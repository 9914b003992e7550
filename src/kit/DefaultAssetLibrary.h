// The generated asset catalogue: every id the program loads, from the asset manifest (a file "manifest" in
// the working directory, an array of {id, path, type} records in the tagged text serialisation) and from the
// six assets built into the program. Ids resolve only through it, never as free file paths.
#pragma once
#include "kit/AssetLibrary.h"

#include <any>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace core
{
class ClassInfo;
}

namespace kit
{
class DefaultAssetLibrary : public AssetLibrary
{
public:
    /// Watch period of "-livereload", milliseconds.
    static constexpr int WATCH_INTERVAL_MS = 2000;

    /// Registers the 19 font classes (the first catalogue of the process only), enters the six built-in ids, reads the manifest and, when the
    /// arguments hold "-livereload", watches the manifest. The manifest is read from manifestPath.
    explicit DefaultAssetLibrary(std::string manifestPath = "manifest");
    ~DefaultAssetLibrary() override;

    /// The program's command-line arguments; the program entry gives them before the catalogue is made.
    static void setArguments(std::vector<std::string> arguments);

    [[nodiscard]] bool exists(const std::string& id, std::optional<AssetType> type) override;
    [[nodiscard]] bool isLocal(const std::string& id, std::optional<AssetType> type) override;
    /// A built-in id gives a new instance of its class; asking it for another kind throws "Invalid Cast".
    /// Other ids load the file at their path with the kit's loader (which may throw core::Error naming it).
    [[nodiscard]] std::shared_ptr<BitmapData> getBitmapData(const std::string& id) override;
    [[nodiscard]] std::shared_ptr<ByteArray> getBytes(const std::string& id) override;
    /// A built-in font's class is registered again, then a new instance is returned; a file gives a path font.
    [[nodiscard]] std::shared_ptr<Font> getFont(const std::string& id) override;
    /// A file always plays as music (streamed).
    [[nodiscard]] std::shared_ptr<Sound> getMusic(const std::string& id) override;
    [[nodiscard]] std::optional<std::string> getPath(const std::string& id) override;
    /// A file plays as music exactly when its type is MUSIC.
    [[nodiscard]] std::shared_ptr<Sound> getSound(const std::string& id) override;
    [[nodiscard]] std::optional<std::string> getText(const std::string& id) override;
    [[nodiscard]] std::vector<std::string> list(std::optional<AssetType> type) override;

    /// These queue the getter for the worker thread; the handler runs on the main thread, in poll().
    void loadBitmapData(const std::string& id, Handler<std::shared_ptr<BitmapData>> handler) override;
    void loadBytes(const std::string& id, Handler<std::shared_ptr<ByteArray>> handler) override;
    void loadFont(const std::string& id, Handler<std::shared_ptr<Font>> handler) override;
    void loadMusic(const std::string& id, Handler<std::shared_ptr<Sound>> handler) override;
    void loadSound(const std::string& id, Handler<std::shared_ptr<Sound>> handler) override;
    void loadText(const std::string& id, Handler<std::optional<std::string>> handler) override;

    /// Reads the manifest and adds its entries; a missing or malformed manifest, or one that lists nothing, is
    /// traced and kept as manifestFault, and keeps what was registered before the fault.
    void loadManifest();
    /// The same for a manifest's bytes held in memory; faults are traced under the manifest's path.
    void readManifest(std::string_view text);
    /// Why the last reading of the manifest failed, "<manifest path>: <reason>"; none after a good one. The
    /// program has only part of its assets, or none, while there is one.
    [[nodiscard]] const std::optional<std::string>& manifestFault() const { return _manifestFault; }
    /// Queues one request for the worker thread.
    void queueLoad(std::function<std::any()> getter, const std::string& id, std::function<void(std::any)> handler);
    /// Main thread, every time the stage polls its timers: delivers finished requests, starts the worker
    /// when a request waits and stops it when none does, and runs the manifest watch when it is due.
    static void poll();

    /// Requests made and results delivered so far.
    [[nodiscard]] static int loading();
    [[nodiscard]] static int loaded();
    /// The manifest's modification time in milliseconds while it is watched, else 0.
    [[nodiscard]] double get_lastModified() const { return _lastModified; }
    [[nodiscard]] bool isWatching() const { return _watching; }
    /// Runs one watch check now: reloads and raises "change" when the manifest's time grew.
    void checkManifest();

private:
    struct Known
    {
        std::optional<AssetType> type;   // an id is known exactly when it has a type
        std::optional<std::string> path; // manifest assets
        const core::ClassInfo* builtIn = nullptr;
    };

    [[nodiscard]] std::optional<Known> lookup(const std::string& id) const;
    void enter(const std::string& id, Known known);
    /// Traces why the manifest could not be read and keeps it as manifestFault.
    void manifestFailed(const std::string& reason);

    std::string _manifestPath;
    std::optional<std::string> _manifestFault;
    mutable std::mutex _mapsLock; // the worker's getters read the maps while a reload may write them
    std::unordered_map<std::string, Known> _known;
    std::vector<std::string> _order; // ids in the order they first got a type
    double _lastModified = 0;
    bool _watching = false;
    double _nextWatchMs = 0;
};
} // namespace kit
