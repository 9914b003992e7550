// A named save slot over the platform's local store: its data record is read when the slot is bound and
// written whole, atomically, on every flush.
#pragma once
#include "gx/util/GxSaveStatus.h"
#include "gx/util/IGxDestroyable.h"

#include "core/Dynamic.h"

#include <functional>
#include <memory>
#include <string>

namespace kit
{
class SharedObject;
}

class GxSave : public IGxDestroyable
{
public:
    using CompletionCallback = std::function<void(bool success)>;

    /// An unbound slot.
    GxSave() = default;
    GxSave(const GxSave&) = delete;
    GxSave& operator=(const GxSave&) = delete;

    /// Drops any binding without writing, then opens the named slot: data becomes the record read from its
    /// file (an empty record when there is none, or when it is damaged). False, and unbound, when the slot
    /// cannot be opened (a refused name, a file that cannot be read).
    bool bind(const std::string& slotName);
    /// Writes data to the slot's file; true on SUCCESS. The callback (kept until the next flush, bind or
    /// destroy) learns whether it worked. Unbound: false, and nothing else happens. minFileSize has no effect.
    bool flush(int minFileSize = 0, CompletionCallback onComplete = nullptr);
    /// Flushes as flush does, then unbinds the slot.
    bool close(int minFileSize = 0, CompletionCallback onComplete = nullptr);
    /// Deletes the slot's file and gives the slot a new empty record, which the next flush writes; false
    /// when unbound or when the file cannot be deleted.
    bool erase();
    /// Unbinds the slot without writing anything.
    void destroy() override;
    /// The end of every flush: tells the callback, unbinds when a close asked for it; true on SUCCESS.
    bool onDone(GxSaveStatus result);
    /// True while bound.
    [[nodiscard]] bool checkBinding() const { return _sharedObject != nullptr; }
    [[nodiscard]] bool isBound() const { return checkBinding(); }

    /// The slot's record; null while unbound. Writes into it are saved by the next flush.
    core::Dynamic data;
    /// The bound slot's name; empty while unbound.
    std::string name;

private:
    std::shared_ptr<kit::SharedObject> _sharedObject;
    CompletionCallback _onComplete;
    bool _closeRequested = false;
};
