// The process's font registry: embedded faces by name, the registered Font objects, and the resolution
// of a format's font name to a face. Kit-internal; main thread only.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kit
{
class Font;
class FontFace;

class FontLibrary
{
public:
    /// The one registry of the process.
    [[nodiscard]] static FontLibrary& instance();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// Hands an embedded face's bytes over under a name. Giving the same bytes again changes nothing;
    /// other bytes replace the face. Bytes that are no font, or a face whose metrics are past the bound
    /// (FontFace::metricsFault), are reported once and resolve to nothing.
    void registerBytes(const std::string& name, std::shared_ptr<const std::vector<std::uint8_t>> bytes);
    /// Appends a font to the registered list (registration order; the same font may come twice).
    void addRegistered(std::shared_ptr<Font> font);
    [[nodiscard]] const std::vector<std::shared_ptr<Font>>& registered() const { return _registered; }
    /// True the first time a key is given since the registry was made or reset: callers that register a
    /// fixed set of fonts over and over (every asset catalogue made) register it once.
    [[nodiscard]] bool firstTime(const void* key) { return _once.insert(key).second; }
    /// Relative font paths resolve against this folder; empty means the working directory.
    void setFileRoot(std::filesystem::path root);

    /// The face a format's font name draws with: an embedded face of that name, the file of a
    /// registered path font of that name, or the font file the name is a path of. Anything else, a file
    /// that does not load or whose face is past the metrics bound among it, draws with the default face, with
    /// one warning per name on stderr. Null only when no font exists.
    [[nodiscard]] std::shared_ptr<FontFace> resolve(const std::string& name);
    /// The first embedded face registered, else the system's sans-serif file; null when neither loads.
    [[nodiscard]] std::shared_ptr<FontFace> defaultFace();
    /// Grows whenever a registration may change what a name resolves to.
    [[nodiscard]] std::uint64_t generation() const { return _generation; }

    /// Forgets every registration and cached face (tests start from an empty registry).
    void reset();

private:
    FontLibrary() = default;

    struct Embedded
    {
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;
        std::shared_ptr<FontFace> face; // null when the bytes are no font
    };

    [[nodiscard]] std::shared_ptr<FontFace> resolveUncached(const std::string& name);
    [[nodiscard]] std::shared_ptr<FontFace> loadFile(const std::string& path, const std::string& requestedName);
    void warnOnce(const std::string& name, const std::string& why);

    std::map<std::string, Embedded, std::less<>> _embedded;
    std::vector<std::string> _embeddedOrder; // names in first-registration order
    std::vector<std::shared_ptr<Font>> _registered;
    std::map<std::string, std::shared_ptr<FontFace>, std::less<>> _resolved; // by requested name
    std::map<std::string, std::shared_ptr<FontFace>, std::less<>> _files;    // by resolved path; null: failed
    std::set<std::string, std::less<>> _warned;
    std::set<const void*> _once;
    std::filesystem::path _root;
    std::shared_ptr<FontFace> _systemFace;
    bool _systemFaceTried = false;
    std::uint64_t _generation = 0;
};
} // namespace kit
