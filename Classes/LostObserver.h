// LostObserver: told how the remote configuration request ended; both operations do nothing unless overridden.
#pragma once

#include "UserInfo.h"

#include <string>

class LostObserver {
public:
    // The configuration lists a compensation for this player, carried in chips, gems and xp.
    virtual void onLostSuccess(UserInfo) {}
    // Nothing to grant, for whatever reason; the text is always empty.
    virtual void onLostFail(std::string) {}

protected:
    ~LostObserver() = default;
};
