// purchaseObserver: told after a bought store item has been credited.
#pragma once

class purchaseObserver {
public:
    virtual ~purchaseObserver() = default;
    virtual void purchaseSucc() = 0;
};
