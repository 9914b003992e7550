// A view of a key manager's keys bound to one state: it answers whether a key is in that state.
#pragma once
#include <cstdint>

class GxKeyManager;

class GxBaseKeyList
{
public:
    /// Bound to status (a GxInputStatus value) of keyManager's keys; the manager owns the list and outlives it.
    GxBaseKeyList(std::int32_t status, GxKeyManager* keyManager);
    virtual ~GxBaseKeyList() = default;
    GxBaseKeyList(const GxBaseKeyList&) = delete;
    GxBaseKeyList& operator=(const GxBaseKeyList&) = delete;

    /// Whether the key registered under keyCode is in this list's state; false for an unregistered code.
    [[nodiscard]] bool check(std::int32_t keyCode) const;
    /// Whether some registered key is in this list's state.
    [[nodiscard]] bool get_ANY() const;

    /// The state this list tests.
    std::int32_t status = 0;
    /// The manager whose keys are tested; not owned.
    GxKeyManager* keyManager = nullptr;
};
