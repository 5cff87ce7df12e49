// A reference-counted integer, so that a number can ride on a node as its user object.
#pragma once

#include "engine/ref.h"

namespace engine {

class Integer : public Ref {
public:
    // Autoreleased, like every created engine object.
    static Integer* create(int value);

    bool init(int value)
    {
        value_ = value;
        return true;
    }
    int getValue() const { return value_; }

private:
    int value_ = 0;
};

}  // namespace engine
