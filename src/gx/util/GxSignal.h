// Signals: ordered listener lists dispatched in registration order. A listener is registered at most once;
// removal during a dispatch waits for the end of the outermost dispatch (re-adding the listener meanwhile
// cancels it), additions take effect at once.
// Listeners are delegates, so a fresh binding of the same method on the same object removes a listener.
#pragma once
#include "core/Delegate.h"
#include "core/Error.h"
#include "gx/util/IGxDestroyable.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

/// One registration: the listener and whether it fires once.
template <typename... Args> class GxSignalHandler : public IGxDestroyable
{
public:
    using Listener = core::Delegate<void(Args...)>;

    GxSignalHandler(Listener handlerListener, bool once) : listener(std::move(handlerListener)), dispatchOnce(once) {}

    /// Drops the listener; a destroyed handler is skipped wherever it is still queued.
    void destroy() override { listener = nullptr; }

    Listener listener;
    bool dispatchOnce = false;
};

/// What code that does not know a signal's class may call on it.
template <typename... Args> class IGxSignal : public IGxDestroyable
{
public:
    using Listener = core::Delegate<void(Args...)>;

    /// Calls every listener with the arguments, in registration order.
    virtual void dispatch(Args... args) = 0;
    /// Registers the listener (null is ignored); throws when it is already registered to fire once.
    virtual void add(const Listener& listener) = 0;
    /// Registers the listener to fire once; throws when it is already registered with add.
    virtual void addOnce(const Listener& listener) = 0;
    /// Unregisters the listener; during a dispatch the removal waits for its end.
    virtual void remove(const Listener& listener) = 0;
    /// Destroys every registration at once, even during a dispatch.
    virtual void removeAll() = 0;
    [[nodiscard]] virtual bool has(const Listener& listener) const = 0;
};

/// The listener list and all the logic; GxSignal0 to GxSignal4 are its forms for 0 to 4 arguments.
template <typename... Args> class GxBaseSignal : public IGxSignal<Args...>
{
public:
    using Listener = core::Delegate<void(Args...)>;
    using Handler = GxSignalHandler<Args...>;

    GxBaseSignal() = default;
    GxBaseSignal(const GxBaseSignal&) = delete;
    GxBaseSignal& operator=(const GxBaseSignal&) = delete;

    void add(const Listener& listener) override
    {
        if (listener)
            registerListener(listener, false);
    }

    void addOnce(const Listener& listener) override
    {
        if (listener)
            registerListener(listener, true);
    }

    void remove(const Listener& listener) override
    {
        if (!listener)
            return;
        std::shared_ptr<Handler> handler = getHandler(listener);
        if (!handler)
            return;
        if (isProcessingListeners())
        {
            pendingRemove.push_back(handler);
            return;
        }
        eraseHandler(handler);
    }

    [[nodiscard]] bool has(const Listener& listener) const override
    {
        return listener && getHandler(listener) != nullptr;
    }

    void removeAll() override
    {
        for (const auto& handler : handlers)
            handler->destroy();
        handlers.clear();
    }

    /// Empties the signal for good. Inside one of its own listeners the running dispatch ends quietly.
    void destroy() override
    {
        removeAll();
        pendingRemove.clear();
        _destroyed = true;
    }

    void dispatch(Args... args) override
    {
        if (_destroyed)
            return;
        DispatchGuard guard(*this);
        // Index walk re-reading the length, so a listener added now is called in this dispatch.
        for (std::size_t i = 0; i < handlers.size(); ++i)
        {
            // A copy, so a removeAll() inside the listener cannot free the handler under our feet.
            const std::shared_ptr<Handler> handler = handlers[i];
            // Copied too: the listener may remove itself, which clears the handler's own delegate.
            const Listener listener = handler->listener;
            // A once-listener's removal is queued before its call, so that re-adding itself inside the call
            // cancels it, as for any other listener.
            if (handler->dispatchOnce)
                remove(listener);
            listener(args...);
        }
    }

    /// True while a dispatch (of any nesting depth) is calling listeners.
    [[nodiscard]] bool isProcessingListeners() const { return _dispatchDepth > 0; }
    [[nodiscard]] std::size_t numListeners() const { return handlers.size(); }

    /// The existing handler of the listener, or nullptr.
    [[nodiscard]] std::shared_ptr<Handler> getHandler(const Listener& listener) const
    {
        for (const auto& handler : handlers)
            if (handler->listener == listener)
                return handler;
        return nullptr;
    }

    /// In order of first registration.
    std::vector<std::shared_ptr<Handler>> handlers;
    /// Removals requested during a dispatch; the same handler may appear more than once.
    std::vector<std::shared_ptr<Handler>> pendingRemove;

private:
    // Leaving the outermost dispatch, normally or by an exception, applies the queued removals, so a throwing
    // listener cannot leave the signal stuck in its dispatching state.
    class DispatchGuard
    {
    public:
        explicit DispatchGuard(GxBaseSignal& signal) : _signal(signal) { ++_signal._dispatchDepth; }
        DispatchGuard(const DispatchGuard&) = delete;
        DispatchGuard& operator=(const DispatchGuard&) = delete;
        ~DispatchGuard()
        {
            if (--_signal._dispatchDepth == 0)
                _signal.applyPendingRemovals();
        }

    private:
        GxBaseSignal& _signal;
    };

    std::shared_ptr<Handler> registerListener(const Listener& listener, bool dispatchOnce)
    {
        std::shared_ptr<Handler> existing = getHandler(listener);
        if (!existing)
        {
            auto handler = std::make_shared<Handler>(listener, dispatchOnce);
            handlers.push_back(handler);
            return handler;
        }
        if (existing->dispatchOnce != dispatchOnce)
            throw core::Error(
                "You cannot addOnce() then add() the same listener without removing the relationship first.");
        // Re-adding a listener whose removal waits for the end of the dispatch keeps it registered.
        std::erase(pendingRemove, existing);
        return existing;
    }

    void eraseHandler(const std::shared_ptr<Handler>& handler)
    {
        const auto it = std::find(handlers.begin(), handlers.end(), handler);
        if (it != handlers.end())
            handlers.erase(it);
        handler->destroy();
    }

    void applyPendingRemovals()
    {
        if (pendingRemove.empty())
            return;
        // Index walk: nothing can queue more while the depth is 0, but stay safe if a destroy intervened.
        for (std::size_t j = 0; j < pendingRemove.size(); ++j)
        {
            const std::shared_ptr<Handler> handler = pendingRemove[j];
            if (handler->listener)
                eraseHandler(handler);
        }
        pendingRemove.clear();
    }

    int _dispatchDepth = 0;
    bool _destroyed = false;
};

using GxSignal0 = GxBaseSignal<>;
template <typename A> using GxSignal1 = GxBaseSignal<A>;
template <typename A, typename B> using GxSignal2 = GxBaseSignal<A, B>;
template <typename A, typename B, typename C> using GxSignal3 = GxBaseSignal<A, B, C>;
template <typename A, typename B, typename C, typename D> using GxSignal4 = GxBaseSignal<A, B, C, D>;

/// The typed facade: a signal whose listeners take Args.
template <typename... Args> using GxTypedSignal = GxBaseSignal<Args...>;
/// A signal whose listeners take no argument.
using GxSignal = GxTypedSignal<>;
