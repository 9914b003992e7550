// Callbacks with identity: two bindings of one method to one object are equal, so a listener can be removed
// with a fresh binding; a free function equals itself; a closure equals only its own copies.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

namespace core
{
namespace detail
{
inline std::uint64_t nextClosureId()
{
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}
} // namespace detail

template <typename Signature>
class Delegate;

template <typename R, typename... Args>
class Delegate<R(Args...)>
{
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    /// A free or static function; equal to every other delegate of the same function.
    Delegate(R (*function)(Args...)) : _call(std::make_shared<Fn>(function)), _kind(function ? Kind::Free : Kind::Empty)
    {
        std::memcpy(_method.data(), &function, sizeof function);
    }

    /// A closure (a lambda without captures too); equal only to copies of this delegate.
    template <typename F, typename = std::enable_if_t<!std::is_pointer_v<std::decay_t<F>> &&
                                                     !std::is_same_v<std::decay_t<F>, Delegate> &&
                                                     std::is_invocable_r_v<R, F&, Args...>>>
    Delegate(F closure) : _call(std::make_shared<Fn>(std::move(closure))), _kind(Kind::Closure)
    {
        _target = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(detail::nextClosureId()));
    }

    /// A method bound to an object; the object must outlive the delegate's use (remove it in destroy()).
    template <typename T>
    [[nodiscard]] static Delegate bind(T* object, R (T::*method)(Args...))
    {
        Delegate d;
        d._call = std::make_shared<Fn>([object, method](Args... args) -> R {
            return (object->*method)(std::forward<Args>(args)...);
        });
        d._kind = Kind::Method;
        d._target = object;
        static_assert(sizeof method <= sizeof d._method, "member pointer too large");
        std::memcpy(d._method.data(), &method, sizeof method);
        return d;
    }

    R operator()(Args... args) const { return (*_call)(std::forward<Args>(args)...); }
    explicit operator bool() const { return _kind != Kind::Empty; }

    [[nodiscard]] bool operator==(const Delegate& other) const
    {
        return _kind == other._kind && _target == other._target && _method == other._method;
    }
    [[nodiscard]] bool operator==(std::nullptr_t) const { return _kind == Kind::Empty; }
    /// The object a bound method belongs to, or nullptr.
    [[nodiscard]] const void* target() const { return _kind == Kind::Method ? _target : nullptr; }

private:
    using Fn = std::function<R(Args...)>;
    enum class Kind : std::uint8_t
    {
        Empty,
        Free,
        Method,
        Closure
    };

    std::shared_ptr<Fn> _call;
    Kind _kind = Kind::Empty;
    const void* _target = nullptr;
    std::array<unsigned char, 16> _method{};
};
} // namespace core
