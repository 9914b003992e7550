/*
 * Maps asset ids to embedded assets or to files named by a manifest, and makes images, bytes,
 * text, fonts and sounds from them, at once or through a background thread. The constructor enters
 * the built-in ids and then the manifest's records in one table; the get functions copy an entry
 * out under a lock and build the object from it. The load functions queue the matching get call,
 * and poll, which has to be called repeatedly, starts the worker, runs the handlers on its results
 * and rereads watched manifests. All catalogues share one worker and its counters.
 */
#include "kit/DefaultAssetLibrary.h"

#include "kit/BitmapData.h"
#include "kit/BuiltInAssets.h"
#include "kit/ByteArray.h"
#include "kit/FileReader.h"
#include "kit/Font.h"
#include "kit/Lib.h"
#include "kit/Sound.h"

#include "core/Error.h"
#include "core/Trace.h"
#include "core/Unserializer.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <thread>

namespace kit
{
namespace
{
// Held in a function-local static, so it exists from the first call on, whichever code asks first.
std::vector<std::string>& arguments()
{
    static std::vector<std::string> args;
    return args;
}

// One message between the main thread and the worker: "WORK" with a request, "RESULT" with its answer, "EXIT".
struct Message
{
    std::string kind;
    std::function<std::any()> getter;
    std::string id;
    std::any result;
    std::function<void(std::any)> handler;
};

// A queue whose take either waits for an item or returns nothing at once.
class MessageQueue
{
public:
    void add(Message message)
    {
        {
            std::lock_guard<std::mutex> guard(_lock);
            _items.push_back(std::move(message));
        }
        // Notified after the lock is released, so the woken thread need not wait for it again.
        _ready.notify_one();
    }
    std::optional<Message> take(bool wait)
    {
        std::unique_lock<std::mutex> guard(_lock);
        // The condition covers an item added before the wait began as well as a wake-up without
        // one.
        if (wait)
            _ready.wait(guard, [this] { return !_items.empty(); });
        if (_items.empty())
            return std::nullopt;
        Message front = std::move(_items.front());
        _items.pop_front();
        return front;
    }

    void clear()
    {
        std::lock_guard<std::mutex> guard(_lock);
        _items.clear();
    }

private:
    std::mutex _lock;
    std::condition_variable _ready;
    std::deque<Message> _items;
};

// The background thread, its two queues and the request counters. Getters travel through incoming
// to the thread, and answers come back through results to poll.
struct Worker
{
    // At process exit a request may still be pending: its answer is no longer wanted, but a thread that is
    // still joinable here would end the process with std::terminate.
    ~Worker()
    {
        if (!thread.joinable())
            return;
        // Dropping the waiting requests lets EXIT be the next message; a getter already running
        // still finishes before join returns.
        incoming.clear();
        incoming.add(Message{"EXIT", {}, {}, {}, {}});
        thread.join();
    }

    // Counts of requests answered and requests queued over the whole run. They never go down, and
    // poll takes loaded < loading as work still pending. They have no lock, so queueLoad and poll
    // belong on the same thread.
    int loaded = 0;
    int loading = 0;
    MessageQueue incoming;
    MessageQueue results;
    std::thread thread;
    std::vector<DefaultAssetLibrary*> watching; // catalogues with "-livereload", main thread only
};

Worker& worker()
{
    static Worker instance;
    return instance;
}

// The worker thread's loop: runs one getter at a time, in the order queued, until EXIT arrives.
// Handlers are not called here but passed back with the result, so that they run in poll.
void doWork()
{
    for (;;)
    {
        // A waiting take returns only with an item, so the message needs no check.
        auto message = worker().incoming.take(true);
        if (message->kind == "EXIT")
            return;
        if (message->kind != "WORK")
            continue;
        Message result;
        result.kind = "RESULT";
        try
        {
            // If the getter throws, result stays empty and is still sent: poll must count an
            // answer for each request, or loaded would never catch up with loading.
            result.result = message->getter();
        }
        catch (const std::exception& e)
        {
            std::fprintf(stderr, "kit: asset request for \"%s\" failed (%s)\n", message->id.c_str(), e.what());
        }
        result.handler = std::move(message->handler);
        worker().results.add(std::move(result));
    }
}

// Modification time in milliseconds, or std::nullopt when the file cannot be looked at.
std::optional<double> modifiedMs(const std::string& path)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    // For example 2 s and 500,000,000 ns give 2500 ms.
    return static_cast<double>(info.st_mtim.tv_sec) * 1000.0 + static_cast<double>(info.st_mtim.tv_nsec) / 1e6;
}

// A manifest path is resolved in the game's folder: an absolute one, or one climbing out through "..", would
// have the game read any file of the machine in place of its asset.
bool isInsideGameFolder(const std::string& path)
{
    // A zero byte would end the name early when it is passed on as a C string, so the name checked
    // and the name opened could differ.
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos)
        return false;
    std::size_t start = 0;
    while (start <= path.size())
    {
        // At the last part find returns npos, which min turns into the path's length; start then
        // passes the end and the loop stops. Whole parts are compared: "a/../b" is refused at its
        // second part, while "a..b" passes.
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

// The cap of a file read whole by the kind it is listed as: a story file, a description or a shader as text.
std::size_t maxBytesOf(std::optional<AssetType> type)
{
    // An entry without a type is treated as binary and so gets the text cap.
    switch (type.value_or(AssetType::BINARY))
    {
    case AssetType::IMAGE:
        return FileReader::MAX_PICTURE_BYTES;
    case AssetType::MUSIC:
    case AssetType::SOUND:
        return FileReader::MAX_SOUND_BYTES;
    case AssetType::FONT:
        return FileReader::MAX_FONT_BYTES;
    default:
        return FileReader::MAX_TEXT_BYTES;
    }
}

// Raised when a built-in asset is asked for as a kind its class cannot make, unlike an unknown id,
// which yields an empty result.
[[noreturn]] void invalidCast()
{
    throw core::Error("Invalid Cast");
}
} // namespace

// Has to run before a catalogue is constructed, since the constructor is where the arguments are
// looked at.
void DefaultAssetLibrary::setArguments(std::vector<std::string> args)
{
    arguments() = std::move(args);
}

DefaultAssetLibrary::DefaultAssetLibrary(std::string manifestPath) : _manifestPath(std::move(manifestPath))
{
    BuiltInAssets::registerFonts();
    // Built-in ids go in before the manifest is read, because readManifest recognises them by
    // their entry and skips records that reuse them.
    for (const auto& entry : BuiltInAssets::entries())
        enter(entry.id, Known{entry.type, std::nullopt, entry.assetClass});
    loadManifest();

    const auto& args = arguments();
    if (std::find(args.begin(), args.end(), "-livereload") == args.end())
        return;
    std::error_code error;
    // Made absolute so that a later change of working directory does not move the watched file.
    _manifestPath = std::filesystem::absolute(_manifestPath, error).string();
    // A manifest that is not there yet counts as older than any that appears.
    _lastModified = modifiedMs(_manifestPath).value_or(0);
    _watching = true;
    _nextWatchMs = Lib::clockMs() + WATCH_INTERVAL_MS;
    worker().watching.push_back(this);
}

DefaultAssetLibrary::~DefaultAssetLibrary()
{
    // Takes the catalogue off the watch list, so poll does not call a destroyed one; for a
    // catalogue that was not watching, this changes nothing.
    auto& watching = worker().watching;
    watching.erase(std::remove(watching.begin(), watching.end(), this), watching.end());
}

std::optional<DefaultAssetLibrary::Known> DefaultAssetLibrary::lookup(const std::string& id) const
{
    // The entry is returned as a copy, so the lock is not held while a file is read or decoded,
    // and the main thread and the worker can look up ids at the same time.
    std::lock_guard<std::mutex> guard(_mapsLock);
    const auto found = _known.find(id);
    if (found == _known.end())
        return std::nullopt;
    return found->second;
}

void DefaultAssetLibrary::enter(const std::string& id, Known known)
{
    std::lock_guard<std::mutex> guard(_mapsLock);
    auto& slot = _known[id];
    // An id joins the listing order when it first gets a type: entering it again on a reload adds
    // no duplicate, and an entry with only a path stays out of the list.
    if (!slot.type && known.type)
        _order.push_back(id);
    slot = std::move(known);
}

// Tells whether an id can serve as the wanted type, which is looser than equality. Sound and music
// stand in for each other, no type or BINARY accepts any typed entry, and TEXT also accepts an
// entry listed as BINARY. An image asked for as TEXT is refused.
bool DefaultAssetLibrary::exists(const std::string& id, std::optional<AssetType> type)
{
    const auto known = lookup(id);
    if (!known || !known->type)
        return false;
    const AssetType has = *known->type;
    if (type == has)
        return true;
    const auto isAudio = [](AssetType t) { return t == AssetType::SOUND || t == AssetType::MUSIC; };
    if (type && isAudio(*type) && isAudio(has))
        return true;
    if (!type || type == AssetType::BINARY)
        return true;
    return has == AssetType::BINARY && type == AssetType::TEXT;
}

bool DefaultAssetLibrary::isLocal(const std::string&, std::optional<AssetType>)
{
    return true;
}

// The listed type is not consulted here: any entry with a path is loaded as a picture. The
// built-in class decides for itself by returning null if it is no image.
std::shared_ptr<BitmapData> DefaultAssetLibrary::getBitmapData(const std::string& id)
{
    const auto known = lookup(id);
    if (!known)
        return nullptr;
    if (known->builtIn)
    {
        auto bitmap = BuiltInAssets::createBitmapData(*known->builtIn);
        if (!bitmap)
            invalidCast();
        return bitmap;
    }
    return known->path ? BitmapData::load(*known->path) : nullptr;
}

std::shared_ptr<ByteArray> DefaultAssetLibrary::getBytes(const std::string& id)
{
    const auto known = lookup(id);
    if (!known)
        return nullptr;
    // None of the built-in classes is a byte array.
    if (known->builtIn)
        invalidCast();
    // The cap follows the listed type, so the bytes of an image may be as large as a picture file,
    // and those of a text only as large as a text file.
    return known->path ? ByteArray::readFile(*known->path, maxBytesOf(known->type)) : nullptr;
}

std::optional<std::string> DefaultAssetLibrary::getText(const std::string& id)
{
    // Going through getBytes brings its size cap along, and its error for built-in ids.
    const auto bytes = getBytes(id);
    if (!bytes)
        return std::nullopt;
    return bytes->toString();
}

std::shared_ptr<Font> DefaultAssetLibrary::getFont(const std::string& id)
{
    const auto known = lookup(id);
    if (!known)
        return nullptr;
    if (known->builtIn)
    {
        auto font = BuiltInAssets::createFont(*known->builtIn);
        if (!font)
            invalidCast();
        // Registered only once the class has proved to be a font.
        Font::registerFont(*known->builtIn);
        return font;
    }
    return known->path ? std::make_shared<Font>(*known->path) : nullptr;
}

std::shared_ptr<Sound> DefaultAssetLibrary::getSound(const std::string& id)
{
    const auto known = lookup(id);
    if (!known)
        return nullptr;
    if (known->builtIn)
    {
        auto sound = BuiltInAssets::createSound(*known->builtIn);
        if (!sound)
            invalidCast();
        return sound;
    }
    if (!known->path)
        return nullptr;
    // The second argument is true only for an entry listed as MUSIC; getMusic passes true whatever
    // the listed type.
    return std::make_shared<Sound>(URLRequest(*known->path), known->type == AssetType::MUSIC);
}

std::shared_ptr<Sound> DefaultAssetLibrary::getMusic(const std::string& id)
{
    const auto known = lookup(id);
    if (!known)
        return nullptr;
    // Built-in sounds take the same route as in getSound, without being forced to play as music.
    if (known->builtIn)
        return getSound(id);
    return known->path ? std::make_shared<Sound>(URLRequest(*known->path), true) : nullptr;
}

std::optional<std::string> DefaultAssetLibrary::getPath(const std::string& id)
{
    const auto known = lookup(id);
    // Built-in assets live in the program and have no file to name. The type is not checked, so an
    // entry whose type was not recognised still gives its path.
    if (!known || known->builtIn)
        return std::nullopt;
    return known->path;
}

std::vector<std::string> DefaultAssetLibrary::list(std::optional<AssetType> type)
{
    std::vector<std::string> order;
    {
        // The order is copied and the lock released before the loop, because exists takes the same
        // lock through lookup and a std::mutex cannot be locked twice by one thread.
        std::lock_guard<std::mutex> guard(_mapsLock);
        order = _order;
    }
    std::vector<std::string> out;
    for (const auto& id : order)
        if (!type || exists(id, type))
            out.push_back(id);
    return out;
}

// Records the failure and returns instead of throwing, so a catalogue with a bad manifest still
// offers its built-in assets.
void DefaultAssetLibrary::manifestFailed(const std::string& reason)
{
    CORE_TRACE("Warning: Could not load asset manifest " + _manifestPath + " (" + reason + ")");
    _manifestFault = _manifestPath + ": " + reason;
}

void DefaultAssetLibrary::loadManifest()
{
    const FileReader::Result file = FileReader::read(_manifestPath, FileReader::MAX_MANIFEST_BYTES);
    if (file.outcome != FileReader::Outcome::Read)
    {
        _manifestFault.reset();
        manifestFailed(file.reason);
        return;
    }
    readManifest(std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()));
}

// Enters the records one by one and stops at the first bad one. Of three records with a faulty
// second, the first stays usable, the third is not looked at, and the fault names "record 1",
// counted from 0.
void DefaultAssetLibrary::readManifest(std::string_view text)
{
    _manifestFault.reset();
    try
    {
        // A manifest that lists nothing leaves the program without any of its assets: said, not passed over.
        if (text.empty())
            throw core::Error("it lists no assets");
        const core::Dynamic records = core::Unserializer::run(text);
        if (!records.isArray())
            throw core::Error(std::string("expected an array of records, found ") +
                              core::Dynamic::kindName(records.kind()));
        if (records.size() == 0)
            throw core::Error("it lists no assets");
        for (std::size_t i = 0; i < records.size(); ++i)
        {
            const core::Dynamic& record = records[i];
            const std::string where = "record " + std::to_string(i);
            if (!record.isObject() || !record["id"].isString() || !record["path"].isString() ||
                !record["type"].isString())
                throw core::Error(where + ": expected string fields id, path and type");
            const std::string& id = record["id"].asString();
            // Checked before the path, so a record for a built-in id is passed over even if its
            // path would be refused.
            if (const auto known = lookup(id); known && known->builtIn)
                continue;
            const std::string& path = record["path"].asString();
            if (!isInsideGameFolder(path))
                throw core::Error(where + " (\"" + id + "\"): refused path \"" + path +
                                  "\": it may not be absolute or hold a \"..\" part");
            // Starts from the existing entry, so on a reload a record with an unknown type changes
            // the path but keeps the type known before.
            Known entry = lookup(id).value_or(Known{});
            entry.path = path;
            const auto type = assetTypeFromName(record["type"].asString());
            if (!type)
            {
                // The path stays; without a type the id is not known.
                enter(id, entry);
                throw core::Error(where + ": unknown asset type \"" + record["type"].asString() + "\"");
            }
            entry.type = type;
            enter(id, entry);
        }
    }
    catch (const core::Error& e)
    {
        manifestFailed(e.what());
    }
}

// Rereads the manifest when its modification time has moved forward. While the file is missing,
// nothing happens and the current entries stay.
void DefaultAssetLibrary::checkManifest()
{
    const auto modified = modifiedMs(_manifestPath);
    if (!modified || *modified <= _lastModified)
        return;
    // Stored before loading, so a broken manifest is reported once and not again at each check
    // until it changes.
    _lastModified = *modified;
    loadManifest();
    // Sent after the reload whether or not it succeeded, since loadManifest reports failure
    // without throwing.
    if (eventCallback)
        eventCallback(*this, "change");
}

// Hands a request to the worker and returns at once. The getters hold a plain pointer to the
// catalogue, so it must outlive its pending requests. Work begins when poll has started the
// thread, and the handler runs in a later poll.
void DefaultAssetLibrary::queueLoad(std::function<std::any()> getter, const std::string& id,
                                    std::function<void(std::any)> handler)
{
    worker().incoming.add(Message{"WORK", std::move(getter), id, {}, std::move(handler)});
    ++worker().loading;
}

namespace
{
// Turns a typed handler into one that takes std::any. The cast needs the exact type the getter
// stored; an empty result from a failed getter gives a null pointer, and the handler then receives
// T{}, such as a null shared_ptr.
template <typename T> std::function<void(std::any)> unwrap(AssetLibrary::Handler<T> handler)
{
    return [handler = std::move(handler)](std::any result)
    {
        if (!handler)
            return;
        const T* value = std::any_cast<T>(&result);
        handler(value ? *value : T{});
    };
}
} // namespace

void DefaultAssetLibrary::loadBitmapData(const std::string& id, Handler<std::shared_ptr<BitmapData>> handler)
{
    queueLoad([this, id] { return std::any(getBitmapData(id)); }, id, unwrap(std::move(handler)));
}

void DefaultAssetLibrary::loadBytes(const std::string& id, Handler<std::shared_ptr<ByteArray>> handler)
{
    queueLoad([this, id] { return std::any(getBytes(id)); }, id, unwrap(std::move(handler)));
}

void DefaultAssetLibrary::loadFont(const std::string& id, Handler<std::shared_ptr<Font>> handler)
{
    queueLoad([this, id] { return std::any(getFont(id)); }, id, unwrap(std::move(handler)));
}

void DefaultAssetLibrary::loadMusic(const std::string& id, Handler<std::shared_ptr<Sound>> handler)
{
    queueLoad([this, id] { return std::any(getMusic(id)); }, id, unwrap(std::move(handler)));
}

void DefaultAssetLibrary::loadSound(const std::string& id, Handler<std::shared_ptr<Sound>> handler)
{
    queueLoad([this, id] { return std::any(getSound(id)); }, id, unwrap(std::move(handler)));
}

void DefaultAssetLibrary::loadText(const std::string& id, Handler<std::optional<std::string>> handler)
{
    // Only the file read happens on the worker; the bytes become text in the handler, during poll.
    // A null block, from an unknown id or a failed read, is passed on as no text.
    loadBytes(id,
              [handler = std::move(handler)](std::shared_ptr<ByteArray> bytes)
              {
                  if (handler)
                      handler(bytes ? std::optional<std::string>(bytes->toString()) : std::nullopt);
              });
}

// Drives the loading and the manifest watch, and runs the handlers on the calling thread. The
// worker thread lives only while requests are open: it is started when some are pending and joined
// by a later call once all are answered.
void DefaultAssetLibrary::poll()
{
    Worker& w = worker();
    if (w.loaded < w.loading)
    {
        if (!w.thread.joinable())
            w.thread = std::thread(doWork);
        // Only finished results are taken: the main thread never waits for the worker.
        while (auto message = w.results.take(false))
        {
            // Counted before the handler runs, so a handler that asks for loaded finds its own
            // request included.
            ++w.loaded;
            if (message->handler)
                message->handler(std::move(message->result));
        }
    }
    else if (w.thread.joinable())
    {
        // All requests are answered by now, so the worker is idle and the join is short. After it
        // the thread is no longer joinable, which lets a later request start a new one.
        w.incoming.add(Message{"EXIT", {}, {}, {}, {}});
        w.thread.join();
    }

    if (w.watching.empty())
        return;
    const double now = Lib::clockMs();
    // Loops over a copy, because a change callback may construct another watching catalogue and so
    // grow the list in mid-loop.
    for (DefaultAssetLibrary* library : std::vector<DefaultAssetLibrary*>(w.watching))
        if (now >= library->_nextWatchMs)
        {
            // The next check is set from now rather than from the missed time, so a long pause
            // leads to one check, not a burst.
            library->_nextWatchMs = now + WATCH_INTERVAL_MS;
            library->checkManifest();
        }
}

int DefaultAssetLibrary::loading()
{
    return worker().loading;
}
int DefaultAssetLibrary::loaded()
{
    return worker().loaded;
}
} // namespace kit
