/*
 * Answers state queries by passing its bound state to the key manager's checkStatus, so the list
 * holds no key data itself; without a manager both queries give false.
 */
#include "gx/input/GxBaseKeyList.h"

#include "gx/input/GxInput.h"
#include "gx/input/GxKeyManager.h"

GxBaseKeyList::GxBaseKeyList(std::int32_t listStatus, GxKeyManager* manager) : status(listStatus), keyManager(manager)
{
}

bool GxBaseKeyList::check(std::int32_t keyCode) const
{
    return keyManager != nullptr && keyManager->checkStatus(keyCode, status);
}

bool GxBaseKeyList::get_ANY() const
{
    if (keyManager == nullptr)
        return false;
    for (const auto& input : keyManager->_keyListArray)
        if (keyManager->checkStatus(input->ID, status))
            return true;
    return false;
}
